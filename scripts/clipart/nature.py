"""Flowers, plants, weather and landscape."""

import math

from draw import (Art, arc, blob, circle, curve, ellipse, heart, petal, piece, poly, rect, regular, ring, rrect,
                  round_petal, star, drop, wedge, arc_band, union)


def stem(a, x0, y0, x1, y1, leaf_at=None, colour="Medium Green"):
    a.line(curve([(x0, y0), ((x0 + x1) / 2 + 20, (y0 + y1) / 2), (x1, y1)]), colour, 28)
    if leaf_at:
        for lx, ly, ang in leaf_at:
            a.fill(petal(lx, ly, 200, 80, ang), "Bright Green", True)


def daisy(a, cx, cy, r, petal_colour="White", centre="Bright Yellow", count=14):
    for k in range(count):
        a.fill(round_petal(cx, cy, r, r * 0.28, k * 360 / count), petal_colour, True, 7)
    a.fill(circle(cx, cy, r * 0.32), centre, True, 7)


@piece("Flowers", "Daisy")
def daisy_piece():
    a = Art(800, 1000)
    stem(a, 400, 980, 400, 400, [(400, 760, -60), (400, 700, 60)])
    daisy(a, 400, 330, 300)
    return a


@piece("Flowers", "Sunflower")
def sunflower():
    a = Art(800, 1000)
    stem(a, 400, 980, 400, 400, [(400, 780, -60), (400, 700, 60)])
    for k in range(20):
        a.fill(petal(400, 330, 310, 60, k * 18), "Bright Yellow", True, 7)
    a.fill(circle(400, 330, 130), "Dark Brown", True)
    for k in range(12):
        ang = math.radians(k * 30)
        a.fill(circle(400 + 80 * math.cos(ang), 330 + 80 * math.sin(ang), 14), "Medium Brown")
    return a


@piece("Flowers", "Tulip")
def tulip():
    a = Art(600, 1000)
    stem(a, 300, 980, 300, 450, [(300, 820, -40)])
    a.fill(blob([(300, 560), (460, 470), (470, 250), (400, 130), (300, 250), (200, 130), (130, 250),
                 (140, 470)], 0.7), "Bright Red", True)
    a.fill(blob([(300, 250), (360, 160), (330, 420)], 0.7), "Deep Red")
    return a


@piece("Flowers", "Rose")
def rose():
    a = Art(700, 1000)
    stem(a, 350, 980, 350, 480, [(350, 760, -55), (350, 680, 55)], "Deep Green")
    a.fill(blob([(350, 560), (560, 470), (590, 250), (450, 130), (350, 180), (250, 130), (110, 250),
                 (140, 470)], 0.8), "Rich Red", True)
    a.ink(curve([(200, 300), (260, 420), (350, 450), (450, 420), (500, 300)]), 9)
    a.ink(curve([(270, 260), (350, 330), (430, 260), (380, 200), (330, 230)]), 9)
    a.ink(curve([(180, 250), (240, 200), (300, 210)]), 9)
    return a


@piece("Flowers", "Pink Blossom")
def blossom():
    a = Art(1000, 1000)
    for k in range(5):
        a.fill(heart(500, 300, 330, 360).rotate(180 + k * 72, 500, 500).rotate(0), "Light Rose", True)
    a.fill(circle(500, 500, 90), "Bright Rose", True)
    for k in range(8):
        ang = math.radians(k * 45)
        a.fill(circle(500 + 55 * math.cos(ang), 500 + 55 * math.sin(ang), 14), "Bright Yellow")
    return a


@piece("Flowers", "Bouquet")
def bouquet():
    a = Art(900, 1100)
    for dx in (-60, -20, 20, 60):
        a.line(poly([(450 + dx * 0.3, 1050), (450 + dx * 3, 500)]), "Medium Green", 18)
    a.fill(petal(300, 650, 260, 90, -50), "Bright Green", True)
    a.fill(petal(600, 650, 260, 90, 50), "Bright Green", True)
    daisy(a, 260, 420, 150, "Bright Rose", "Bright Yellow", 10)
    daisy(a, 640, 420, 150, "Bright Violet", "Bright Yellow", 10)
    daisy(a, 450, 280, 170, "Bright Amber", "Deep Orange", 12)
    a.fill(poly([(330, 820), (570, 820), (510, 1080), (390, 1080)]), "Pastel Azure", True)
    a.fill(blob([(450, 830), (350, 760), (330, 850), (450, 860), (570, 850), (550, 760)]), "Bright Rose", True)
    return a


