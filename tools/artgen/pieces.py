"""Pattern pieces: blocks, terrain textures, the jumping block, creepers, hazards, the coin,
moving pieces, the goal line and the aiming pointer. Design pixels, 100 per world unit.

Hazards share one look, bright and warm with a black outline: the stage colours are deep blues
and violets, the scenery is calm, and a hazard must stand out from all of it (the art tests
measure it).
"""

import math
import random

from svgkit import (Image, circle, ellipse, path, polygon, rect, group, star_points, fmt,
                    smooth_closed)

STONE = "#8d9cc4"
STONE_HI = "#c9d4f2"
STONE_LO = "#4d5a86"
STONE_LINE = "#323c63"
MOSS = "#72c45a"


def _stone_block(img, w, h, rx, seed):
    x0, y0 = -w / 2.0, -h / 2.0
    grad = img.linear([(0, STONE_HI), (0.35, STONE), (1, STONE_LO)], 0, y0, 0, y0 + h)
    img.add(rect(x0, y0, w, h, rx=rx, fill=grad, stroke=STONE_LINE, stroke_width=3))
    clip = img.clip(rect(x0, y0, w, h, rx=rx))
    rnd = random.Random(seed)
    marks = []
    for _ in range(int(w * h / 2500) + 2):
        x = rnd.uniform(x0 + 10, x0 + w - 10)
        y = rnd.uniform(y0 + h * 0.35, y0 + h - 8)
        r = rnd.uniform(4, 9)
        marks.append(ellipse(x, y, r * 1.4, r, fill=STONE_LO, opacity=0.35))
        marks.append(ellipse(x - 1, y - 1.5, r * 1.1, r * 0.6, fill=STONE_HI, opacity=0.25))
    # Moss cap along the top.
    cap = "M %s,%s " % (fmt(x0 - 2), fmt(y0 + 14))
    steps = max(4, int(w / 18))
    for i in range(steps + 1):
        x = x0 - 2 + (w + 4) * i / steps
        y = y0 + (12 if i % 2 == 0 else 19) + rnd.uniform(-2, 2)
        cap += "L %s,%s " % (fmt(x), fmt(y))
    cap += "L %s,%s L %s,%s Z" % (fmt(x0 + w + 2), fmt(y0 - 2), fmt(x0 - 2), fmt(y0 - 2))
    moss = img.linear([(0, "#a6ec7c"), (1, "#4f9f42")], 0, y0, 0, y0 + 20)
    marks.append(path(cap, fill=moss))
    marks.append(rect(x0 + 6, y0 + 3, w - 12, 4, rx=2, fill="#ffffff", opacity=0.3))
    img.add(group(marks, clip_path=clip))
    img.add(rect(x0, y0, w, h, rx=rx, fill="none", stroke=STONE_LINE, stroke_width=3))


def block(w_units, h_units):
    w, h = w_units * 100, h_units * 100
    img = Image(-w / 2.0, -h / 2.0, w / 2.0, h / 2.0)
    _stone_block(img, w - 4, h - 4, min(w, h) * 0.22, int(w * 7 + h))
    return img


def block_round():
    img = Image(-50, -50, 50, 50)
    grad = img.radial([(0, STONE_HI), (0.55, STONE), (1, STONE_LO)], -16, -20, 64)
    img.add(circle(0, 0, 47, fill=grad, stroke=STONE_LINE, stroke_width=3))
    clip = img.clip(circle(0, 0, 47))
    img.add(group([path("M -50,-22 Q -30,-34 -10,-26 Q 8,-40 28,-30 Q 42,-36 52,-26 L 52,-60 "
                        "L -50,-60 Z", fill=MOSS),
                   ellipse(14, 18, 10, 6, fill=STONE_LO, opacity=0.4),
                   ellipse(-18, 10, 6, 4, fill=STONE_LO, opacity=0.35)], clip_path=clip))
    return img


