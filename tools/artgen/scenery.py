"""The pond: moon, egg, lily pad, clouds, gradient masks, side plants, fish and bubbles.

Sizes are design pixels, 100 per world unit. Pieces the colour sets tint (clouds, gradient
masks, side plants) are drawn in white and light greys so the tint decides their colour.
"""

import math
import random

from svgkit import (Image, circle, ellipse, path, polygon, rect, group, fmt, smooth_closed)


# ---- the moon ----
MOON_R = 200  # the moon is 4 units across


def moon():
    r = MOON_R
    img = Image(-r - 6, -r - 6, r + 6, r + 6)
    face = img.radial([(0, "#fffdf2"), (0.55, "#fbefc8"), (0.85, "#f0d996"), (1, "#e6c777")],
                      -r * 0.3, -r * 0.35, r * 1.35, -r * 0.45, -r * 0.5)
    img.add(circle(0, 0, r + 3, fill="#fff3c8", opacity=0.55))
    img.add(circle(0, 0, r, fill=face))
    clip = img.clip(circle(0, 0, r))
    craters = [(-92, -70, 34), (70, -96, 22), (104, 36, 40), (-40, 104, 26), (-126, 44, 18),
               (18, -20, 14), (136, -40, 12), (40, 140, 16), (-150, -20, 12)]
    marks = []
    for x, y, cr in craters:
        marks.append(circle(x, y, cr, fill="#e3c57e", opacity=0.45))
        marks.append(path("M %s,%s A %s,%s 0 0,0 %s,%s" % (fmt(x - cr * 0.8), fmt(y + cr * 0.5),
                                                           cr, cr, fmt(x + cr * 0.8),
                                                           fmt(y + cr * 0.5)),
                          fill="none", stroke="#fffaf0", stroke_width=max(2, cr * 0.16),
                          stroke_linecap="round", opacity=0.75))
        marks.append(circle(x + cr * 0.12, y - cr * 0.12, cr * 0.72, fill="#d9b96a",
                            opacity=0.25))
    # Soft terminator shade at the lower right.
    shade = img.radial([(0, "#ffffff", 0), (0.7, "#ffffff", 0), (1, "#c99a4a", 0.4)],
                       -r * 0.35, -r * 0.35, r * 1.7)
    marks.append(circle(0, 0, r, fill=shade))
    img.add(group(marks, clip_path=clip))
    return img


def moon_glow():
    r = 360
    img = Image(-r, -r, r, r)
    glow = img.radial([(0, "#fff6d8", 1), (0.5, "#fff1c4", 0.55), (0.62, "#ffe9b0", 0.3),
                       (0.8, "#ffe2a0", 0.1), (1, "#ffe2a0", 0)], 0, 0, r)
    img.add(circle(0, 0, r, fill=glow))
    return img


def moon_face(kind):
    img = Image(-120, -70, 120, 90)
    ink = dict(fill="none", stroke="#b8874a", stroke_linecap="round", stroke_linejoin="round")
    blush = img.radial([(0, "#ff9f9f", 0.55), (1, "#ff9f9f", 0)], 0, 0, 1)
    blush_l = img.radial([(0, "#ffa0a0", 0.5), (1, "#ffa0a0", 0)], -78, 30, 26)
    blush_r = img.radial([(0, "#ffa0a0", 0.5), (1, "#ffa0a0", 0)], 78, 30, 26)
    del blush
    img.add(ellipse(-78, 30, 26, 16, fill=blush_l))
    img.add(ellipse(78, 30, 26, 16, fill=blush_r))
    if kind == "sleep":
        for x in (-52, 52):
            img.add(path("M %s,0 Q %s,16 %s,0" % (x - 20, x, x + 20), stroke_width=7, **ink))
        img.add(path("M -18,44 Q 0,56 18,44", stroke_width=6, **ink))
    elif kind == "open":
        for x in (-52, 52):
            img.add(ellipse(x, -2, 13, 16, fill="#5a3a2a"))
            img.add(circle(x - 4, -8, 4.5, fill="#ffffff"))
        img.add(ellipse(0, 52, 30, 26, fill="#6a2a3a", stroke="#b8874a", stroke_width=5))
        img.add(ellipse(0, 66, 16, 8, fill="#ff8fa0"))
    elif kind == "gulp":
        for x, sign in ((-52, 1), (52, -1)):
            img.add(path("M %s,-12 L %s,0 L %s,12" % (x - 16 * sign, x + 12 * sign,
                                                     x - 16 * sign), stroke_width=7, **ink))
        img.add(ellipse(-82, 38, 30, 22, fill="#ffd7b0", opacity=0.6))
        img.add(ellipse(82, 38, 30, 22, fill="#ffd7b0", opacity=0.6))
        img.add(path("M -14,48 Q 0,42 14,48", stroke_width=6, **ink))
    elif kind == "happy":
        for x in (-52, 52):
            img.add(path("M %s,8 Q %s,-14 %s,8" % (x - 20, x, x + 20), stroke_width=7, **ink))
        img.add(path("M -34,36 Q 0,74 34,36 Z", fill="#8a3a40", stroke="#b8874a",
                     stroke_width=5, stroke_linejoin="round"))
        img.add(ellipse(0, 54, 14, 6, fill="#ff8fa0"))
    return img