@piece("Flowers", "Flower Pot")
def flower_pot():
    a = Art(800, 1000)
    stem(a, 400, 700, 400, 320, [(400, 560, -60), (400, 520, 60)])
    daisy(a, 400, 300, 200, "Bright Rose", "Bright Yellow", 8)
    a.fill(rrect(150, 640, 500, 90, 15), "Rich Brown", True)
    a.fill(poly([(190, 730), (610, 730), (560, 970), (240, 970)]), "Medium Brown", True)
    return a


@piece("Flowers", "Lily of the Valley")
def lily():
    a = Art(800, 1000)
    a.fill(petal(300, 980, 700, 180, -8), "Medium Green", True)
    a.line(curve([(430, 980), (470, 500), (420, 200), (300, 120)]), "Medium Green", 18)
    for t, (x, y) in enumerate(((330, 150), (410, 230), (460, 350), (470, 470), (460, 590))):
        a.line(poly([(x, y), (x + 70, y + 40)]), "Medium Green", 10)
        a.fill(blob([(x + 70, y + 30), (x + 140, y + 60), (x + 150, y + 140), (x + 120, y + 120), (x + 95, y + 150),
                     (x + 70, y + 120), (x + 45, y + 150), (x + 20, y + 120), (x - 10, y + 140), (x, y + 60)], 0.6),
               "White", True, 7)
    return a


@piece("Flowers", "Violets")
def violets():
    a = Art(1000, 800)
    for cx, cy in ((280, 320), (520, 240), (740, 360), (420, 520), (660, 580)):
        for k in range(5):
            a.fill(round_petal(cx, cy, 120, 60, k * 72), "Bright Violet", True, 7)
        a.fill(circle(cx, cy, 30), "Bright Yellow", True, 6)
    return a


@piece("Flowers", "Hibiscus")
def hibiscus():
    a = Art(1000, 1000)
    for k in range(5):
        a.fill(blob([(500, 500), (520, 380), (620, 160), (500, 90), (380, 160), (480, 380)], 0.9)
               .rotate(k * 72, 500, 500), "Bright Scarlet", True)
    a.line(poly([(500, 500), (650, 300)]), "Bright Amber", 18)
    for k in range(5):
        a.fill(circle(650 + 30 * math.cos(k), 300 + 30 * math.sin(k), 18), "Bright Yellow")
    return a


@piece("Flowers", "Lotus")
def lotus():
    a = Art(1000, 800)
    for ang, c in ((-70, "Light Rose"), (70, "Light Rose"), (-40, "Soft Rose"), (40, "Soft Rose"),
                   (0, "Pastel Rose")):
        a.fill(petal(500, 650, 480, 180, ang), c, True)
    a.fill(ellipse(500, 680, 380, 50), "Medium Green", True)
    return a


@piece("Flowers", "Flower Wreath")
def wreath():
    a = Art(1000, 1000)
    for k in range(24):
        ang = k * 15
        a.fill(petal(500 + 330 * math.cos(math.radians(ang)), 500 + 330 * math.sin(math.radians(ang)), 140, 50,
                     ang + 60), "Medium Green", True, 6)
    for k in range(8):
        ang = math.radians(k * 45 + 10)
        c = ("Bright Rose", "Bright Amber", "Light Violet", "White")[k % 4]
        daisy(a, 500 + 330 * math.cos(ang), 500 + 330 * math.sin(ang), 70, c, "Bright Yellow", 6)
    return a


@piece("Nature", "Oak Tree")
def tree():
    a = Art(900, 1000)
    a.fill(poly([(400, 980), (420, 560), (360, 500), (440, 520), (450, 460), (480, 520), (560, 480),
                 (490, 570), (510, 980)]), "Medium Brown", True)
    a.fill(blob([(450, 60), (620, 110), (760, 220), (820, 400), (740, 580), (560, 640), (350, 640), (160, 580),
                 (80, 400), (140, 220), (280, 110)], 1.3), "Medium Green", True)
    for x, y in ((320, 300), (560, 260), (640, 460), (300, 480)):
        a.ink(arc(x, y, 70, 200, 320), 8, "Deep Green")
    return a