def block_log():
    img = Image(-150, -40, 150, 40)
    bark = img.linear([(0, "#c8946a"), (0.5, "#9a6a48"), (1, "#6a4430")], 0, -36, 0, 36)
    img.add(rect(-146, -34, 292, 68, rx=30, fill=bark, stroke="#4a2c1e", stroke_width=3))
    clip = img.clip(rect(-146, -34, 292, 68, rx=30))
    grain = [path("M -130,%s Q -40,%s 60,%s T 140,%s" % (y, y - 6, y + 4, y - 2), fill="none",
                  stroke="#5a3826", stroke_width=2, opacity=0.5) for y in (-14, 4, 20)]
    grain.append(rect(-140, -28, 280, 6, rx=3, fill="#ffffff", opacity=0.2))
    img.add(group(grain, clip_path=clip))
    for cx in (-128, 128):
        img.add(ellipse(cx, 0, 16, 32, fill="#e8c49a", stroke="#4a2c1e", stroke_width=2.4))
        img.add(ellipse(cx, 0, 8, 18, fill="none", stroke="#b08060", stroke_width=1.6))
    img.add(path("M -60,-34 Q -50,-46 -36,-40 Q -40,-34 -60,-34 Z", fill=MOSS))
    return img


def _wrap(items, size):
    """Copies of each (x, y, ...) item shifted by the tile size so a tile repeats seamlessly."""
    out = []
    for item in items:
        for dx in (-size[0], 0, size[0]):
            for dy in (-size[1], 0, size[1]):
                out.append((item[0] + dx, item[1] + dy) + tuple(item[2:]))
    return out


def terrain_fill(kind):
    s = 200
    img = Image(0, 0, s, s)
    if kind == "stone":
        base, hi, lo = "#6f7daa", "#a8b6dc", "#485480"
    else:  # reef
        base, hi, lo = "#7c64b0", "#b6a2e6", "#4e3a80"
    img.add(rect(0, 0, s, s, fill=base))
    rnd = random.Random(11 if kind == "stone" else 23)
    stones = [(rnd.uniform(0, s), rnd.uniform(0, s), rnd.uniform(12, 26), rnd.uniform(-30, 30))
              for _ in range(14)]
    marks = []
    for x, y, r, rot in _wrap(stones, (s, s)):
        marks.append(ellipse(x, y + 2, r * 1.25, r * 0.9, rotate=rot, fill=lo, opacity=0.55))
        marks.append(ellipse(x, y, r * 1.15, r * 0.8, rotate=rot, fill=base))
        marks.append(ellipse(x - r * 0.25, y - r * 0.25, r * 0.6, r * 0.35, rotate=rot, fill=hi,
                             opacity=0.45))
    specks = [(rnd.uniform(0, s), rnd.uniform(0, s)) for _ in range(30)]
    for x, y in _wrap(specks, (s, s)):
        marks.append(circle(x, y, 1.6, fill=hi, opacity=0.5))
    img.add(group(marks))
    return img


def terrain_edge(kind):
    w, h = 200, 48
    img = Image(0, 0, w, h)
    rnd = random.Random(5 if kind == "moss" else 9)
    if kind == "moss":
        dark, mid, light = "#3f8f3a", "#66bf52", "#a8ec7c"
    else:
        dark, mid, light = "#3c4670", "#7d8cbc", "#c3cff0"
    img.add(rect(0, 20, w, 28, fill=dark))
    grad = img.linear([(0, light), (1, mid)], 0, 0, 0, 30)
    bumps = [(x, rnd.uniform(14, 22), rnd.uniform(10, 16)) for x in range(0, w, 20)]
    marks = []
    for x, y, r in _wrap(bumps, (w, 0)):
        marks.append(circle(x, y, r, fill=grad))
    if kind == "moss":
        blades = [(rnd.uniform(0, w), rnd.uniform(-6, 6)) for _ in range(16)]
        for x, lean in _wrap(blades, (w, 0)):
            marks.append(path("M %s,14 Q %s,4 %s,-2" % (fmt(x), fmt(x + lean * 0.5),
                                                       fmt(x + lean)),
                              fill="none", stroke=light, stroke_width=2.4,
                              stroke_linecap="round"))
    img.add(group(marks))
    img.add(rect(0, 34, w, 3, fill="#000000", opacity=0.15))
    return img


