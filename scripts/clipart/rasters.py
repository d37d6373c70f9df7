"""The pictures that ship as PNG: drawn as PostScript and rasterised by Ghostscript at print size.

Documents and the bundle setting name these files, so they keep their names; the wood grain, the sky and
the photo placeholder are pictures by nature.
"""

import math
import os
import random
import subprocess
import tempfile

import celebrations
import decor
import draw
import nature
import animals

LONG_SIDE = 1600


def _wood_frame():
    """A 240 x 300 point frame of wood with grain, an empty middle."""
    rnd = random.Random(4)
    lines = ["%!PS-Adobe-3.0 EPSF-3.0", "%%BoundingBox: 0 0 240 300", "%%EndComments",
             "newpath 0 0 moveto 240 0 lineto 240 300 lineto 0 300 lineto closepath",
             "33.6 36 moveto 33.6 264 lineto 206.4 264 lineto 206.4 36 lineto closepath",
             "gsave eoclip"]
    # Bands of colour, then the grain as thin wavy lines.
    for i in range(60):
        t = i / 60
        r, g, b = 0.55 + 0.12 * math.sin(t * 17), 0.36 + 0.08 * math.sin(t * 17), 0.2
        lines.append("%.3f %.3f %.3f setrgbcolor 0 %.2f 240 5.2 rectfill" % (r, g, b, t * 300))
    lines.append("0.32 0.19 0.09 setrgbcolor 0.6 setlinewidth")
    for i in range(70):
        y = rnd.uniform(-10, 310)
        amp = rnd.uniform(1, 4)
        pts = " ".join("%.1f %.1f lineto" % (x, y + amp * math.sin(x / rnd.uniform(12, 30)))
                       for x in range(0, 250, 10))
        lines.append("newpath 0 %.1f moveto %s stroke" % (y, pts))
    lines.append("grestore")
    # Bevels: light on the top and left, dark on the bottom and right.
    lines += ["0.85 0.7 0.48 setrgbcolor 3 setlinewidth",
              "newpath 1.5 1.5 moveto 1.5 298.5 lineto 238.5 298.5 lineto stroke",
              "0.3 0.17 0.07 setrgbcolor newpath 238.5 298.5 moveto 238.5 1.5 lineto 1.5 1.5 lineto stroke",
              "0.82 0.69 0.43 setrgbcolor 4 setlinewidth",
              "newpath 31.6 34 moveto 31.6 266 lineto 208.4 266 lineto 208.4 34 lineto closepath stroke",
              "showpage", "%%EOF"]
    return "\n".join(lines), (240, 300)


def _cloudy_sky():
    lines = ["%!PS-Adobe-3.0 EPSF-3.0", "%%BoundingBox: 0 0 240 180", "%%EndComments"]
    for i in range(180):
        t = 1 - i / 180
        lines.append("%.3f %.3f 0.98 setrgbcolor 0 %d 240 1.05 rectfill" % (0.43 + 0.47 * t, 0.67 + 0.27 * t, i))
    rnd = random.Random(2)
    for cx, cy, s in ((60, 126, 1.0), (168, 81, 0.8), (200, 150, 0.5)):
        for k in range(14):
            a = rnd.uniform(0, math.tau)
            x = cx + s * 40 * math.cos(a) * rnd.uniform(0.2, 1)
            y = cy + s * 12 * math.sin(a) * rnd.uniform(0.2, 1)
            r = s * rnd.uniform(12, 22)
            grey = 0.96 + 0.04 * (y - cy + 15) / 30
            lines.append("%.3f %.3f %.3f setrgbcolor newpath %.1f %.1f %.1f 0 360 arc fill" %
                         (grey, grey, min(1, grey + 0.02), x, y, r))
    lines += ["showpage", "%%EOF"]
    return "\n".join(lines), (240, 180)


