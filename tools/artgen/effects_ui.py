"""Particles, trail textures, the skin card with its lock, and the splash logo.

Particles and the plain trail are white: the particle systems and trails colour them.
"""

from svgkit import (Image, circle, ellipse, path, polygon, rect, group, star_points, fmt)


# ---- particles ----
def spark():
    img = Image(-25, -25, 25, 25)
    glow = img.radial([(0, "#ffffff", 0.9), (0.35, "#ffffff", 0.35), (1, "#ffffff", 0)], 0, 0,
                      25)
    img.add(circle(0, 0, 25, fill=glow))
    img.add(polygon(star_points(0, 0, 22, 3.2, 4, -90), fill="#ffffff"))
    return img


def puff():
    img = Image(-32, -30, 32, 30)
    soft = img.blur(2.2)
    fill = img.radial([(0, "#ffffff"), (0.7, "#f2f2f6"), (1, "#d8dae6")], -8, -10, 36)
    img.add(group([circle(-12, 4, 15), circle(8, -6, 17), circle(14, 10, 12),
                   circle(-4, 12, 13)], fill=fill, filter=soft))
    return img


def ring():
    img = Image(-50, -50, 50, 50)
    grad = img.radial([(0, "#ffffff", 0), (0.78, "#ffffff", 0), (0.88, "#ffffff", 1),
                       (1, "#ffffff", 0)], 0, 0, 50)
    img.add(circle(0, 0, 50, fill=grad))
    return img


def droplet():
    img = Image(-10, -16, 10, 12)
    img.add(path("M 0,-14 Q 9,-2 8,3 A 8,8 0 0,1 -8,3 Q -9,-2 0,-14 Z", fill="#ffffff",
                 opacity=0.9))
    img.add(ellipse(-3, 2, 2, 3, fill="#ffffff"))
    return img


def star():
    img = Image(-20, -20, 20, 20)
    img.add(polygon(star_points(0, 1, 19, 8), fill="#ffffff", stroke="#e8e8f0", stroke_width=1.2,
                    stroke_linejoin="round"))
    return img


def petal():
    img = Image(-15, -10, 15, 10)
    img.add(path("M -13,0 Q -4,-10 13,-2 Q 4,10 -13,0 Z", fill="#ffffff"))
    img.add(path("M -10,0 Q 0,-2 10,-1", fill="none", stroke="#e0e0ea", stroke_width=1.2))
    return img


def flame():
    img = Image(-20, -32, 20, 24)
    outer = img.linear([(0, "#ffe27a"), (0.5, "#ff8a3a"), (1, "#e8402a")], 0, 20, 0, -30)
    img.add(path("M 0,-30 Q 18,-6 16,8 A 16,14 0 0,1 -16,8 Q -18,-6 -6,-14 Q -2,-4 2,-8 "
                 "Q 6,-18 0,-30 Z", fill=outer))
    img.add(path("M 0,-8 Q 9,2 8,10 A 8,8 0 0,1 -8,10 Q -8,2 0,-8 Z", fill="#fff4c2"))
    return img


def glow_dot():
    img = Image(-16, -16, 16, 16)
    glow = img.radial([(0, "#ffffff", 1), (0.4, "#ffffff", 0.6), (1, "#ffffff", 0)], 0, 0, 16)
    img.add(circle(0, 0, 16, fill=glow))
    return img


def heart():
    img = Image(-18, -16, 18, 16)
    img.add(path("M 0,14 C -22,0 -16,-18 0,-8 C 16,-18 22,0 0,14 Z", fill="#ffffff"))
    return img


# ---- trail textures (u along the trail, v across it) ----
def _trail_base(img, colour_stops):
    w, h = 200, 32
    across = img.linear(colour_stops, 0, 0, 0, h)
    img.add(rect(0, 0, w, h, fill=across))