def jumping_block():
    img = Image(-64, -30, 64, 30)
    # Teal: a friendly piece, well away from the hazards' red.
    pot = img.linear([(0, "#a6f2e2"), (0.5, "#3cc6b2"), (1, "#1f8a88")], 0, -26, 0, 26)
    img.add(path("M -58,-20 L 58,-20 L 46,26 L -46,26 Z", fill=pot, stroke="#145a5e",
                 stroke_width=3, stroke_linejoin="round"))
    img.add(rect(-62, -28, 124, 14, rx=7, fill="#cafff2", stroke="#145a5e", stroke_width=3))
    for x in (-30, 0, 30):
        img.add(path("M %s,10 L %s,-2 L %s,10" % (x - 9, x, x + 9), fill="none",
                     stroke="#fff3d6", stroke_width=3.4, stroke_linecap="round",
                     stroke_linejoin="round"))
    return img


def jumping_block_pad():
    img = Image(-64, -26, 64, 20)
    cap = img.radial([(0, "#fff0a0"), (0.6, "#ffd23c"), (1, "#e89a1a")], -20, -16, 70)
    img.add(path("M -60,14 Q -60,-22 0,-22 Q 60,-22 60,14 Q 0,22 -60,14 Z", fill=cap,
                 stroke="#8a5410", stroke_width=3))
    for x, y, r in ((-30, -6, 7), (8, -12, 6), (36, -2, 5)):
        img.add(circle(x, y, r, fill="#ffffff", opacity=0.75))
    img.add(path("M -44,-10 Q -20,-20 6,-19", fill="none", stroke="#ffffff", stroke_width=3,
                 stroke_linecap="round", opacity=0.6))
    return img


def creeper(variant):
    if variant == "a":  # a waving waterweed with round leaves
        img = Image(-40, -230, 40, 6)
        d = "M 0,0 Q -22,-60 4,-110 Q 26,-160 -6,-220"
        img.add(path(d, fill="none", stroke="#2f7a4a", stroke_width=12, stroke_linecap="round"))
        img.add(path(d, fill="none", stroke="#5fc27a", stroke_width=7, stroke_linecap="round"))
        for x, y, rot in ((-14, -50, -40), (14, -96, 40), (-12, -150, -30), (10, -196, 30)):
            leaf = img.linear([(0, "#b6f3a0"), (1, "#49a860")], x - 12, y, x + 12, y)
            img.add(ellipse(x, y, 18, 9, rotate=rot, fill=leaf, stroke="#2f7a4a",
                            stroke_width=2))
        img.add(circle(-6, -222, 9, fill="#ff9ed2", stroke="#c0508a", stroke_width=2))
        img.add(circle(-8, -224, 3, fill="#ffffff", opacity=0.7))
        return img
    img = Image(-44, -200, 44, 6)  # kelp ribbons
    for dx, top, c in ((-12, -190, "#3fa88a"), (10, -160, "#5ccfa6")):
        d = "M %s,0 Q %s,-50 %s,-100 Q %s,-150 %s,%s" % (dx, dx - 26, dx + 4, dx + 28, dx - 4, top)
        img.add(path(d, fill="none", stroke="#1f6a5a", stroke_width=16, stroke_linecap="round"))
        img.add(path(d, fill="none", stroke=c, stroke_width=11, stroke_linecap="round"))
        img.add(path(d, fill="none", stroke="#d6fff0", stroke_width=2, stroke_linecap="round",
                     opacity=0.5))
    return img


# ---- hazards ----
# One look for everything deadly: a hot coral-to-crimson fill, a thick near-black outline and a
# pale glint. Nothing else in a stage is red, outlined in black or pulsing (the pieces pulse
# through the "hazard" clip), so a hazard reads as one at a glance on every colour set.
DANGER_FILL = [(0, "#ffd4c4"), (0.3, "#ff9a82"), (1, "#ff836c")]
DANGER_DEEP = "#ff7e68"
DANGER_SPINE = "#ff9a80"
DANGER_LINE = "#24040c"
DANGER_GLINT = "#fff0ea"
DANGER_STROKE = 4.5


def spike():
    img = Image(-32, -40, 32, 34)
    grad = img.linear(DANGER_FILL, 0, -38, 0, 30)
    img.add(polygon([(0, -35), (27, 29), (-27, 29)], fill=grad, stroke=DANGER_LINE,
                    stroke_width=DANGER_STROKE, stroke_linejoin="round"))
    img.add(polygon([(0, -27), (-6, 22), (-17, 24)], fill=DANGER_GLINT, opacity=0.7))
    return img


