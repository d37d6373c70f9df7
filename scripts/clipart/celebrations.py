"""Celebrations: birthdays, parties, weddings and babies."""

import math

from draw import (Art, arc, blob, circle, curve, ellipse, heart, petal, piece, poly, rect, regular, ring, rrect,
                  star, drop, wedge, arc_band, frame_band)


def balloon(a, cx, cy, colour, shine="White", string_to=None):
    tx, ty = string_to or (cx, cy + 420)
    a.ink(curve([(cx, cy + 200), (cx - 20, cy + 270), (cx + 20, cy + 330), (tx, ty)]), 7, "Grey 50%")
    a.fill(poly([(cx - 22, cy + 212), (cx + 22, cy + 212), (cx, cy + 185)]), colour, True, 7)
    a.fill(ellipse(cx, cy, 150, 190), colour, True, 8)
    a.fill(ellipse(cx - 60, cy - 80, 28, 50).rotate(30, cx - 60, cy - 80), shine)


@piece("Celebrations", "Red Balloon")
def red_balloon():
    a = Art(500, 1000)
    balloon(a, 250, 250, "Bright Red", string_to=(250, 960))
    return a


@piece("Celebrations", "Balloon Bunch")
def balloon_bunch():
    a = Art(1000, 1100)
    for cx, cy, col in ((300, 330, "Bright Azure"), (700, 330, "Bright Green"), (500, 220, "Bright Red"),
                        (380, 560, "Bright Yellow"), (640, 560, "Bright Violet")):
        balloon(a, cx, cy, col, string_to=(500, 1060))
    a.fill(poly([(470, 1000), (530, 1000), (560, 1060), (440, 1060)]), "Bright Rose", True, 7)
    return a


@piece("Celebrations", "Birthday Cake")
def birthday_cake():
    a = Art(1000, 1000)
    a.fill(ellipse(500, 930, 420, 50), "Grey 13%", True)
    a.fill(rrect(150, 600, 700, 320, 30), "Pastel Rose", True)
    a.fill(rrect(230, 380, 540, 240, 30), "Pale Rose", True)
    a.fill(blob([(150, 620), (300, 690), (420, 620), (560, 690), (700, 620), (850, 690), (850, 600),
                 (150, 600)], 0.6), "White", True, 7)
    a.fill(blob([(230, 400), (370, 460), (500, 400), (640, 460), (770, 400), (770, 380), (230, 380)], 0.6),
           "White", True, 7)
    for x in (240, 400, 560, 720):
        a.fill(circle(x + 40, 800, 22), "Bright Red")
    for x in (330, 500, 670):
        a.fill(rrect(x - 20, 210, 40, 170, 8), "Bright Azure", True, 6)
        a.fill(drop(x, 170, 26, 80), "Bright Amber", True, 6)
    return a


@piece("Celebrations", "Cupcake")
def cupcake():
    a = Art(800, 1000)
    a.fill(poly([(170, 560), (630, 560), (570, 930), (230, 930)]), "Bright Azure", True)
    for x in (260, 340, 420, 500):
        a.ink(poly([(x + 10, 570), (x + 30, 920)]), 7, "Deep Azure")
    a.fill(blob([(130, 560), (170, 420), (280, 330), (400, 250), (520, 330), (630, 420), (670, 560)], 0.9),
           "Pastel Rose", True)
    a.fill(blob([(220, 430), (400, 300), (580, 430), (400, 480)], 0.9), "Pale Rose")
    a.fill(circle(400, 220, 60), "Bright Red", True)
    a.ink(curve([(400, 165), (420, 110), (460, 80)]), 9)
    for x, y, c in ((260, 470, "Bright Yellow"), (360, 400, "Bright Green"), (480, 450, "Bright Violet"),
                    (560, 500, "Bright Azure")):
        a.fill(rrect(x, y, 40, 14, 7).rotate(30, x, y), c)
    return a


@piece("Celebrations", "Gift Box")
def gift_box():
    a = Art(1000, 1000)
    a.fill(rect(160, 440, 680, 500), "Bright Violet", True)
    a.fill(rect(120, 320, 760, 140), "Light Violet", True)
    a.fill(rect(450, 320, 100, 620), "Bright Yellow", True)
    for s in (1, -1):
        a.fill(blob([(500, 320), (500 + s * 150, 120), (500 + s * 300, 190), (500 + s * 200, 310)]),
               "Bright Yellow", True)
    a.fill(circle(500, 310, 50), "Rich Yellow", True)
    return a


