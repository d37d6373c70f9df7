"""Animals."""

from draw import (Art, blob, circle, curve, ellipse, eyes, heart, petal, piece, poly, rect, rrect, star, drop,
                  arc, wedge)


@piece("Animals", "Cat")
def cat():
    a = Art()
    for s in (1, -1):
        a.fill(poly([(500 + s * 330, 170), (500 + s * 120, 330), (500 + s * 330, 430)]), "Bright Orange", True)
        a.fill(poly([(500 + s * 305, 230), (500 + s * 175, 330), (500 + s * 300, 390)]), "Pastel Rose")
    a.fill(ellipse(500, 560, 340, 290), "Bright Orange", True)
    for dx in (-70, 0, 70):
        a.fill(petal(500 + dx, 290, 90, 28, 180).move(0, 0), "Deep Orange")
    eyes(a, 500, 520, 120, 42, "Dark Green")
    a.fill(ellipse(380, 520, 14, 34), "Black")
    a.fill(ellipse(620, 520, 14, 34), "Black")
    a.fill(poly([(465, 610), (535, 610), (500, 650)]), "Bright Rose", True, 6)
    a.ink(curve([(430, 690), (465, 710), (500, 660), (535, 710), (570, 690)]), 9)
    for s in (1, -1):
        for dy in (-25, 15, 55):
            a.ink(poly([(500 + s * 150, 640 + dy * 0.3), (500 + s * 400, 620 + dy)]), 7)
    return a


@piece("Animals", "Puppy")
def puppy():
    a = Art()
    a.fill(ellipse(500, 530, 300, 280), "Pastel Brown", True)
    for s in (1, -1):
        a.fill(blob([(500 + s * 250, 300), (500 + s * 400, 340), (500 + s * 420, 600), (500 + s * 330, 700),
                     (500 + s * 250, 560)]), "Medium Brown", True)
    a.fill(ellipse(400, 420, 80, 90), "Light Brown")
    eyes(a, 500, 470, 100, 38)
    a.fill(ellipse(500, 640, 150, 110), "White", True, 6)
    a.fill(ellipse(500, 590, 60, 42), "Black")
    a.ink(curve([(500, 630), (500, 670)]), 9)
    a.ink(curve([(430, 680), (465, 705), (500, 670), (535, 705), (570, 680)]), 9)
    a.fill(blob([(470, 720), (530, 720), (525, 790), (475, 790)]), "Bright Rose", True, 6)
    return a


@piece("Animals", "Teddy Bear")
def bear():
    a = Art()
    for s in (1, -1):
        a.fill(circle(500 + s * 230, 260, 110), "Medium Amber", True)
        a.fill(circle(500 + s * 230, 260, 60), "Pastel Amber")
    a.fill(circle(500, 540, 320), "Medium Amber", True)
    a.fill(ellipse(500, 650, 150, 120), "Pastel Amber", True, 6)
    eyes(a, 500, 480, 120, 36)
    a.fill(ellipse(500, 600, 60, 44), "Darkest Brown")
    a.ink(curve([(500, 640), (500, 680)]), 9)
    a.ink(curve([(440, 690), (470, 715), (500, 680), (530, 715), (560, 690)]), 9)
    return a


@piece("Animals", "Bunny")
def bunny():
    a = Art(800, 1000)
    for s in (1, -1):
        a.fill(ellipse(400 + s * 110, 250, 75, 220), "Grey 6%", True)
        a.fill(ellipse(400 + s * 110, 260, 38, 170), "Pastel Rose")
    a.fill(ellipse(400, 650, 270, 250), "Grey 6%", True)
    eyes(a, 400, 610, 100, 36)
    a.fill(heart(400, 700, 60, 48), "Bright Rose")
    a.ink(curve([(400, 720), (400, 760)]), 8)
    a.ink(curve([(345, 770), (372, 790), (400, 760), (428, 790), (455, 770)]), 8)
    for s in (1, -1):
        a.fill(ellipse(400 + s * 170, 720, 45, 28), "Pastel Rose")
    return a