def bg_moon():
    r = 100
    img = Image(-r - 60, -r - 60, r + 60, r + 60)
    glow = img.radial([(0, "#fff6d8", 0.6), (0.6, "#fff1c4", 0.25), (1, "#fff1c4", 0)], 0, 0,
                      r + 60)
    img.add(circle(0, 0, r + 60, fill=glow))
    face = img.radial([(0, "#fffdf2"), (0.7, "#f7ebc8"), (1, "#e8d3a0")], -30, -35, r * 1.3)
    img.add(circle(0, 0, r, fill=face))
    clip = img.clip(circle(0, 0, r))
    img.add(group([circle(-40, -30, 18, fill="#e8d6a8", opacity=0.5),
                   circle(36, 30, 22, fill="#e8d6a8", opacity=0.45),
                   circle(30, -48, 10, fill="#e8d6a8", opacity=0.45),
                   circle(-30, 52, 12, fill="#e8d6a8", opacity=0.4)], clip_path=clip))
    return img


def ring_light():
    r = 100
    img = Image(-r - 4, -r - 4, r + 4, r + 4)
    ring = img.radial([(0, "#ffffff", 0), (0.7, "#ffffff", 0), (0.86, "#ffffff", 0.9),
                       (0.93, "#ffffff", 1), (1, "#ffffff", 0)], 0, 0, r + 4)
    img.add(circle(0, 0, r + 4, fill=ring))
    return img


# ---- the egg ----
EGG_W, EGG_H = 64, 78  # half sizes: the egg is 1.28 x 1.56 units


def _egg_outline():
    # Narrower at the top.
    pts = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        x = math.cos(a)
        y = math.sin(a)
        k = 1.0 - 0.16 * max(0.0, -y)  # top is y < 0
        pts.append((EGG_W * x * k, EGG_H * y * (1.0 if y > 0 else 1.04) + 4))
    return smooth_closed(pts)


CRACK = [(-66, 4), (-48, -10), (-34, 6), (-18, -12), (-2, 4), (14, -14), (30, 2), (46, -12),
         (66, 4)]


def _egg_paint(img, clip_markup=None):
    shell = img.radial([(0, "#ffffff"), (0.55, "#fbf6ea"), (0.85, "#e9e0cc"), (1, "#d4c7ad")],
                       -22, -34, 96, -30, -40)
    outline = _egg_outline()
    body = [path(outline, fill=shell)]
    clip = img.clip(path(outline))
    spots = [(-30, -40, 7, "#a8d8c8"), (18, -52, 5, "#c8b6f0"), (34, -10, 8, "#a8d8c8"),
             (-40, 22, 6, "#f5c0cf"), (6, 40, 7, "#c8b6f0"), (-10, -10, 4, "#f5c0cf"),
             (42, 38, 5, "#f5c0cf"), (-18, 60, 4, "#a8d8c8")]
    marks = [circle(x, y, r, fill=c, opacity=0.85) for x, y, r, c in spots]
    marks.append(ellipse(-24, -42, 14, 22, rotate=25, fill="#ffffff", opacity=0.7))
    body.append(group(marks, clip_path=clip))
    body.append(path(outline, fill="none", stroke="#b8a888", stroke_width=3))
    if clip_markup:
        img.add(group(body, clip_path=img.clip(clip_markup)))
    else:
        img.add("".join(body))


