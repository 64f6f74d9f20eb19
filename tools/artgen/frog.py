"""The frog: its parts drawn in one design space, its 28 skins and its face pieces.

Design space: pixels, 100 per world unit, y down, origin at the body bone. The frog faces left
(-x), as the game mirrors it when it moves right. Every part image is cut to its own box; the
skeleton writer turns each box into an attachment placed on its bone.
"""

import math

from svgkit import (Image, circle, ellipse, path, polygon, rect, group, star_points, fmt, lighten,
                    darken, mix, outline_of, OUTLINE_DARK)

LINE = 2.6  # outline width of the figure

# Bones, absolute design positions (the skeleton writer makes them relative to their parent).
BONES = [
    ("body", None, (0, 0)),
    ("head", "body", (-4, 6)),
    ("eyes", "head", (-5, -43)),
    ("mouth", "head", (-30, -8)),
    ("leg_front", "body", (-24, 26)),
    ("leg_back", "body", (30, 40)),
]

# Slots in draw order, back to front: (slot, bone, setup attachment).
SLOTS = [
    ("back_acc", "body", "back_acc"),
    ("leg_back", "leg_back", "leg_back"),
    ("body", "body", "body"),
    ("leg_front", "leg_front", "leg_front"),
    ("head", "head", "head"),
    ("neck", "head", "neck"),
    ("hat", "head", "hat"),
    ("cheeks", "head", "cheeks"),
    ("mouth", "mouth", "mouth_smile"),
    ("eyes", "eyes", "eyes_open"),
    ("face_acc", "head", "face_acc"),
]

# Where the parts sit.
HEAD_SHAPES = [("e", -6, -10, 50, 34), ("c", -26, -40, 21), ("c", 16, -44, 17)]
BODY_SHAPE = (6, 20, 44, 36)
NEAR_EYE = (-26, -41, 14.5)
FAR_EYE = (16, -45, 12.0)