@piece("Animals", "Goldfish")
def goldfish():
    a = Art(1000, 700)
    a.fill(blob([(700, 350), (950, 140), (900, 350), (950, 560)]), "Deep Orange", True)
    a.fill(blob([(380, 140), (520, 40), (600, 150)]), "Deep Orange", True)
    a.fill(ellipse(420, 360, 330, 220), "Bright Orange", True)
    a.fill(blob([(420, 470), (500, 600), (560, 480)]), "Deep Orange", True)
    for x in (430, 520, 610):
        a.ink(arc(x, 360, 90, -60, 60), 7, "Deep Orange")
    a.fill(circle(230, 320, 48), "White", True, 6)
    a.fill(circle(220, 320, 24), "Black")
    a.ink(arc(150, 420, 50, 20, 100), 8)
    return a


@piece("Animals", "Bluebird")
def bird():
    a = Art(1000, 800)
    a.fill(poly([(700, 420), (960, 300), (930, 460)]), "Deep Azure", True)
    a.fill(ellipse(480, 430, 300, 230), "Bright Azure", True)
    a.fill(circle(270, 320, 150), "Bright Azure", True)
    a.fill(ellipse(470, 520, 200, 120), "Pastel Azure")
    a.fill(blob([(420, 380), (700, 330), (620, 480)]), "Deep Azure", True)
    a.fill(poly([(135, 300), (40, 340), (140, 360)]), "Bright Amber", True)
    eyes(a, 230, 290, 0, 26)
    for x in (420, 540):
        a.ink(poly([(x, 650), (x - 10, 760)]), 14, "Deep Amber")
        a.ink(poly([(x - 60, 770), (x + 40, 770)]), 14, "Deep Amber")
    return a


@piece("Animals", "Owl")
def owl():
    a = Art(800, 1000)
    for s in (1, -1):
        a.fill(poly([(400 + s * 290, 90), (400 + s * 150, 230), (400 + s * 300, 300)]), "Medium Brown", True)
    a.fill(ellipse(400, 560, 310, 400), "Medium Brown", True)
    a.fill(ellipse(400, 690, 200, 240), "Pastel Brown")
    for y in (590, 670, 750):
        for x in (330, 400, 470):
            a.ink(arc(x, y, 30, 20, 160), 7, "Medium Brown")
    for s in (1, -1):
        a.fill(circle(400 + s * 120, 360, 110), "White", True)
        a.fill(circle(400 + s * 120, 370, 55), "Black")
        a.fill(circle(400 + s * 105, 350, 18), "White")
    a.fill(poly([(360, 440), (440, 440), (400, 510)]), "Bright Amber", True, 6)
    for s in (1, -1):
        for dx in (-40, 0, 40):
            a.fill(ellipse(400 + s * 110 + dx, 950, 22, 40), "Bright Amber", True, 6)
    return a


@piece("Animals", "Butterfly")
def butterfly():
    a = Art(1000, 800)
    for s in (1, -1):
        a.fill(blob([(500, 380), (500 + s * 200, 60), (500 + s * 450, 80), (500 + s * 420, 320)]),
               "Bright Violet", True)
        a.fill(blob([(500, 420), (500 + s * 380, 450), (500 + s * 380, 700), (500 + s * 200, 720)]),
               "Bright Magenta", True)
        a.fill(circle(500 + s * 300, 210, 60), "Bright Yellow", True, 6)
        a.fill(circle(500 + s * 280, 580, 45), "Bright Yellow", True, 6)
    a.fill(ellipse(500, 420, 40, 260), "Darkest Indigo", True)
    for s in (1, -1):
        a.ink(curve([(500, 180), (500 + s * 60, 80), (500 + s * 130, 40)]), 10)
        a.fill(circle(500 + s * 130, 40, 20), "Darkest Indigo")
    return a


@piece("Animals", "Ladybug")
def ladybug():
    a = Art(800, 900)
    for s in (1, -1):
        for dy in (0, 180, 360):
            a.ink(poly([(400, 350 + dy), (400 + s * 360, 300 + dy * 1.1)]), 16)
    a.fill(circle(400, 230, 150), "Black")
    eyes(a, 400, 180, 70, 30, "White", False)
    a.fill(ellipse(400, 530, 320, 340), "Bright Red", True)
    a.ink(poly([(400, 200), (400, 870)]), 14)
    for x, y, r in ((270, 400, 60), (530, 400, 60), (250, 620, 50), (550, 620, 50), (330, 780, 40),
                    (470, 780, 40)):
        a.fill(circle(x, y, r), "Black")
    return a


