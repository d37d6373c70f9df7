#!/usr/bin/env python3
"""Draws the bundle's clip art: a few pictures per folder, as PNG (drawn here, supersampled) and EPS.

Usage: scripts/gen-clip-art.py [bundle folder]   (default: the bundle/ folder of this tree)

Writes SharedSupport/Graphics/ with the content folders the "GraphicCollectionsInfo" setting names:
clip-art categories, Frames, Borders, Backgrounds, Basic Shapes and the
placeholder picture (its folder begins with "_", so only designers browse it).
"""

import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 3


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 8 bits each."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


class Canvas:
    """A picture made of shapes, each a coverage test over the unit square (y down), painted in order."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.shapes = []

    def add(self, inside, colour):
        self.shapes.append((inside, colour))

    def render(self):
        rows = []
        n = SUPERSAMPLE
        for y in range(self.height):
            row = []
            for x in range(self.width):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(n):
                    for sx in range(n):
                        u = (x + (sx + 0.5) / n) / self.width
                        v = (y + (sy + 0.5) / n) / self.height
                        r, g, b, a = 0.0, 0.0, 0.0, 0.0
                        for inside, colour in self.shapes:
                            c = colour(u, v) if callable(colour) else colour
                            if inside(u, v):
                                ca = c[3] / 255.0
                                r = c[0] * ca + r * (1 - ca)
                                g = c[1] * ca + g * (1 - ca)
                                b = c[2] * ca + b * (1 - ca)
                                a = ca + a * (1 - ca)
                        acc[0] += r
                        acc[1] += g
                        acc[2] += b
                        acc[3] += a
                count = n * n
                alpha = acc[3] / count
                if alpha > 0:
                    pixel = tuple(int(min(255, round(acc[i] / count / alpha))) for i in range(3))
                else:
                    pixel = (0, 0, 0)
                row.append(pixel + (int(round(alpha * 255)),))
            rows.append(row)
        return rows

    def save(self, path):
        write_png(path, self.width, self.height, self.render())


def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def polygon(points):
    def inside(u, v):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    return inside


def star(cx, cy, outer, inner, tips=5):
    points = []
    for k in range(tips * 2):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / tips
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(points)


def ring(cx, cy, r_out, r_in):
    return lambda u, v: r_in * r_in <= (u - cx) ** 2 + (v - cy) ** 2 <= r_out * r_out


def union(*shapes):
    return lambda u, v: any(s(u, v) for s in shapes)


def minus(a, b):
    return lambda u, v: a(u, v) and not b(u, v)


def sun(path):
    c = Canvas(192, 192)
    rays = [polygon([(0.5 + 0.46 * math.cos(a), 0.5 + 0.46 * math.sin(a)),
                     (0.5 + 0.26 * math.cos(a + 0.22), 0.5 + 0.26 * math.sin(a + 0.22)),
                     (0.5 + 0.26 * math.cos(a - 0.22), 0.5 + 0.26 * math.sin(a - 0.22))])
            for a in [k * math.pi / 6 for k in range(12)]]
    c.add(union(*rays), (247, 167, 36, 255))
    c.add(circle(0.5, 0.5, 0.28), (255, 206, 58, 255))
    c.add(circle(0.42, 0.44, 0.035), (120, 72, 20, 255))
    c.add(circle(0.58, 0.44, 0.035), (120, 72, 20, 255))
    c.add(minus(ellipse(0.5, 0.56, 0.13, 0.09), ellipse(0.5, 0.52, 0.14, 0.08)), (120, 72, 20, 255))
    c.save(path)


def flower(path):
    c = Canvas(192, 192)
    c.add(rect(0.48, 0.5, 0.52, 0.98), (64, 140, 60, 255))
    c.add(ellipse(0.62, 0.78, 0.12, 0.05), (80, 160, 70, 255))
    petals = [circle(0.5 + 0.17 * math.cos(a), 0.36 + 0.17 * math.sin(a), 0.13)
              for a in [k * 2 * math.pi / 6 for k in range(6)]]
    c.add(union(*petals), (232, 96, 150, 255))
    c.add(circle(0.5, 0.36, 0.11), (250, 204, 70, 255))
    c.save(path)


def balloons(path):
    c = Canvas(192, 192)
    for cx, cy, colour in ((0.33, 0.34, (224, 66, 66, 255)), (0.62, 0.28, (66, 132, 224, 255)),
                           (0.52, 0.48, (250, 190, 40, 255))):
        c.add(polygon([(cx, cy + 0.16), (0.5, 0.95), (0.5 + 0.005, 0.95), (cx + 0.01, cy + 0.16)]),
              (90, 90, 90, 255))
        c.add(ellipse(cx, cy, 0.13, 0.16), colour)
        c.add(ellipse(cx - 0.045, cy - 0.06, 0.025, 0.04), (255, 255, 255, 120))
    c.save(path)


def gift(path):
    c = Canvas(192, 192)
    c.add(rect(0.16, 0.42, 0.84, 0.92), (150, 90, 200, 255))
    c.add(rect(0.12, 0.32, 0.88, 0.44), (170, 110, 220, 255))
    c.add(rect(0.45, 0.32, 0.55, 0.92), (250, 214, 80, 255))
    c.add(ring(0.40, 0.25, 0.10, 0.05), (250, 214, 80, 255))
    c.add(ring(0.60, 0.25, 0.10, 0.05), (250, 214, 80, 255))
    c.save(path)


def fish(path):
    c = Canvas(224, 160)
    c.add(polygon([(0.70, 0.5), (0.96, 0.22), (0.96, 0.78)]), (240, 120, 40, 255))
    c.add(ellipse(0.45, 0.5, 0.34, 0.28), (250, 150, 50, 255))
    c.add(polygon([(0.35, 0.25), (0.5, 0.08), (0.58, 0.27)]), (240, 120, 40, 255))
    c.add(circle(0.24, 0.44, 0.05), (255, 255, 255, 255))
    c.add(circle(0.23, 0.44, 0.025), (30, 30, 30, 255))
    c.save(path)


def frame(path):
    c = Canvas(240, 300)
    outer = rect(0.0, 0.0, 1.0, 1.0)
    hole = rect(0.14, 0.12, 0.86, 0.88)
    c.add(minus(outer, hole), lambda u, v: (150 + int(40 * u), 105 + int(30 * v), 60, 255))
    c.add(minus(rect(0.1, 0.085, 0.9, 0.915), hole), (210, 175, 110, 255))
    c.save(path)


def border(path):
    c = Canvas(300, 220)
    dots = []
    for k in range(15):
        t = (k + 0.5) / 15
        dots += [circle(t, 0.06, 0.025), circle(t, 0.94, 0.025)]
    for k in range(11):
        t = (k + 0.5) / 11
        dots += [circle(0.04, t, 0.033), circle(0.96, t, 0.033)]
    c.add(union(*dots), (46, 160, 150, 255))
    c.save(path)


def sky(path):
    c = Canvas(240, 180)
    c.add(rect(0, 0, 1, 1), lambda u, v: (int(110 + 120 * v), int(170 + 70 * v), 250, 255))
    for cx, cy, s in ((0.25, 0.3, 1.0), (0.7, 0.55, 0.8)):
        c.add(union(ellipse(cx, cy, 0.12 * s, 0.07 * s), ellipse(cx + 0.08 * s, cy - 0.04 * s, 0.09 * s, 0.07 * s),
                    ellipse(cx + 0.15 * s, cy, 0.1 * s, 0.06 * s)), (255, 255, 255, 235))
    c.save(path)


def placeholder(path):
    c = Canvas(240, 180)
    c.add(rect(0, 0, 1, 1), (228, 232, 238, 255))
    c.add(minus(rect(0.03, 0.04, 0.97, 0.96), rect(0.045, 0.06, 0.955, 0.94)), (150, 160, 175, 255))
    c.add(rect(0.36, 0.36, 0.64, 0.66), (150, 160, 175, 255))
    c.add(rect(0.42, 0.31, 0.52, 0.37), (150, 160, 175, 255))
    c.add(circle(0.5, 0.51, 0.09), (228, 232, 238, 255))
    c.add(circle(0.5, 0.51, 0.06), (150, 160, 175, 255))
    c.save(path)


EPS_HEADER = """%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 {w} {h}
%%Title: {title}
%%EndComments
"""


def eps(path, title, size, body):
    w, h = size
    with open(path, "w", encoding="ascii") as out:
        out.write(EPS_HEADER.format(w=w, h=h, title=title))
        out.write(body.strip() + "\nshowpage\n%%EOF\n")


# Basic shapes are written in the artwork form that the shape converter reads (one operator per line, lines
# ending in a carriage return, the drawing between "%%EndSetup" and "%%Trailer"); the prolog defines those
# operators so that PostScript draws the same picture for thumbnails.
ARTWORK_PROLOG = """%%BeginProlog
/_fc [0 0 0 1] def /_sc [0 0 0 1] def
/k { 4 array astore /_fc exch def } bind def
/K { 4 array astore /_sc exch def } bind def
/_f { _fc aload pop setcmykcolor } bind def
/_s { _sc aload pop setcmykcolor } bind def
/m /moveto load def /l /lineto load def /L /lineto load def
/c /curveto load def /C /curveto load def
/w /setlinewidth load def /j /setlinejoin load def /J /setlinecap load def
/M /setmiterlimit load def /d /setdash load def
/F { gsave _f fill grestore newpath } bind def
/f { closepath F } bind def
/S { gsave _s stroke grestore newpath } bind def
/s { closepath S } bind def
/B { gsave _f fill grestore gsave _s stroke grestore newpath } bind def
/b { closepath B } bind def
/u {} def /U {} def /*u {} def /*U {} def
%%EndProlog
%%BeginSetup
%%EndSetup
"""


def artwork_shape(path, title, size, fill, outline, path_ops):
    """fill and outline: CMYK tuples; path_ops: lines of the closed outline."""
    w, h = size
    lines = EPS_HEADER.format(w=w, h=h, title=title).splitlines()
    lines += ARTWORK_PROLOG.splitlines()
    lines.append("%g %g %g %g k" % fill)
    lines.append("%g %g %g %g K" % outline)
    lines += ["4 w", "0 J", "0 j", "[]0 d"]
    lines += path_ops
    lines.append("b")
    lines += ["%%PageTrailer", "%%Trailer", "showpage", "%%EOF"]
    with open(path, "w", encoding="ascii", newline="") as out:
        out.write("\r".join(lines) + "\r")


def circle_ops(cx, cy, r):
    k = r * 0.5522847498
    pts = [
        ("m", (cx + r, cy)),
        ("c", (cx + r, cy + k, cx + k, cy + r, cx, cy + r)),
        ("c", (cx - k, cy + r, cx - r, cy + k, cx - r, cy)),
        ("c", (cx - r, cy - k, cx - k, cy - r, cx, cy - r)),
        ("c", (cx + k, cy - r, cx + r, cy - k, cx + r, cy)),
    ]
    return [" ".join("%.2f" % v for v in args) + " " + op for op, args in pts]


def shapes_and_eps(root):
    shapes = os.path.join(root, "Basic Shapes")
    os.makedirs(shapes, exist_ok=True)
    artwork_shape(os.path.join(shapes, "Square.eps"), "Square", (144, 144), (0.8, 0.45, 0, 0),
                  (0.9, 0.6, 0, 0.4), ["8 8 m", "136 8 L", "136 136 L", "8 136 L"])
    artwork_shape(os.path.join(shapes, "Circle.eps"), "Circle", (144, 144), (0, 0.7, 0.55, 0.1),
                  (0, 0.8, 0.7, 0.45), circle_ops(72, 72, 64))
    artwork_shape(os.path.join(shapes, "Triangle.eps"), "Triangle", (144, 132), (0.6, 0, 0.55, 0.2),
                  (0.7, 0, 0.65, 0.55), ["8 8 m", "136 8 L", "72 124 L"])
    celebrations = os.path.join(root, "Celebrations")
    eps(os.path.join(celebrations, "Star.eps"), "Star", (144, 144), """
0.98 0.78 0.15 setrgbcolor newpath
72 136 moveto 87 92 lineto 134 92 lineto 96 64 lineto 110 18 lineto
72 46 lineto 34 18 lineto 48 64 lineto 10 92 lineto 57 92 lineto closepath fill
0.7 0.45 0.05 setrgbcolor 2 setlinewidth
72 136 moveto 87 92 lineto 134 92 lineto 96 64 lineto 110 18 lineto
72 46 lineto 34 18 lineto 48 64 lineto 10 92 lineto 57 92 lineto closepath stroke
""")
    nature = os.path.join(root, "Nature")
    eps(os.path.join(nature, "Leaf.eps"), "Leaf", (144, 144), """
0.25 0.6 0.25 setrgbcolor newpath
20 20 moveto 20 110 100 130 124 124 curveto 130 100 110 20 20 20 curveto closepath fill
0.12 0.38 0.14 setrgbcolor 3 setlinewidth
20 20 moveto 110 110 lineto stroke
""")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    bundle = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "bundle")
    root = os.path.join(bundle, "SharedSupport", "Graphics")
    folders = ["Animals", "Celebrations", "Nature", "Frames", "Borders", "Backgrounds", "Basic Shapes",
               os.path.join("_My Images", "Placeholders")]
    for folder in folders:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    sun(os.path.join(root, "Nature", "Sun.png"))
    flower(os.path.join(root, "Nature", "Flower.png"))
    balloons(os.path.join(root, "Celebrations", "Balloons.png"))
    gift(os.path.join(root, "Celebrations", "Gift.png"))
    fish(os.path.join(root, "Animals", "Fish.png"))
    frame(os.path.join(root, "Frames", "Wooden Frame.png"))
    border(os.path.join(root, "Borders", "Dotted Border.png"))
    sky(os.path.join(root, "Backgrounds", "Cloudy Sky.png"))
    placeholder(os.path.join(root, "_My Images", "Placeholders", "Place Photo Here.png"))
    shapes_and_eps(root)


if __name__ == "__main__":
    main()
