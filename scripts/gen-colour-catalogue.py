#!/usr/bin/env python3
"""Generates the colour catalogue and the engine's built-in colour tables from one table.

Writes bundle/Resources/MWColorNames.plist, bundle/Resources/MWColorMaps.plist,
bundle/Resources/MWColorsets.plist, src/engine/device/DrawColorTables.cpp and
src/engine/device/ColorsetTables.cpp/.h, so the catalogue, the built-in tables and the colour sets
cannot drift apart.
Run from anywhere: python3 scripts/gen-colour-catalogue.py
"""

import colorsys
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FULL = 65535

# --- The 256 colours -------------------------------------------------------------------------------
# Codes 0..17: no colour, then a grey ramp from white (1) to black (17).
# Codes 18..34: the basic colours. Codes 35..250: 18 hue families of 12 tones. 251..255: extras.

names = [""] * 256
rgb = [None] * 256  # 16-bit channels
cmyk_fixed = {}  # codes whose CMYK is set by hand

names[0] = "No Color"
rgb[0] = (FULL, FULL, FULL)
grey_names = ["White", "Grey 6%", "Grey 13%", "Grey 19%", "Grey 25%", "Grey 31%", "Grey 38%", "Grey 44%",
              "Grey 50%", "Grey 56%", "Grey 63%", "Grey 69%", "Grey 75%", "Grey 81%", "Grey 88%", "Grey 94%",
              "Black"]
GREY_K = [0, 6, 13, 19, 25, 31, 38, 44, 50, 56, 63, 69, 75, 81, 88, 94, 100]
for i in range(17):
    code = i + 1
    names[code] = grey_names[i]
    # White, then 61680 down to 3855 in even steps, then black.
    v = FULL if code == 1 else 0 if code == 17 else int(round(61680 - (code - 2) * (61680 - 3855) / 14))
    rgb[code] = (v, v, v)
    cmyk_fixed[code] = (0, 0, 0, GREY_K[i])


def rgb8(r, g, b):
    return (r * 257, g * 257, b * 257)


basic = [
    (18, "Ivory", rgb8(255, 255, 240)),
    (19, "Cream", rgb8(255, 250, 215)),
    (20, "Red", rgb8(224, 30, 40)),
    (21, "Brown", (21140, 10570, 0)),
    (22, "Blue", rgb8(5, 74, 255)),
    (23, "Green", rgb8(20, 150, 60)),
    (24, "Yellow", rgb8(255, 230, 0)),
    (25, "Orange", rgb8(250, 130, 0)),
    (26, "Purple", rgb8(120, 40, 150)),
    (27, "Pink", rgb8(250, 150, 190)),
    (28, "Forest Green", rgb8(20, 80, 40)),
    (29, "Gold", rgb8(250, 181, 0)),
    (30, "Navy", rgb8(10, 30, 100)),
    (31, "Sky Blue", rgb8(170, 212, 255)),
    (32, "Magenta", rgb8(220, 20, 140)),
    (33, "Turquoise", rgb8(31, 225, 215)),
    (34, "Maroon", rgb8(120, 20, 35)),
]
for code, name, value in basic:
    names[code] = name
    rgb[code] = value
cmyk_fixed[22] = (98, 71, 0, 0)

families = [
    ("Red", 0, 1.0), ("Scarlet", 8, 1.0), ("Orange", 25, 1.0), ("Amber", 38, 1.0), ("Yellow", 52, 1.0),
    ("Chartreuse", 80, 1.0), ("Green", 125, 1.0), ("Jade", 152, 1.0), ("Teal", 175, 1.0),
    ("Cyan", 190, 1.0), ("Azure", 207, 1.0), ("Blue", 225, 1.0), ("Indigo", 245, 1.0),
    ("Violet", 268, 1.0), ("Purple", 285, 1.0), ("Magenta", 308, 1.0), ("Rose", 335, 1.0),
    ("Brown", 28, 0.55),
]
tones = [  # name, lightness, saturation
    ("Pale", 0.93, 0.75), ("Pastel", 0.86, 0.65), ("Light", 0.76, 0.70), ("Soft", 0.66, 0.45),
    ("Bright", 0.55, 1.00), ("Rich", 0.48, 0.90), ("Medium", 0.41, 0.72), ("Dusty", 0.56, 0.28),
    ("Muted", 0.40, 0.32), ("Deep", 0.32, 0.85), ("Dark", 0.23, 0.78), ("Darkest", 0.14, 0.65),
]
code = 35
for family, hue, sat_scale in families:
    for tone, light, sat in tones:
        r, g, b = colorsys.hls_to_rgb(hue / 360.0, light, sat * sat_scale)
        names[code] = f"{tone} {family}"
        rgb[code] = tuple(int(round(c * 255)) * 257 for c in (r, g, b))
        code += 1
