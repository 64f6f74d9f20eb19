"""The skins' accessories, drawn in the frog's design space (see frog.py)."""

import math

from svgkit import (Image, circle, ellipse, path, polygon, rect, group, star_points, lighten,
                    darken, outline_of)

W = 2.2  # accessory outline width


def _ol(color):
    return dict(stroke=outline_of(color), stroke_width=W, stroke_linejoin="round")


def sprout():
    img = Image(-30, -90, 24, -40)
    green = "#5fc63f"
    img.add(path("M -4,-46 Q -6,-58 -3,-70", fill="none", stroke=outline_of(green),
                 stroke_width=6, stroke_linecap="round"))
    img.add(path("M -4,-46 Q -6,-58 -3,-70", fill="none", stroke="#7ad155", stroke_width=3,
                 stroke_linecap="round"))
    leaf = img.linear([(0, "#a8ec6c"), (1, green)], -20, -80, 0, -68)
    img.add(path("M -3,-70 Q -18,-86 -26,-74 Q -14,-64 -3,-70 Z", fill=leaf, **_ol(green)))
    img.add(path("M -3,-70 Q 10,-88 20,-78 Q 10,-66 -3,-70 Z", fill=leaf, **_ol(green)))
    img.add(path("M -5,-71 Q -14,-75 -20,-75", fill="none", stroke="#ffffff", stroke_width=1.2,
                 opacity=0.5))
    return img


def leafstem():
    img = Image(-22, -78, 26, -40)
    img.add(path("M -4,-46 Q -4,-56 0,-62", fill="none", stroke="#6b4a2a", stroke_width=5,
                 stroke_linecap="round"))
    leaf = img.linear([(0, "#9be86a"), (1, "#3f9f3a")], 0, -74, 20, -60)
    img.add(path("M -1,-60 Q 6,-76 22,-70 Q 14,-56 -1,-60 Z", fill=leaf, **_ol("#3f9f3a")))
    img.add(path("M 0,-61 Q 10,-66 18,-68", fill="none", stroke="#e8ffd0", stroke_width=1.2,
                 opacity=0.7))
    return img


def bow():
    img = Image(10, -76, 58, -38)
    red = "#ff4d6d"
    grad = img.radial([(0, lighten(red, 0.35)), (1, red)], 30, -62, 20)
    g = [path("M 34,-57 Q 18,-74 14,-58 Q 14,-44 34,-57 Z", fill=grad, **_ol(red)),
         path("M 34,-57 Q 52,-70 54,-54 Q 52,-42 34,-57 Z", fill=grad, **_ol(red)),
         path("M 32,-55 L 26,-42 L 32,-44 L 35,-40 L 36,-54 Z", fill=darken(red, 0.1),
              **_ol(red)),
         circle(34, -57, 5.5, fill=lighten(red, 0.1), **_ol(red)),
         ellipse(22, -62, 4, 2, rotate=-30, fill="#ffffff", opacity=0.5)]
    img.add(group(g, transform="rotate(12 34 -57)"))
    return img


def leafhat():
    img = Image(-56, -90, 40, -46)
    green = "#3fae4a"
    leaf = img.radial([(0, "#a6ef7c"), (0.6, "#52c257"), (1, "#2f8f3e")], -14, -74, 50)
    shape = "M -50,-58 Q -40,-86 -6,-86 Q 30,-86 36,-60 Q 8,-52 -6,-62 L -10,-54 Q -30,-50 -50,-58 Z"
    img.add(path(shape, fill=leaf, **_ol(green)))
    for d in ("M -8,-60 Q -22,-72 -34,-70", "M -8,-60 Q -6,-76 -8,-82",
              "M -8,-60 Q 10,-74 24,-72"):
        img.add(path(d, fill="none", stroke="#d6ffb8", stroke_width=1.4, opacity=0.7))
    img.add(circle(-8, -60, 3, fill="#2f8f3e"))
    img.add(path("M -30,-78 Q -20,-84 -8,-84", fill="none", stroke="#ffffff", stroke_width=2.2,
                 stroke_linecap="round", opacity=0.45))
    return img