# ---- the 28 skins ----
# body: main colour; belly: throat and belly; pattern: (kind, colour); acc: slot -> accessory.
SKINS = [
    dict(name="Lily", body="#74c94a", belly="#f1f7b5", pattern=None, acc={}),
    dict(name="Sprout", body="#b4de4c", belly="#fbf9d2", pattern=("freckles", "#86b532"),
         acc={"hat": "sprout"}),
    dict(name="Berry", body="#ee5f93", belly="#ffdbe7", pattern=("spots", "#fff2f7"), acc={}),
    dict(name="Cherry", body="#a02848", belly="#ffc6d2", pattern=("freckles", "#ff7f9a"),
         acc={"hat": "leafstem"}),
    dict(name="Bluebell", body="#5db9f0", belly="#e4f6ff", pattern=None, acc={"hat": "bow"}),
    dict(name="Lemon", body="#fff27a", belly="#fffde8", pattern=("freckles", "#d9c030"),
         acc={"hat": "leafhat"}),
    dict(name="Dart", body="#2f6fe0", belly="#b8d4ff", pattern=("spots", "#16183a"), acc={}),
    dict(name="Moss", body="#4c8a3c", belly="#cfe3a0", pattern=("blotches", "#6f5a2a"),
         acc={"hat": "mushroom"}),
    dict(name="Peach", body="#ffb79c", belly="#fff0e6", pattern=None, acc={"hat": "daisy"}),
    dict(name="Scholar", body="#3cb7a6", belly="#d8fff4", pattern=None,
         acc={"face_acc": "glasses"}),
    dict(name="Sailor", body="#f7f8fc", belly="#ffffff", pattern=("stripes", "#2f4fa8"),
         acc={"hat": "sailor"}),
    dict(name="Bumble", body="#ffd23c", belly="#fff3c2", pattern=("stripes", "#3a2a2a"),
         acc={"hat": "antennae"}),
    dict(name="Cocoa", body="#9b6a48", belly="#f2dcc0", pattern=("freckles", "#6e4430"),
         acc={"hat": "beanie"}),
    dict(name="Ladybug", body="#e8433a", belly="#ffd9d2", pattern=("spots", "#2a1a22"), acc={}),
    dict(name="Frost", body="#a8dcf8", belly="#ffffff", pattern=("snow", "#ffffff"),
         acc={"neck": "scarf"}),
    dict(name="Coral", body="#ff7e67", belly="#ffe2d6", pattern=None, acc={"neck": "bowtie"}),
    dict(name="Shadow", body="#4f5873", belly="#9aa5c4", pattern=("zigzag", "#7dff6a"),
         acc={"hat": "headphones"}),
    dict(name="Sakura", body="#ffc6dc", belly="#fff4f8", pattern=("petals", "#ff8fb8"),
         acc={"hat": "blossom"}),
    dict(name="Tiger", body="#ff8a2b", belly="#fff1dc", pattern=("tiger", "#2a1c1c"),
         acc={"hat": "ears"}),
    dict(name="Dreamy", body="#9aa8ff", belly="#e8ecff", pattern=("clouds", "#dfe6ff"),
         acc={"hat": "nightcap"}),
    dict(name="Wizard", body="#4b3aa8", belly="#c4b8ff", pattern=("stars", "#ffe27a"),
         acc={"hat": "wizard"}),
    dict(name="Rockstar", body="#d43fc0", belly="#ffc8f3", pattern=("lightning", "#ffe94d"),
         acc={"face_acc": "starshades"}),
    # The six special skins, each with its own trail.
    dict(name="Royal", body="#7a3fc8", belly="#e8d8ff", pattern=("gems", "#e0316d"),
         acc={"hat": "crown", "back_acc": "cape"}),
    dict(name="Moonbeam", body="#fff1c0", belly="#ffffff", pattern=("moonglow", "#f0b840"),
         acc={"hat": "crescent", "back_acc": "aura"}, eyes="moon"),
    dict(name="Rainbow", body="#ff6b6b", belly="#ffffff", pattern=("rainbow", None),
         acc={"hat": "raincloud", "back_acc": "sparkles"}),
    dict(name="Fairy", body="#c99af2", belly="#fff0ff", pattern=("petals", "#fff4ff"),
         acc={"hat": "flowercrown", "back_acc": "wings"}),
    dict(name="Galaxy", body="#2f2a72", belly="#6a5bd6", pattern=("galaxy", None),
         acc={"hat": "planet", "back_acc": "nebula"}, eyes="star"),
    dict(name="Dragon", body="#2fae6b", belly="#ffb04a", pattern=("scales", "#1f7f4c"),
         acc={"hat": "horns", "back_acc": "dragonwings"}),
]

SPECIAL_SKIN_IDX = 22


def skin_id(index):
    return "frog_%02d" % index


# ---- shared painting ----
def union_fill(img, shapes, fill, stroke, width=LINE):
    """Outlined union of simple shapes: outlines first, then every fill over them."""
    def shape(s, **kw):
        if s[0] == "e":
            return ellipse(s[1], s[2], s[3], s[4], rotate=s[5] if len(s) > 5 else 0, **kw)
        return circle(s[1], s[2], s[3], **kw)
    for s in shapes:
        img.add(shape(s, fill=stroke, stroke=stroke, stroke_width=width * 2))
    for s in shapes:
        img.add(shape(s, fill=fill))


def shapes_markup(shapes):
    out = []
    for s in shapes:
        if s[0] == "e":
            out.append(ellipse(s[1], s[2], s[3], s[4], rotate=s[5] if len(s) > 5 else 0))
        else:
            out.append(circle(s[1], s[2], s[3]))
    return "".join(out)


def body_gradient(img, base, cx, cy, r):
    return img.radial([(0, lighten(base, 0.38)), (0.5, base), (1, darken(base, 0.28))],
                      cx, cy, r, cx - r * 0.1, cy - r * 0.1)


def rainbow_bands(img, clip, y0, y1):
    colours = ["#ff5f6d", "#ffa64d", "#ffe45c", "#6fe07a", "#58c3ff", "#9b7bff"]
    step = (y1 - y0) / len(colours)
    bands = [rect(-90, y0 + i * step, 180, step + 0.6, fill=c) for i, c in enumerate(colours)]
    img.add(group(bands, clip_path=clip, opacity=0.92))