def egg():
    img = Image(-70, -86, 70, 86)
    _egg_paint(img)
    return img


def _crack_path(top):
    edge = " ".join("L %s,%s" % (x, y) for x, y in CRACK)
    if top:
        return "M -80,-100 L -80,4 %s L 80,4 L 80,-100 Z" % edge
    return "M -80,100 L -80,4 %s L 80,4 L 80,100 Z" % edge


def egg_shell(top):
    img = Image(-70, -86, 70, 20) if top else Image(-70, -16, 70, 86)
    _egg_paint(img, path(_crack_path(top)))
    edge = " ".join("%s,%s" % (x, y) for x, y in CRACK[1:-1])
    img.add(path("M -62,2 L %s L 62,2" % edge.replace(" ", " L "), fill="none", stroke="#b8a888",
                 stroke_width=2.4, stroke_linejoin="round"))
    return img


def egg_shard():
    img = Image(-16, -14, 16, 14)
    img.add(polygon([(-12, -8), (10, -12), (12, 6), (-4, 11)], fill="#fbf6ea", stroke="#b8a888",
                    stroke_width=2, stroke_linejoin="round"))
    img.add(circle(2, -2, 3, fill="#a8d8c8", opacity=0.8))
    return img


# ---- the starting platform ----
def lilypad():
    rx, ry = 170, 56
    img = Image(-rx - 6, -ry - 20, rx + 6, ry + 12)
    # Notch toward the viewer, slightly right.
    notch = 0.32
    pts = []
    for i in range(64):
        a = notch + (2 * math.pi - 2 * notch) * i / 63.0
        pts.append((rx * math.sin(a + math.pi) * -1, ry * math.cos(a + math.pi) * -1))
    # Rim thickness under the pad.
    img.add(ellipse(0, 10, rx, ry, fill="#2a6a3a"))
    leaf = img.radial([(0, "#9be070"), (0.6, "#5cb84a"), (1, "#3a8f3e")], -50, -20, rx * 1.2)
    outline = "M 0,6 " + " ".join("L %s,%s" % (fmt(x), fmt(y)) for x, y in pts) + " Z"
    img.add(path(outline, fill=leaf, stroke="#276a34", stroke_width=3, stroke_linejoin="round"))
    clip = img.clip(path(outline))
    veins = []
    for k in range(11):
        a = math.pi + notch + (math.pi * 2 - notch * 2) * (k + 0.5) / 11.0
        x, y = rx * 0.92 * math.sin(a) * -1, ry * 0.92 * math.cos(a) * -1
        veins.append(path("M 0,6 Q %s,%s %s,%s" % (fmt(x * 0.5), fmt(y * 0.5 - 4), fmt(x),
                                                  fmt(y)),
                          fill="none", stroke="#c8f0a0", stroke_width=2.2, opacity=0.45))
    veins.append(ellipse(-60, -24, 60, 14, rotate=-6, fill="#ffffff", opacity=0.16))
    veins.append(path("M %s,0 A %s,%s 0 0,1 %s,0" % (-rx + 8, rx - 8, ry - 6, rx - 8),
                      fill="none", stroke="#e6ffc8", stroke_width=3, opacity=0.35))
    img.add(group(veins, clip_path=clip))
    # Dew drops.
    for x, y, r in ((70, -22, 5), (-96, 14, 4), (24, 30, 3.4)):
        img.add(circle(x, y, r, fill="#eaffff", opacity=0.8, stroke="#8fd0c0",
                       stroke_width=1))
        img.add(circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill="#ffffff"))
    return img