assert code == 251
extras = [
    (251, "Warm Grey", rgb8(160, 150, 135)),
    (252, "Cool Grey", rgb8(140, 150, 160)),
    (253, "Slate", rgb8(80, 90, 105)),
    (254, "Deep Black", (0, 0, 0)),
    (255, "Print Black", (0, 0, 0)),
]
for c, name, value in extras:
    names[c] = name
    rgb[c] = value
cmyk_fixed[254] = (0, 0, 0, 100)
cmyk_fixed[255] = (0, 0, 0, 100)
cmyk_fixed[0] = (0, 0, 0, 0)
assert all(n for n in names) and len(set(names)) == 256


def to_cmyk(value):
    r, g, b = (c / FULL for c in value)
    k = 1.0 - max(r, g, b)
    if k >= 1.0:
        return (0, 0, 0, 100)
    c = (1.0 - r - k) / (1.0 - k)
    m = (1.0 - g - k) / (1.0 - k)
    y = (1.0 - b - k) / (1.0 - k)
    return tuple(int(round(v * 100)) for v in (c, m, y, k))


cmyk = [cmyk_fixed.get(i) or to_cmyk(rgb[i]) for i in range(256)]


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def nearest(value, candidates):
    best, best_d = None, None
    for c in candidates:
        d = distance(value, rgb[c])
        if best_d is None or d < best_d:
            best, best_d = c, d
    return best


PAINTABLE = range(1, 254)  # 254 and 255 are print blacks, never a counterpart


def luminance(value):
    r, g, b = value
    return 0.299 * r + 0.587 * g + 0.114 * b