def mushroom():
    img = Image(-44, -92, 30, -44)
    red = "#e8413a"
    cap = img.radial([(0, "#ff8a6e"), (0.6, red), (1, "#a82028")], -16, -80, 40)
    img.add(path("M -38,-54 Q -38,-88 -6,-88 Q 26,-88 26,-54 Q -6,-46 -38,-54 Z", fill=cap,
                 **_ol(red)))
    img.add(path("M -34,-54 Q -6,-48 22,-54", fill="none", stroke="#fff1e0", stroke_width=3,
                 stroke_linecap="round"))
    for x, y, r in ((-20, -74, 6), (4, -80, 5), (14, -64, 4), (-30, -62, 3.5), (-6, -62, 3)):
        img.add(circle(x, y, r, fill="#fff7ee"))
    return img


def daisy():
    img = Image(14, -52, 54, -12)
    petals = []
    for k in range(10):
        a = k * 36
        petals.append(ellipse(34, -40, 11, 4.4, rotate=a, fill="#ffffff",
                              stroke="#c8c3de", stroke_width=1.2))
    img.add(group(petals, transform="translate(0 8)"))
    centre = img.radial([(0, "#ffe36a"), (1, "#f0a52a")], 33, -33, 7)
    img.add(circle(34, -32, 6.5, fill=centre, stroke="#c87f1a", stroke_width=1.2))
    return img


def glasses():
    img = Image(-48, -66, 36, -22)
    frame = "#3a2a4a"
    lens = dict(fill="#bfe6ff", fill_opacity=0.18, stroke=frame, stroke_width=3)
    img.add(circle(-26, -41, 17, **lens))
    img.add(circle(16, -45, 14.5, **lens))
    img.add(path("M -9,-45 Q -5,-50 1,-47", fill="none", stroke=frame, stroke_width=3,
                 stroke_linecap="round"))
    img.add(path("M 30,-48 L 34,-50", fill="none", stroke=frame, stroke_width=3,
                 stroke_linecap="round"))
    img.add(path("M -38,-52 L -32,-55", fill="none", stroke="#ffffff", stroke_width=2,
                 stroke_linecap="round", opacity=0.8))
    img.add(path("M 7,-55 L 12,-57", fill="none", stroke="#ffffff", stroke_width=2,
                 stroke_linecap="round", opacity=0.8))
    return img


def sailor():
    img = Image(-34, -92, 28, -50)
    white = "#ffffff"
    img.add(path("M -26,-58 Q -26,-86 -4,-86 Q 18,-86 18,-58 Z", fill=white,
                 stroke="#8f9ab8", stroke_width=W))
    img.add(rect(-30, -62, 52, 9, rx=4.5, fill="#2f4fa8", stroke="#1f3474", stroke_width=W))
    img.add(path("M -4,-80 L -4,-70 M -8,-74 L 0,-74 M -8,-69 Q -4,-66 0,-69", fill="none",
                 stroke="#2f4fa8", stroke_width=1.8, stroke_linecap="round"))
    img.add(path("M -18,-80 Q -12,-84 -6,-84", fill="none", stroke="#dfe6ff", stroke_width=2,
                 stroke_linecap="round"))
    return img


def antennae():
    img = Image(-36, -96, 24, -44)
    ink = "#2a1f2a"
    for x0, y0, x1, y1, cx in ((-12, -52, -24, -84, -20), (4, -54, 12, -86, 14)):
        img.add(path("M %s,%s Q %s,%s %s,%s" % (x0, y0, cx, (y0 + y1) / 2, x1, y1), fill="none",
                     stroke=ink, stroke_width=3, stroke_linecap="round"))
        img.add(circle(x1, y1, 6, fill=ink))
        img.add(circle(x1 - 2, y1 - 2, 2, fill="#ffffff", opacity=0.7))
    return img