def _placeholder():
    lines = ["%!PS-Adobe-3.0 EPSF-3.0", "%%BoundingBox: 0 0 240 180", "%%EndComments",
             "0.894 0.91 0.933 setrgbcolor 0 0 240 180 rectfill",
             "0.588 0.627 0.686 setrgbcolor 2.5 setlinewidth [8 5] 0 setdash 9 9 222 162 rectstroke [] 0 setdash",
             "newpath 86 58 moveto 154 58 lineto 154 110 lineto 132 110 lineto 124 122 lineto 100 122 lineto",
             "92 110 lineto 86 110 lineto closepath fill",
             "0.894 0.91 0.933 setrgbcolor newpath 120 84 18 0 360 arc fill",
             "0.588 0.627 0.686 setrgbcolor newpath 120 84 11 0 360 arc fill",
             "showpage", "%%EOF"]
    return "\n".join(lines), (240, 180)


def _art(fn):
    def make():
        art = fn()
        x0, y0, x1, y1 = draw.drawn_bounds(art)
        return draw.eps_text(art, "picture").replace("\r", "\n"), (x1 - x0, y1 - y0)
    return make


def _flower():
    a = draw.Art(800, 1000)
    nature.stem(a, 400, 980, 400, 420, [(400, 780, -60), (400, 700, 60)])
    nature.daisy(a, 400, 330, 280, "Bright Rose", "Bright Yellow", 8)
    return a


def _balloons():
    a = draw.Art(1000, 1100)
    for cx, cy, col in ((300, 330, "Bright Red"), (700, 300, "Bright Azure"), (500, 480, "Bright Yellow")):
        celebrations.balloon(a, cx, cy, col, string_to=(500, 1060))
    return a


def _dotted_border():
    a = draw.Art(1100, 850, weight=0)
    dots = [draw.circle(x, y, 26) for x, y, _ in decor.around(1100, 850, 40, 70)]
    a.fill(draw.union(*dots), "Bright Teal")
    return a


def _sun():
    a = draw.Art(1000, 1000)
    for k in range(16):
        a.fill(draw.petal(500, 500, 480, 70, k * 22.5), "Bright Orange" if k % 2 else "Bright Amber")
    a.fill(draw.circle(500, 500, 280), "Bright Yellow", "Bright Amber", 20)
    return a


def _gift():
    a = draw.Art(1000, 1000)
    a.fill(draw.rect(160, 440, 680, 500), "Bright Red", True)
    a.fill(draw.rect(120, 320, 760, 140), "Light Red", True)
    a.fill(draw.rect(450, 320, 100, 620), "Bright Green", True)
    for s in (1, -1):
        a.fill(draw.heart(500 + s * 150, 230, 260, 200).rotate(s * 70, 500 + s * 150, 230), "Bright Green", True)
    a.fill(draw.circle(500, 310, 50), "Deep Green", True)
    return a


def _fish():
    a = animals.goldfish()
    colours = {"Deep Orange": "Deep Azure", "Bright Orange": "Bright Azure"}
    a.items = [(kind, path, colours.get(colour, colour), extra, weight)
               for kind, path, colour, extra, weight in a.items]
    return a


RASTERS = [
    ("Nature/Sun.png", _art(_sun)),
    ("Nature/Flower.png", _art(_flower)),
    ("Celebrations/Balloons.png", _art(_balloons)),
    ("Celebrations/Gift.png", _art(_gift)),
    ("Animals/Fish.png", _art(_fish)),
    ("Borders/Dotted Border.png", _art(_dotted_border)),
    ("Frames/Wooden Frame.png", _wood_frame),
    ("Backgrounds/Cloudy Sky.png", _cloudy_sky),
    ("_My Images/Placeholders/Place Photo Here.png", _placeholder),
]


def write_png(path, text, size, opaque=False):
    resolution = LONG_SIDE * 72.0 / max(size)
    with tempfile.NamedTemporaryFile("w", suffix=".eps", delete=False) as source:
        source.write(text)
    try:
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-dGraphicsAlphaBits=4",
                        "-sDEVICE=png16m" if opaque else "-sDEVICE=pngalpha", "-r%.4f" % resolution,
                        "-o", path, source.name], check=True)
    finally:
        os.unlink(source.name)


def write_all(root):
    for relative, make in RASTERS:
        text, size = make()
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        opaque = relative.startswith(("Backgrounds", "_My Images"))
        write_png(path, text, size, opaque)
