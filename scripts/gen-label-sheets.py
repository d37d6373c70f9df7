#!/usr/bin/env python3
"""Writes the label and card sheets of Letter and A4 paper: bundle/Resources/MWPresetDocumentSettings.plist.

Each sheet is named by its label size and layout and is taken from the sheet's published geometry: the
label size, the margin above the first row and beside the first column, and the gaps between labels. The
margins on the far sides are what the paper leaves, so that every sheet fills its paper exactly. Lengths
are written in layout units, 1/256 inch. The first sheet of each project type is the one its blank
template starts with.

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

# (type, name, paper, across, down, label width, label height, top margin, left margin, column gap, row gap)
# Letter sheets in inches, A4 sheets in millimetres.
LETTER = [
    ("MWLB", "Address labels, 1 x 2-5/8 in (30 per sheet)", 3, 10, 2.625, 1, 0.5, 0.1875, 0.125, 0),
    ("MWLB", "Address labels, 1 x 4 in (20 per sheet)", 2, 10, 4, 1, 0.5, 0.15625, 0.1875, 0),
    ("MWLB", "Address labels, 1-1/3 x 4 in (14 per sheet)", 2, 7, 4, 4 / 3, 5 / 6, 0.15625, 0.1875, 0),
    ("MWLB", "Address labels, 1-1/2 x 4 in (12 per sheet)", 2, 6, 4, 1.5, 1, 0.15625, 0.1875, 0),
    ("MWLB", "Shipping labels, 2 x 4 in (10 per sheet)", 2, 5, 4, 2, 0.5, 0.15625, 0.1875, 0),
    ("MWLB", "Return labels, 1/2 x 1-3/4 in (80 per sheet)", 4, 20, 1.75, 0.5, 0.5, 0.28125, 0.3125, 0),
    ("MWLB", "Shipping labels, 3-1/3 x 4 in (6 per sheet)", 2, 3, 4, 10 / 3, 0.5, 0.15625, 0.1875, 0),
    ("MWLB", "Shipping labels, 5 x 4 in (4 per sheet)", 2, 2, 4, 5, 0.5, 0.15625, 0.1875, 0),
    ("MWLB", "Shipping labels, 5-1/2 x 8-1/2 in (2 per sheet)", 1, 2, 8.5, 5.5, 0, 0, 0, 0),
    ("MWLB", "Full-sheet label, 8-1/2 x 11 in (1 per sheet)", 1, 1, 8.5, 11, 0, 0, 0, 0),
    ("MWLB", "File folder labels, 2/3 x 3-7/16 in (30 per sheet)", 2, 15, 3.4375, 2 / 3, 0.5, 0.53125, 0.5625, 0),
    ("MWLB", "Oval labels, 1-1/2 x 2-1/2 in (18 per sheet)", 3, 6, 2.5, 1.5, 0.5, 0.25, 0.25, 0.2),
    ("MWLB", "Round labels, 1-1/2 in (20 per sheet)", 4, 5, 1.5, 1.5, 0.75, 0.6875, 0.375, 0.5),
    ("MWLB", "Round labels, 2 in (12 per sheet)", 3, 4, 2, 2, 0.75, 0.75, 0.5, 0.5),
    ("MWLB", "Round labels, 2-1/2 in (9 per sheet)", 3, 3, 2.5, 2.5, 1, 0.25, 0.25, 0.75),
    ("MWLB", "Square labels, 1-1/2 x 1-1/2 in (20 per sheet)", 4, 5, 1.5, 1.5, 0.75, 0.6875, 0.375, 0.5),
    ("MWLB", "Square labels, 2 x 2 in (12 per sheet)", 3, 4, 2, 2, 0.75, 0.75, 0.5, 0.5),
    ("MWLB", "Name badges, 2-1/3 x 3-3/8 in (8 per sheet)", 2, 4, 3.375, 7 / 3, 5 / 6, 0.6875, 0.375, 0),
    ("MWLB", "Name badges, 3 x 4 in (6 per sheet)", 2, 3, 4, 3, 1, 0.1875, 0.125, 0),
    ("MWLB", "CD labels, 4.65 in (2 per sheet)", 1, 2, 4.65, 4.65, 0.6875, 1.925, 0, 0.3),
    ("MWBC", "Business cards, 2 x 3-1/2 in (10 per sheet)", 2, 5, 3.5, 2, 0.5, 0.75, 0, 0),
    ("MWBC", "Business cards, 2 x 3-1/2 in (8 per sheet)", 2, 4, 3.5, 2, 1.5, 0.75, 0, 0),
    ("MWPC", "Postcards, 4-1/4 x 5-1/2 in (4 per sheet)", 2, 2, 4.25, 5.5, 0, 0, 0, 0),
    ("MWPC", "Postcards, 4 x 6 in (2 per sheet)", 1, 2, 6, 4, 1, 1.25, 0, 1),
    ("MWPC", "Postcards, 5-1/2 x 8-1/2 in (2 per sheet)", 1, 2, 8.5, 5.5, 0, 0, 0, 0),
]

A4 = [
    ("MWLB", "Address labels, 63.5 x 38.1 mm (21 per A4 sheet)", 3, 7, 63.5, 38.1, 15.15, 7.25, 2.5, 0),
    ("MWLB", "Address labels, 63.5 x 33.9 mm (24 per A4 sheet)", 3, 8, 63.5, 33.9, 12.9, 7.25, 2.5, 0),
    ("MWLB", "Address labels, 99.1 x 38.1 mm (14 per A4 sheet)", 2, 7, 99.1, 38.1, 15.15, 4.65, 2.5, 0),
    ("MWLB", "Address labels, 99.1 x 33.9 mm (16 per A4 sheet)", 2, 8, 99.1, 33.9, 12.9, 4.65, 2.5, 0),
    ("MWLB", "Address labels, 99.1 x 57 mm (10 per A4 sheet)", 2, 5, 99.1, 57, 6, 4.65, 2.5, 0),
    ("MWLB", "Return labels, 38.1 x 21.2 mm (65 per A4 sheet)", 5, 13, 38.1, 21.2, 10.7, 4.75, 2.5, 0),
    ("MWLB", "Labels, 52.5 x 29.7 mm (40 per A4 sheet)", 4, 10, 52.5, 29.7, 0, 0, 0, 0),
    ("MWLB", "Parcel labels, 99.1 x 67.7 mm (8 per A4 sheet)", 2, 4, 99.1, 67.7, 13.1, 4.65, 2.5, 0),
    ("MWLB", "Shipping labels, 99.1 x 93.1 mm (6 per A4 sheet)", 2, 3, 99.1, 93.1, 8.85, 4.65, 2.5, 0),
    ("MWLB", "Shipping labels, 99.1 x 139 mm (4 per A4 sheet)", 2, 2, 99.1, 139, 9.5, 4.65, 2.5, 0),
    ("MWLB", "Shipping labels, 210 x 148.5 mm (2 per A4 sheet)", 1, 2, 210, 148.5, 0, 0, 0, 0),
    ("MWLB", "Full-sheet label, 210 x 297 mm (1 per A4 sheet)", 1, 1, 210, 297, 0, 0, 0, 0),
    ("MWLB", "Round labels, 40 mm (24 per A4 sheet)", 4, 6, 40, 40, 13.5, 16, 6, 6),
    ("MWLB", "Round labels, 63.5 mm (12 per A4 sheet)", 3, 4, 63.5, 63.5, 15.5, 7.25, 2.5, 4),
    ("MWLB", "Square labels, 51 x 51 mm (15 per A4 sheet)", 3, 5, 51, 51, 9, 20.5, 8, 6),
    ("MWLB", "Name badges, 80 x 50 mm (10 per A4 sheet)", 2, 5, 80, 50, 13.5, 20, 10, 5),
    ("MWLB", "CD labels, 117 mm (2 per A4 sheet)", 1, 2, 117, 117, 21.5, 46.5, 0, 20),
    ("MWBC", "Business cards, 85 x 55 mm (10 per A4 sheet)", 2, 5, 85, 55, 11, 15, 10, 0),
    ("MWPC", "Postcards, 105 x 148.5 mm (4 per A4 sheet)", 2, 2, 105, 148.5, 0, 0, 0, 0),
    ("MWPC", "Postcards, 148.5 x 210 mm (2 per A4 sheet)", 1, 2, 210, 148.5, 0, 0, 0, 0),
]


def units(mm):
    return int(round(mm / INCH * UNITS_PER_INCH))


def label_units(mm):
    # Labels that fill the paper edge to edge must not pass it: their sizes are rounded down.
    return int(mm / INCH * UNITS_PER_INCH + 1e-6)


def sheet(paper, name, across, down, w, h, top, left, hgap, vgap):
    """One preset; Letter lengths come in inches, A4 lengths in millimetres."""
    scale = INCH if paper == "Letter" else 1.0
    paper_w, paper_h = (int(v / INCH * UNITS_PER_INCH) for v in PAPERS[paper])
    lw, lh = label_units(w * scale), label_units(h * scale)
    top_u, left_u = units(top * scale), units(left * scale)
    hgap_u, vgap_u = units(hgap * scale), units(vgap * scale)
    right = paper_w - left_u - across * lw - (across - 1) * hgap_u
    bottom = paper_h - top_u - down * lh - (down - 1) * vgap_u
    assert 0 <= right <= paper_w and 0 <= bottom <= paper_h, name
    preset = {"name": name, "numberAcross": across, "numberDown": down, "width": lw, "height": lh,
              "topMargin": top_u, "bottomMargin": bottom, "leftMargin": left_u, "rightMargin": right,
              "horizontalPitch": hgap_u, "verticalPitch": vgap_u}
    return preset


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