def spike_strip():
    img = Image(-100, -36, 100, 30)
    grad = img.linear(DANGER_FILL, 0, -34, 0, 24)
    for i in range(5):
        x = -80 + i * 40
        img.add(polygon([(x, -31), (x + 19, 21), (x - 19, 21)], fill=grad, stroke=DANGER_LINE,
                        stroke_width=DANGER_STROKE, stroke_linejoin="round"))
        img.add(polygon([(x, -23), (x - 4, 16), (x - 12, 18)], fill=DANGER_GLINT, opacity=0.65))
    img.add(rect(-97, 17, 194, 11, rx=5, fill=DANGER_DEEP, stroke=DANGER_LINE,
                 stroke_width=DANGER_STROKE))
    return img


def urchin():
    img = Image(-62, -62, 62, 62)
    spines = []
    for k in range(22):
        a = 2 * math.pi * k / 22 + 0.1
        r0, r1 = 30, 56 if k % 2 == 0 else 47
        x0, y0 = r0 * math.cos(a), r0 * math.sin(a)
        x1, y1 = r1 * math.cos(a), r1 * math.sin(a)
        px, py = -math.sin(a) * 6, math.cos(a) * 6
        spines.append(polygon([(x0 + px, y0 + py), (x1, y1), (x0 - px, y0 - py)],
                              fill=DANGER_SPINE, stroke=DANGER_LINE, stroke_width=3.2,
                              stroke_linejoin="round"))
    img.add(group(spines))
    body = img.radial(DANGER_FILL, -10, -12, 40)
    img.add(circle(0, 0, 32, fill=body, stroke=DANGER_LINE, stroke_width=DANGER_STROKE))
    for k in range(8):
        a = 2 * math.pi * k / 8
        img.add(circle(18 * math.cos(a), 18 * math.sin(a), 3.4, fill=DANGER_GLINT, opacity=0.8))
    img.add(ellipse(-10, -14, 10, 6, rotate=-30, fill=DANGER_GLINT, opacity=0.7))
    return img


def thorn():
    # A bramble segment that repeats sideways: the vine leaves and enters at mid-height.
    w, h = 200, 60
    img = Image(0, -h / 2.0, w, h / 2.0)
    vine = "M -10,4 Q 40,-12 100,0 Q 160,12 210,-4"
    thorns = [(24, -6, -1), (62, -4, 1), (100, 0, -1), (138, 6, 1), (176, 2, -1)]
    for x, y, side in thorns:
        tip = (x + 6, y + side * 25)
        img.add(polygon([(x - 9, y), tip, (x + 11, y)], fill=DANGER_SPINE, stroke=DANGER_LINE,
                        stroke_width=3.2, stroke_linejoin="round"))
    img.add(path(vine, fill="none", stroke=DANGER_LINE, stroke_width=17, stroke_linecap="round"))
    img.add(path(vine, fill="none", stroke="#ff8a72", stroke_width=10, stroke_linecap="round"))
    img.add(path(vine, fill="none", stroke=DANGER_GLINT, stroke_width=2.4, stroke_linecap="round",
                 opacity=0.75, transform="translate(0 -2)"))
    return img


# ---- coin and moving pieces ----
def coin(back=False):
    img = Image(-36, -36, 36, 36)
    gold = img.radial([(0, "#fff6b8"), (0.6, "#ffd23c"), (1, "#e8a21a")], -10, -12, 44)
    img.add(circle(0, 0, 33, fill="#c0780e"))
    img.add(circle(0, -1.5, 32, fill=gold, stroke="#a8620c", stroke_width=2.4))
    img.add(circle(0, -1.5, 24, fill="none", stroke="#f0b02a", stroke_width=3))
    if back:
        img.add(polygon(star_points(0, -1.5, 14, 6), fill="#f0a82a", stroke="#b8700e",
                        stroke_width=1.8, stroke_linejoin="round"))
    else:
        # A lily leaf with its notch.
        img.add(path("M 0,-2 L 10,-15 A 16,16 0 1,1 -10,-15 Z", fill="#f0a82a", stroke="#b8700e",
                     stroke_width=1.8, stroke_linejoin="round"))
        img.add(circle(0, -1, 3, fill="#fff0a0"))
    img.add(path("M -20,-18 A 26,26 0 0,1 6,-28", fill="none", stroke="#ffffff", stroke_width=4,
                 stroke_linecap="round", opacity=0.7))
    return img


