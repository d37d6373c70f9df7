#!/usr/bin/env python3
"""Writes the label and card sheets of Letter and A4 paper: bundle/Resources/MWPresetDocumentSettings.plist.

Each sheet is named by its label size and layout and is taken from the published geometry of the label
products of that size and layout: the label size, the margin above the first row and beside the first
column, and the pitches from label to label. The margins on the far sides are what the paper leaves, so
that every sheet fills its paper exactly. Lengths are written in whole layout units, 1/256 inch, chosen so
that every label lies within half a millimetre of its place on the product. The first sheet of each
project type is the one its blank template starts with.

Usage: scripts/gen-label-sheets.py
"""

import os
import plistlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
UNITS_PER_INCH = 256
PAPERS = {"Letter": (8.5 * 25.4, 11 * 25.4), "A4": (210.0, 297.0)}

# Disc labels carry their guide circles, in inches as the model keeps them: the disc fills the label and
# the hole is 41 mm across.
DISC_GUIDES = {"innerDiameter": 1.6, "showGuides": True, "guideColor": 0}
NO_GUIDES = {"showGuides": False}

INCH = 25.4
# A printed cell may lie this far from the product's label, in millimetres.
TOLERANCE_MM = 0.5

# (type, name, across, down, label width, label height, top margin, left margin, horizontal pitch,
# vertical pitch): the published geometry of the label products of each size and layout (pitch: from one
# label's edge to the same edge of the next). Letter sheets in inches, A4 sheets in millimetres.
LETTER = [
    ("MWLB", "Address labels, 1 x 2-5/8 in (30 per sheet)", 3, 10, 2.625, 1, 0.5, 0.1875, 2.75, 1),
    ("MWLB", "Address labels, 1 x 4 in (20 per sheet)", 2, 10, 4, 1, 0.5, 0.15625, 4.1875, 1),
    ("MWLB", "Address labels, 1-1/3 x 4 in (14 per sheet)", 2, 7, 4, 4 / 3, 5 / 6, 0.15625, 4.1875, 4 / 3),
    ("MWLB", "Address labels, 1-1/2 x 4 in (12 per sheet)", 2, 6, 4, 1.5, 1, 0.15625, 4.1875, 1.5),
    ("MWLB", "Shipping labels, 2 x 4 in (10 per sheet)", 2, 5, 4, 2, 0.5, 0.15625, 4.1875, 2),
    ("MWLB", "Return labels, 1/2 x 1-3/4 in (80 per sheet)", 4, 20, 1.75, 0.5, 0.5, 0.28125, 2.0625, 0.5),
    ("MWLB", "Shipping labels, 3-1/3 x 4 in (6 per sheet)", 2, 3, 4, 10 / 3, 0.5, 0.15625, 4.1875, 10 / 3),
    ("MWLB", "Shipping labels, 5 x 4 in (4 per sheet)", 2, 2, 4, 5, 0.5, 0.15625, 4.1875, 5),
    ("MWLB", "Shipping labels, 5-1/2 x 8-1/2 in (2 per sheet)", 1, 2, 8.5, 5.5, 0, 0, 8.5, 5.5),
    ("MWLB", "Full-sheet label, 8-1/2 x 11 in (1 per sheet)", 1, 1, 8.5, 11, 0, 0, 8.5, 11),
    ("MWLB", "File folder labels, 2/3 x 3-7/16 in (30 per sheet)", 2, 15, 3.4375, 2 / 3, 0.5, 0.53125, 4, 2 / 3),
    ("MWLB", "Round labels, 1-1/2 in (20 per sheet)", 4, 5, 1.5, 1.5, 0.75, 0.5, 2, 2),
    # The 2 in round and square products publish their vertical pitch as 2-7/12 in and, rounded, as
    # 2.59 in: the sheets lie between the two.
    ("MWLB", "Round labels, 2 in (12 per sheet)", 3, 4, 2, 2, 0.625, 0.625, 2.625, (31 / 12 + 2.59) / 2),
    ("MWLB", "Round labels, 2-1/2 in (9 per sheet)", 3, 3, 2.5, 2.5, 1.25, 0.3125, 2.6875, 3),
    ("MWLB", "Square labels, 1-1/2 x 1-1/2 in (20 per sheet)", 4, 5, 1.5, 1.5, 0.75, 0.5, 2, 2),
    ("MWLB", "Square labels, 2 x 2 in (12 per sheet)", 3, 4, 2, 2, 0.625, 0.625, 2.625, (31 / 12 + 2.59) / 2),
    ("MWLB", "Name badges, 2-1/3 x 3-3/8 in (8 per sheet)", 2, 4, 3.375, 7 / 3, 7 / 12, 0.6875, 3.75, 2.5),
    ("MWLB", "Name badges, 3 x 4 in (6 per sheet)", 2, 3, 4, 3, 1, 0.1875, 4.125, 3),
    ("MWLB", "CD labels, 4-5/8 in (2 per sheet)", 1, 2, 4.625, 4.625, 0.6875, 1.9375, 4.625, 5),
    ("MWBC", "Business cards, 2 x 3-1/2 in (10 per sheet)", 2, 5, 3.5, 2, 0.5, 0.75, 3.5, 2),
    ("MWBC", "Business cards, 2 x 3-1/2 in (8 per sheet)", 2, 4, 3.5, 2, 0.75, 0.5, 4, 2.5),
    ("MWPC", "Postcards, 4-1/4 x 5-1/2 in (4 per sheet)", 2, 2, 4.25, 5.5, 0, 0, 4.25, 5.5),
    ("MWPC", "Postcards, 4 x 6 in (2 per sheet)", 1, 2, 6, 4, 1.25, 1.25, 6, 4.5),
    ("MWPC", "Postcards, 5-1/2 x 8-1/2 in (2 per sheet)", 1, 2, 8.5, 5.5, 0, 0, 8.5, 5.5),
]

