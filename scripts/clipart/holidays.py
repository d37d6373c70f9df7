"""Holidays and seasons."""

import math

from draw import (ellipse_band, Art, arc, blob, circle, curve, ellipse, heart, petal, piece, poly, rect, regular, ring, rrect,
                  star, drop, wedge, arc_band, union)


def snowflake(a, cx, cy, r, colour, branch=0.45, weight=None):
    weight = weight or r * 0.07
    for k in range(6):
        ang = math.radians(k * 60 - 90)
        ex, ey = cx + r * math.cos(ang), cy + r * math.sin(ang)
        a.line(poly([(cx, cy), (ex, ey)]), colour, weight)
        for t in (0.45, 0.7):
            bx, by = cx + r * t * math.cos(ang), cy + r * t * math.sin(ang)
            for side in (-1, 1):
                b = ang + side * math.radians(45)
                length = r * branch * (1 - t) * 1.4
                a.line(poly([(bx, by), (bx + length * math.cos(b), by + length * math.sin(b))]), colour, weight)
    a.fill(regular(cx, cy, r * 0.12, 6), colour)


@piece("Holidays", "Christmas Tree")
def christmas_tree():
    a = Art(800, 1000)
    a.fill(rect(340, 820, 120, 140), "Medium Brown", True)
    for top, bottom, half in ((120, 420, 200), (280, 640, 290), (460, 860, 380)):
        a.fill(poly([(400, top), (400 + half, bottom), (400 - half, bottom)]), "Deep Green", True)
    a.line(curve([(250, 560), (400, 610), (560, 540)]), "Bright Amber", 14)
    a.line(curve([(160, 800), (400, 830), (660, 760)]), "Bright Amber", 14)
    for x, y, c in ((330, 400, "Bright Red"), (470, 460, "Bright Azure"), (300, 640, "Bright Amber"),
                    (500, 690, "Bright Red"), (400, 520, "Bright Violet"), (610, 820, "Bright Azure"),
                    (220, 830, "Bright Red")):
        a.fill(circle(x, y, 26), c, True, 6)
    a.fill(star(400, 110, 90, 38), "Bright Yellow", True)
    return a


@piece("Holidays", "Snowflake")
def snowflake_piece():
    a = Art(1000, 1000)
    snowflake(a, 500, 500, 460, "Bright Azure")
    return a


@piece("Holidays", "Snowman")
def snowman():
    a = Art(800, 1000)
    a.fill(circle(400, 740, 230), "White", True)
    a.fill(circle(400, 420, 170), "White", True)
    a.fill(circle(400, 210, 120), "White", True)
    a.fill(rect(280, 60, 240, 30).move(0, 80), "Black")
    a.fill(rect(320, 0, 160, 150), "Black")
    a.line(poly([(260, 330), (540, 330)]), "Bright Red", 40)
    a.fill(rect(450, 330, 50, 140), "Bright Red", True, 6)
    eyes_y = 190
    for x in (360, 440):
        a.fill(circle(x, eyes_y, 16), "Black")
    a.fill(poly([(400, 220), (520, 240), (400, 250)]), "Bright Orange", True, 5)
    for y in (380, 460, 700, 800):
        a.fill(circle(400, y, 16), "Black")
    for s in (1, -1):
        a.line(poly([(400 + s * 160, 420), (400 + s * 340, 300)]), "Medium Brown", 16)
    return a


