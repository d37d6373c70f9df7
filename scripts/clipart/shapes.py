"""Basic shapes and symbols."""

import math

from draw import (Art, arc, blob, circle, curve, ellipse, frame_band, heart, petal, piece, poly, rect, regular,
                  ring, rrect, star, drop, wedge, arc_band, union)

SHAPE_WEIGHT = 28


def shape(path, fill, outline, w=1000, h=1000):
    a = Art(w, h, outline=outline, weight=SHAPE_WEIGHT)
    a.fill(path, fill, True)
    return a


@piece("Basic Shapes", "Rounded Rectangle")
def rounded_rectangle():
    return shape(rrect(40, 160, 920, 680, 140), "Bright Azure", "Dark Azure")


@piece("Basic Shapes", "Oval")
def oval():
    return shape(ellipse(500, 360, 460, 320), "Bright Green", "Dark Green", 1000, 720)


@piece("Basic Shapes", "Diamond")
def diamond():
    return shape(poly([(500, 30), (860, 500), (500, 970), (140, 500)]), "Bright Violet", "Dark Violet")


@piece("Basic Shapes", "Pentagon")
def pentagon():
    return shape(regular(500, 520, 470, 5), "Bright Orange", "Dark Orange")


@piece("Basic Shapes", "Hexagon")
def hexagon():
    return shape(regular(500, 500, 470, 6, 0), "Bright Teal", "Dark Teal")


@piece("Basic Shapes", "Octagon")
def octagon():
    return shape(regular(500, 500, 470, 8, -22.5), "Bright Red", "Dark Red")


@piece("Basic Shapes", "Five-Point Star")
def five_star():
    return shape(star(500, 530, 480, 200), "Bright Amber", "Dark Amber")


@piece("Basic Shapes", "Six-Point Star")
def six_star():
    return shape(star(500, 500, 480, 260, 6), "Bright Azure", "Dark Azure")


@piece("Basic Shapes", "Heart Shape")
def heart_shape():
    return shape(heart(500, 470, 920, 860), "Bright Rose", "Dark Rose")


@piece("Basic Shapes", "Right Arrow")
def right_arrow():
    return shape(poly([(30, 330), (560, 330), (560, 130), (970, 500), (560, 870), (560, 670), (30, 670)]),
                 "Bright Green", "Dark Green")


@piece("Basic Shapes", "Up Arrow")
def up_arrow():
    return shape(poly([(330, 970), (330, 440), (130, 440), (500, 30), (870, 440), (670, 440), (670, 970)]),
                 "Bright Azure", "Dark Azure")


@piece("Basic Shapes", "Plus Sign")
def plus():
    return shape(poly([(350, 40), (650, 40), (650, 350), (960, 350), (960, 650), (650, 650), (650, 960),
                       (350, 960), (350, 650), (40, 650), (40, 350), (350, 350)]), "Bright Red", "Dark Red")


@piece("Basic Shapes", "Speech Bubble")
def speech_bubble():
    path = ellipse(500, 400, 460, 340)
    contour = path.contours[0]
    bubble = blob([(500, 60), (880, 200), (930, 430), (760, 680), (420, 740), (250, 940), (260, 720),
                   (90, 560), (80, 260)], 0.9)
    return shape(bubble, "White", "Black")


@piece("Basic Shapes", "Thought Bubble")
def thought_bubble():
    a = Art(1000, 1000, outline="Black", weight=SHAPE_WEIGHT)
    pts = []
    for k in range(10):
        ang = math.radians(k * 36)
        pts.append((500 + 400 * math.cos(ang), 400 + 280 * math.sin(ang)))
    bumps = union(*[circle(x, y, 130) for x, y in pts], ellipse(500, 400, 400, 280))
    for x, y in pts:
        a.fill(circle(x, y, 130), "White", True)
    a.fill(ellipse(500, 400, 420, 300), "White")
    a.fill(circle(230, 800, 70), "White", True)
    a.fill(circle(130, 920, 45), "White", True)
    return a


@piece("Basic Shapes", "Starburst")
def starburst():
    return shape(star(500, 500, 480, 390, 24), "Bright Yellow", "Deep Orange")


@piece("Basic Shapes", "Banner Ribbon")
def banner():
    a = Art(1200, 500, outline="Dark Red", weight=SHAPE_WEIGHT)
    for s in (1, -1):
        x = 600 + s * 470
        a.fill(poly([(x - s * 120, 150), (x + s * 100, 150), (x + s * 30, 270), (x + s * 100, 400),
                     (x - s * 120, 400)]), "Deep Red", True)
    a.fill(rect(180, 80, 840, 260), "Bright Red", True)
    return a


@piece("Basic Shapes", "Crescent")
def crescent_shape():
    from nature import crescent
    return shape(crescent(500, 500, 460, 680, 400, 380), "Bright Yellow", "Dark Yellow")


@piece("Basic Shapes", "Ring")
def ring_shape():
    return shape(ring(500, 500, 470, 280), "Bright Violet", "Dark Violet")