A4 = [
    ("MWLB", "Address labels, 63.5 x 38.1 mm (21 per A4 sheet)", 3, 7, 63.5, 38.1, 15.15, 7.25, 66.04, 38.1),
    ("MWLB", "Address labels, 63.5 x 33.9 mm (24 per A4 sheet)", 3, 8, 63.5, 33.9, 12.9, 7.25, 66.04, 33.9),
    ("MWLB", "Address labels, 99.1 x 38.1 mm (14 per A4 sheet)", 2, 7, 99.1, 38.1, 15.15, 4.65, 101.6, 38.1),
    ("MWLB", "Address labels, 99.1 x 33.9 mm (16 per A4 sheet)", 2, 8, 99.1, 33.9, 12.9, 4.65, 101.6, 33.9),
    ("MWLB", "Address labels, 99.1 x 57 mm (10 per A4 sheet)", 2, 5, 99.1, 57, 6, 4.65, 101.6, 57),
    ("MWLB", "Return labels, 38.1 x 21.2 mm (65 per A4 sheet)", 5, 13, 38.1, 21.2, 10.7, 4.75, 40.64, 21.2),
    ("MWLB", "Labels, 52.5 x 29.7 mm (40 per A4 sheet)", 4, 10, 52.5, 29.7, 0, 0, 52.5, 29.7),
    ("MWLB", "Parcel labels, 99.1 x 67.7 mm (8 per A4 sheet)", 2, 4, 99.1, 67.7, 13.1, 4.65, 101.6, 67.7),
    ("MWLB", "Shipping labels, 99.1 x 93.1 mm (6 per A4 sheet)", 2, 3, 99.1, 93.1, 8.85, 4.65, 101.6, 93.1),
    ("MWLB", "Shipping labels, 99.1 x 139 mm (4 per A4 sheet)", 2, 2, 99.1, 139, 7.05, 5.0, 101.5, 139),
    ("MWLB", "Shipping labels, 210 x 148.5 mm (2 per A4 sheet)", 1, 2, 210, 148.5, 0, 0, 210, 148.5),
    ("MWLB", "Full-sheet label, 210 x 297 mm (1 per A4 sheet)", 1, 1, 210, 297, 0, 0, 210, 297),
    ("MWLB", "Round labels, 40 mm (24 per A4 sheet)", 4, 6, 40, 40, 13.5, 16, 46, 46),
    ("MWLB", "Name badges, 80 x 50 mm (10 per A4 sheet)", 2, 5, 80, 50, 13, 18, 95, 55),
    ("MWLB", "CD labels, 117 mm (2 per A4 sheet)", 1, 2, 117, 117, 22, 46.5, 117, 137),
    ("MWBC", "Business cards, 85 x 54 mm (10 per A4 sheet)", 2, 5, 85, 54, 13.5, 15, 95, 54),
    ("MWPC", "Postcards, 105 x 148.5 mm (4 per A4 sheet)", 2, 2, 105, 148.5, 0, 0, 105, 148.5),
    ("MWPC", "Postcards, 148.5 x 210 mm (2 per A4 sheet)", 1, 2, 210, 148.5, 0, 0, 210, 148.5),
]