def trail(kind):
    img = Image(0, 0, 200, 32)
    edge = [(0, "#ffffff", 0), (0.3, "#ffffff", 0.7), (0.5, "#ffffff", 1), (0.7, "#ffffff", 0.7),
            (1, "#ffffff", 0)]
    if kind == "plain":
        _trail_base(img, edge)
        return img
    if kind == "rainbow":
        colours = ["#ff5f6d", "#ffa64d", "#ffe45c", "#6fe07a", "#58c3ff", "#9b7bff"]
        for i, c in enumerate(colours):
            img.add(rect(0, 1 + i * 5, 200, 5.2, fill=c))
        return img
    palettes = {
        "royal": ("#ffe27a", "#fff6c8", "#ffffff"),
        "moon": ("#c9d0ff", "#fff4c2", "#ffffff"),
        "fairy": ("#ffb3e6", "#e0c8ff", "#ffffff"),
        "galaxy": ("#8a5ad6", "#d56bff", "#fff7d6"),
        "dragon": ("#ff6a2a", "#ffd23c", "#fff4c2"),
    }
    outer, inner, sparkle = palettes[kind]
    stops = [(0, outer, 0), (0.25, outer, 0.8), (0.5, inner, 1), (0.75, outer, 0.8),
             (1, outer, 0)]
    _trail_base(img, stops)
    # Sparkles repeat every 50 pixels so the texture tiles along the trail.
    for i in range(4):
        x = 25 + i * 50
        y = 10 if i % 2 == 0 else 22
        if kind == "fairy":
            img.add(path("M %s,%s c -6,-5 -4,-11 0,-7 c 4,-4 6,2 0,7 Z" % (x, y + 4),
                         fill=sparkle))
        elif kind == "dragon":
            img.add(circle(x, y, 3.4, fill=sparkle, opacity=0.9))
        else:
            img.add(polygon(star_points(x, y, 6, 2, 4, -90), fill=sparkle))
    return img


# ---- skin card ----
# The HUD's backing plate: a rounded pill, stretched by nine-slicing (HUD_PLATE_BORDER pixels
# at each edge keep their size), so the stage label reads over the bright moon.
HUD_PLATE_BORDER = 40


def hud_plate():
    w, h = 120, 100
    img = Image(0, 0, w, h)
    img.add(rect(0, 0, w, h, rx=HUD_PLATE_BORDER, fill="#ffffff"))
    return img


def skin_card_frame():
    w, h = 300, 380
    img = Image(0, 0, w, h)
    bg = img.linear([(0, "#3a3f96"), (0.6, "#252a6e"), (1, "#1a1c4a")], 0, 0, 0, h)
    img.add(rect(6, 6, w - 12, h - 12, rx=36, fill=bg, stroke="#c9c4ff", stroke_width=6))
    clip = img.clip(rect(6, 6, w - 12, h - 12, rx=36))
    glow = img.radial([(0, "#9ad8ff", 0.55), (1, "#9ad8ff", 0)], w / 2, h - 90, 130)
    deco = [ellipse(w / 2, h - 90, 130, 50, fill=glow),
            ellipse(w / 2, h - 92, 92, 22, fill="#5cb84a", stroke="#276a34", stroke_width=3),
            ellipse(w / 2 - 20, h - 98, 40, 7, fill="#ffffff", opacity=0.2),
            rect(20, 16, w - 40, 10, rx=5, fill="#ffffff", opacity=0.12)]
    for x, y, r in ((50, 60, 5), (246, 90, 4), (80, 150, 3), (230, 40, 3), (260, 180, 3.4)):
        deco.append(polygon(star_points(x, y, r * 1.8, r * 0.5, 4, -90), fill="#fff7d6",
                            opacity=0.8))
    img.add(group(deco, clip_path=clip))
    img.add(rect(14, 14, w - 28, h - 28, rx=30, fill="none", stroke="#ffffff", stroke_width=2,
                 opacity=0.25))
    return img


def skin_lock_body():
    img = Image(-52, -44, 52, 44)
    metal = img.linear([(0, "#fff0a8"), (0.5, "#f0b83a"), (1, "#b8780e")], 0, -40, 0, 40)
    img.add(rect(-48, -40, 96, 80, rx=18, fill=metal, stroke="#7a4a0a", stroke_width=4))
    img.add(path("M 0,-14 A 10,10 0 0,1 6,4 L 9,22 L -9,22 L -6,4 A 10,10 0 0,1 0,-14 Z",
                 fill="#5a340a"))
    img.add(rect(-40, -32, 80, 8, rx=4, fill="#ffffff", opacity=0.35))
    return img


def skin_lock_shackle():
    img = Image(-40, -66, 40, 6)
    img.add(path("M -28,4 L -28,-30 A 28,28 0 0,1 28,-30 L 28,4", fill="none", stroke="#6a7090",
                 stroke_width=16, stroke_linecap="round"))
    img.add(path("M -28,4 L -28,-30 A 28,28 0 0,1 28,-30 L 28,4", fill="none", stroke="#d8dcf0",
                 stroke_width=10, stroke_linecap="round"))
    img.add(path("M -24,-34 A 24,24 0 0,1 0,-56", fill="none", stroke="#ffffff", stroke_width=3,
                 stroke_linecap="round", opacity=0.8))
    return img


def skin_card_glow():
    w, h = 340, 420
    img = Image(0, 0, w, h)
    soft = img.blur(10)
    img.add(rect(20, 20, w - 40, h - 40, rx=44, fill="none", stroke="#fff4c2", stroke_width=14,
                 filter=soft, opacity=0.9))
    return img


