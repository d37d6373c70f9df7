#!/usr/bin/env python3
"""Generates the shape and effect catalogues of the bundle and renders every catalogue picture.

Writes bundle/Resources/MWShapes.plist, MWEffectNames.plist and MWEffectSpec.plist from the tables
below, then runs the catalogue-thumbnails tool (built with the project), which draws the colour-set,
shape and preset pictures with the engine and loads each preset's colours from its colour set. Run it
after gen-colour-catalogue.py and a build:

    python3 scripts/gen-effect-catalogues.py [path of the catalogue-thumbnails tool]
"""

import glob
import os
import plistlib
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RESOURCES = os.path.join(ROOT, "bundle", "Resources")

# --- Shapes: the canned shapes 0..32, in the order the shape pickers show them ---------------------------

SHAPES = [
    (0, "None"), (17, "Arch"), (15, "Valley"), (16, "Bulge"), (19, "Pinch"), (18, "Arched Bottom"),
    (20, "Dipped Bottom"), (26, "Rainbow"), (27, "Hanging Rainbow"), (28, "Lens"), (21, "Pillow"),
    (22, "Bow Tie"), (31, "Cushion"), (23, "Wave"), (24, "Reverse Wave"), (25, "Ribbon"),
    (29, "Rising Flag"), (30, "Falling Flag"), (32, "Slim Band"), (1, "Taper Right"), (2, "Taper Left"),
    (8, "Converge Right"), (10, "Converge Left"), (3, "Slope Down"), (4, "Slope Up"), (5, "Top Falling"),
    (6, "Top Rising"), (7, "Bottom Falling"), (9, "Bottom Rising"), (13, "Top Curving Down"),
    (14, "Top Curving Up"), (11, "Bottom Curving Up"), (12, "Bottom Curving Down"),
]
assert sorted(s for s, _ in SHAPES) == list(range(33))

# --- Effect names -----------------------------------------------------------------------------------------
# The custom-effect lists by list code, with the engine's entry counts (list 0 adds the two gradients).

PERSPECTIVE_STYLES = ["", "Layered ", "Zoom ", "Layered Zoom "]
PERSPECTIVE_KINDS = ["Perspective", "Tapered Perspective", "Twisted Perspective", "Spiral Perspective"]
EFFECT_LIST = (["Plain", "Outlines", "Side Strata", "Strata", "Letter Strata", "Balloons", "Shadow",
                "Floating Shadow", "Layers", "Block"] +
               [f"{style}{kind}" for style in PERSPECTIVE_STYLES for kind in PERSPECTIVE_KINDS] +
               ["Linear Gradient", "Radial Gradient"])
COMPASS = ["Upper Left", "Up", "Upper Right", "Right", "Lower Right", "Down", "Lower Left", "Left"]
SHADOW_DIRECTIONS = ["Left, a Little Up", "Upper Left", "Upper Right", "Right, a Little Up",
                     "Right, a Little Down", "Lower Right", "Lower Left", "Left, a Little Down"]
DEPTHS = ["Shallow", "Medium", "Deep", "Deepest"]
VANISHING = ["Upper Left", "Top", "Upper Right", "Right", "Lower Right", "Bottom", "Lower Left", "Left",
             "Center"]


def counted(singular, plural, counts):
    return [f"{n} {singular if n == 1 else plural}" for n in counts]


EFFECT_LISTS = [
    ("Effect", EFFECT_LIST),
    ("Colors", ["One Color", "Two Colors", "Six Colors", "Eighteen Colors"]),
    ("Outline Spacing", ["Close", "Spaced", "Wide"]),
    ("Outlines", counted("Outline", "Outlines", range(1, 9))),
    ("Strata Span", ["Each Letter", "Whole Text"]),
    ("Strata Flow", ["Top to Bottom", "Mirrored"]),
    ("Strata", counted("Stratum", "Strata", [2, 4, 6, 18])),
    ("Shadow Direction", SHADOW_DIRECTIONS),
    ("Shadow Depth", DEPTHS),
    ("Stages", counted("Stage", "Stages", [1, 2, 6, 18])),
    ("Direction", COMPASS),
    ("Depth", DEPTHS),
    ("Layers", counted("Layer", "Layers", [1, 2, 6, 18])),
    ("Vanishing Point", VANISHING),
    ("Vanishing Point", VANISHING + ["Arc Center"]),
    ("Segments", counted("Segment", "Segments", [1, 2, 6, 18])),
]
ENGINE_COUNTS = [26, 4, 3, 8, 2, 2, 4, 8, 4, 4, 8, 4, 4, 9, 10, 4]
assert [len(names) for _, names in EFFECT_LISTS] == [ENGINE_COUNTS[0] + 2] + ENGINE_COUNTS[1:]

# Surface name templates by index; "%@" takes the surface's number.
SURFACE_NAMES = [
    "Extra Color %@", "Background", "Face", "Face", "Near Layer", "Back Layer", "Letter Color %@",
    "Outline %@", "Shadow %@", "Stratum %@", "Layer %@", "Side %@", "Balloon %@", "Shadow", "Side", "Side",
    "String", "Highlight", "Background Outline", "Outline", "Face Outline", "Near Layer Outline",
    "Edge Lines", "Edge Lines", "Side Edges", "Near Layer Lines", "Back Layer Lines", "Zoom Lines",
    "Balloon Outline", "Highlight Outline",
]
assert len(SURFACE_NAMES) == 30
GRADIENT_SURFACE_NAMES = ["Outline", "Start Color", "End Color"]