def lotus_flower():
    img = Image(-64, -70, 64, 22)
    petal = img.linear([(0, "#fff6fa"), (0.55, "#ffc2dc"), (1, "#f27aae")], 0, -66, 0, 12)
    inner = img.linear([(0, "#ffffff"), (1, "#ffb0d0")], 0, -60, 0, 0)

    def leaf(angle, length, width, fill):
        # A pointed petal rising from the flower's base at (0, 6), turned by `angle`.
        d = "M 0,6 Q %s,%s 0,%s Q %s,%s 0,6 Z" % (-width, -length * 0.45, -length, width,
                                                  -length * 0.45)
        return path(d, fill=fill, stroke="#d0568c", stroke_width=1.8,
                    transform="rotate(%s 0 6)" % angle)
    for angle in (-72, 72, -52, 52):
        img.add(leaf(angle, 50, 15, petal))
    for angle in (-30, 30):
        img.add(leaf(angle, 62, 17, petal))
    img.add(leaf(0, 70, 18, inner))
    img.add(ellipse(0, 4, 16, 6, fill="#ffd84a", stroke="#d49a2a", stroke_width=1.6))
    for x in (-8, -3, 3, 8):
        img.add(circle(x, 1, 1.6, fill="#fff4b0"))
    img.add(ellipse(0, 14, 30, 6, fill="#3a8f3e", opacity=0.5))
    return img


def lilypad_ripple():
    rx, ry = 190, 64
    img = Image(-rx - 6, -ry - 6, rx + 6, ry + 6)
    img.add(ellipse(0, 0, rx, ry, fill="none", stroke="#ffffff", stroke_width=5, opacity=0.85))
    img.add(ellipse(0, 0, rx - 22, ry - 9, fill="none", stroke="#ffffff", stroke_width=2.5,
                    opacity=0.5))
    return img


# ---- clouds (white, tinted by the colour sets) ----
CLOUD_PUFFS = [(-560, 40, 110), (-440, -10, 130), (-300, 20, 120), (-170, -40, 150),
               (-20, 0, 130), (120, -50, 160), (270, 10, 120), (400, -20, 140), (540, 30, 110),
               (-620, 110, 90), (620, 110, 90)]


# The cloud bank's box: the puffs rise above the origin; below it the bank runs on for six units
# and fades out, so its lower edge never shows at the bottom of the view.
CLOUD_BOX = (-640, -220, 640, 600)


def _cloud_base(img):
    base = [circle(x, y, r) for x, y, r in CLOUD_PUFFS]
    base.append(rect(-640, 40, 1280, 560))
    return base


def cloud_body():
    img = Image(*CLOUD_BOX)
    shade = img.linear([(0, "#ffffff"), (0.3, "#f4f4f8"), (0.55, "#d8dae4"),
                        (0.8, "#c9cbd8", 0.85), (1, "#c9cbd8", 0)], 0, -210, 0, 600)
    img.add(group(_cloud_base(img), fill=shade))
    # Inner puffs give it volume.
    inner = [circle(x + 20, y + 70, r * 0.6) for x, y, r in CLOUD_PUFFS[:9]]
    img.add(group(inner, fill="#e2e3ec", opacity=0.55))
    return img


def cloud_edge():
    # The lit rim of cloud_body: the same puffs, minus copies moved down.
    img = Image(*CLOUD_BOX)
    mid = img.uid("m")
    shifted = "".join(circle(x, y + 34, r, fill="#000000") for x, y, r in CLOUD_PUFFS)
    outer = "".join(circle(x, y, r, fill="#ffffff") for x, y, r in CLOUD_PUFFS)
    img.define('<mask id="%s">%s%s</mask>' % (mid, outer, shifted))
    rim = img.linear([(0, "#ffffff"), (1, "#ffffff", 0.4)], 0, -210, 0, 60)
    img.add(rect(-640, -220, 1280, 300, fill=rim, mask="url(#%s)" % mid))
    return img


def cloud_puff(variant):
    rnd = random.Random(variant * 31 + 7)
    w = 260 if variant == 0 else 200
    img = Image(-w, -170, w, 70)
    shade = img.linear([(0, "#ffffff"), (1, "#d2d4e0")], 0, -170, 0, 70)
    puffs = []
    n = 6
    for i in range(n):
        x = -w + 60 + (2 * w - 120) * i / (n - 1)
        r = 40 + rnd.random() * 26 + (18 if 1 <= i <= n - 2 else 0)
        puffs.append(circle(x, 20 - r * 0.6, r))
    puffs.append(rect(-w + 30, 0, 2 * w - 60, 50, rx=25))
    img.add(group(puffs, fill=shade))
    return img