def beanie():
    img = Image(-38, -100, 28, -48)
    red = "#3fa0e0"
    knit = img.radial([(0, lighten(red, 0.3)), (1, red)], -14, -80, 36)
    img.add(path("M -30,-58 Q -30,-90 -5,-90 Q 20,-90 20,-58 Z", fill=knit, **_ol(red)))
    for x in range(-24, 20, 7):
        img.add(path("M %s,-62 Q %s,-76 %s,-86" % (x, x + 1, x + 4), fill="none",
                     stroke=darken(red, 0.15), stroke_width=1.4, opacity=0.6))
    img.add(rect(-34, -64, 58, 12, rx=6, fill="#f2f4ff", stroke="#9aa4c8", stroke_width=W))
    for x in range(-28, 22, 5):
        img.add(path("M %s,-62 L %s,-54" % (x, x), stroke="#c6cde6", stroke_width=1.3))
    img.add(circle(-5, -92, 7, fill="#f2f4ff", stroke="#9aa4c8", stroke_width=W))
    return img


def scarf():
    img = Image(-56, 4, 56, 52)
    red = "#e8414f"
    body = "M -50,14 Q -6,30 44,10 L 46,24 Q -6,42 -50,26 Z"
    img.add(path(body, fill=red, **_ol(red)))
    clip = img.clip(path(body))
    img.add(group([rect(x, -10, 6, 60, fill="#ffffff", transform="rotate(20 %s 20)" % x)
                   for x in range(-52, 50, 14)], clip_path=clip, opacity=0.9))
    tail = "M 28,20 L 40,48 L 50,44 L 42,16 Z"
    img.add(path(tail, fill=red, **_ol(red)))
    tclip = img.clip(path(tail))
    img.add(group([rect(20, y, 40, 5, fill="#ffffff") for y in (26, 36)], clip_path=tclip))
    for x in (40, 44, 48):
        img.add(path("M %s,46 L %s,51" % (x, x + 1), stroke=red, stroke_width=2,
                     stroke_linecap="round"))
    return img


def bowtie():
    img = Image(-38, 14, 2, 44)
    red = "#7a2fd0"
    grad = img.linear([(0, lighten(red, 0.3)), (1, red)], -30, 20, -10, 40)
    img.add(path("M -18,29 L -34,18 L -34,40 Z", fill=grad, **_ol(red)))
    img.add(path("M -18,29 L -2,18 L -2,40 Z", fill=grad, **_ol(red)))
    img.add(rect(-23, 23, 10, 12, rx=3, fill=lighten(red, 0.1), **_ol(red)))
    for x, y in ((-30, 26), (-6, 26), (-28, 34), (-8, 34)):
        img.add(circle(x, y, 1.6, fill="#ffffff", opacity=0.85))
    return img


def headphones():
    img = Image(-66, -96, 52, -20)
    band = "#2b2f3f"
    img.add(path("M -54,-40 Q -56,-90 -6,-90 Q 44,-90 40,-44", fill="none", stroke=band,
                 stroke_width=7, stroke_linecap="round"))
    img.add(path("M -50,-48 Q -50,-84 -6,-84", fill="none", stroke="#7dff6a", stroke_width=2,
                 stroke_linecap="round", opacity=0.8))
    for cx, cy in ((-54, -34), (40, -38)):
        img.add(ellipse(cx, cy, 10, 13, fill=band, stroke="#11131c", stroke_width=W))
        img.add(ellipse(cx, cy, 5, 8, fill="#7dff6a", opacity=0.85))
    return img