def axis(count, size, first, pitch, paper_units):
    """One direction of a grid in layout units: the label's extent (never larger than the product's), the
    gap between labels and the margins before and after, chosen so that every label lands as close to its
    place on the product as whole units allow (lengths in inches)."""
    exact_size, exact_first, exact_pitch = size * UNITS_PER_INCH, first * UNITS_PER_INCH, pitch * UNITS_PER_INCH
    size_u = int(exact_size + 1e-6)
    pitch_u = max(size_u, int(round(exact_pitch)))
    # Rounding the pitch moves each further label a little: the first is placed so that the error is
    # spread evenly over the row, half of it before the middle and half after.
    first_u = int(round(exact_first + (count - 1) * (exact_pitch - pitch_u) / 2))
    first_u = max(0, first_u)
    last_end = first_u + (count - 1) * pitch_u + size_u
    if last_end > paper_units:
        first_u -= last_end - paper_units
    far = paper_units - first_u - (count - 1) * pitch_u - size_u
    worst = max(abs(first_u + k * pitch_u - (exact_first + k * exact_pitch)) for k in range(count))
    worst = max(worst, abs(size_u - exact_size))
    return size_u, pitch_u - size_u, first_u, far, worst * INCH / UNITS_PER_INCH


def sheet(paper, name, across, down, w, h, top, left, hpitch, vpitch):
    """One preset; Letter lengths come in inches, A4 lengths in millimetres."""
    scale = 1.0 if paper == "Letter" else 1 / INCH
    paper_w, paper_h = (int(v / INCH * UNITS_PER_INCH) for v in PAPERS[paper])
    lw, hgap, left_u, right, worst_x = axis(across, w * scale, left * scale, hpitch * scale, paper_w)
    lh, vgap, top_u, bottom, worst_y = axis(down, h * scale, top * scale, vpitch * scale, paper_h)
    assert min(hgap, vgap, left_u, right, top_u, bottom) >= 0, name
    assert max(worst_x, worst_y) <= TOLERANCE_MM, (name, worst_x, worst_y)
    return {"name": name, "numberAcross": across, "numberDown": down, "width": lw, "height": lh,
            "topMargin": top_u, "bottomMargin": bottom, "leftMargin": left_u, "rightMargin": right,
            "horizontalPitch": hgap, "verticalPitch": vgap}


def main():
    presets = {}
    for paper, table in (("Letter", LETTER), ("A4", A4)):
        for kind, name, *geometry in table:
            preset = sheet(paper, name, *geometry)
            if kind == "MWLB":
                disc = name.startswith("CD labels")
                preset.update(DISC_GUIDES if disc else NO_GUIDES)
                if disc:
                    preset["outerDiameter"] = int(preset["width"] / UNITS_PER_INCH * 100) / 100
            presets.setdefault(kind, []).append(preset)
    names = [p["name"] for sheets in presets.values() for p in sheets]
    assert len(names) == len(set(names))
    path = os.path.join(ROOT, "bundle", "Resources", "MWPresetDocumentSettings.plist")
    with open(path, "wb") as out:
        plistlib.dump(presets, out, sort_keys=False)
    print("gen-label-sheets: %d sheets" % len(names))


if __name__ == "__main__":
    main()
