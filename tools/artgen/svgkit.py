"""Small helpers for writing the game's SVG sources by hand-made geometry.

Every image is drawn in "design pixels": 100 of them make one world unit, y grows downward as in
SVG. An Image collects defs and body markup and knows its own box, so the file it writes
rasterizes at exactly 100 pixels per world unit.
"""

import colorsys
import math
import re

OUTLINE_DARK = "#2b1d33"  # the line colour of faces and fine details


def hex_to_rgb(color):
    color = color.lstrip("#")
    return tuple(int(color[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#" + "".join("%02x" % max(0, min(255, round(c * 255))) for c in rgb)


def mix(a, b, t):
    """Linear mix of two hex colours, t = 0 gives a."""
    ra, rb = hex_to_rgb(a), hex_to_rgb(b)
    return rgb_to_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def lighten(color, t):
    return mix(color, "#ffffff", t)


def darken(color, t):
    return mix(color, "#000000", t)


def shift_hue(color, degrees, sat=1.0, val=1.0):
    r, g, b = hex_to_rgb(color)
    h, s, v = colorsys.rgb_to_hsv(r, g, b)
    h = (h + degrees / 360.0) % 1.0
    return rgb_to_hex(colorsys.hsv_to_rgb(h, min(1.0, s * sat), min(1.0, v * val)))


def outline_of(color):
    """A darker, slightly warmer line for a fill colour, so outlines never look grey."""
    return mix(darken(color, 0.45), "#3a1040", 0.18)


def fmt(value):
    text = ("%.2f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


class Image:
    """One SVG file: a box in design pixels, gradient defs and body markup."""

    _ids = 0

    def __init__(self, x0, y0, x1, y1, scale=1.0):
        self.box = (x0, y0, x1, y1)
        # The file's size (so the sprite's size in the world) over its design box.
        self.scale = scale
        self.defs = []
        self.body = []
        self.prefix = ""

    def uid(self, stem):
        # Ids are unique across every image made in one run, so images can be composed into
        # one preview document without clashes.
        Image._ids += 1
        return "%s%s%d" % (self.prefix, stem, Image._ids)

    def add(self, markup):
        self.body.append(markup)
        return self

    def define(self, markup):
        self.defs.append(markup)

    # ---- paint servers ----
    def radial(self, stops, cx, cy, r, fx=None, fy=None):
        gid = self.uid("r")
        focus = ""
        if fx is not None:
            focus = ' fx="%s" fy="%s"' % (fmt(fx), fmt(fy))
        self.define('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" '
                    'r="%s"%s>%s</radialGradient>' %
                    (gid, fmt(cx), fmt(cy), fmt(r), focus, _stops(stops)))
        return "url(#%s)" % gid

    def linear(self, stops, x1, y1, x2, y2):
        gid = self.uid("l")
        self.define('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" '
                    'x2="%s" y2="%s">%s</linearGradient>' %
                    (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), _stops(stops)))
        return "url(#%s)" % gid

    def clip(self, markup):
        cid = self.uid("c")
        self.define('<clipPath id="%s">%s</clipPath>' % (cid, markup))
        return "url(#%s)" % cid

    def blur(self, deviation):
        fid = self.uid("f")
        self.define('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                    '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(deviation)))
        return "url(#%s)" % fid

    @property
    def width(self):
        return self.box[2] - self.box[0]

    @property
    def height(self):
        return self.box[3] - self.box[1]

    @property
    def center(self):
        return ((self.box[0] + self.box[2]) / 2.0, (self.box[1] + self.box[3]) / 2.0)

    def inner(self):
        """Defs and body for embedding in another document (same coordinates)."""
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return defs + "".join(self.body)

    def svg(self, stem="g"):
        """The whole file. Ids are renamed stem0, stem1... in order of appearance, so a file
        changes only when its own drawing does."""
        x0, y0, x1, y1 = self.box
        w, h = x1 - x0, y1 - y0
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" '
                'viewBox="%s %s %s %s">\n%s\n%s\n</svg>\n' %
                (fmt(w * self.scale), fmt(h * self.scale), fmt(x0), fmt(y0), fmt(w), fmt(h), defs,
                 "\n".join(self.body)))
        names = {}
        for found in re.finditer(r'id="([^"]+)"', text):
            names.setdefault(found.group(1), "%s%d" % (stem, len(names)))
        return re.sub(r'(id="|url\(#)([^")]+)',
                      lambda m: m.group(1) + names.get(m.group(2), m.group(2)), text)


def _stops(stops):
    out = []
    for stop in stops:
        offset, color = stop[0], stop[1]
        opacity = stop[2] if len(stop) > 2 else 1.0
        out.append('<stop offset="%s" stop-color="%s"%s/>' %
                   (fmt(offset), color,
                    "" if opacity >= 1.0 else ' stop-opacity="%s"' % fmt(opacity)))
    return "".join(out)


# ---- shapes ----
def attrs(**kwargs):
    out = []
    for key, value in kwargs.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (name, fmt(value) if isinstance(value, (int, float)) else value))
    return " ".join(out)


def circle(cx, cy, r, **kw):
    return "<circle %s/>" % attrs(cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, rotate=0, **kw):
    transform = None
    if rotate:
        transform = "rotate(%s %s %s)" % (fmt(rotate), fmt(cx), fmt(cy))
    return "<ellipse %s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, transform=transform, **kw)


def rect(x, y, w, h, rx=0, **kw):
    return "<rect %s/>" % attrs(x=x, y=y, width=w, height=h, rx=rx if rx else None, **kw)


def path(d, **kw):
    return "<path %s/>" % attrs(d=d, **kw)


def polygon(points, **kw):
    return "<polygon %s/>" % attrs(points=pts(points), **kw)


def group(children, **kw):
    return "<g %s>%s</g>" % (attrs(**kw), "".join(children))


def star_points(cx, cy, outer, inner, count=5, rotation=-90.0):
    points = []
    for i in range(count * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180.0 / count)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def smooth_closed(points):
    """A closed path through the points with Catmull-Rom curves (soft organic outlines)."""
    n = len(points)
    d = "M %s,%s " % (fmt(points[0][0]), fmt(points[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = points[(i - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        d += "C %s,%s %s,%s %s,%s " % (fmt(c1[0]), fmt(c1[1]), fmt(c2[0]), fmt(c2[1]),
                                       fmt(p2[0]), fmt(p2[1]))
    return d + "Z"


def smooth_open(points):
    n = len(points)
    d = "M %s,%s " % (fmt(points[0][0]), fmt(points[0][1]))
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        d += "C %s,%s %s,%s %s,%s " % (fmt(c1[0]), fmt(c1[1]), fmt(c2[0]), fmt(c2[1]),
                                       fmt(p2[0]), fmt(p2[1]))
    return d


def ellipse_points(cx, cy, rx, ry, count=24, wobble=None, phase=0.0):
    """Points on an ellipse; `wobble(angle)` may scale the radius for soft lumps."""
    out = []
    for i in range(count):
        a = phase + 2.0 * math.pi * i / count
        k = wobble(a) if wobble else 1.0
        out.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return out