def blossom():
    img = Image(12, -80, 56, -36)
    petals = []
    for k in range(5):
        a = math.radians(-90 + k * 72)
        x, y = 34 + 9 * math.cos(a), -58 + 9 * math.sin(a)
        petals.append(ellipse(x, y, 8, 6.5, rotate=math.degrees(a) + 90, fill="#ffb3cf",
                              stroke="#e07aa0", stroke_width=1.4))
    img.add(group(petals))
    img.add(circle(34, -58, 4, fill="#ffe27a", stroke="#e0a040", stroke_width=1.2))
    img.add(circle(48, -44, 4.5, fill="#ffd0e1", stroke="#e07aa0", stroke_width=1.2))
    img.add(rect(18, -54, 14, 5, rx=2.5, fill="#ff6fa5", stroke="#c94f82", stroke_width=1.2,
                 transform="rotate(-30 25 -52)"))
    return img


def ears():
    img = Image(-58, -84, 48, -48)
    orange = "#ff8a2b"
    for cx, cy, r in ((-40, -64, 11), (30, -66, 10)):
        img.add(circle(cx, cy, r, fill=orange, **_ol(orange)))
        img.add(circle(cx, cy + 1, r * 0.55, fill="#ffe3c4"))
        img.add(path("M %s,%s L %s,%s" % (cx - 3, cy - r + 1, cx - 1, cy - r + 6),
                     stroke="#2a1c1c", stroke_width=2.4, stroke_linecap="round"))
    return img


def nightcap():
    img = Image(-36, -90, 66, -24)
    blue = "#6d7fe8"
    cap = "M -28,-56 Q -24,-82 8,-80 Q 40,-76 54,-44 Q 40,-60 22,-62 Q 6,-52 -28,-56 Z"
    img.add(path(cap, fill=blue, **_ol(blue)))
    clip = img.clip(path(cap))
    img.add(group([rect(x, -100, 6, 80, fill="#ffffff", opacity=0.55,
                        transform="rotate(-35 %s -60)" % x) for x in range(-30, 60, 14)],
                  clip_path=clip))
    img.add(path("M -30,-58 Q -4,-50 24,-62", fill="none", stroke="#f2f4ff", stroke_width=7,
                 stroke_linecap="round"))
    img.add(circle(56, -38, 8, fill="#fff7d6", stroke="#c9b98a", stroke_width=W))
    return img


def wizard():
    img = Image(-46, -132, 44, -46)
    blue = "#2b3fa8"
    hat = img.linear([(0, "#5a70ff"), (1, blue)], -20, -120, 10, -56)
    img.add(path("M -22,-58 Q -8,-96 6,-122 Q 14,-104 26,-96 Q 12,-92 16,-58 Z", fill=hat,
                 **_ol(blue)))
    img.add(ellipse(-4, -56, 38, 8, fill=blue, **_ol(blue)))
    img.add(path("M -20,-64 Q -2,-58 16,-64", fill="none", stroke="#ffe27a", stroke_width=4))
    for x, y, r in ((-4, -84, 5), (8, -104, 3.5), (-12, -70, 2.6)):
        img.add(polygon(star_points(x, y, r, r * 0.45), fill="#ffe27a"))
    return img


def starshades():
    img = Image(-48, -66, 38, -22)
    frame = "#ff3fb4"
    for cx, cy, r in ((-26, -41, 16), (16, -45, 13.5)):
        img.add(polygon(star_points(cx, cy, r, r * 0.55), fill="#2a1638", stroke=frame,
                        stroke_width=3, stroke_linejoin="round"))
        img.add(path("M %s,%s L %s,%s" % (cx - r * 0.45, cy - r * 0.15, cx - r * 0.1,
                                          cy - r * 0.45),
                     stroke="#ffffff", stroke_width=2.2, stroke_linecap="round", opacity=0.8))
    img.add(path("M -11,-46 Q -5,-51 2,-48", fill="none", stroke=frame, stroke_width=3,
                 stroke_linecap="round"))
    return img