@piece("Animals", "Bee")
def bee():
    a = Art(1000, 800)
    for s, x in ((1, 380), (1, 560)):
        a.fill(ellipse(x, 230, 110, 170).rotate(-20 if x < 500 else 20, x, 230), "Pale Azure", True)
    a.fill(ellipse(500, 480, 330, 230), "Bright Yellow", True)
    for x in (420, 560):
        half = 230 * (1 - ((x - 500) / 330) ** 2) ** 0.5 - 6
        a.fill(rrect(x - 40, 480 - half, 80, 2 * half, 30), "Black")
    a.fill(poly([(830, 470), (960, 480), (830, 520)]), "Black")
    a.fill(circle(220, 460, 150), "Bright Yellow", True)
    eyes(a, 200, 430, 45, 24)
    a.ink(arc(200, 480, 60, 30, 150), 9)
    for s in (1, -1):
        a.ink(curve([(200 + s * 40, 320), (200 + s * 80, 220), (200 + s * 140, 190)]), 9)
    return a


@piece("Animals", "Turtle")
def turtle():
    a = Art(1000, 700)
    a.fill(ellipse(850, 420, 120, 90), "Soft Green", True)
    for x in (300, 650):
        a.fill(ellipse(x, 560, 70, 90), "Soft Green", True)
    a.fill(poly([(120, 470), (60, 520), (150, 500)]), "Soft Green", True)
    a.fill(wedge(470, 500, 380, 180, 360), "Deep Green", True)
    a.fill(rrect(80, 470, 780, 70, 30), "Medium Green", True)
    for x, y in ((470, 250), (300, 360), (640, 360), (470, 420)):
        a.fill(poly([(x - 70, y), (x - 35, y - 60), (x + 35, y - 60), (x + 70, y), (x + 35, y + 60),
                     (x - 35, y + 60)]), "Medium Green", True, 7)
    eyes(a, 890, 400, 0, 18)
    a.ink(arc(890, 430, 40, 20, 120), 8)
    return a


@piece("Animals", "Elephant")
def elephant():
    a = Art(1000, 800)
    a.fill(ellipse(560, 420, 330, 240), "Cool Grey", True)
    for x in (360, 480, 640, 760):
        a.fill(rrect(x - 55, 520, 110, 230, 30), "Cool Grey", True)

    trunk = blob([(300, 300), (200, 420), (130, 600), (110, 720), (170, 730), (210, 600), (300, 470)], 0.8)
    a.fill(trunk, "Cool Grey", True)
    a.fill(circle(320, 330, 190), "Cool Grey", True)
    a.fill(blob([(380, 200), (560, 190), (600, 400), (480, 520), (380, 420)]), "Light Rose", True)
    eyes(a, 270, 300, 0, 24)
    a.ink(curve([(890, 380), (950, 470), (930, 540)]), 12)
    return a


@piece("Animals", "Duck")
def duck():
    a = Art(1000, 800)
    a.fill(blob([(150, 480), (450, 400), (800, 380), (930, 300), (880, 560), (600, 720), (250, 680)]),
           "Bright Yellow", True)
    a.fill(circle(280, 270, 170), "Bright Yellow", True)
    a.fill(blob([(110, 270), (20, 300), (40, 350), (150, 340)]), "Bright Orange", True)
    eyes(a, 290, 230, 0, 28)
    a.fill(blob([(480, 470), (700, 430), (640, 600), (520, 590)]), "Rich Yellow", True)
    return a


@piece("Animals", "Pig")
def pig():
    a = Art()
    for s in (1, -1):
        a.fill(poly([(500 + s * 170, 280), (500 + s * 340, 130), (500 + s * 330, 360)]), "Light Rose", True)
    a.fill(ellipse(500, 540, 340, 300), "Pastel Rose", True)
    eyes(a, 500, 450, 130, 34)
    a.fill(ellipse(500, 620, 140, 100), "Light Rose", True)
    for s in (1, -1):
        a.fill(ellipse(500 + s * 50, 620, 24, 40), "Deep Rose")
    a.ink(arc(500, 700, 80, 30, 150), 9)
    return a