def falling_stone():
    img = Image(-42, -40, 42, 40)
    grad = img.radial([(0, "#c9d4f2"), (0.6, "#8d9cc4"), (1, "#4d5a86")], -12, -14, 50)
    shape = smooth_closed([(-36, -6), (-20, -32), (10, -34), (34, -14), (36, 14), (14, 34),
                           (-18, 32), (-36, 14)])
    img.add(path(shape, fill=grad, stroke=STONE_LINE, stroke_width=3))
    img.add(path("M -20,-20 Q -4,-30 12,-26", fill="none", stroke="#ffffff", stroke_width=3,
                 stroke_linecap="round", opacity=0.45))
    img.add(ellipse(10, 12, 8, 5, fill="#4d5a86", opacity=0.4))
    return img


def rotor_bar():
    img = Image(-160, -24, 160, 24)
    wood = img.linear([(0, "#e0b07a"), (0.5, "#b07a4a"), (1, "#7a4a2a")], 0, -20, 0, 20)
    img.add(rect(-156, -18, 312, 36, rx=18, fill=wood, stroke="#4a2c1e", stroke_width=3))
    img.add(rect(-146, -12, 292, 6, rx=3, fill="#ffffff", opacity=0.25))
    img.add(circle(0, 0, 14, fill="#c9d4f2", stroke="#323c63", stroke_width=3))
    img.add(circle(0, 0, 4, fill="#323c63"))
    return img


def starfish():
    img = Image(-54, -54, 54, 54)
    grad = img.radial([(0, "#f4e0ff"), (0.6, "#cda2f2"), (1, "#9c6cd2")], -8, -10, 56)
    img.add(path(smooth_closed(star_points(0, 2, 50, 22)), fill=grad, stroke="#6a3aa8",
                 stroke_width=3))
    for x, y in star_points(0, 2, 30, 0.1):
        img.add(circle(x, y, 3, fill="#fff0d6", opacity=0.85))
    img.add(circle(0, 2, 5, fill="#fff0d6"))
    return img


# ---- goal line ----
def goal_line():
    w = 1080
    img = Image(-w / 2.0, -20, w / 2.0, 20)
    glow = img.linear([(0, "#fff4c2", 0), (0.5, "#fff4c2", 0.55), (1, "#fff4c2", 0)], 0, -20, 0,
                      20)
    img.add(rect(-w / 2.0, -20, w, 40, fill=glow))
    for i in range(27):
        x = -w / 2.0 + 20 + i * 40
        if i % 3 == 1:
            img.add(polygon(star_points(x, 0, 10, 4), fill="#fffbe6"))
        else:
            img.add(circle(x, 0, 4.5, fill="#fffbe6"))
    return img


def goal_burst():
    img = Image(-120, -80, 120, 80)
    glow = img.radial([(0, "#fffbe6", 0.9), (0.4, "#ffe89a", 0.5), (1, "#ffe89a", 0)], 0, 0,
                      110)
    img.add(ellipse(0, 0, 118, 78, fill=glow))
    for x, y, r in ((-70, -30, 12), (60, -44, 10), (0, -60, 14), (84, 20, 8), (-90, 24, 8),
                    (30, 40, 9)):
        img.add(polygon(star_points(x, y, r, r * 0.38, 4, -90), fill="#ffffff"))
    return img


# ---- aiming pointer ----
def pointer_shaft():
    img = Image(-12, -100, 12, 0)
    grad = img.linear([(0, "#fff6c2", 1), (0.6, "#ffe27a", 0.85), (1, "#ffe27a", 0)], 0, -100,
                      0, 0)
    img.add(rect(-9, -100, 18, 100, rx=9, fill=grad))
    img.add(rect(-3, -96, 4, 80, rx=2, fill="#ffffff", opacity=0.6))
    return img


def pointer_head():
    img = Image(-30, -46, 30, 8)
    grad = img.linear([(0, "#ffffff"), (1, "#ffd84a")], 0, -44, 0, 6)
    img.add(path("M 0,-42 Q 4,-40 26,-2 Q 28,4 22,4 L -22,4 Q -28,4 -26,-2 Q -4,-40 0,-42 Z",
                 fill=grad, stroke="#c0861a", stroke_width=3, stroke_linejoin="round"))
    img.add(path("M -2,-32 L -14,-6", stroke="#ffffff", stroke_width=3, stroke_linecap="round",
                 opacity=0.8))
    return img