def gradient_mask(top):
    img = Image(-50, -400, 50, 400)
    if top:
        g = img.linear([(0, "#ffffff", 1), (0.35, "#ffffff", 0.6), (1, "#ffffff", 0)], 0, -400,
                       0, 400)
    else:
        g = img.linear([(0, "#ffffff", 0), (0.65, "#ffffff", 0.6), (1, "#ffffff", 1)], 0, -400,
                       0, 400)
    img.add(rect(-50, -400, 100, 800, fill=g))
    return img


# ---- side plants (light grey, tinted by the lotus colour) ----
# Each kind is cut into three skeleton pieces: leaves at the root, the stem and its top.
# Pivots: the root piece sits on the root bone at (0, 0) = the plant's foot; the stem grows from
# there; the top sits at the stem's tip.
PLANT_TIPS = {"a": (40, -640), "b": (20, -560), "c": (70, -360)}


def plant_piece(kind, piece):
    grey_hi, grey, grey_lo = "#ffffff", "#e6e7ee", "#b9bccb"
    tip = PLANT_TIPS[kind]
    if kind == "a":  # lotus: big round leaves, a tall stalk and a bloom
        if piece == "leaves":
            img = Image(-150, -260, 260, 30)
            for cx, cy, rx, ry, rot in ((40, -40, 120, 34, -8), (150, -200, 90, 26, 12),
                                        (-60, -130, 80, 24, -16)):
                stalk = "M 0,0 Q %s,%s %s,%s" % (cx * 0.3, cy * 0.6, cx, cy)
                img.add(path(stalk, fill="none", stroke=grey_lo, stroke_width=8,
                             stroke_linecap="round"))
                leaf = img.radial([(0, grey_hi), (0.7, grey), (1, grey_lo)], cx - rx * 0.3,
                                  cy - ry, rx * 1.2)
                img.add(ellipse(cx, cy, rx, ry, rotate=rot, fill=leaf, stroke=grey_lo,
                                stroke_width=3))
                img.add(path("M %s,%s L %s,%s" % (cx, cy, cx + rx * 0.6, cy + ry * 0.2),
                             stroke=grey_lo, stroke_width=2.4,
                             transform="rotate(%s %s %s)" % (rot, cx, cy)))
            return img
        if piece == "stem":
            img = Image(-30, tip[1] - 10, 80, 10)
            d = "M 0,0 Q -10,%s %s,%s" % (tip[1] * 0.5, tip[0], tip[1])
            img.add(path(d, fill="none", stroke=grey_lo, stroke_width=12, stroke_linecap="round"))
            img.add(path(d, fill="none", stroke=grey, stroke_width=6, stroke_linecap="round"))
            return img
        img = Image(-90, -150, 90, 20)
        petal = img.linear([(0, grey_hi), (1, grey)], 0, -140, 0, 10)
        for sign in (-1, 1):
            for k, (sx, ty) in enumerate(((0.5, -140), (0.9, -110), (1.2, -70))):
                img.add(path("M 0,0 Q %s,%s %s,%s Q %s,%s 0,0 Z" % (
                    sign * 50 * sx, ty * 0.5, sign * 40 * sx, ty, sign * 10 * sx, ty * 0.6),
                    fill=petal, stroke=grey_lo, stroke_width=2.4))
        img.add(path("M 0,0 Q -20,-70 0,-150 Q 20,-70 0,0 Z", fill=petal, stroke=grey_lo,
                     stroke_width=2.4))
        return img
    if kind == "b":  # reeds with cattails
        if piece == "leaves":
            img = Image(-120, -420, 200, 20)
            for x, top, bend in ((-40, -380, -60), (10, -410, 40), (60, -300, 110),
                                 (100, -240, 160), (-80, -220, -110)):
                d = "M %s,0 Q %s,%s %s,%s" % (x, x + bend * 0.2, top * 0.6, x + bend * 0.5, top)
                img.add(path(d + " L %s,0 Z" % (x + 16), fill=grey, stroke=grey_lo,
                             stroke_width=2.4, stroke_linejoin="round"))
            return img
        if piece == "stem":
            img = Image(-20, tip[1] - 10, 50, 10)
            d = "M 0,0 Q 6,%s %s,%s" % (tip[1] * 0.5, tip[0], tip[1])
            img.add(path(d, fill="none", stroke=grey_lo, stroke_width=8, stroke_linecap="round"))
            img.add(path(d, fill="none", stroke=grey, stroke_width=4, stroke_linecap="round"))
            return img
        img = Image(-24, -170, 24, 10)
        head = img.linear([(0, grey), (1, grey_lo)], -20, 0, 20, 0)
        img.add(rect(-15, -130, 30, 100, rx=15, fill=head, stroke=grey_lo, stroke_width=2.4))
        img.add(path("M 0,-130 L 0,-166", stroke=grey_lo, stroke_width=4, stroke_linecap="round"))
        img.add(path("M 0,-30 L 0,8", stroke=grey_lo, stroke_width=5, stroke_linecap="round"))
        img.add(ellipse(-6, -100, 4, 20, fill="#ffffff", opacity=0.6))
        return img
    # kind c: arrowhead leaves and a water-lily bud
    if piece == "leaves":
        img = Image(-140, -260, 200, 20)
        for x, y, rot, s in ((-50, -160, -30, 1.0), (80, -200, 20, 1.15), (130, -90, 50, 0.8)):
            stalk = "M 0,0 Q %s,%s %s,%s" % (x * 0.3, y * 0.5, x, y)
            img.add(path(stalk, fill="none", stroke=grey_lo, stroke_width=6,
                         stroke_linecap="round"))
            leaf = ("M 0,0 Q %s,%s 0,%s Q %s,%s 0,0 Q %s,%s %s,%s Q 0,%s %s,%s Q %s,%s 0,0 Z" % (
                -30 * s, -20 * s, -80 * s, 30 * s, -20 * s, 10 * s, 10 * s, 30 * s, 30 * s,
                10 * s, -30 * s, 30 * s, -10 * s, 10 * s))
            img.add(path(leaf, fill=grey, stroke=grey_lo, stroke_width=2.4,
                         transform="translate(%s %s) rotate(%s)" % (x, y, rot)))
        return img
    if piece == "stem":
        img = Image(-20, tip[1] - 10, 90, 10)
        d = "M 0,0 Q 10,%s %s,%s" % (tip[1] * 0.6, tip[0], tip[1])
        img.add(path(d, fill="none", stroke=grey_lo, stroke_width=9, stroke_linecap="round"))
        img.add(path(d, fill="none", stroke=grey, stroke_width=4, stroke_linecap="round"))
        return img
    img = Image(-40, -110, 40, 10)
    bud = img.linear([(0, grey_hi), (1, grey)], 0, -100, 0, 0)
    img.add(path("M 0,0 Q -34,-40 0,-104 Q 34,-40 0,0 Z", fill=bud, stroke=grey_lo,
                 stroke_width=2.4))
    img.add(path("M 0,0 Q -14,-50 0,-96", fill="none", stroke=grey_lo, stroke_width=1.6))
    img.add(path("M 0,0 Q -30,-20 -26,-50 Q -10,-20 0,0 Z", fill=grey_lo, opacity=0.6))
    img.add(path("M 0,0 Q 30,-20 26,-50 Q 10,-20 0,0 Z", fill=grey_lo, opacity=0.6))
    return img


