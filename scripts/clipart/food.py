"""Food and drink."""

import math

from draw import (clip_segment, Art, arc, blob, circle, curve, ellipse, ellipse_band, heart, petal, piece, poly, rect, regular,
                  ring, rrect, star, drop, wedge, arc_band, union)


@piece("Food", "Apple")
def apple():
    a = Art(900, 1000)
    a.fill(blob([(450, 260), (620, 180), (800, 300), (820, 580), (680, 900), (550, 880), (450, 920),
                 (350, 880), (220, 900), (80, 580), (100, 300), (280, 180)], 0.9), "Bright Red", True)
    a.line(curve([(450, 280), (460, 160), (500, 80)]), "Dark Brown", 30)
    a.fill(petal(480, 180, 230, 80, 60), "Bright Green", True)
    a.fill(ellipse(260, 400, 40, 90).rotate(20, 260, 400), "Pastel Red")
    return a


@piece("Food", "Pear")
def pear():
    a = Art(800, 1000)
    a.fill(blob([(400, 180), (500, 250), (520, 420), (680, 650), (620, 900), (400, 960), (180, 900),
                 (120, 650), (280, 420), (300, 250)], 0.9), "Bright Chartreuse", True)
    a.line(curve([(400, 200), (410, 110), (440, 60)]), "Dark Brown", 26)
    a.fill(petal(420, 130, 170, 60, 70), "Medium Green", True)
    return a


@piece("Food", "Strawberry")
def strawberry():
    a = Art(800, 1000)
    a.fill(blob([(400, 960), (640, 640), (690, 380), (560, 260), (400, 290), (240, 260), (110, 380),
                 (160, 640)], 0.8), "Bright Red", True)
    for x, y in ((300, 420), (420, 400), (540, 430), (250, 560), (370, 560), (500, 570), (600, 560),
                 (320, 700), (450, 710), (540, 700), (400, 830)):
        a.fill(drop(x, y, 11, 26), "Pale Yellow")
    for k in range(6):
        a.fill(petal(400, 290, 150, 50, -100 + k * 40), "Medium Green", True, 7)
    a.line(poly([(400, 280), (410, 150)]), "Medium Green", 22)
    return a


@piece("Food", "Cherries")
def cherries():
    a = Art(900, 1000)
    a.line(curve([(300, 680), (360, 400), (520, 120)]), "Deep Green", 18)
    a.line(curve([(620, 720), (590, 420), (520, 120)]), "Deep Green", 18)
    a.fill(petal(520, 130, 250, 90, 60), "Bright Green", True)
    for x, y in ((290, 760), (630, 790)):
        a.fill(circle(x, y, 170), "Rich Red", True)
        a.fill(ellipse(x - 70, y - 60, 26, 50).rotate(30, x - 70, y - 60), "Pastel Red")
    return a


@piece("Food", "Banana")
def banana():
    a = Art(1000, 700)
    a.fill(blob([(80, 200), (300, 500), (620, 560), (880, 360), (930, 260), (900, 380), (620, 460),
                 (320, 400), (110, 170)], 0.8), "Bright Yellow", True)
    a.fill(rrect(60, 150, 60, 70, 15).rotate(-30, 90, 185), "Dark Brown", True, 6)
    return a


@piece("Food", "Orange")
def orange():
    a = Art(900, 900)
    a.fill(circle(450, 500, 370), "Bright Orange", True)
    a.fill(petal(450, 150, 200, 80, 50), "Bright Green", True)
    for x, y in ((320, 420), (560, 380), (480, 640), (300, 620), (640, 560)):
        a.fill(circle(x, y, 10), "Deep Orange")
    return a


@piece("Food", "Peach")
def peach():
    a = Art(900, 900)
    a.fill(circle(450, 500, 360), "Soft Orange", True)
    a.fill(ellipse(560, 560, 200, 260).rotate(-20, 560, 560), "Bright Scarlet")
    a.line(curve([(450, 170), (420, 400), (450, 640), (440, 840)]), "Deep Orange", 16)
    a.line(curve([(450, 160), (470, 100), (500, 60)]), "Dark Brown", 28)
    a.fill(petal(540, 130, 220, 80, 30), "Bright Green", True)
    return a


@piece("Food", "Lemon Slice")
def lemon_slice():
    a = Art(900, 900)
    a.fill(circle(450, 450, 400), "Bright Yellow", True)
    a.fill(circle(450, 450, 350), "Pale Yellow")
    for k in range(10):
        a.fill(wedge(450, 450, 320, k * 36 + 4, k * 36 + 32), "Light Yellow")
    return a


@piece("Food", "Watermelon")
def watermelon():
    a = Art(1000, 600)
    a.fill(wedge(500, 80, 460, 0, 180), "Bright Green", True)
    a.fill(wedge(500, 80, 400, 0, 180), "Pale Green")
    a.fill(wedge(500, 80, 370, 0, 180), "Bright Red")
    for x, y in ((380, 200), (500, 260), (620, 200), (300, 130), (700, 130), (450, 370), (560, 370)):
        a.fill(drop(x, y + 10, 14, 36).rotate(180, x, y), "Black")
    return a