@piece("Nature", "Pine Tree")
def pine():
    a = Art(700, 1000)
    a.fill(rect(300, 820, 100, 160), "Medium Brown", True)
    for top, bottom, half in ((60, 360, 160), (200, 560, 240), (360, 830, 320)):
        a.fill(poly([(350, top), (350 + half, bottom), (350 - half, bottom)]), "Dark Jade", True)
    return a


@piece("Nature", "Palm Tree")
def palm():
    a = Art(1000, 1000)
    a.line(curve([(560, 980), (520, 700), (470, 420), (480, 280)]), "Medium Amber", 60)
    for ang in (-150, -110, -60, -20, 25):
        a.fill(blob([(480, 280), (480 + 300 * math.cos(math.radians(ang)) * 0.5,
                                  280 + 300 * math.sin(math.radians(ang)) * 0.5 - 40),
                     (480 + 420 * math.cos(math.radians(ang)), 280 + 420 * math.sin(math.radians(ang)) + 120),
                     (480 + 200 * math.cos(math.radians(ang)), 280 + 200 * math.sin(math.radians(ang)) + 40)], 0.8),
               "Bright Green", True)
    for dx in (-30, 20):
        a.fill(circle(480 + dx, 320, 40), "Dark Brown", True, 6)
    return a


@piece("Nature", "Sunshine")
def sunshine():
    a = Art(1000, 1000)
    for k in range(12):
        a.fill(petal(500, 500, 470, 90, k * 30), "Bright Amber", True)
    a.fill(circle(500, 500, 260), "Bright Yellow", True)
    a.fill(circle(420, 460, 26), "Dark Brown")
    a.fill(circle(580, 460, 26), "Dark Brown")
    a.line(arc(500, 520, 110, 30, 150), "Dark Brown", 16)
    return a


@piece("Nature", "Cloud")
def cloud():
    a = Art(1000, 600)
    a.fill(blob([(120, 480), (100, 360), (220, 290), (300, 170), (460, 130), (580, 200), (700, 170),
                 (830, 270), (880, 400), (830, 490), (500, 510)], 1.1), "Pale Azure", "Soft Azure", 14)
    return a


@piece("Nature", "Rain Cloud")
def rain_cloud():
    a = Art(1000, 1000)
    for x, y in ((280, 640), (480, 700), (680, 640), (380, 840), (600, 860)):
        a.fill(drop(x, y, 34, 90), "Bright Azure", True, 6)
    a.fill(blob([(120, 480), (100, 360), (220, 290), (300, 170), (460, 130), (580, 200), (700, 170),
                 (830, 270), (880, 400), (830, 490), (500, 510)], 1.1), "Grey 25%", True)
    return a


@piece("Nature", "Rainbow")
def rainbow():
    a = Art(1100, 650)
    for i, c in enumerate(("Bright Red", "Bright Orange", "Bright Yellow", "Bright Green", "Bright Azure",
                           "Bright Violet")):
        a.fill(arc_band(550, 600, 520 - i * 55, 465 - i * 55, 180, 360, 6), c)
    for x in (140, 960):
        a.fill(blob([(x - 130, 620), (x - 120, 540), (x - 40, 500), (x + 40, 510), (x + 120, 560),
                     (x + 130, 620)]), "White", "Soft Azure", 10)
    return a


@piece("Nature", "Crescent Moon")
def moon():
    a = Art(800, 1000)
    a.fill(crescent(400, 500, 400, 580, 420, 330), "Bright Yellow", True)
    for x, y, r in ((640, 200, 50), (720, 560, 34), (560, 860, 40)):
        a.fill(star(x, y, r, r * 0.45), "Bright Amber")
    return a


def crescent(cx, cy, r, cx2, cy2, r2, steps=160):
    """The part of one circle outside another, as a fine outline."""
    outer = [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
             for i in range(steps)]
    inside2 = [math.hypot(x - cx2, y - cy2) < r2 for x, y in outer]
    start = next(i for i in range(steps) if inside2[i - 1] and not inside2[i])
    arc1 = []
    i = start
    while not inside2[i % steps]:
        arc1.append(outer[i % steps])
        i += 1
    end = arc1[-1]
    a0 = math.atan2(end[1] - cy2, end[0] - cx2)
    a1 = math.atan2(arc1[0][1] - cy2, arc1[0][0] - cx2)
    # Along the second circle through the side inside the first.
    mid = math.atan2(cy - cy2, cx - cx2)
    candidates = []
    for direction in (1, -1):
        span = (a1 - a0) * direction % (2 * math.pi)
        pts = [(cx2 + r2 * math.cos(a0 + direction * span * k / steps),
                cy2 + r2 * math.sin(a0 + direction * span * k / steps)) for k in range(1, steps)]
        inside = sum(math.hypot(x - cx, y - cy) < r for x, y in pts)
        candidates.append((inside, pts))
    arc2 = max(candidates)[1][::2]
    return poly(arc1 + arc2)


