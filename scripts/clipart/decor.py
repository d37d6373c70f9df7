"""Borders, frames and backgrounds."""

import math
import random

from draw import (Art, arc, blob, circle, curve, ellipse, frame_band, heart, petal, piece, poly, rect, regular,
                  ring, rrect, round_petal, star, drop, wedge, arc_band, union, clip_segment)

BW, BH = 1100, 850


def around(w, h, inset, step):
    """Points spaced about step apart along a rectangle inset from the edges, corners included."""
    pts = []
    x0, y0, x1, y1 = inset, inset, w - inset, h - inset
    nx = max(1, round((x1 - x0) / step))
    ny = max(1, round((y1 - y0) / step))
    for i in range(nx):
        pts.append((x0 + (x1 - x0) * i / nx, y0, 0))
    for i in range(ny):
        pts.append((x1, y0 + (y1 - y0) * i / ny, 90))
    for i in range(nx):
        pts.append((x1 - (x1 - x0) * i / nx, y1, 180))
    for i in range(ny):
        pts.append((x0, y1 - (y1 - y0) * i / ny, 270))
    return pts


def motif_border(motif, step, inset=60):
    a = Art(BW, BH)
    for i, (x, y, ang) in enumerate(around(BW, BH, inset, step)):
        motif(a, x, y, ang, i)
    return a


@piece("Borders", "Star Border")
def star_border():
    colours = ("Bright Amber", "Bright Azure", "Bright Rose")
    return motif_border(lambda a, x, y, ang, i: a.fill(star(x, y, 42, 18), colours[i % 3], True, 5), 100)


@piece("Borders", "Heart Border")
def heart_border():
    colours = ("Bright Red", "Bright Rose", "Light Rose")
    return motif_border(lambda a, x, y, ang, i: a.fill(heart(x, y, 70, 62), colours[i % 3], True, 5), 95)


@piece("Borders", "Balloon Border")
def balloon_border():
    colours = ("Bright Red", "Bright Azure", "Bright Yellow", "Bright Green", "Bright Violet")

    def motif(a, x, y, ang, i):
        a.fill(ellipse(x, y, 34, 44), colours[i % 5], True, 5)
        a.fill(poly([(x - 8, y + 50), (x + 8, y + 50), (x, y + 42)]), colours[i % 5])

    return motif_border(motif, 100)


@piece("Borders", "Leafy Vine Border")
def vine_border():
    a = Art(BW, BH)
    a.line(rrect(60, 60, BW - 120, BH - 120, 40), "Medium Green", 12)
    for i, (x, y, ang) in enumerate(around(BW, BH, 60, 70)):
        side = 1 if i % 2 else -1
        a.fill(petal(x, y, 60, 26, ang + 90 + side * 50), "Bright Green", True, 4)
    return a


@piece("Borders", "Flower Border")
def flower_border():
    colours = ("Bright Rose", "Bright Amber", "Light Violet")

    def motif(a, x, y, ang, i):
        for k in range(5):
            a.fill(round_petal(x, y, 40, 22, k * 72), colours[i % 3], True, 4)
        a.fill(circle(x, y, 12), "Bright Yellow")

    return motif_border(motif, 95)


@piece("Borders", "Holly Border")
def holly_border():
    def motif(a, x, y, ang, i):
        for s in (-1, 1):
            a.fill(petal(x, y, 60, 24, ang + 90 + s * 60), "Deep Green", True, 4)
        a.fill(circle(x, y, 14), "Bright Red", True, 4)

    return motif_border(motif, 90)


@piece("Borders", "Snowflake Border")
def snowflake_border():
    def motif(a, x, y, ang, i):
        for k in range(3):
            a.line(poly([(x - 36, y), (x + 36, y)]).rotate(k * 60, x, y), "Bright Azure", 7)
        a.fill(circle(x, y, 8), "Bright Azure")

    return motif_border(motif, 95)