def pattern(img, kind, colour, clip, region):
    """Pattern marks inside `clip`; region names where on the frog (head or body)."""
    if not kind:
        return
    marks = []
    head = region == "head"
    if kind == "spots":
        spots = ([(-2, -24, 6.5), (24, -8, 6), (38, -26, 4.2), (8, 8, 4), (-30, 10, 3.6)]
                 if head else [(22, 4, 8), (40, 24, 6), (10, 40, 5), (-26, 10, 4), (30, 44, 4)])
        marks = [circle(x, y, r, fill=colour) for x, y, r in spots]
    elif kind == "freckles":
        dots = ([(-36, -26), (-30, -22), (-40, -20), (20, -24), (26, -18)]
                if head else [(28, 10), (34, 16), (24, 20), (38, 30)])
        marks = [circle(x, y, 2.2, fill=colour, opacity=0.8) for x, y in dots]
    elif kind == "blotches":
        blobs = ([(0, -24, 9, 6, 20), (30, -10, 7, 5, -10), (-38, -2, 5, 4, 0)]
                 if head else [(24, 6, 10, 7, 30), (40, 32, 7, 6, 0), (8, 46, 6, 4, 10)])
        marks = [ellipse(x, y, a, b, rotate=r, fill=colour, opacity=0.75)
                 for x, y, a, b, r in blobs]
    elif kind == "stripes":
        if head:
            marks = [path("M -60,%s Q -6,%s 60,%s" % (y, y + 10, y - 2), fill="none",
                          stroke=colour, stroke_width=7) for y in (-28, 2)]
        else:
            marks = [path("M -60,%s Q 6,%s 70,%s" % (y, y + 12, y - 4), fill="none",
                          stroke=colour, stroke_width=8) for y in (6, 28, 50)]
    elif kind == "zigzag":
        ys = (-22,) if head else (14, 38)
        for y in ys:
            zig = " ".join("L %s,%s" % (x, y + (5 if i % 2 else -5))
                           for i, x in enumerate(range(-60, 72, 10)))
            marks.append(path("M -70,%s %s" % (y, zig), fill="none", stroke=colour,
                              stroke_width=4, stroke_linejoin="round", opacity=0.95))
    elif kind == "tiger":
        strokes = ([(-2, -34, -6, -20), (14, -30, 10, -16), (30, -20, 24, -8)]
                   if head else [(24, -10, 16, 10), (38, 0, 30, 20), (46, 22, 36, 36),
                                 (6, 0, 2, 14)])
        for x0, y0, x1, y1 in strokes:
            marks.append(path("M %s,%s Q %s,%s %s,%s" % (x0 - 5, y0, (x0 + x1) / 2 + 6,
                                                        (y0 + y1) / 2, x1, y1),
                              fill="none", stroke=colour, stroke_width=5.5,
                              stroke_linecap="round"))
    elif kind == "snow":
        flakes = [(-2, -24, 6), (30, -14, 4.5)] if head else [(26, 6, 7), (38, 32, 5), (8, 42, 4)]
        for x, y, r in flakes:
            arms = []
            for k in range(3):
                a = math.radians(k * 60)
                dx, dy = r * math.cos(a), r * math.sin(a)
                arms.append(path("M %s,%s L %s,%s" % (fmt(x - dx), fmt(y - dy),
                                                      fmt(x + dx), fmt(y + dy)),
                                 stroke=colour, stroke_width=1.8, stroke_linecap="round"))
            marks += arms
    elif kind == "petals":
        spots = [(-2, -26, 20), (30, -12, -30)] if head else [(26, 8, 10), (40, 30, 60),
                                                               (10, 44, -20)]
        for x, y, r in spots:
            marks.append(ellipse(x, y, 5.5, 3, rotate=r, fill=colour, opacity=0.9))
            marks.append(ellipse(x + 4, y + 3, 4, 2.2, rotate=r + 50, fill=colour,
                                 opacity=0.7))
    elif kind == "clouds":
        puffs = [(0, -24), (28, -10)] if head else [(24, 8), (36, 34)]
        for x, y in puffs:
            for dx, dy, r in ((-5, 0, 5), (2, -3, 6), (8, 1, 4.5)):
                marks.append(circle(x + dx, y + dy, r, fill=colour, opacity=0.85))
    elif kind == "stars":
        spots = [(-2, -26, 5), (30, -14, 4)] if head else [(24, 6, 6), (40, 30, 4.5),
                                                           (8, 42, 3.5)]
        marks = [polygon(star_points(x, y, r, r * 0.45), fill=colour) for x, y, r in spots]
    elif kind == "lightning":
        if head:
            marks = [polygon([(0, -38), (-8, -22), (-1, -22), (-6, -8), (8, -26), (1, -26),
                              (6, -38)], fill=colour)]
        else:
            marks = [polygon([(30, -6), (18, 18), (28, 18), (20, 42), (42, 12), (32, 12),
                              (40, -6)], fill=colour)]
    elif kind == "gems":
        spots = [(0, -26, "#e0316d"), (30, -12, "#2fa3e6")] if head else [
            (26, 8, "#e0316d"), (40, 32, "#2fa3e6"), (10, 44, "#3ccf7a")]
        for x, y, c in spots:
            marks.append(polygon([(x, y - 6), (x + 5, y), (x, y + 6), (x - 5, y)], fill=c,
                                 stroke=lighten(c, 0.5), stroke_width=1))
            marks.append(polygon([(x - 1.5, y - 3), (x + 1, y - 1), (x - 1.5, y)],
                                 fill="#ffffff", opacity=0.8))
    elif kind == "moonglow":
        spots = [(-2, -26), (30, -10)] if head else [(24, 6), (40, 32), (8, 44)]
        for i, (x, y) in enumerate(spots):
            if i % 2 == 0:
                marks.append(path("M %s,%s a 6,6 0 1,0 5,9 a 4.6,4.6 0 1,1 -5,-9 Z" %
                                  (fmt(x), fmt(y - 5)), fill=colour))
            else:
                marks.append(polygon(star_points(x, y, 4.5, 1.8, 4, -90), fill=colour))
        marks.append(circle(-20 if head else 18, -8 if head else 24, 1.6, fill=colour))
    elif kind == "rainbow":
        return
    elif kind == "galaxy":
        neb = img.radial([(0, "#d56bff", 0.85), (0.6, "#6a4bd6", 0.4), (1, "#2f2a72", 0)],
                         20 if head else 24, -20 if head else 20, 40)
        marks.append(ellipse(20 if head else 24, -20 if head else 20, 44, 26, rotate=-20,
                             fill=neb))
        stars = ([(-10, -28, 2), (14, -8, 1.5), (30, -24, 2.4), (-36, -8, 1.2), (2, 6, 1.4)]
                 if head else [(20, 0, 2.4), (36, 20, 1.6), (12, 32, 1.8), (40, 40, 1.3),
                               (-20, 14, 1.3)])
        for x, y, r in stars:
            marks.append(polygon(star_points(x, y, r * 2.2, r * 0.7, 4, -90), fill="#fff7d6"))
    elif kind == "scales":
        rows = [(-30, -6), (0, -24), (24, -14)] if head else [(22, 0), (36, 18), (14, 24),
                                                                (40, 40), (22, 44)]
        for x, y in rows:
            marks.append(path("M %s,%s a 6,6 0 0,0 12,0" % (fmt(x - 6), fmt(y)), fill="none",
                              stroke=colour, stroke_width=2.2, stroke_linecap="round"))
    img.add(group(marks, clip_path=clip))