@piece("Celebrations", "Party Hat")
def party_hat():
    a = Art(800, 1000)
    a.fill(poly([(400, 140), (680, 900), (120, 900)]), "Bright Azure", True)
    for t, c in ((0.35, "Bright Yellow"), (0.6, "Bright Rose"), (0.82, "Bright Yellow")):
        y = 140 + 760 * t
        half = 280 * t
        a.fill(poly([(400 - half, y - 30), (400 + half, y - 30), (400 + half + 10, y + 30),
                     (400 - half - 10, y + 30)]), c)
    a.fill(ellipse(400, 900, 290, 50), "Bright Rose", True)
    a.fill(star(400, 120, 90, 40, 5), "Bright Amber", True)
    return a


@piece("Celebrations", "Confetti")
def confetti():
    a = Art(1000, 800, weight=0)
    colours = ["Bright Red", "Bright Azure", "Bright Yellow", "Bright Green", "Bright Violet", "Bright Orange",
               "Bright Rose"]
    import random
    rnd = random.Random(7)
    for i in range(70):
        x, y = rnd.uniform(40, 960), rnd.uniform(40, 760)
        c = colours[i % len(colours)]
        kind = i % 3
        if kind == 0:
            a.fill(rrect(x - 22, y - 9, 44, 18, 4).rotate(rnd.uniform(0, 180), x, y), c)
        elif kind == 1:
            a.fill(circle(x, y, 13), c)
        else:
            a.fill(star(x, y, 24, 10), c)
    return a


@piece("Celebrations", "Streamers")
def streamers():
    a = Art(1000, 600)
    for y0, c in ((80, "Bright Rose"), (220, "Bright Azure"), (360, "Bright Green")):
        pts = [(40 + 92 * i, y0 + (90 if i % 2 else 0)) for i in range(11)]
        a.line(curve(pts), c, 34)
    return a


@piece("Celebrations", "Party Horn")
def party_horn():
    a = Art(1000, 600)
    a.fill(poly([(80, 300), (560, 200), (560, 400)]), "Bright Orange", True)
    for x in (220, 360, 480):
        a.fill(poly([(x, 300 - (x - 80) * 0.2), (x + 40, 300 - (x + 40 - 80) * 0.2),
                     (x + 40, 300 + (x + 40 - 80) * 0.2), (x, 300 + (x - 80) * 0.2)]), "Bright Yellow")
    a.fill(blob([(560, 200), (760, 160), (900, 260), (860, 380), (700, 330), (620, 420), (560, 400)]),
           "Bright Rose", True)
    a.ink(curve([(620, 300), (760, 250), (840, 300)]), 9)
    return a


@piece("Celebrations", "Wedding Rings")
def wedding_rings():
    a = Art(1000, 800)
    a.fill(ring(380, 460, 270, 220), "Bright Amber", True)
    a.fill(ring(620, 460, 270, 220), "Bright Amber", True)
    a.fill(arc_band(380, 460, 270, 220, -40, 40), "Bright Amber", True)
    a.fill(poly([(620, 120), (680, 180), (620, 260), (560, 180)]), "Pale Azure", True)
    return a


@piece("Celebrations", "Wedding Cake")
def wedding_cake():
    a = Art(800, 1000)
    for y, w, h in ((720, 640, 220), (520, 480, 200), (340, 320, 180)):
        a.fill(rrect(400 - w / 2, y, w, h, 20), "White", True)
        for i in range(int(w / 80)):
            a.fill(circle(400 - w / 2 + 40 + i * 80, y + 30, 18), "Pastel Rose")
    a.fill(heart(400, 250, 130), "Bright Rose", True)
    a.fill(ellipse(400, 950, 360, 36), "Grey 13%", True)
    return a


@piece("Celebrations", "Champagne Glasses")
def champagne():
    a = Art(1000, 1000)
    for cx, ang in ((380, -12), (620, 12)):
        g = Art()
        glass = poly([(cx - 110, 200), (cx + 110, 200), (cx + 80, 480), (cx + 15, 540), (cx + 15, 820),
                      (cx + 110, 860), (cx - 110, 860), (cx - 15, 820), (cx - 15, 540), (cx - 80, 480)])
        wine = poly([(cx - 100, 280), (cx + 100, 280), (cx + 78, 470), (cx, 530), (cx - 78, 470)])
        a.fill(glass.rotate(ang, cx, 860), "Pale Azure", True)
        a.fill(wine.rotate(ang, cx, 860), "Light Amber")
    for x, y in ((500, 150), (440, 90), (560, 80)):
        a.fill(star(x, y, 40, 16, 4), "Bright Amber")
    return a


@piece("Celebrations", "Baby Rattle")
def rattle():
    a = Art(800, 1000)
    a.line(poly([(400, 520), (400, 860)]), "Bright Azure", 60)
    a.fill(ring(400, 900, 70, 35), "Bright Azure", True)
    a.fill(circle(400, 320, 230), "Pastel Azure", True)
    a.fill(arc_band(400, 320, 230, 150, 180, 360), "Bright Yellow", True)
    for x in (320, 400, 480):
        a.fill(circle(x, 380, 24), "Bright Rose")
    return a