@piece("Holidays", "Candy Cane")
def candy_cane():
    a = Art(600, 1000)
    cane = arc(300, 300, 170, 180, 360, 6) + poly([(470, 300), (470, 940)])
    a.line(arc(300, 300, 170, 180, 360, 6), "Black", 130)
    a.line(poly([(470, 300), (470, 940)]), "Black", 130)
    a.line(arc(300, 300, 170, 180, 360, 6), "White", 110)
    a.line(poly([(470, 300), (470, 940)]), "White", 110)
    for y in range(360, 920, 110):
        a.fill(poly([(415, y + 40), (525, y - 20), (525, y + 30), (415, y + 90)]), "Bright Red")
    for ang in (200, 240, 280, 320):
        r0, r1 = 115, 225
        a.fill(poly([(300 + r0 * math.cos(math.radians(ang)), 300 + r0 * math.sin(math.radians(ang))),
                     (300 + r1 * math.cos(math.radians(ang - 8)), 300 + r1 * math.sin(math.radians(ang - 8))),
                     (300 + r1 * math.cos(math.radians(ang + 10)), 300 + r1 * math.sin(math.radians(ang + 10))),
                     (300 + r0 * math.cos(math.radians(ang + 18)), 300 + r0 * math.sin(math.radians(ang + 18)))]),
               "Bright Red")
    return a


@piece("Holidays", "Ornament")
def ornament():
    a = Art(800, 1000)
    a.line(arc(400, 110, 50, 180, 360), "Grey 50%", 14)
    a.fill(rrect(330, 110, 140, 90, 10), "Bright Amber", True)
    a.fill(circle(400, 560, 350), "Bright Red", True)
    a.fill(arc_band(400, 560, 350, 0, 195, 345).scale(1, 0.2, 400, 560).move(0, -40), "Bright Amber")
    a.line(curve([(60, 540), (230, 600), (400, 540), (570, 600), (740, 540)]), "Bright Amber", 30)
    a.fill(ellipse(260, 420, 50, 90).rotate(35, 260, 420), "Pastel Red")
    return a


@piece("Holidays", "Stocking")
def stocking():
    a = Art(800, 1000)
    a.fill(blob([(220, 220), (560, 220), (560, 620), (700, 740), (640, 920), (300, 900), (200, 700),
                 (220, 420)], 0.6), "Bright Red", True)
    a.fill(rrect(180, 100, 420, 160, 40), "White", True)
    a.fill(circle(600, 860, 60), "White")
    a.fill(star(380, 520, 90, 38), "Bright Amber", True, 6)
    return a


@piece("Holidays", "Holly")
def holly():
    a = Art(1000, 700)
    for ang in (-30, 30, 200):
        a.fill(blob([(0, 0), (70, -60), (100, -160), (160, -210), (150, -320), (60, -380), (0, -440),
                     (-60, -380), (-150, -320), (-160, -210), (-100, -160), (-70, -60)], 0.7)
               .rotate(ang).move(500, 420), "Deep Green", True)
    for x, y in ((470, 410), (540, 380), (520, 460)):
        a.fill(circle(x, y, 55), "Bright Red", True)
    return a


@piece("Holidays", "Gingerbread Man")
def gingerbread():
    a = Art(800, 1000)
    body = union(circle(400, 200, 150), rrect(250, 300, 300, 380, 100),
                 rrect(80, 340, 640, 130, 65),
                 rrect(240, 560, 130, 380, 65).rotate(12, 305, 560),
                 rrect(430, 560, 130, 380, 65).rotate(-12, 495, 560))
    a.fill(body, "Medium Amber", True)
    a.items[-1] = ("fill", body, "Medium Amber", None, 0)
    a.fill(circle(400, 200, 150), "Medium Amber", True)
    for p in (rrect(250, 300, 300, 380, 100), rrect(80, 340, 640, 130, 65)):
        a.fill(p, "Medium Amber")
    for x in (350, 450):
        a.fill(circle(x, 180, 18), "Black")
    a.line(arc(400, 220, 60, 30, 150), "White", 12)
    for y in (400, 480, 560):
        a.fill(circle(400, y, 22), "Bright Red")
    for x in (140, 660):
        a.line(curve([(x, 360), (x + 15, 405), (x, 450)]), "White", 12)
    return a