# ---- skin parts ----
def head_image(skin):
    img = Image(-62, -68, 50, 30)
    base, line = skin["body"], outline_of(skin["body"])
    shapes = HEAD_SHAPES
    union_fill(img, shapes, body_gradient(img, base, -28, -40, 86), line)
    clip = img.clip(shapes_markup(shapes))
    if skin["pattern"] and skin["pattern"][0] == "rainbow":
        rainbow_bands(img, clip, -62, 26)
    # Jaw and throat in the belly colour.
    jaw = img.linear([(0, skin["belly"], 0), (0.45, skin["belly"], 0.95), (1, skin["belly"])],
                     0, -6, 0, 24)
    img.add(group([ellipse(-16, 12, 42, 16, fill=jaw)], clip_path=clip))
    if skin["pattern"]:
        pattern(img, skin["pattern"][0], skin["pattern"][1], clip, "head")
    # Soft light from the moon, up and to the left.
    img.add(group([ellipse(-30, -26, 22, 9, rotate=-12, fill="#ffffff", opacity=0.2),
                   ellipse(-36, -54, 7, 4, rotate=-30, fill="#ffffff", opacity=0.5),
                   ellipse(8, -56, 5, 3, rotate=-30, fill="#ffffff", opacity=0.4)],
                  clip_path=clip))
    # Nostrils.
    img.add(ellipse(-50, -19, 1.8, 1.2, fill=line, opacity=0.7))
    img.add(ellipse(-43, -21, 1.6, 1.1, fill=line, opacity=0.6))
    return img