# ---- the special skins ----
def crown():
    img = Image(-32, -102, 22, -50)
    gold = "#f7c43a"
    metal = img.linear([(0, "#fff3a8"), (0.5, gold), (1, "#c98a12")], -20, -96, 10, -56)
    shape = "M -24,-56 L -26,-86 L -14,-72 L -5,-94 L 4,-72 L 16,-86 L 14,-56 Z"
    img.add(path(shape, fill=metal, stroke="#9a6410", stroke_width=W, stroke_linejoin="round"))
    img.add(rect(-25, -64, 40, 8, rx=2, fill="#e0a92a", stroke="#9a6410", stroke_width=1.6))
    for x, c in ((-15, "#e0316d"), (-5, "#2fa3e6"), (5, "#3ccf7a")):
        img.add(circle(x, -60, 3, fill=c, stroke="#ffffff", stroke_width=0.8))
    for x, y in ((-26, -86), (-5, -94), (16, -86)):
        img.add(circle(x, y, 3.4, fill="#fff7d6", stroke="#9a6410", stroke_width=1.2))
    img.add(polygon(star_points(-14, -82, 4, 1.2, 4, -90), fill="#ffffff"))
    return img


def cape():
    img = Image(-20, -30, 82, 74)
    red = "#c8203f"
    cloth = img.linear([(0, "#ff5872"), (0.6, red), (1, "#7a1028")], 0, -10, 70, 66)
    shape = "M -12,-14 Q 30,-24 48,-8 Q 72,18 76,66 Q 58,56 46,68 Q 34,54 18,64 Q 10,36 -12,-14 Z"
    img.add(path(shape, fill=cloth, stroke="#5a0a1c", stroke_width=W, stroke_linejoin="round"))
    img.add(path("M -12,-14 Q 30,-24 50,-8", fill="none", stroke="#f7c43a", stroke_width=5,
                 stroke_linecap="round"))
    img.add(path("M 20,0 Q 34,28 36,56 M 42,4 Q 58,30 64,58", fill="none", stroke="#ffffff",
                 stroke_width=1.6, opacity=0.25))
    for x, y in ((18, 52), (36, 60), (56, 58), (70, 62)):
        img.add(polygon(star_points(x, y - 6, 3.4, 1.3, 4, -90), fill="#f7c43a", opacity=0.9))
    return img


def crescent():
    img = Image(-34, -106, 26, -54)
    moon = img.linear([(0, "#fff6c8"), (1, "#f0b83a")], -20, -100, 10, -60)
    img.add(path("M -2,-102 A 22,22 0 1,0 18,-64 A 17,17 0 1,1 -2,-102 Z", fill=moon,
                 stroke="#a8741a", stroke_width=2.2, stroke_linejoin="round"))
    img.add(path("M -8,-94 A 15,15 0 0,0 -14,-72", fill="none", stroke="#ffffff",
                 stroke_width=2.4, stroke_linecap="round", opacity=0.8))
    for x, y, r in ((-26, -96, 4), (16, -100, 3), (-28, -68, 2.6), (20, -84, 2.2)):
        img.add(polygon(star_points(x, y, r, r * 0.35, 4, -90), fill="#fff7d6",
                        stroke="#d9a93a", stroke_width=0.8))
    return img


def aura():
    img = Image(-96, -100, 96, 90)
    glow = img.radial([(0, "#fff4c2", 0.7), (0.5, "#ffe08a", 0.32), (1, "#ffd27a", 0)],
                      0, -6, 92)
    img.add(ellipse(0, -6, 92, 92, fill=glow))
    for x, y, r in ((-78, -40, 4), (72, -60, 3.4), (-60, 52, 3), (80, 34, 4.4), (10, -92, 3)):
        img.add(polygon(star_points(x, y, r * 2, r * 0.6, 4, -90), fill="#fff7d6"))
    return img