@piece("Borders", "Scalloped Border")
def scalloped_border():
    a = Art(BW, BH)
    outer = []
    for x, y, ang in around(BW, BH, 50, 60):
        outer.append(circle(x, y, 38))
    a.fill(union(*outer), "Pastel Azure")
    a.fill(frame_band(50, 50, BW - 100, BH - 100, 30), "Pastel Azure")
    a.line(rect(90, 90, BW - 180, BH - 180), "Medium Azure", 6)
    return a


@piece("Borders", "Checkered Border")
def checkered_border():
    a = Art(BW, BH, weight=0)
    size = 50
    a.fill(frame_band(0, 0, BW, BH, 2 * size), "White")
    cells = []
    for row in range(BH // size):
        for col in range(BW // size):
            if (row < 2 or row >= BH // size - 2 or col < 2 or col >= BW // size - 2) and (row + col) % 2 == 0:
                cells.append(rect(col * size, row * size, size, size))
    a.fill(union(*cells), "Bright Red")
    return a


@piece("Borders", "Double Line Border")
def double_line_border():
    a = Art(BW, BH)
    a.fill(frame_band(20, 20, BW - 40, BH - 40, 24), "Deep Blue")
    a.fill(frame_band(70, 70, BW - 140, BH - 140, 8), "Deep Blue")
    for x, y in ((70, 70), (BW - 70, 70), (70, BH - 70), (BW - 70, BH - 70)):
        a.fill(regular(x, y, 30, 4, 0), "Deep Blue")
    return a


@piece("Borders", "Rope Border")
def rope_border():
    def motif(a, x, y, ang, i):
        a.fill(ellipse(x, y, 30, 14).rotate(ang + 45, x, y), "Soft Amber", "Dark Brown", 5)

    return motif_border(motif, 34, 40)


@piece("Borders", "Confetti Border")
def confetti_border():
    a = Art(BW, BH, weight=0)
    rnd = random.Random(11)
    colours = ("Bright Red", "Bright Azure", "Bright Yellow", "Bright Green", "Bright Violet", "Bright Orange")
    for i in range(260):
        x, y = rnd.uniform(15, BW - 15), rnd.uniform(15, BH - 15)
        if 140 < x < BW - 140 and 140 < y < BH - 140:
            continue
        c = colours[i % len(colours)]
        if i % 2:
            a.fill(circle(x, y, 10), c)
        else:
            a.fill(rrect(x - 16, y - 6, 32, 12, 4).rotate(rnd.uniform(0, 180), x, y), c)
    return a


# --- Frames -------------------------------------------------------------------------------------------------

FW, FH = 800, 1000


@piece("Frames", "Gold Frame")
def gold_frame():
    a = Art(FW, FH)
    a.fill(frame_band(0, 0, FW, FH, 110), "Bright Amber", True)
    a.fill(frame_band(25, 25, FW - 50, FH - 50, 30), "Rich Amber")
    a.fill(frame_band(95, 95, FW - 190, FH - 190, 15), "Deep Amber")
    for x, y in ((55, 55), (FW - 55, 55), (55, FH - 55), (FW - 55, FH - 55)):
        a.fill(regular(x, y, 36, 4, 0), "Pale Yellow", True, 5)
    return a


@piece("Frames", "Rounded Frame")
def rounded_frame():
    a = Art(FW, FH)
    a.fill(frame_band(0, 0, FW, FH, 80, 90, 40), "Bright Azure", True)
    return a


@piece("Frames", "Oval Frame")
def oval_frame():
    a = Art(FW, FH)
    a.fill(rect(0, 0, FW, FH) + ellipse(FW / 2, FH / 2, 300, 400).reversed(), "Deep Green", True)
    a.line(ellipse(FW / 2, FH / 2, 325, 425), "Bright Amber", 14)
    return a


@piece("Frames", "Instant Photo Frame")
def instant_frame():
    a = Art(860, 1000)
    a.fill(rect(0, 0, 860, 1000) + rect(60, 60, 740, 700).reversed(), "White", "Grey 38%", 8)
    return a


@piece("Frames", "Print Edge Frame")
def print_edge_frame():
    # The white edge of a print: the photo fills all but a thin border.
    a = Art(1000, 1000)
    a.fill(rect(0, 0, 1000, 1000) + rect(16, 16, 968, 968).reversed(), "White", "Grey 38%", 3)
    return a


@piece("Frames", "Heart Frame")
def heart_frame():
    a = Art(1000, 900)
    a.fill(heart(500, 460, 960, 860) + heart(500, 440, 700, 620).reversed(), "Bright Rose", True)
    return a


@piece("Frames", "Round Frame")
def round_frame():
    a = Art(1000, 1000)
    a.fill(ring(500, 500, 480, 390), "Bright Violet", True)
    for k in range(24):
        ang = math.radians(k * 15)
        a.fill(circle(500 + 435 * math.cos(ang), 500 + 435 * math.sin(ang), 16), "Pale Violet")
    return a


@piece("Frames", "Scalloped Frame")
def scalloped_frame():
    a = Art(FW, FH)
    bumps = [circle(x, y, 42) for x, y, _ in around(FW, FH, 42, 70)]
    a.fill(union(*bumps), "Pastel Rose")
    a.fill(frame_band(40, 40, FW - 80, FH - 80, 70), "Pastel Rose")
    a.line(rect(110, 110, FW - 220, FH - 220), "Bright Rose", 8)
    return a


@piece("Frames", "Film Strip")
def film_strip():
    # One frame of film: the photo shows in the window only, the sprocket holes are drawn, not cut.
    a = Art(1000, 820, weight=0)
    a.fill(rect(0, 0, 1000, 820) + rect(70, 130, 860, 560).reversed(), "Black")
    holes = []
    for i in range(12):
        holes.append(rrect(22 + i * 82, 38, 44, 56, 10))
        holes.append(rrect(22 + i * 82, 726, 44, 56, 10))
    a.fill(union(*holes), "Grey 13%")
    return a


@piece("Frames", "Stitched Frame")
def stitched_frame():
    a = Art(FW, FH)
    a.fill(frame_band(0, 0, FW, FH, 100, 30, 10), "Soft Amber")
    for x0, y0, x1, y1 in ((50, 50, FW - 50, 50), (FW - 50, 50, FW - 50, FH - 50), (FW - 50, FH - 50, 50, FH - 50),
                           (50, FH - 50, 50, 50)):
        n = int(math.hypot(x1 - x0, y1 - y0) / 40)
        for i in range(n):
            t0, t1 = i / n, (i + 0.55) / n
            a.line(poly([(x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0), (x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1)]),
                   "Dark Brown", 7)
    return a


@piece("Frames", "Ornate Frame")
def ornate_frame():
    a = Art(FW, FH)
    a.fill(frame_band(30, 30, FW - 60, FH - 60, 60), "Deep Amber", True)
    for x, y, ang in ((30, 30, 0), (FW - 30, 30, 90), (FW - 30, FH - 30, 180), (30, FH - 30, 270)):
        a.fill(blob([(0, -20), (150, -20), (120, 40), (40, 40), (40, 120), (-20, 150)], 0.8).rotate(ang).move(x, y),
               "Bright Amber", True)
        a.fill(circle(0, 0, 30).move(x + 45 * math.cos(math.radians(ang + 45)) * 1.2,
                                     y + 45 * math.sin(math.radians(ang + 45)) * 1.2), "Pale Yellow", True, 5)
    return a


# --- Backgrounds ----------------------------------------------------------------------------------------------

GW, GH = 1100, 850


def background(colour):
    a = Art(GW, GH, weight=0, exact=True)
    a.fill(rect(0, 0, GW, GH), colour)
    return a


@piece("Backgrounds", "Polka Dots")
def polka():
    a = background("Pastel Rose")
    dots = []
    for row in range(10):
        for col in range(13):
            x = col * 90 + (45 if row % 2 else 0)
            y = 20 + row * 90
            if 20 <= x <= GW - 20:
                dots.append(circle(x, y, 22))
    a.fill(union(*dots), "White")
    return a


@piece("Backgrounds", "Candy Stripes")
def stripes():
    a = background("White")
    bands = []
    for i in range(-8, 22):
        x = i * 90
        band = [(x, 0), (x + 45, 0), (x + 45 + GH * 0.6, GH), (x + GH * 0.6, GH)]
        clipped = _clip_poly(band, [(0, 0), (GW, 0), (GW, GH), (0, GH)])
        if clipped:
            bands.append(poly(clipped))
    a.fill(union(*bands), "Light Rose")
    return a


def _clip_poly(subject, hull):
    """Sutherland-Hodgman clipping of a polygon by a convex clockwise (y down) polygon."""
    out = subject
    for i in range(len(hull)):
        a, b = hull[i], hull[(i + 1) % len(hull)]
        inside = lambda p: (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0
        src, out = out, []
        for j in range(len(src)):
            p, q = src[j - 1], src[j]
            if inside(q):
                if not inside(p):
                    out.append(_cross(p, q, a, b))
                out.append(q)
            elif inside(p):
                out.append(_cross(p, q, a, b))
        if not out:
            return None
    return out


def _cross(p, q, a, b):
    x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
    x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
    den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
    t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
    return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))


@piece("Backgrounds", "Gingham")
def gingham():
    a = background("White")
    size = 70
    def cell(x, y, w, h):
        return rect(x, y, min(w, GW - x), min(h, GH - y))

    a.fill(union(*[cell(x, 0, size, GH) for x in range(0, GW, 2 * size)]), "Pale Red")
    a.fill(union(*[cell(0, y, GW, size) for y in range(0, GH, 2 * size)]), "Pale Red")
    a.fill(union(*[cell(x, y, size, size) for x in range(0, GW, 2 * size) for y in range(0, GH, 2 * size)]),
           "Light Red")
    return a


@piece("Backgrounds", "Blue Sky")
def blue_sky():
    a = background("Light Azure")
    a.fill(rect(0, GH * 0.55, GW, GH * 0.45), "Pastel Azure")
    for cx, cy, s in ((250, 220, 1.0), (780, 160, 0.8), (620, 520, 1.1), (160, 640, 0.7)):
        a.fill(blob([(cx - 160 * s, cy + 40 * s), (cx - 120 * s, cy - 30 * s), (cx - 30 * s, cy - 60 * s),
                     (cx + 40 * s, cy - 90 * s), (cx + 140 * s, cy - 40 * s), (cx + 180 * s, cy + 40 * s)], 1.1),
               "White")
    return a


@piece("Backgrounds", "Sunset")
def sunset():
    a = background("Pastel Amber")
    for i, c in enumerate(("Light Amber", "Soft Orange", "Bright Orange", "Bright Scarlet")):
        a.fill(rect(0, 200 + i * 110, GW, GH - 200 - i * 110), c)
    a.fill(circle(550, 620, 180), "Bright Yellow")
    a.fill(rect(0, 640, GW, 210), "Deep Violet")
    for i in range(6):
        a.fill(rrect(400 + (i % 2) * 60, 680 + i * 25, 300 - i * 40, 10, 5), "Light Amber")
    return a


@piece("Backgrounds", "Starry Night")
def starry_night():
    a = background("Darkest Indigo")
    rnd = random.Random(3)
    stars = []
    for i in range(90):
        x, y = rnd.uniform(20, GW - 20), rnd.uniform(20, GH - 20)
        r = rnd.choice((6, 8, 12, 18))
        stars.append(star(x, y, r * 1.6, r * 0.6, 5, rnd.uniform(0, 72)) if r > 10 else circle(x, y, r / 2))
    a.fill(union(*stars), "Pale Yellow")
    a.fill(circle(900, 170, 90), "Pale Yellow")
    a.fill(circle(940, 140, 80), "Darkest Indigo")
    return a


@piece("Backgrounds", "Green Meadow")
def meadow():
    a = background("Pale Azure")
    a.fill(_wave([(0, 480), (300, 390), (700, 460), (GW, 370)], GH), "Soft Green")
    a.fill(_wave([(0, 630), (400, 550), (800, 620), (GW, 560)], GH), "Medium Green")
    rnd = random.Random(5)
    for i in range(30):
        x, y = rnd.uniform(40, GW - 40), rnd.uniform(660, GH - 30)
        for k in range(5):
            a.fill(round_petal(x, y, 16, 9, k * 72), ("White", "Bright Yellow", "Light Rose")[i % 3])
    return a


@piece("Backgrounds", "Ocean Waves")
def waves():
    a = background("Pale Cyan")
    for i, c in enumerate(("Light Cyan", "Soft Cyan", "Medium Cyan", "Deep Cyan")):
        y = 260 + i * 150
        top = [(0, y - 30)] + [(50 + 100 * k, y + (30 if k % 2 == 0 else -30)) for k in range(10)] + [(GW, y + 30)]
        a.fill(_wave(top, GH), c)
    return a


def _wave(top, bottom):
    path = curve(top)
    contour = path.contours[0]
    contour.append(("l", top[-1][0], bottom))
    contour.append(("l", top[0][0], bottom))
    return path


@piece("Backgrounds", "Heart Pattern")
def heart_pattern():
    a = background("Pale Rose")
    hearts = []
    for row in range(7):
        for col in range(9):
            x = 60 + col * 125 + (62 if row % 2 else 0)
            y = 60 + row * 125
            if x < GW - 30:
                hearts.append(heart(x, y, 56, 50))
    a.fill(union(*hearts), "Soft Rose")
    return a


@piece("Backgrounds", "Sunburst")
def sunburst():
    a = background("Light Yellow")
    rays = [wedge(550, 425, 900, k * 20, k * 20 + 10) for k in range(18)]
    clipped = []
    for r in rays:
        pts = [(op[-2], op[-1]) for op in r.contours[0]]
        c = _clip_poly(pts, [(0, 0), (GW, 0), (GW, GH), (0, GH)])
        if c:
            clipped.append(poly(c))
    a.fill(union(*clipped), "Pastel Yellow")
    return a


@piece("Backgrounds", "Snowy Night")
def snowy():
    a = background("Dark Azure")
    a.fill(_wave([(0, 660), (300, 590), (700, 650), (GW, 580)], GH), "White")
    rnd = random.Random(9)
    flakes = [circle(rnd.uniform(10, GW - 10), rnd.uniform(10, 600), rnd.choice((5, 7, 10))) for _ in range(120)]
    a.fill(union(*flakes), "White")
    return a


@piece("Backgrounds", "Diamonds")
def diamonds():
    a = background("Pale Jade")
    shapes = []
    for row in range(12):
        for col in range(12):
            x = col * 100 + (50 if row % 2 else 0)
            y = row * 75
            pts = [(x, y - 37), (x + 50, y), (x, y + 37), (x - 50, y)]
            c = _clip_poly(pts, [(0, 0), (GW, 0), (GW, GH), (0, GH)])
            if c and (row + col) % 2 == 0:
                shapes.append(poly(c))
    a.fill(union(*shapes), "Light Jade")
    return a


@piece("Backgrounds", "Confetti Party")
def confetti_bg():
    a = background("Pale Violet")
    rnd = random.Random(21)
    colours = ("Bright Red", "Bright Azure", "Bright Amber", "Bright Green", "Bright Violet", "Bright Rose")
    for c in colours:
        bits = []
        for i in range(28):
            x, y = rnd.uniform(20, GW - 20), rnd.uniform(20, GH - 20)
            if i % 2:
                bits.append(circle(x, y, 10))
            else:
                bits.append(rrect(x - 18, y - 7, 36, 14, 5).rotate(rnd.uniform(0, 180), x, y))
        a.fill(union(*bits), c)
    return a
