#!/usr/bin/env python3
"""Draws the bundle's clip art.

Usage: scripts/gen-clip-art.py [bundle folder]   (default: the bundle/ folder of this tree)

Writes SharedSupport/Graphics/ with the content folders the "GraphicCollectionsInfo" setting names: the
clip-art categories, Frames, Borders, Backgrounds, Basic Shapes and the placeholder picture (its folder
begins with "_", so only designers browse it). The pieces are vector artwork drawn by the modules in
scripts/clipart/; the few pictures that documents place as PNG are drawn the same way and rasterised by
Ghostscript at print size (at least 1500 pixels on the long side).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "clipart"))

import draw  # noqa: E402
import animals  # noqa: E402,F401
import celebrations  # noqa: E402,F401
import decor  # noqa: E402,F401
import food  # noqa: E402,F401
import holidays  # noqa: E402,F401
import nature  # noqa: E402,F401
import rasters  # noqa: E402
import shapes  # noqa: E402,F401

EPS_HEADER = """%!PS-Adobe-3.0 EPSF-3.0
%%BoundingBox: 0 0 {w} {h}
%%Title: {title}
%%EndComments
"""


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


def basic_shapes(root):
    shapes = os.path.join(root, "Basic Shapes")
    os.makedirs(shapes, exist_ok=True)
    artwork_shape(os.path.join(shapes, "Square.eps"), "Square", (144, 144), (0.8, 0.45, 0, 0),
                  (0.9, 0.6, 0, 0.4), ["8 8 m", "136 8 L", "136 136 L", "8 136 L"])
    artwork_shape(os.path.join(shapes, "Circle.eps"), "Circle", (144, 144), (0, 0.7, 0.55, 0.1),
                  (0, 0.8, 0.7, 0.45), circle_ops(72, 72, 64))
    artwork_shape(os.path.join(shapes, "Triangle.eps"), "Triangle", (144, 132), (0.6, 0, 0.55, 0.2),
                  (0.7, 0, 0.65, 0.55), ["8 8 m", "136 8 L", "72 124 L"])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    bundle = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "bundle")
    root = os.path.join(bundle, "SharedSupport", "Graphics")
    names = set()
    for folder, name, draw_piece in draw.PIECES:
        assert (folder, name) not in names, name
        names.add((folder, name))
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        draw.write_eps(os.path.join(root, folder, name + ".eps"), draw_piece(), name)
    os.makedirs(os.path.join(root, "_My Images", "Placeholders"), exist_ok=True)
    rasters.write_all(root)
    basic_shapes(root)
    print("gen-clip-art: %d vector pieces and %d pictures" % (len(draw.PIECES), len(rasters.RASTERS)))


if __name__ == "__main__":
    main()