def raincloud():
    img = Image(-40, -110, 36, -56)
    bands = ["#ff5f6d", "#ffa64d", "#ffe45c", "#6fe07a", "#58c3ff", "#9b7bff"]
    for i, c in enumerate(bands):
        r = 30 - i * 4
        img.add(path("M %s,-64 A %s,%s 0 0,1 %s,-64" % (-4 - r, r, r, -4 + r), fill="none",
                     stroke=c, stroke_width=4.2))
    cloud = img.radial([(0, "#ffffff"), (1, "#dfe6ff")], -20, -72, 20)
    for cx, cy, r in ((-30, -66, 8), (-22, -72, 10), (-12, -66, 8)):
        img.add(circle(cx, cy, r, fill=cloud, stroke="#aab6e0", stroke_width=1.4))
    for cx, cy, r in ((16, -66, 8), (24, -72, 9), (32, -66, 6.5)):
        img.add(circle(cx, cy, r, fill=cloud, stroke="#aab6e0", stroke_width=1.4))
    return img


def sparkles():
    img = Image(-90, -96, 96, 86)
    colours = ["#ff5f6d", "#ffa64d", "#ffe45c", "#6fe07a", "#58c3ff", "#9b7bff"]
    for i, (x, y, r) in enumerate(((-74, -30, 5), (70, -58, 4.4), (-62, 50, 4), (82, 30, 5.4),
                                   (8, -88, 3.6), (-84, 14, 3), (60, 72, 3.4))):
        img.add(polygon(star_points(x, y, r * 2, r * 0.55, 4, -90),
                        fill=colours[i % len(colours)], stroke="#ffffff", stroke_width=1))
    return img


def flowercrown():
    img = Image(-56, -82, 44, -44)
    img.add(path("M -50,-52 Q -6,-80 38,-54", fill="none", stroke="#5fb45a", stroke_width=3.4,
                 stroke_linecap="round"))
    flowers = [(-44, -56, "#ff9ed2"), (-28, -66, "#fff2a8"), (-8, -72, "#c7a6f5"),
               (12, -70, "#ff9ed2"), (30, -60, "#fff2a8")]
    for x, y, c in flowers:
        for k in range(5):
            a = math.radians(k * 72)
            img.add(circle(x + 4.6 * math.cos(a), y + 4.6 * math.sin(a), 3.8, fill=c,
                           stroke=darken(c, 0.25), stroke_width=0.9))
        img.add(circle(x, y, 2.6, fill="#ffcf4a"))
    for x, y, r in ((-36, -62, -30), (2, -74, 10), (22, -66, 40)):
        img.add(ellipse(x, y, 5, 2.4, rotate=r, fill="#7ad155"))
    return img


def wings():
    img = Image(-20, -98, 92, 38)
    wing = img.linear([(0, "#ffd6f6", 0.95), (0.5, "#c3a6ff", 0.8), (1, "#8fe3ff", 0.75)],
                      0, -90, 80, 20)
    upper = "M 8,-24 Q 20,-96 70,-88 Q 92,-70 60,-38 Q 36,-24 8,-24 Z"
    lower = "M 8,-18 Q 60,-24 76,6 Q 72,30 44,26 Q 16,16 8,-18 Z"
    for shape in (upper, lower):
        img.add(path(shape, fill=wing, stroke="#9a7bd6", stroke_width=W))
    for d in ("M 10,-24 Q 34,-60 62,-78", "M 10,-22 Q 40,-40 66,-50", "M 10,-18 Q 40,-8 62,10"):
        img.add(path(d, fill="none", stroke="#ffffff", stroke_width=1.4, opacity=0.7))
    for x, y, r in ((56, -70, 4), (40, -46, 3), (54, 4, 3.4)):
        img.add(circle(x, y, r, fill="#ffffff", opacity=0.75))
    return img