@piece("Holidays", "Pumpkin")
def pumpkin():
    a = Art(1000, 900)
    a.fill(rrect(460, 80, 80, 160, 20).rotate(10, 500, 200), "Deep Green", True)
    for dx, rx in ((-250, 220), (250, 220), (-110, 220), (110, 220), (0, 200)):
        a.fill(ellipse(500 + dx, 520, rx, 330), "Bright Orange", True)
    a.line(curve([(540, 200), (640, 150), (700, 190)]), "Deep Green", 14)
    return a


@piece("Holidays", "Jack-o-Lantern")
def jack():
    a = pumpkin()
    for s in (1, -1):
        a.fill(poly([(500 + s * 110, 380), (500 + s * 190, 500), (500 + s * 30, 500)]), "Darkest Brown")
    a.fill(poly([(460, 530), (540, 530), (500, 590)]), "Darkest Brown")
    a.fill(blob([(260, 620), (340, 700), (420, 660), (500, 720), (580, 660), (660, 700), (740, 620),
                 (640, 780), (500, 800), (360, 780)], 0.6), "Darkest Brown")
    return a


@piece("Holidays", "Ghost")
def ghost():
    a = Art(800, 1000)
    a.fill(blob([(400, 80), (650, 250), (680, 600), (700, 900), (600, 850), (520, 920), (440, 850),
                 (360, 920), (280, 850), (200, 920), (100, 900), (130, 600), (150, 250)], 0.8), "White", True)
    for x in (320, 480):
        a.fill(ellipse(x, 380, 45, 70), "Black")
    a.fill(ellipse(400, 540, 50, 70), "Black")
    return a


@piece("Holidays", "Bat")
def bat():
    a = Art(1200, 600)
    for s in (1, -1):
        a.fill(poly([(600, 260), (600 + s * 220, 100), (600 + s * 560, 140), (600 + s * 480, 260),
                     (600 + s * 420, 230), (600 + s * 360, 330), (600 + s * 280, 290), (600 + s * 200, 400),
                     (600 + s * 100, 340)]), "Darkest Violet", True)
    a.fill(ellipse(600, 300, 120, 170), "Darkest Violet", True)
    for s in (1, -1):
        a.fill(poly([(600 + s * 40, 170), (600 + s * 90, 80), (600 + s * 100, 200)]), "Darkest Violet", True)
        a.fill(circle(600 + s * 45, 250, 18), "Bright Amber")
    return a


@piece("Holidays", "Easter Egg")
def easter_egg():
    a = Art(700, 1000)
    a.fill(ellipse(350, 520, 280, 440), "Pastel Violet", True)
    a.fill(ellipse_band(350, 520, 280, 440, 330, 420), "Bright Yellow")
    a.fill(ellipse_band(350, 520, 280, 440, 640, 730), "Bright Rose")
    for x in (210, 350, 490):
        a.fill(circle(x, 530, 34), "Bright Green")
    a.line(ellipse(350, 520, 280, 440), "Black", 10)
    return a


@piece("Holidays", "Easter Bunny")
def easter_bunny():
    a = Art(800, 1000)
    for s in (1, -1):
        a.fill(ellipse(400 + s * 80, 220, 60, 190).rotate(s * 10, 400 + s * 80, 400), "Pastel Brown", True)
        a.fill(ellipse(400 + s * 80, 230, 28, 140).rotate(s * 10, 400 + s * 80, 400), "Pastel Rose")
    a.fill(ellipse(400, 740, 250, 240), "Pastel Brown", True)
    a.fill(circle(400, 450, 170), "Pastel Brown", True)
    a.fill(ellipse(400, 780, 140, 150), "White")
    for x in (340, 460):
        a.fill(circle(x, 430, 20), "Black")
    a.fill(heart(400, 490, 44, 36), "Bright Rose")
    return a


@piece("Holidays", "Valentine Heart")
def valentine():
    a = Art(1000, 900)
    a.fill(heart(500, 450, 880, 800), "Bright Red", True, 14)
    a.fill(ellipse(300, 270, 70, 110).rotate(-35, 300, 270), "Pastel Red")
    return a