lighten = [0] * 256
invert = [0] * 256
mono = [0] * 256
for i in range(1, 256):
    r, g, b = rgb[i]
    half = tuple(c + (FULL - c) // 2 for c in (r, g, b))
    lighten[i] = nearest(half, PAINTABLE)
    invert[i] = nearest(tuple(FULL - c for c in (r, g, b)), PAINTABLE)
    # The nearest grey of the ramp 1..17 by luminance.
    grey = int(round((FULL - luminance(rgb[i])) * 16 / FULL))
    mono[i] = 1 + max(0, min(16, grey))
for i in range(1, 18):
    invert[i] = 18 - i
invert[18] = invert[19] = 17
invert[20], invert[21], invert[22] = 33, 31, 29
invert[254] = invert[255] = 1

swatch = list(range(0, 23)) + [c for c in range(24, 255) if c not in (27, 31)]
swatch += [0] * (256 - len(swatch))
SWATCH_COUNT = 252
assert len(swatch) == 256 and swatch[SWATCH_COUNT] == 0

chart = list(range(0, 18)) + [21, 23, 27, 31] + list(range(35, 255))
assert len(chart) == 242
chart += [0] * (256 - len(chart))


# --- Colour sets ------------------------------------------------------------------------------------
# 37 themes, each a face colour, an outline colour and a ramp; every data table lays them out at
# 2 x stride bytes per set: the row the engine reads, then its monochrome counterpart.

def family_code(family, tone):
    return 35 + 12 * family + tone


PALE, PASTEL, LIGHT, SOFT, BRIGHT, RICH, MEDIUM, DUSTY, MUTED, DEEP, DARK, DARKEST = range(12)
FAMILY_NAMES = [f[0] for f in families]

themes = [("Black and White", 1, 17, list(range(2, 17))),
          ("Greys", 4, 17, list(range(2, 17)))]
pairs = [(f, (f + 9) % 18) for f in range(18)] + [(f, (f + 2) % 18) for f in range(17)]
for index, (p, q) in enumerate(pairs):
    ramp = [family_code(p, t) for t in (PALE, PASTEL, LIGHT, BRIGHT, RICH, DEEP)] + \
           [family_code(q, t) for t in (LIGHT, BRIGHT, RICH, MEDIUM, DEEP, DARK)]
    outline = 17 if index % 2 == 0 else family_code(q, DARKEST)
    themes.append((f"{FAMILY_NAMES[p]} and {FAMILY_NAMES[q]}", family_code(p, RICH), outline, ramp))
assert len(themes) == 37


def sample(ramp, n):
    if n <= 0:
        return []
    if n == 1:
        return [ramp[len(ramp) // 2]]
    return [ramp[round(i * (len(ramp) - 1) / (n - 1))] for i in range(n)]


def row(theme, stride, layout):
    _, face, outline, ramp = theme
    if layout == "ramp":
        return sample(ramp, stride)
    if layout == "outlines":
        return [face, outline, ramp[-1]]
    return [face, outline] + sample(ramp, stride - 2)


def table(stride, layout, fixed=None):
    data = []
    for k, theme in enumerate(themes):
        first = row(theme, stride, layout)
        second = [mono[c] for c in first]
        if fixed and k in fixed:
            first, second = fixed[k]
        data += first + second
    return data


colorset_tables = [
    ("plain_colorset_data", table(2, "layers", {0: ([1, 17], [1, 10]), 1: ([4, 17], [4, 0])})),
    ("outlines_2_colorset_data", table(3, "outlines")),
    ("plus_1_plus_outline_colorset_data", table(4, "layers")),
    ("plus_2_plus_outline_colorset_data", table(5, "layers")),
    ("layers_3_colorset_data", table(6, "layers")),
    ("plus_6_plus_outline_colorset_data", table(12, "layers")),
    ("plus_18_plus_outline_colorset_data", table(21, "layers")),
    ("transform_colorset_data", table(15, "ramp")),
]
# The two-colour transform reads one colour per set, 4 bytes apart from byte 16.
transform_2 = [0] * (4 * 36 + 17)
for k, theme in enumerate(themes):
    transform_2[4 * k + 16] = theme[1]
colorset_tables.append(("transform_2_colorset_data", transform_2))

# --- Writers -----------------------------------------------------------------------------------------

def plist(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + body + '</plist>\n')


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def int_array(values, indent="\t"):
    return indent + "<array>\n" + "".join(f"{indent}\t<integer>{v}</integer>\n" for v in values) + \
        indent + "</array>\n"


def dict_array(entries, indent="\t"):
    out = indent + "<array>\n"
    for entry in entries:
        out += indent + "\t<dict>\n"
        for key, value in entry:
            out += f"{indent}\t\t<key>{key}</key>\n{indent}\t\t<integer>{value}</integer>\n"
        out += indent + "\t</dict>\n"
    return out + indent + "</array>\n"


def write(path, text):
    full = os.path.join(ROOT, path)
    with open(full, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


names_body = "<dict>\n\t<key>Color Code Names</key>\n\t<array>\n"
names_body += "".join(f"\t\t<string>{esc(n)}</string>\n" for n in names)
names_body += "\t</array>\n</dict>\n"
write("bundle/Resources/MWColorNames.plist", plist(names_body))


def map_entry(title, count, array_text):
    return (f"\t<key>{title} Map Version</key>\n\t<integer>1</integer>\n"
            f"\t<key>{title} Map Count</key>\n\t<integer>{count}</integer>\n"
            f"\t<key>{title} Map</key>\n" + array_text)


maps_body = "<dict>\n"
maps_body += map_entry("Swatch", SWATCH_COUNT, int_array(swatch))
maps_body += map_entry("Lighten", 256, int_array(lighten))
maps_body += map_entry("Invert", 256, int_array(invert))
maps_body += map_entry("Mono", 256, int_array(mono))
maps_body += map_entry("RGB", 256, dict_array(
    [[("r", v[0]), ("g", v[1]), ("b", v[2]), ("a", FULL)] for v in rgb]))
maps_body += map_entry("CMYK", 256, dict_array(
    [[("c", v[0]), ("m", v[1]), ("y", v[2]), ("k", v[3])] for v in cmyk]))
maps_body += "</dict>\n"
write("bundle/Resources/MWColorMaps.plist", plist(maps_body))

# The colour-set catalogue lists the themes under the engine's set numbers; the thumbnails
# "Colorset<number>.png" are rendered by the engine (scripts/gen-effect-catalogues.py).
sets_body = "<dict>\n\t<key>Colorsets</key>\n\t<array>\n"
for k, theme in enumerate(themes):
    number = 8 * (k + 1)
    sets_body += ("\t\t<dict>\n"
                  f"\t\t\t<key>ColorsetID</key>\n\t\t\t<integer>{number}</integer>\n"
                  f"\t\t\t<key>Name</key>\n\t\t\t<string>{esc(theme[0])}</string>\n"
                  f"\t\t\t<key>Thumbnail</key>\n\t\t\t<string>Colorset{number:03d}</string>\n"
                  "\t\t</dict>\n")
sets_body += "\t</array>\n</dict>\n"
write("bundle/Resources/MWColorsets.plist", plist(sets_body))


def c_rows(values, per_line, fmt):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + " ".join(fmt(v) + "," for v in values[i:i + per_line]))
    return "\n".join(lines)


cpp = """// Generated by scripts/gen-colour-catalogue.py from the same table as the bundle's colour catalogue.
// Do not edit by hand.

#include "engine/device/DrawColorTables.h"

// clang-format off
namespace DrawColorTables {

const std::array<RGBColor, 256> theDapPalette = {{
""" + c_rows(rgb, 4, lambda v: f"{{{v[0]}, {v[1]}, {v[2]}}}") + """
}};

const std::array<uint32_t, 256> theBuiltInCMYKList = {{
""" + c_rows(cmyk, 6, lambda v: f"0x{v[0] | v[1] << 8 | v[2] << 16 | v[3] << 24:08X}u") + """
}};

const std::array<uint32_t, 256> theSwatchMap = {{
""" + c_rows(swatch, 16, str) + """
}};

const std::array<uint8_t, 256> colorChartList = {{
""" + c_rows(chart, 16, str) + """
}};

const std::array<uint8_t, 256> Invert_Colorset_Data = {{
""" + c_rows(invert, 16, str) + """
}};

} // namespace DrawColorTables
// clang-format on
"""
write("src/engine/device/DrawColorTables.cpp", cpp)

sets_cpp = """// Generated by scripts/gen-colour-catalogue.py. Do not edit by hand.
// Colour sets in order (set k is number 8 x (k + 1)):
""" + "".join(f"//   {8 * (k + 1):3}  {t[0]}\n" for k, t in enumerate(themes)) + """
#include "engine/device/ColorsetTables.h"

// clang-format off
namespace ColorsetTables {
"""
for name, data in colorset_tables:
    sets_cpp += f"\nconst std::array<uint8_t, {len(data)}> {name} = {{{{\n" + c_rows(data, 16, str) + "\n}};\n"
sets_cpp += """
} // namespace ColorsetTables
// clang-format on
"""
write("src/engine/device/ColorsetTables.cpp", sets_cpp)

sets_h = """// Generated by scripts/gen-colour-catalogue.py. Do not edit by hand.
#pragma once

#include <array>
#include <cstdint>

// The data tables of the numbered colour sets: set k of a table starts at byte 2 x k x stride.
namespace ColorsetTables {
"""
for name, data in colorset_tables:
    sets_h += f"extern const std::array<uint8_t, {len(data)}> {name};\n"
sets_h += """} // namespace ColorsetTables
"""
write("src/engine/device/ColorsetTables.h", sets_h)
print("wrote MWColorNames.plist, MWColorMaps.plist, MWColorsets.plist, DrawColorTables.cpp, "
      "ColorsetTables.cpp/.h")