@piece("Food", "Grapes")
def grapes():
    a = Art(800, 1000)
    a.line(curve([(400, 230), (420, 120), (480, 60)]), "Dark Brown", 22)
    a.fill(petal(430, 140, 230, 100, 70), "Medium Green", True)
    rows = [(5, 280), (4, 400), (4, 510), (3, 620), (2, 730), (1, 840)]
    for count, y in rows:
        for i in range(count):
            x = 400 + (i - (count - 1) / 2) * 105
            a.fill(circle(x, y, 68), "Medium Purple", True, 7)
            a.fill(circle(x - 22, y - 22, 14), "Pastel Purple")
    return a


@piece("Food", "Carrot")
def carrot():
    a = Art(700, 1000)
    for ang in (-25, 0, 25):
        a.fill(petal(350, 300, 260, 60, ang), "Bright Green", True)
    a.fill(blob([(350, 980), (490, 450), (470, 300), (230, 300), (210, 450)], 0.6), "Bright Orange", True)
    for y in (420, 560, 700):
        a.ink(poly([(330, y), (410, y + 10)]), 8)
    return a


@piece("Food", "Pizza Slice")
def pizza():
    a = Art(900, 1000)
    a.fill(poly([(450, 960), (120, 200), (780, 200)]), "Bright Amber", True)
    a.fill(rrect(90, 120, 720, 120, 60), "Medium Amber", True)
    a.fill(blob([(300, 260), (600, 260), (560, 600), (450, 760), (380, 520)], 0.5), "Pale Yellow")
    for x, y in ((380, 360), (530, 340), (450, 520), (420, 680), (580, 480), (300, 470)):
        a.fill(circle(x, y, 50), "Rich Red", True, 6)
    return a


@piece("Food", "Ice Cream Cone")
def ice_cream():
    a = Art(700, 1000)
    cone = [(150, 440), (550, 440), (350, 980)]
    a.fill(poly(cone), "Light Amber", True)
    for d in range(-6, 7):
        for s in (1, -1):
            seg = clip_segment((350 + d * 80 - s * 400, 300), (350 + d * 80 + s * 400, 1100), cone)
            if seg:
                a.ink(seg, 7, "Medium Amber")
    a.fill(circle(350, 300, 190), "Pastel Rose", True)
    a.fill(blob([(140, 440), (200, 360), (280, 410), (350, 360), (420, 410), (500, 360), (560, 440),
                 (500, 470), (350, 480), (200, 470)], 0.6), "Pastel Rose", True)
    a.fill(circle(350, 100, 50), "Bright Red", True)
    return a


@piece("Food", "Coffee Cup")
def coffee():
    a = Art(1000, 900)
    a.fill(ellipse(460, 820, 380, 60), "Grey 13%", True)
    a.fill(ring(720, 480, 120, 65), "White", True)
    a.fill(rrect(170, 330, 580, 480, 90), "White", True)
    a.fill(ellipse(460, 340, 290, 50), "Medium Brown", True)
    for x in (360, 460, 560):
        a.line(curve([(x, 260), (x + 30, 190), (x - 20, 120), (x + 10, 50)]), "Grey 38%", 16)
    a.fill(heart(460, 560, 140, 120), "Bright Red")
    return a


@piece("Food", "Teapot")
def teapot():
    a = Art(1100, 900)
    a.fill(blob([(840, 460), (1000, 250), (1060, 270), (920, 560)], 0.7), "Soft Azure", True)
    a.fill(ring(220, 520, 150, 90), "Soft Azure", True)
    a.fill(ellipse(560, 560, 360, 290), "Soft Azure", True)
    a.fill(ellipse(560, 300, 200, 50), "Deep Azure", True)
    a.fill(circle(560, 240, 50), "Deep Azure", True)
    a.line(curve([(260, 600), (560, 660), (860, 600)]), "White", 30)
    return a


@piece("Food", "Bread Loaf")
def bread():
    a = Art(1000, 700)
    a.fill(blob([(100, 620), (80, 350), (180, 180), (500, 120), (820, 180), (920, 350), (900, 620)], 0.7),
           "Medium Amber", True)
    for x in (330, 500, 670):
        a.ink(curve([(x - 60, 300), (x, 250), (x + 60, 200)]), 14, "Light Amber")
    return a


@piece("Food", "Cookie")
def cookie():
    a = Art(900, 900)
    a.fill(blob([(450, 60), (720, 160), (840, 450), (720, 740), (450, 840), (180, 740), (60, 450), (180, 160)],
                1.1), "Soft Amber", True)
    for x, y in ((320, 300), (560, 260), (450, 470), (280, 560), (620, 560), (480, 680), (660, 380)):
        a.fill(blob([(x, y - 35), (x + 35, y), (x + 10, y + 35), (x - 30, y + 20)]), "Dark Brown")
    return a


@piece("Food", "Birthday Candle")
def candle():
    a = Art(400, 1000)
    a.fill(rrect(130, 330, 140, 640, 20), "Pastel Azure", True)
    for y in range(360, 960, 120):
        a.fill(poly([(130, y + 40), (270, y - 20), (270, y + 30), (130, y + 90)]), "Bright Azure")
    a.line(poly([(200, 330), (200, 260)]), "Black", 10)
    a.fill(drop(200, 190, 60, 170), "Bright Orange", True)
    a.fill(drop(200, 210, 30, 80), "Bright Yellow")
    return a