@piece("Nature", "Lightning Bolt")
def bolt():
    a = Art(600, 1000)
    a.fill(poly([(380, 40), (100, 560), (290, 560), (200, 960), (520, 400), (320, 400), (460, 40)]),
           "Bright Yellow", True)
    return a


@piece("Nature", "Mountains")
def mountains():
    a = Art(1200, 700)
    a.fill(poly([(20, 680), (420, 120), (820, 680)]), "Dusty Azure", True)
    a.fill(poly([(420, 120), (520, 260), (470, 240), (420, 290), (370, 240), (320, 260)]), "White", True, 7)
    a.fill(poly([(380, 680), (800, 200), (1180, 680)]), "Muted Blue", True)
    a.fill(poly([(800, 200), (900, 315), (850, 300), (800, 350), (750, 300), (700, 315)]), "White", True, 7)
    a.fill(rect(20, 620, 1160, 60), "Medium Green", True)
    return a


@piece("Nature", "Leafy Branch")
def branch():
    a = Art(1100, 600)
    a.line(curve([(60, 450), (400, 330), (750, 300), (1040, 160)]), "Medium Brown", 22)
    for t, s in ((0.15, 1), (0.28, -1), (0.42, 1), (0.55, -1), (0.68, 1), (0.8, -1), (0.92, 1)):
        x = 60 + 980 * t
        y = 450 - 290 * t
        a.fill(petal(x, y, 220, 80, -40 + s * 70 + 70 * (s < 0)), "Bright Green", True)
    return a


@piece("Nature", "Mushroom")
def mushroom():
    a = Art(900, 900)
    a.fill(rrect(340, 420, 220, 440, 80), "Pale Amber", True)
    a.fill(blob([(60, 480), (120, 240), (450, 70), (780, 240), (840, 480)], 0.7), "Bright Red", True)
    for x, y, r in ((260, 290, 55), (450, 180, 60), (640, 300, 55), (420, 380, 40), (160, 420, 30),
                    (740, 420, 30)):
        a.fill(circle(x, y, r), "White")
    return a


@piece("Nature", "Cactus")
def cactus():
    a = Art(800, 1000)
    a.fill(rrect(320, 120, 160, 760, 80), "Medium Green", True)
    a.fill(rrect(120, 360, 110, 260, 55), "Medium Green", True)
    a.fill(rrect(120, 540, 260, 100, 50), "Medium Green", True)
    a.fill(rrect(570, 260, 110, 260, 55), "Medium Green", True)
    a.fill(rrect(420, 440, 260, 100, 50), "Medium Green", True)
    a.fill(rrect(320, 120, 160, 760, 80), "Medium Green", True)
    a.fill(poly([(200, 860), (600, 860), (560, 990), (240, 990)]), "Medium Orange", True)
    a.fill(circle(400, 120, 40), "Bright Rose", True, 6)
    return a


@piece("Nature", "Acorn")
def acorn():
    a = Art(700, 900)
    a.fill(blob([(350, 880), (560, 640), (560, 380), (140, 380), (140, 640)], 0.8), "Medium Amber", True)
    a.fill(blob([(100, 400), (150, 240), (350, 180), (550, 240), (600, 400)], 0.7), "Dark Brown", True)
    a.line(curve([(350, 190), (370, 110), (420, 60)]), "Dark Brown", 30)
    return a


@piece("Nature", "Leaf")
def leaf():
    a = Art(1000, 1000)
    a.fill(blob([(120, 880), (160, 420), (420, 160), (880, 120), (840, 560), (560, 840)], 0.9), "Medium Green",
           True)
    a.line(curve([(60, 940), (300, 700), (600, 400), (820, 180)]), "Deep Green", 20)
    for t in (0.3, 0.5, 0.7):
        x, y = 60 + 760 * t, 940 - 760 * t
        a.line(poly([(x, y), (x + 150, y + 30)]), "Deep Green", 12)
        a.line(poly([(x, y), (x - 30, y - 150)]), "Deep Green", 12)
    return a