# ---- fish (facing right) and bubbles ----
# The background fish are scenery: calm, cool and muted, smaller than the pieces, so that nothing
# they swim past is mistaken for them (the art tests measure them against the stage colours).
FISH_SCALE = 0.7
FISH_LINE = "#5c6888"


def fish_a():
    img = Image(-72, -40, 72, 40, FISH_SCALE)
    body = "M 56,0 Q 40,-30 0,-28 Q -36,-24 -48,0 Q -36,24 0,26 Q 40,28 56,0 Z"
    img.add(path("M -44,0 L -72,-26 Q -62,0 -72,26 Z", fill="#a8b0c8", stroke=FISH_LINE,
                 stroke_width=2, stroke_linejoin="round", opacity=0.95))
    skin = img.radial([(0, "#c8cee0"), (1, "#a8b0c8")], 10, -10, 60)
    img.add(path(body, fill=skin, stroke=FISH_LINE, stroke_width=2.4))
    clip = img.clip(path(body))
    img.add(group([ellipse(-4, -14, 22, 14, fill="#8c94b4"), ellipse(30, 12, 12, 9,
                                                                      fill="#8c94b4"),
                   ellipse(-30, 8, 10, 7, fill="#7c84a6"),
                   ellipse(14, -16, 30, 6, fill="#d8dcea", opacity=0.5)], clip_path=clip))
    img.add(path("M 0,-26 Q 10,-40 24,-30", fill="#b4bcd2", stroke=FISH_LINE, stroke_width=2))
    img.add(path("M 10,20 Q 4,34 -8,30", fill="#b4bcd2", stroke=FISH_LINE, stroke_width=2))
    img.add(circle(40, -6, 4.5, fill="#3a4260"))
    return img