# --- Symbols ------------------------------------------------------------------------------------------------

@piece("Symbols", "Check Mark")
def check():
    a = Art(1000, 800)
    a.line(poly([(100, 420), (380, 700), (900, 120)]), "Bright Green", 150)
    return a


@piece("Symbols", "Cross Mark")
def cross():
    a = Art(800, 800)
    a.line(poly([(100, 100), (700, 700)]), "Bright Red", 150)
    a.line(poly([(700, 100), (100, 700)]), "Bright Red", 150)
    return a


@piece("Symbols", "Music Notes")
def music_notes():
    a = Art(1000, 1000)
    a.fill(poly([(330, 230), (860, 100), (860, 220), (330, 350)]), "Black")
    a.line(poly([(345, 240), (345, 760)]), "Black", 36)
    a.line(poly([(845, 110), (845, 640)]), "Black", 36)
    a.fill(ellipse(250, 770, 120, 90).rotate(-20, 250, 770), "Black")
    a.fill(ellipse(750, 650, 120, 90).rotate(-20, 750, 650), "Black")
    return a


@piece("Symbols", "Light Bulb")
def light_bulb():
    a = Art(800, 1000)
    for k in range(7):
        ang = -180 + k * 30
        r0, r1 = 330, 400
        a.line(poly([(400 + r0 * math.cos(math.radians(ang)), 380 + r0 * math.sin(math.radians(ang))),
                     (400 + r1 * math.cos(math.radians(ang)), 380 + r1 * math.sin(math.radians(ang)))]),
               "Bright Amber", 24)
    a.fill(blob([(400, 90), (620, 200), (640, 420), (530, 600), (520, 700), (280, 700), (270, 600), (160, 420),
                 (180, 200)], 0.9), "Bright Yellow", True)
    for y in (720, 790, 860):
        a.fill(rrect(280, y, 240, 55, 25), "Cool Grey", True)
    a.line(curve([(340, 600), (360, 450), (400, 520), (440, 450), (460, 600)]), "Deep Amber", 12)
    return a


@piece("Symbols", "Smiley Face")
def smiley():
    a = Art()
    a.fill(circle(500, 500, 460), "Bright Yellow", True, 16)
    a.fill(ellipse(350, 380, 50, 80), "Black")
    a.fill(ellipse(650, 380, 50, 80), "Black")
    a.line(arc(500, 520, 250, 25, 155), "Black", 40)
    return a


@piece("Symbols", "House")
def house():
    a = Art(1000, 950)
    a.fill(rect(690, 120, 90, 220), "Dark Red", True)
    a.fill(rect(170, 450, 660, 470), "Pastel Amber", True)
    a.fill(poly([(500, 80), (950, 480), (50, 480)]), "Bright Red", True)
    a.fill(rrect(430, 660, 140, 260, 20), "Medium Brown", True)
    for x in (240, 640):
        a.fill(rect(x, 580, 120, 120), "Pale Azure", True)
        a.ink(poly([(x + 60, 580), (x + 60, 700)]), 8)
        a.ink(poly([(x, 640), (x + 120, 640)]), 8)
    return a


@piece("Symbols", "Envelope")
def envelope():
    a = Art(1000, 700)
    a.fill(rect(40, 60, 920, 580), "White", True)
    a.fill(poly([(40, 60), (500, 420), (960, 60)]), "Pale Azure", True)
    a.ink(poly([(40, 640), (400, 340)]), 10)
    a.ink(poly([(960, 640), (600, 340)]), 10)
    a.fill(heart(500, 400, 120, 108), "Bright Red", True, 6)
    return a


@piece("Symbols", "Clock")
def clock():
    a = Art()
    a.fill(circle(500, 500, 460), "Bright Azure", True)
    a.fill(circle(500, 500, 390), "White", True)
    for k in range(12):
        ang = math.radians(k * 30)
        a.fill(circle(500 + 340 * math.cos(ang), 500 + 340 * math.sin(ang), 18 if k % 3 else 28), "Black")
    a.line(poly([(500, 500), (500, 260)]), "Black", 36)
    a.line(poly([(500, 500), (680, 560)]), "Black", 36)
    a.fill(circle(500, 500, 34), "Bright Red")
    return a


@piece("Symbols", "Bell")
def bell():
    a = Art(900, 1000)
    a.fill(circle(450, 870, 80), "Bright Amber", True)
    a.fill(blob([(450, 140), (640, 260), (680, 560), (820, 800), (450, 840), (80, 800), (220, 560), (260, 260)],
                0.8), "Bright Amber", True)
    a.fill(rrect(60, 770, 780, 80, 40), "Deep Amber", True)
    a.fill(ring(450, 110, 60, 30), "Deep Amber", True)
    return a