def body_image(skin):
    img = Image(-42, -20, 54, 60)
    base, line = skin["body"], outline_of(skin["body"])
    cx, cy, rx, ry = BODY_SHAPE
    shape = ("e", cx, cy, rx, ry)
    union_fill(img, [shape], body_gradient(img, base, -12, 2, 70), line)
    clip = img.clip(shapes_markup([shape]))
    if skin["pattern"] and skin["pattern"][0] == "rainbow":
        rainbow_bands(img, clip, -16, 58)
    belly = img.radial([(0, lighten(skin["belly"], 0.3)), (0.7, skin["belly"]),
                        (1, mix(skin["belly"], base, 0.35))], -14, 26, 30)
    if skin["pattern"]:
        pattern(img, skin["pattern"][0], skin["pattern"][1], clip, "body")
    img.add(group([ellipse(-12, 32, 26, 23, fill=belly)], clip_path=clip))
    img.add(group([ellipse(24, 2, 14, 6, rotate=20, fill="#ffffff", opacity=0.18)],
                  clip_path=clip))
    return img


def leg_front_image(skin):
    img = Image(-58, 16, -16, 66)
    base, line = skin["body"], outline_of(skin["body"])
    toe = lighten(base, 0.12)
    arm = "M -24,24 Q -30,40 -40,50"
    img.add(path(arm, fill="none", stroke=line, stroke_width=13 + LINE * 2,
                 stroke_linecap="round"))
    for x, y in ((-49, 56), (-41, 59), (-32, 57)):
        img.add(circle(x, y, 5 + LINE, fill=line))
    img.add(ellipse(-40, 53, 10 + LINE, 6 + LINE, fill=line))
    img.add(path(arm, fill="none", stroke=base, stroke_width=13, stroke_linecap="round"))
    img.add(ellipse(-40, 53, 10, 6, fill=base))
    for x, y in ((-49, 56), (-41, 59), (-32, 57)):
        img.add(circle(x, y, 5, fill=toe))
    img.add(path("M -22,26 Q -27,38 -34,46", fill="none", stroke="#ffffff", stroke_width=3,
                 stroke_linecap="round", opacity=0.25))
    return img


def leg_back_image(skin):
    img = Image(-16, 16, 70, 70)
    base, line = skin["body"], outline_of(skin["body"])
    toe = lighten(base, 0.12)
    foot = "M 46,56 Q 24,62 4,60"
    thigh = ("e", 46, 40, 20, 16, -25)
    union_fill(img, [thigh], body_gradient(img, base, 40, 30, 30), line)
    img.add(path(foot, fill="none", stroke=line, stroke_width=11 + LINE * 2,
                 stroke_linecap="round"))
    for x, y in ((-4, 55), (-6, 62), (2, 66)):
        img.add(circle(x, y, 5 + LINE, fill=line))
    img.add(path(foot, fill="none", stroke=darken(base, 0.08), stroke_width=11,
                 stroke_linecap="round"))
    for x, y in ((-4, 55), (-6, 62), (2, 66)):
        img.add(circle(x, y, 5, fill=toe))
    return img


# ---- face pieces (shared by every skin unless a skin brings its own) ----
def _eyeball(img, cx, cy, r):
    white = img.radial([(0, "#ffffff"), (0.75, "#ffffff"), (1, "#dcd8ec")], cx - r * 0.3,
                       cy - r * 0.3, r * 1.3)
    img.add(circle(cx, cy, r, fill=white, stroke=OUTLINE_DARK, stroke_width=1.3,
                   stroke_opacity=0.45))