def fish_b():
    img = Image(-56, -22, 56, 22, FISH_SCALE)
    body = "M 50,0 Q 30,-18 0,-16 Q -30,-12 -40,0 Q -30,12 0,14 Q 30,16 50,0 Z"
    img.add(path("M -36,0 L -56,-16 Q -48,0 -56,16 Z", fill="#98a8c4", stroke=FISH_LINE,
                 stroke_width=2, stroke_linejoin="round"))
    skin = img.linear([(0, "#b8c4da"), (1, "#8696b6")], 0, -16, 0, 16)
    img.add(path(body, fill=skin, stroke=FISH_LINE, stroke_width=2.2))
    clip = img.clip(path(body))
    img.add(group([rect(-40, -2, 90, 5, fill="#d0d8e8", opacity=0.7),
                   ellipse(10, -9, 24, 3.5, fill="#dce2ee", opacity=0.45)], clip_path=clip))
    img.add(circle(36, -4, 3.4, fill="#3a4260"))
    return img


def fish_c():
    img = Image(-50, -46, 50, 46, FISH_SCALE)
    body = "M 40,0 Q 30,-34 0,-34 Q -30,-30 -34,0 Q -30,30 0,34 Q 30,34 40,0 Z"
    img.add(path("M -30,0 L -50,-20 Q -42,0 -50,20 Z", fill="#aaa6c8", stroke=FISH_LINE,
                 stroke_width=2, stroke_linejoin="round"))
    img.add(path("M -6,-32 Q 6,-48 22,-30 Z", fill="#b6b2d2", stroke=FISH_LINE, stroke_width=2))
    img.add(path("M -6,32 Q 6,48 22,30 Z", fill="#b6b2d2", stroke=FISH_LINE, stroke_width=2))
    skin = img.radial([(0, "#cccae0"), (0.7, "#aaa6c8"), (1, "#9692b8")], 10, -10, 44)
    img.add(path(body, fill=skin, stroke=FISH_LINE, stroke_width=2.4))
    clip = img.clip(path(body))
    img.add(group([path("M %s,-40 Q %s,0 %s,40" % (x, x - 8, x), fill="none",
                        stroke="#dcdcec", stroke_width=4, opacity=0.4) for x in (-8, 8)],
                  clip_path=clip))
    img.add(circle(24, -8, 5, fill="#3a4260"))
    return img


def bubble():
    img = Image(-20, -20, 20, 20)
    fill = img.radial([(0, "#ffffff", 0.05), (0.8, "#ffffff", 0.18), (1, "#ffffff", 0.55)], 0,
                      0, 18)
    img.add(circle(0, 0, 17, fill=fill, stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.8))
    img.add(ellipse(-6, -7, 5, 3, rotate=-35, fill="#ffffff", opacity=0.9))
    img.add(circle(7, 7, 1.6, fill="#ffffff", opacity=0.6))
    return img