@piece("Holidays", "Cupid Arrow Heart")
def cupid():
    a = Art(1100, 900)
    a.line(poly([(80, 750), (1000, 150)]), "Darkest Brown", 22)
    a.fill(heart(550, 450, 640, 580), "Bright Rose", True)
    a.line(poly([(450, 515), (80, 750)]), "Darkest Brown", 22)
    a.fill(poly([(1040, 120), (940, 150), (990, 220)]), "Darkest Brown")
    for d in (0, 50):
        a.fill(poly([(80 + d, 750 - d * 0.65), (40 + d, 700 - d * 0.65), (60 + d, 790 - d * 0.65)]), "Bright Red")
    return a


@piece("Holidays", "Shamrock")
def shamrock():
    a = Art(800, 1000)
    a.line(curve([(400, 500), (430, 750), (520, 930)]), "Deep Green", 40)
    for ang in (0, 120, 240):
        a.fill(heart(400, 350, 320, 300).rotate(ang, 400, 500), "Bright Green", True)
    return a


@piece("Holidays", "Flag with Stars")
def flag():
    a = Art(1100, 800)
    a.fill(rect(40, 40, 40, 740), "Grey 63%", True)
    a.fill(rect(80, 60, 960, 560), "White", True)
    for i in range(4):
        a.fill(rect(80, 60 + i * 160, 960, 80), "Bright Red")
    a.fill(rect(80, 60, 420, 320), "Deep Blue")
    for row in range(3):
        for col in range(4):
            a.fill(star(140 + col * 100, 120 + row * 100, 34, 14), "White")
    return a


@piece("Holidays", "Menorah Candles")
def candles():
    a = Art(1000, 900)
    a.fill(rrect(100, 720, 800, 60, 20), "Bright Amber", True)
    a.fill(rrect(450, 600, 100, 280, 20), "Bright Amber", True)
    for i in range(9):
        x = 140 + i * 90
        h = 320 if i == 4 else 260
        a.fill(rect(x - 20, 720 - h, 40, h), "Pale Azure", True, 7)
        a.fill(drop(x, 720 - h - 50, 22, 60), "Bright Orange", True, 6)
    return a


@piece("Holidays", "Lantern")
def lantern():
    a = Art(700, 1000)
    a.line(poly([(350, 20), (350, 120)]), "Darkest Brown", 14)
    a.fill(rrect(230, 110, 240, 60, 15), "Dark Red", True)
    a.fill(ellipse(350, 500, 300, 340), "Bright Red", True)
    for dx in (-180, -70, 70, 180):
        a.line(curve([(350 + dx * 0.5, 180), (350 + dx, 500), (350 + dx * 0.5, 820)]), "Dark Red", 8)
    a.fill(rrect(230, 830, 240, 60, 15), "Dark Red", True)
    for dx in (-50, 0, 50):
        a.line(poly([(350 + dx, 890), (350 + dx, 990)]), "Bright Amber", 12)
    return a


@piece("Holidays", "Autumn Leaf")
def autumn_leaf():
    a = Art(900, 1000)
    pts = []
    radii = [440, 260, 300, 190, 400, 230, 300, 150, 280, 150, 300, 230, 400, 190, 300, 260]
    for k, r in enumerate(radii):
        ang = math.radians(-90 + k * 360 / len(radii))
        pts.append((450 + r * math.cos(ang), 480 + r * math.sin(ang)))
    a.fill(poly(pts), "Bright Scarlet", True)
    a.line(poly([(450, 480), (450, 990)]), "Dark Brown", 16)
    for k in (0, 4, 12):
        ang = math.radians(-90 + k * 22.5)
        a.line(poly([(450, 480), (450 + 330 * math.cos(ang), 480 + 330 * math.sin(ang))]), "Deep Scarlet", 10)
    return a