def eyes_image(kind, style=None):
    img = Image(-44, -62, 32, -28)
    eyes = [NEAR_EYE, FAR_EYE]
    if kind in ("open", "wide", "focus", "dead"):
        for cx, cy, r in eyes:
            grow = 1.1 if kind == "wide" else 1.0
            _eyeball(img, cx, cy, r * grow)
    if kind == "open" or kind == "wide":
        for i, (cx, cy, r) in enumerate(eyes):
            pr = r * (0.62 if kind == "open" else 0.48)
            px, py = cx - r * 0.28, cy + r * 0.05
            if style == "star":
                img.add(polygon(star_points(px, py, pr * 1.25, pr * 0.55), fill="#24185a"))
                img.add(polygon(star_points(px, py, pr * 0.8, pr * 0.35), fill="#ffe27a"))
            else:
                iris = img.radial([(0, "#4a3a6e"), (0.6, "#1e1430"), (1, "#140c22")], px, py,
                                  pr)
                img.add(circle(px, py, pr, fill=iris))
            if style == "moon":
                img.add(path("M %s,%s a %s,%s 0 1,0 %s,%s a %s,%s 0 1,1 %s,%s Z" % (
                    fmt(px - pr * 0.2), fmt(py - pr * 0.75), fmt(pr * 0.7), fmt(pr * 0.7),
                    fmt(pr * 0.6), fmt(pr * 1.2), fmt(pr * 0.55), fmt(pr * 0.55),
                    fmt(-pr * 0.6), fmt(-pr * 1.2)), fill="#fff4c2"))
            img.add(circle(px - pr * 0.38, py - pr * 0.45, pr * 0.36, fill="#ffffff"))
            img.add(circle(px + pr * 0.35, py + pr * 0.42, pr * 0.16, fill="#ffffff",
                           opacity=0.9))
            if kind == "wide":
                img.add(polygon(star_points(cx + r * 0.45, cy - r * 0.55, 3.4, 1.2, 4, -90),
                                fill="#ffffff"))
    elif kind == "focus":
        # The lids come down: the top of each eyeball is cut by a slanted lid line.
        for cx, cy, r in eyes:
            lid_y = cy - r * 0.15
            clip = img.clip('<polygon points="%s,%s %s,%s %s,%s %s,%s"/>' % (
                fmt(cx - r - 4), fmt(lid_y - r * 0.3), fmt(cx + r + 4), fmt(lid_y + r * 0.15),
                fmt(cx + r + 4), fmt(cy + r + 4), fmt(cx - r - 4), fmt(cy + r + 4)))
            pr = r * 0.55
            img.add(group([circle(cx - r * 0.3, cy + r * 0.2, pr, fill="#1e1430"),
                           circle(cx - r * 0.45, cy + r * 0.02, pr * 0.32, fill="#ffffff")],
                          clip_path=clip))
        # Cover the eyeballs' upper parts with the lid colour taken from the line: drawn as
        # heavy lid lines so every skin reads as "narrowed eyes".
        for cx, cy, r in eyes:
            lid_y = cy - r * 0.15
            img.add(path("M %s,%s L %s,%s" % (fmt(cx - r - 1), fmt(lid_y - r * 0.3),
                                              fmt(cx + r + 1), fmt(lid_y + r * 0.15)),
                         stroke=OUTLINE_DARK, stroke_width=3.4, stroke_linecap="round"))
    elif kind == "blink":
        for cx, cy, r in eyes:
            img.add(path("M %s,%s Q %s,%s %s,%s" % (fmt(cx - r * 0.85), fmt(cy - 1), fmt(cx),
                                                    fmt(cy + r * 0.55), fmt(cx + r * 0.85),
                                                    fmt(cy - 1)),
                         fill="none", stroke=OUTLINE_DARK, stroke_width=3.2,
                         stroke_linecap="round"))
    elif kind == "squeeze":
        (ax, ay, ar), (bx, by, br) = eyes
        img.add(path("M %s,%s L %s,%s L %s,%s" % (fmt(ax - ar * 0.7), fmt(ay - ar * 0.55),
                                                  fmt(ax + ar * 0.55), fmt(ay),
                                                  fmt(ax - ar * 0.7), fmt(ay + ar * 0.55)),
                     fill="none", stroke=OUTLINE_DARK, stroke_width=3.4, stroke_linecap="round",
                     stroke_linejoin="round"))
        img.add(path("M %s,%s L %s,%s L %s,%s" % (fmt(bx + br * 0.7), fmt(by - br * 0.55),
                                                  fmt(bx - br * 0.55), fmt(by),
                                                  fmt(bx + br * 0.7), fmt(by + br * 0.55)),
                     fill="none", stroke=OUTLINE_DARK, stroke_width=3.2, stroke_linecap="round",
                     stroke_linejoin="round"))
    if kind == "dead":
        # Dizzy swirls.
        for cx, cy, r in eyes:
            turns = []
            for i in range(0, 40):
                a = i * 0.45
                rr = r * 0.72 * i / 40.0
                turns.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
            d = "M " + " L ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in turns)
            img.add(path(d, fill="none", stroke=OUTLINE_DARK, stroke_width=2.4,
                         stroke_linecap="round", stroke_linejoin="round"))
    return img