# ---- splash logo ----
LETTERS = {
    "L": ("M 0,0 V 120 H 58", 58),
    "I": ("M 0,0 V 120", 0),
    "Y": ("M 0,0 L 30,56 L 60,0 M 30,56 V 120", 60),
    "V": ("M 0,0 L 32,120 L 64,0", 64),
    "A": ("M 0,120 L 32,0 L 64,120 M 14,80 H 50", 64),
    "U": ("M 0,0 V 76 Q 0,120 32,120 Q 64,120 64,76 V 0", 64),
    "T": ("M 0,0 H 64 M 32,0 V 120", 64),
}


def logo(frog_markup):
    """The wordmark drawn from strokes (no font), the moon behind it, the frog on top."""
    w, h = 960, 540
    img = Image(0, 0, w, h)
    glow = img.radial([(0, "#fff6d8", 0.9), (0.6, "#fff1c4", 0.35), (1, "#fff1c4", 0)], 720,
                      140, 140)
    img.add(circle(720, 140, 140, fill=glow))
    moon = img.radial([(0, "#fffdf2"), (0.7, "#f7ebc8"), (1, "#e6c777")], 680, 100, 140)
    img.add(circle(720, 140, 110, fill=moon))
    for x, y, r in ((680, 110, 16), (760, 170, 20), (750, 90, 9)):
        img.add(circle(x, y, r, fill="#e3c57e", opacity=0.45))
    word = "LILYVAULT"
    gap = 34
    total = sum(LETTERS[ch][1] for ch in word) + gap * (len(word) - 1)
    x = (w - total) / 2.0
    placed = []
    for i, ch in enumerate(word):
        d, width = LETTERS[ch]
        lift = -10 if i % 2 else 6
        tilt = -4 if i % 2 else 3
        placed.append((d, x, 150 + lift, tilt, width))
        x += width + gap
    for layer, (colour, width_px, dy) in enumerate((("#120c30", 44, 10), ("#3a1f6e", 40, 0),
                                                    ("#fff4d6", 24, 0))):
        for d, lx, ly, tilt, lw in placed:
            img.add(path(d, fill="none", stroke=colour, stroke_width=width_px,
                         stroke_linecap="round", stroke_linejoin="round",
                         opacity=0.6 if layer == 0 else 1,
                         transform="translate(%s %s) rotate(%s %s 60)" % (
                             fmt(lx), fmt(ly + dy), tilt, lw / 2.0)))
    for d, lx, ly, tilt, lw in placed:
        img.add(path(d, fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round",
                     stroke_linejoin="round", opacity=0.55,
                     transform="translate(%s %s) rotate(%s %s 60)" % (
                         fmt(lx - 4), fmt(ly - 5), tilt, lw / 2.0)))
    img.add(ellipse(480, 478, 190, 30, fill="#5cb84a", stroke="#276a34", stroke_width=4))
    img.add(ellipse(450, 472, 80, 8, fill="#ffffff", opacity=0.2))
    img.add('<g transform="translate(482 388) scale(1.3)">%s</g>' % frog_markup)
    for x, y, r in ((120, 90, 7), (860, 380, 6), (560, 60, 5), (300, 120, 4), (900, 80, 5)):
        img.add(polygon(star_points(x, y, r * 2, r * 0.5, 4, -90), fill="#fff7d6"))
    return img


def app_icon(frog_markup):
    """The game's icon for the desktop (window, launcher): the frog on its lily pad under the
    moon, on a rounded square of night sky. 256 x 256."""
    w = h = 256
    img = Image(0, 0, w, h)
    sky = img.linear([(0, "#3b2a7a"), (0.6, "#151a4e"), (1, "#0f2a4a")], 0, 0, 0, h)
    img.add(rect(8, 8, w - 16, h - 16, rx=52, fill=sky, stroke="#0b0a24", stroke_width=6))
    glow = img.radial([(0, "#fff6d8", 0.85), (0.6, "#fff1c4", 0.3), (1, "#fff1c4", 0)], 178, 74,
                      70)
    img.add(circle(178, 74, 70, fill=glow))
    moon = img.radial([(0, "#fffdf2"), (0.7, "#f7ebc8"), (1, "#e6c777")], 168, 62, 52)
    img.add(circle(178, 74, 42, fill=moon))
    for x, y, r in ((64, 56, 5), (104, 34, 3.5), (40, 110, 3)):
        img.add(polygon(star_points(x, y, r * 2, r * 0.5, 4, -90), fill="#fff7d6"))
    img.add(ellipse(128, 214, 92, 20, fill="#5cb84a", stroke="#276a34", stroke_width=4))
    img.add(ellipse(112, 210, 40, 5, fill="#ffffff", opacity=0.2))
    img.add('<g transform="translate(130 150) scale(0.92)">%s</g>' % frog_markup)
    return img