@piece("Animals", "Frog")
def frog():
    a = Art(1000, 800)
    a.fill(ellipse(500, 500, 420, 260), "Bright Green", True)
    for s in (1, -1):
        a.fill(circle(500 + s * 200, 260, 120), "Bright Green", True)
        a.fill(circle(500 + s * 200, 260, 75), "White", True, 6)
        a.fill(circle(500 + s * 200, 270, 38), "Black")
    a.ink(curve([(250, 520), (380, 600), (500, 610), (620, 600), (750, 520)]), 12)
    for s in (1, -1):
        a.fill(ellipse(500 + s * 310, 560, 55, 35), "Light Rose")
    return a


@piece("Animals", "Penguin")
def penguin():
    a = Art(700, 1000)
    for s in (1, -1):
        a.fill(ellipse(350 + s * 110, 930, 90, 40), "Bright Orange", True)
        a.fill(petal(350 + s * 230, 480, 300, 70, s * 160), "Darkest Indigo", True)
    a.fill(ellipse(350, 560, 270, 390), "Darkest Indigo", True)
    a.fill(ellipse(350, 620, 190, 310), "White")
    a.fill(blob([(350, 250), (460, 200), (460, 330), (350, 380), (240, 330), (240, 200)]), "White")
    eyes(a, 350, 270, 65, 26)
    a.fill(poly([(300, 330), (400, 330), (350, 400)]), "Bright Orange", True, 6)
    return a


@piece("Animals", "Lion")
def lion():
    a = Art()
    mane = [(500 + 430 * __import__("math").cos(k * 0.5236), 500 + 430 * __import__("math").sin(k * 0.5236))
            for k in range(12)]
    inner = [(500 + 340 * __import__("math").cos(k * 0.5236 + 0.26), 500 + 340 * __import__("math").sin(
        k * 0.5236 + 0.26)) for k in range(12)]
    a.fill(blob([p for pair in zip(mane, inner) for p in pair], 1.2), "Deep Amber", True)
    for s in (1, -1):
        a.fill(circle(500 + s * 190, 270, 70), "Bright Amber", True)
    a.fill(circle(500, 520, 260), "Bright Amber", True)
    eyes(a, 500, 450, 100, 34)
    a.fill(ellipse(500, 620, 120, 80), "Pastel Amber")
    a.fill(poly([(450, 560), (550, 560), (500, 610)]), "Darkest Brown")
    a.ink(curve([(430, 660), (465, 690), (500, 615), (535, 690), (570, 660)]), 9)
    return a


@piece("Animals", "Mouse")
def mouse():
    a = Art()
    for s in (1, -1):
        a.fill(circle(500 + s * 250, 300, 190), "Cool Grey", True)
        a.fill(circle(500 + s * 250, 300, 120), "Pastel Rose")
    a.fill(blob([(500, 300), (750, 480), (620, 780), (500, 850), (380, 780), (250, 480)]), "Cool Grey", True)
    eyes(a, 500, 520, 90, 34)
    a.fill(circle(500, 790, 45), "Bright Rose", True, 6)
    for s in (1, -1):
        for dy in (-20, 30):
            a.ink(poly([(500 + s * 90, 760), (500 + s * 330, 740 + dy)]), 7)
    return a


@piece("Animals", "Snail")
def snail():
    a = Art(1000, 700)
    a.fill(blob([(80, 620), (300, 560), (800, 560), (960, 640), (700, 670), (200, 670)]), "Soft Green", True)
    a.fill(circle(520, 370, 240), "Bright Amber", True)
    a.ink(curve([(520, 370), (580, 360), (600, 420), (520, 470), (420, 400), (450, 260), (600, 220),
                 (710, 330), (700, 480)]), 14, "Deep Amber")
    for s, x in ((1, 160), (1, 230)):
        a.ink(poly([(200, 580), (x, 380)]), 12, "Black")
        a.fill(circle(x, 380, 26), "Black")
    return a