def mouth_image(kind):
    img = Image(-58, -24, -4, 12)
    ink = dict(fill="none", stroke=OUTLINE_DARK, stroke_linecap="round", stroke_linejoin="round")
    halo = dict(fill="none", stroke="#ffffff", stroke_opacity=0.35, stroke_linecap="round",
                stroke_linejoin="round")
    if kind == "smile":
        d = "M -50,-14 Q -33,3 -13,-11"
        img.add(path(d, stroke_width=5.6, **halo))
        img.add(path(d, stroke_width=3.2, **ink))
        img.add(path("M -14,-14 Q -12,-11 -10,-9", stroke_width=2.4, **ink))
    elif kind == "grit":
        d = "M -48,-10 Q -36,-6 -22,-10"
        img.add(path(d, stroke_width=5.6, **halo))
        img.add(path(d, stroke_width=3.2, **ink))
    elif kind == "open":
        shape = "M -51,-14 Q -34,14 -12,-11 Q -32,-5 -51,-14 Z"
        clip = img.clip(path(shape))
        img.add(path(shape, fill="#5a1830"))
        img.add(group([ellipse(-30, 6, 12, 7, fill="#ff7f9c")], clip_path=clip))
        img.add(path(shape, stroke_width=2.6, **ink))
    elif kind == "ouch":
        d = "M -50,-10 q 4,-6 8,0 t 8,0 t 8,0 t 8,0"
        img.add(path(d, stroke_width=5.6, **halo))
        img.add(path(d, stroke_width=3, **ink))
    elif kind == "dead":
        tongue = "M -40,-8 Q -40,6 -33,6 Q -26,6 -27,-8 Z"
        img.add(path(tongue, fill="#ff7f9c", stroke=OUTLINE_DARK, stroke_width=2))
        img.add(path("M -33,-6 L -33,1", stroke="#d9506f", stroke_width=1.4,
                     stroke_linecap="round"))
        d = "M -48,-10 Q -34,-5 -20,-11"
        img.add(path(d, stroke_width=5.6, **halo))
        img.add(path(d, stroke_width=3.2, **ink))
    return img


def cheeks_image():
    img = Image(-26, -28, 38, -8)
    glow = img.radial([(0, "#ff7f9f", 0.75), (1, "#ff7f9f", 0)], -12, -17, 10)
    img.add(ellipse(-12, -17, 10, 6, fill=glow))
    glow2 = img.radial([(0, "#ff7f9f", 0.5), (1, "#ff7f9f", 0)], 28, -20, 7)
    img.add(ellipse(28, -20, 7, 4.5, fill=glow2))
    return img


# Faces: the clip names the attachments by these names.
EYE_KINDS = ["open", "blink", "focus", "wide", "squeeze", "dead"]
MOUTH_KINDS = ["smile", "grit", "open", "ouch", "dead"]