def planet():
    img = Image(-14, -96, 50, -52)
    body = img.radial([(0, "#ffcf8a"), (0.7, "#ff8a5a"), (1, "#c24a5a")], 14, -78, 16)
    img.add(path("M -6,-70 A 28,8 -15 0,1 46,-80", fill="none", stroke="#bfe8ff",
                 stroke_width=3, stroke_linecap="round", opacity=0.8))
    img.add(circle(19, -74, 12, fill=body, stroke="#8a2f4a", stroke_width=1.6))
    img.add(path("M -6,-70 A 28,8 -15 0,0 46,-80", fill="none", stroke="#e6f6ff",
                 stroke_width=3.4, stroke_linecap="round"))
    img.add(polygon(star_points(-6, -88, 4, 1.2, 4, -90), fill="#fff7d6"))
    return img


def nebula():
    img = Image(-96, -100, 96, 90)
    glow = img.radial([(0, "#d56bff", 0.45), (0.5, "#6a4bd6", 0.25), (1, "#2f2a72", 0)],
                      6, -4, 94)
    img.add(ellipse(6, -4, 94, 88, fill=glow))
    for x, y, r in ((-80, -30, 3), (76, -56, 2.4), (-66, 56, 2.2), (84, 40, 3.2), (2, -94, 2.6),
                    (-40, -84, 1.8), (50, 80, 2)):
        img.add(polygon(star_points(x, y, r * 2.4, r * 0.6, 4, -90), fill="#fff7d6"))
    return img


def horns():
    img = Image(-50, -86, 40, -50)
    bone = img.linear([(0, "#fff3d6"), (1, "#d9b27a")], 0, -84, 0, -56)
    for x, lean in ((-32, -1), (22, 1)):
        img.add(path("M %s,-56 Q %s,-72 %s,-82 Q %s,-66 %s,-56 Z" % (
            x - 7, x - 3 * lean, x + 8 * lean, x + 6 * lean, x + 7),
            fill=bone, stroke="#8a6a3a", stroke_width=W, stroke_linejoin="round"))
    return img


def dragonwings():
    img = Image(-30, -84, 84, 40)
    membrane = img.linear([(0, "#7ff0b0"), (1, "#1f8f56")], 10, -70, 70, 20)
    wing = ("M 10,-20 L 34,-76 Q 44,-62 48,-64 Q 56,-50 64,-52 Q 70,-36 78,-36 "
            "Q 52,-28 10,-20 Z")
    img.add(path(wing, fill=membrane, stroke="#0f5a34", stroke_width=W, stroke_linejoin="round"))
    for d in ("M 12,-22 L 34,-74", "M 14,-22 L 48,-62", "M 16,-22 L 64,-50"):
        img.add(path(d, fill="none", stroke="#0f5a34", stroke_width=1.6, opacity=0.7))
    # Spines down the back.
    spikes = []
    for i, (x, y) in enumerate(((30, -18), (42, -8), (50, 6), (54, 22))):
        spikes.append(polygon([(x - 6, y + 2), (x + 10, y - 8 + i), (x + 2, y + 10)],
                              fill="#ffb04a", stroke="#a8601a", stroke_width=1.6,
                              stroke_linejoin="round"))
    img.add(group(spikes))
    return img


ACCESSORIES = {
    "sprout": sprout, "leafstem": leafstem, "bow": bow, "leafhat": leafhat,
    "mushroom": mushroom, "daisy": daisy, "glasses": glasses, "sailor": sailor,
    "antennae": antennae, "beanie": beanie, "scarf": scarf, "bowtie": bowtie,
    "headphones": headphones, "blossom": blossom, "ears": ears, "nightcap": nightcap,
    "wizard": wizard, "starshades": starshades, "crown": crown, "cape": cape,
    "crescent": crescent, "aura": aura, "raincloud": raincloud, "sparkles": sparkles,
    "flowercrown": flowercrown, "wings": wings, "planet": planet, "nebula": nebula,
    "horns": horns, "dragonwings": dragonwings,
}