# --- Preset effects ---------------------------------------------------------------------------------------
# name, shape, effect code, gradient extension, modifiers, colour set, gradient (style, start, end, angle,
# centre). Colour-set numbers are the engine's (see gen-colour-catalogue.py), with its transform bits.

ITALIC, BOLD, TILTED = 0x0010, 0x000C, 0x0020
REVERSED = 0x0002  # a colour set's transform bit: its ramp from dark to light
WHITE = (65535, 65535, 65535)


def rgb(r, g, b):
    return (r * 257, g * 257, b * 257)


PRESETS = [
    ("Classic", 0, 0x0000, 0, 0, 40, None),
    ("Two Tone", 0, 0x0001, 0, 0, 48, None),
    ("Confetti", 0, 0x0002, 0, 0, 64 | REVERSED, None),
    ("Double Outline", 0, 0x7001, 0, 0, 56, None),
    ("Neon Rings", 0, 0x7013, 0, 0, 72, None),
    ("Sunset Strata", 17, 0x1080, 0, 0, 104, None),
    ("Stripes", 0, 0x1280, 0, 0, 88, None),
    ("Nested Strata", 0, 0x1180, 0, 0, 96, None),
    ("Balloons", 0, 0x2000, 0, 0, 120, None),
    ("Drop Shadow", 0, 0x3025, 0, 0, 136, None),
    ("Floating Shadow", 16, 0x3125, 0, 0, 152, None),
    ("Layers", 0, 0x4054, 0, 0, 168, None),
    ("Deep Layers", 15, 0x40A2, 0, 0, 184, None),
    ("Block", 0, 0x5056, 0, 0, 200, None),
    ("Tall Block", 0, 0x50A4, 0, 0, 216, None),
    ("Perspective", 0, 0x6035, 0, 0, 232, None),
    ("Zoom Lines", 0, 0x6C35, 0, 0, 248, None),
    ("Rainbow Arch", 26, 0x0002, 0, 0, 280 | REVERSED, None),
    ("Wavy Layers", 23, 0x4006, 0, 0, 296, None),
    ("Italic Shadow", 0, 0x3022, 0, ITALIC, 144, None),
    ("Tilted Layers", 0, 0x4054, 0, TILTED, 176, None),
    ("Bold Outline", 0, 0x7001, 0, BOLD, 24, None),
    ("Evening Sky", 0, 0x0000, 0x1000, 0, 40, (1, rgb(170, 212, 255), rgb(10, 30, 100), 90, (0, 0))),
    ("Glow", 0, 0x0000, 0x1100, 0, 40, (2, rgb(255, 250, 215), rgb(250, 130, 0), 0, (50, 50))),
]


def colour_dict(value):
    return {"red": value[0], "green": value[1], "blue": value[2]}


def preset_dict(name, shape, code, ext, modifiers, gradient):
    style, start, end, angle, centre = gradient or (0, WHITE, WHITE, 0, (0, 0))
    return {
        "name": name,
        "shapeID": shape,
        "effectCode": code,
        "effectCodeExt": ext,
        "modifier": modifiers,
        "effectType": 1,  # a basic shape
        "alignment": 255,  # the engine's default in both directions
        "colors": bytes(23),  # loaded from the colour set by the tool
        "defaultColor": False,
        "allLabels": True,
        "currentRecord": 0,
        "fontname": "Arial",  # the font the document layer names in the presets it builds
        "gradientData": {
            "gStyle": style, "gStartColor": colour_dict(start), "gEndColor": colour_dict(end),
            "gOutlineColor": colour_dict(WHITE), "gOutlineWidth": 0, "gAngle": angle,
            "gCenterX": centre[0], "gCenterY": centre[1],
        },
    }


# --- Writers ----------------------------------------------------------------------------------------------

def write(name, value):
    with open(os.path.join(RESOURCES, name + ".plist"), "wb") as f:
        plistlib.dump(value, f, fmt=plistlib.FMT_XML, sort_keys=True)


write("MWShapes", {"Shapes": [{"ShapeID": s, "Name": n} for s, n in SHAPES]})
write("MWEffectNames", {
    "Effect Code Names": [names for _, names in EFFECT_LISTS],
    "Effect List Names": [title for title, _ in EFFECT_LISTS],
    "Surface Names": SURFACE_NAMES,
    "Gradient Surface Names": GRADIENT_SURFACE_NAMES,
})
write("MWEffectSpec", {"PresetEffects": [preset_dict(n, s, c, e, m, g) for n, s, c, e, m, _, g in PRESETS]})

tool = sys.argv[1] if len(sys.argv) > 1 else next(
    iter(sorted(glob.glob(os.path.join(ROOT, "build", "*", "scripts", "catalogue-thumbnails")))), None)
if not tool:
    sys.exit("gen-effect-catalogues: build the project first (no catalogue-thumbnails tool found)")
sets = ",".join(str(p[5]) for p in PRESETS)
subprocess.run([tool, os.path.join(ROOT, "bundle"), sets], check=True)
print("wrote MWShapes.plist, MWEffectNames.plist, MWEffectSpec.plist and the catalogue pictures")