@piece("Celebrations", "Baby Bottle")
def baby_bottle():
    a = Art(600, 1000)
    a.fill(blob([(300, 60), (360, 140), (350, 230), (250, 230), (240, 140)]), "Light Amber", True)
    a.fill(rrect(170, 230, 260, 90, 20), "Bright Azure", True)
    a.fill(rrect(150, 320, 300, 620, 60), "Pale Azure", True)
    a.fill(rrect(150, 560, 300, 380, 60), "White")
    for y in (420, 520, 620, 720):
        a.ink(poly([(150, y), (230, y)]), 8)
    return a


@piece("Celebrations", "Baby Footprints")
def footprints():
    a = Art(800, 1000, weight=0)
    for cx, cy, ang in ((280, 640, -10), (540, 380, 10)):
        foot = blob([(cx, cy - 170), (cx + 90, cy - 80), (cx + 80, cy + 140), (cx, cy + 190),
                     (cx - 80, cy + 120), (cx - 90, cy - 80)])
        a.fill(foot.rotate(ang, cx, cy), "Soft Azure")
        for i, (dx, r) in enumerate(((-75, 30), (-35, 26), (5, 24), (40, 21), (70, 18))):
            a.fill(circle(cx + dx, cy - 230 + abs(i - 1.5) * 12, r).rotate(ang, cx, cy), "Soft Azure")
    return a


@piece("Celebrations", "Trophy")
def trophy():
    a = Art(1000, 1000)
    for s in (1, -1):
        a.fill(ring(500 + s * 290, 300, 130, 80), "Bright Amber", True)
    a.fill(blob([(250, 150), (750, 150), (720, 430), (560, 560), (440, 560), (280, 430)], 0.7),
           "Bright Amber", True)
    a.fill(rect(450, 550, 100, 200), "Rich Amber", True)
    a.fill(rrect(300, 740, 400, 90, 15), "Rich Amber", True)
    a.fill(rrect(250, 820, 500, 110, 15), "Dark Brown", True)
    a.fill(star(500, 330, 110, 45), "Pale Yellow", True, 6)
    return a


@piece("Celebrations", "Graduation Cap")
def grad_cap():
    a = Art(1000, 800)
    a.fill(blob([(250, 380), (750, 380), (740, 620), (500, 680), (260, 620)], 0.5), "Darkest Indigo", True)
    a.fill(poly([(500, 120), (960, 300), (500, 480), (40, 300)]), "Darkest Indigo", True)
    a.fill(circle(500, 300, 30), "Bright Amber")
    a.line(poly([(500, 300), (800, 400), (800, 620)]), "Bright Amber", 16)
    a.fill(poly([(770, 600), (830, 600), (850, 740), (750, 740)]), "Bright Amber", True, 6)
    return a


@piece("Celebrations", "Fireworks")
def fireworks():
    a = Art(1000, 1000, weight=0)
    for cx, cy, r, c in ((350, 350, 260, "Bright Rose"), (700, 560, 220, "Bright Azure"),
                         (330, 780, 150, "Bright Yellow")):
        for k in range(16):
            ang = k * 22.5
            x0 = cx + r * 0.3 * math.cos(math.radians(ang))
            y0 = cy + r * 0.3 * math.sin(math.radians(ang))
            x1 = cx + r * math.cos(math.radians(ang))
            y1 = cy + r * math.sin(math.radians(ang))
            a.line(poly([(x0, y0), (x1, y1)]), c, 16)
            a.fill(circle(x1, y1, 14), c)
    return a


@piece("Celebrations", "Party Banner")
def bunting():
    a = Art(1200, 500)
    a.line(curve([(20, 60), (600, 160), (1180, 60)]), "Grey 63%", 10)
    colours = ["Bright Red", "Bright Amber", "Bright Green", "Bright Azure", "Bright Violet", "Bright Rose",
               "Bright Orange"]
    for i in range(7):
        t = (i + 0.5) / 7
        x = 20 + 1160 * t
        y = 60 + 100 * (1 - (2 * t - 1) ** 2)
        a.fill(poly([(x - 70, y), (x + 70, y + 4), (x, y + 230)]), colours[i], True, 7)
    return a


@piece("Celebrations", "Star")
def gold_star():
    a = Art(1000, 1000, outline="Dark Amber", weight=16)
    a.fill(star(500, 540, 480, 200), "Bright Amber", True)
    a.fill(star(500, 540, 300, 125), "Bright Yellow")
    return a