@piece("Symbols", "Crown")
def crown():
    a = Art(1000, 800)
    a.fill(poly([(80, 680), (60, 200), (300, 420), (500, 100), (700, 420), (940, 200), (920, 680)]),
           "Bright Amber", True)
    a.fill(rect(80, 600, 840, 120), "Deep Amber", True)
    for x, c in ((250, "Bright Red"), (500, "Bright Azure"), (750, "Bright Green")):
        a.fill(circle(x, 660, 38), c, True, 6)
    for x, y in ((60, 200), (500, 100), (940, 200)):
        a.fill(circle(x, y, 45), "Bright Amber", True)
    return a


@piece("Symbols", "Key")
def key():
    a = Art(1000, 500)
    a.fill(ring(220, 250, 190, 90), "Bright Amber", True)
    a.fill(poly([(400, 210), (940, 210), (940, 290), (880, 290), (880, 400), (800, 400), (800, 290), (720, 290),
                 (720, 370), (640, 370), (640, 290), (400, 290)]), "Bright Amber", True)
    return a


@piece("Symbols", "Padlock")
def padlock():
    a = Art(800, 1000)
    a.fill(arc_band(400, 400, 260, 180, 180, 360) + rect(140, 400, 80, 120) + rect(580, 400, 80, 120),
           "Cool Grey", True)
    a.fill(rrect(80, 460, 640, 500, 60), "Bright Amber", True)
    a.fill(circle(400, 650, 60), "Dark Brown")
    a.fill(poly([(370, 680), (430, 680), (450, 820), (350, 820)]), "Dark Brown")
    return a


@piece("Symbols", "Anchor")
def anchor():
    a = Art(900, 1000)
    a.fill(ring(450, 130, 90, 45), "Deep Blue", True)
    a.fill(rrect(410, 210, 80, 680, 20), "Deep Blue", True)
    a.fill(rrect(230, 300, 440, 70, 30), "Deep Blue", True)
    a.line(arc(450, 560, 340, 20, 160, 6), "Deep Blue", 80, True)
    for s in (1, -1):
        a.fill(poly([(450 + s * 320, 660), (450 + s * 430, 560), (450 + s * 430, 720)]), "Deep Blue")
    return a


@piece("Symbols", "Paw Print")
def paw():
    a = Art(900, 900)
    a.fill(blob([(450, 420), (640, 560), (660, 760), (450, 720), (240, 760), (260, 560)], 0.9), "Dark Brown")
    for x, y, r in ((190, 400, 85), (340, 230, 90), (560, 230, 90), (710, 400, 85)):
        a.fill(ellipse(x, y, r, r * 1.25), "Dark Brown")
    return a


@piece("Symbols", "Map Pin")
def map_pin():
    a = Art(700, 1000)
    a.fill(drop(350, 380, 300, 560).rotate(180, 350, 380).move(0, 0), "Bright Red", True)
    a.fill(circle(350, 360, 110), "White", True)
    return a


@piece("Symbols", "Sparkles")
def sparkles():
    a = Art(1000, 1000)
    for x, y, r, c in ((420, 500, 380, "Bright Amber"), (800, 220, 160, "Bright Yellow"),
                       (780, 780, 120, "Bright Yellow")):
        a.fill(star(x, y, r, r * 0.22, 4, 0), c)
    return a


@piece("Symbols", "Gem")
def gem():
    a = Art(1000, 850)
    a.fill(poly([(250, 80), (750, 80), (950, 300), (500, 800), (50, 300)]), "Bright Azure", True)
    a.fill(poly([(50, 300), (950, 300), (750, 80), (250, 80)]), "Light Azure", True)
    for p in ([(250, 80), (380, 300), (500, 80)], [(500, 80), (620, 300), (750, 80)]):
        a.fill(poly(p), "Pale Azure", True, 8)
    a.ink(poly([(380, 300), (500, 800), (620, 300)]), 10)
    return a


@piece("Symbols", "Peace Dove")
def dove():
    a = Art(1100, 800, outline="Dusty Azure", weight=12)
    a.fill(poly([(760, 440), (1060, 330), (1000, 470), (1070, 560), (760, 520)]), "White", True)
    a.fill(circle(250, 330, 110), "White", True)
    a.fill(blob([(180, 330), (300, 250), (480, 330), (700, 380), (860, 470), (700, 580), (420, 600),
                 (260, 500)], 0.8), "White", True)
    a.fill(circle(250, 330, 104), "White")
    a.fill(blob([(420, 380), (520, 120), (760, 40), (700, 240), (600, 420)], 0.8), "White", True)
    for t in (0.35, 0.6):
        a.line(curve([(470 + 200 * t, 390 - 250 * t), (560 + 150 * t, 300 - 200 * t)]), "Dusty Azure", 8)
    a.fill(poly([(145, 320), (60, 350), (150, 370)]), "Bright Amber", True, 6)
    a.fill(circle(240, 305, 18), "Black")
    a.line(curve([(90, 360), (40, 430), (30, 520)]), "Medium Green", 12)
    for t, s in ((0.3, 1), (0.6, -1), (0.9, 1)):
        a.fill(petal(80 - 50 * t, 370 + 150 * t, 90, 34, 200 + s * 50), "Bright Green", "Deep Green", 5)
    return a
