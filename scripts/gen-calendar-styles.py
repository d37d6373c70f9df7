#!/usr/bin/env python3
"""Generates bundle/Resources/DefaultCalendarStyles.plist, the calendar text styles that ship with the program.

The dictionary holds, first, one entry per calendar element type ("monthHeading", "yearHeading",
"weekdayHeading", "dayNumber", "miniMonth"): the styles a calendar uses when it stores none of its own.
After them come named style suites, "<layout>.<name>" for the yearly, monthly and weekly layouts, each a
dictionary from element type to style in the same form as a calendar's own style suite. The element-type
entries are the classic monthly styles and the classic yearly mini month. Fonts are the DejaVu families.

    python3 scripts/gen-calendar-styles.py
"""

import os
import plistlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUTPUT = os.path.join(ROOT, "bundle", "Resources", "DefaultCalendarStyles.plist")

LEFT, RIGHT, CENTRE = 0, 1, 2

SANS = "DejaVu Sans"
SANS_CONDENSED = "DejaVu Sans Condensed"
SERIF = "DejaVu Serif"
SERIF_CONDENSED = "DejaVu Serif Condensed"
MONO = "DejaVu Sans Mono"


def colour(red, green, blue, alpha=1.0):
    return {"red": red, "green": green, "blue": blue, "alpha": alpha}


INK = colour(0.12, 0.12, 0.14)
GREY = colour(0.45, 0.45, 0.48)
RULE = colour(0.7, 0.7, 0.72)
CLARET = colour(0.55, 0.1, 0.12)
SLATE = colour(0.16, 0.33, 0.55)
SKY = colour(0.55, 0.68, 0.82)
FOREST = colour(0.13, 0.4, 0.26)
SAGE = colour(0.6, 0.72, 0.62)
ORANGE = colour(0.85, 0.42, 0.1)
CHARCOAL = colour(0.2, 0.2, 0.2)


def border(width, colour_, visible=True):
    return {"kBorderVisibleKey": visible, "kBorderWidthKey": float(width), "kBorderColorKey": colour_}


def style(font, size, alignment, colour_, all_edges=None, top=None, left=None, right=None, bottom=None):
    result = {
        "kFontNameKey": font,
        "kFontSizeKey": float(size),
        "kParagraphStyleAlignmentKey": alignment,
        "kTextForegroundColorKey": colour_,
    }
    for key, entry in (("kBorderStyleKey", all_edges), ("kTopBorderStyleKey", top),
                       ("kLeftBorderStyleKey", left), ("kRightBorderStyleKey", right),
                       ("kBottomBorderStyleKey", bottom)):
        if entry is not None:
            result[key] = entry
    return result


def mini_month(table, month, weekday, day):
    return {
        "kMinimonthStyleKey": table,
        "kMonthHeadingStyleKey": month,
        "kWeekdayHeadingStyleKey": weekday,
        "kDaynumberStyleKey": day,
    }


# --- Yearly pages: the year's heading over twelve mini months ---------------------------------------------

YEARLY = {
    "classic": {
        "yearHeading": style(SERIF, 24, CENTRE, INK),
        "miniMonth": mini_month(
            style(SANS, 7, CENTRE, INK, all_edges=border(0, RULE, visible=False)),
            style(SERIF, 10, CENTRE, CLARET, bottom=border(0.5, RULE)),
            style(SANS, 7, CENTRE, GREY),
            style(SANS, 7, CENTRE, INK)),
    },
    "modern": {
        "yearHeading": style(SANS_CONDENSED, 30, LEFT, SLATE),
        "miniMonth": mini_month(
            style(SANS_CONDENSED, 9, LEFT, INK, all_edges=border(0, SKY, visible=False)),
            style(SANS_CONDENSED, 12, LEFT, SLATE, bottom=border(1, SLATE)),
            style(SANS_CONDENSED, 7, CENTRE, SLATE),
            style(SANS_CONDENSED, 9, CENTRE, CHARCOAL)),
    },
    "grid": {
        "yearHeading": style(SERIF_CONDENSED, 26, RIGHT, FOREST),
        "miniMonth": mini_month(
            style(SERIF_CONDENSED, 8, CENTRE, INK, all_edges=border(1, FOREST)),
            style(SERIF_CONDENSED, 11, CENTRE, FOREST, bottom=border(1, FOREST)),
            style(SERIF_CONDENSED, 7, CENTRE, FOREST, bottom=border(0.5, SAGE)),
            style(SERIF_CONDENSED, 8, CENTRE, INK, all_edges=border(0.25, SAGE))),
    },
}

# --- Monthly pages: month and year headings, a row of weekday names, the month's grid of days -------------

MONTHLY = {
    "classic": {
        "monthHeading": style(SERIF, 36, CENTRE, CLARET),
        "yearHeading": style(SERIF, 24, CENTRE, INK),
        "weekdayHeading": style(SANS, 10, CENTRE, GREY),
        "dayNumber": style(SANS, 14, RIGHT, INK),
    },
    "modern": {
        "monthHeading": style(SANS_CONDENSED, 40, LEFT, SLATE),
        "yearHeading": style(SANS_CONDENSED, 24, LEFT, SKY),
        "weekdayHeading": style(SANS_CONDENSED, 9, LEFT, SLATE),
        "dayNumber": style(SANS_CONDENSED, 16, LEFT, CHARCOAL),
    },
    "bold": {
        "monthHeading": style(SERIF_CONDENSED, 44, CENTRE, INK),
        "yearHeading": style(SERIF_CONDENSED, 28, CENTRE, ORANGE),
        "weekdayHeading": style(SERIF, 11, CENTRE, ORANGE),
        "dayNumber": style(SERIF, 20, CENTRE, INK),
    },
}

# --- Weekly pages: month and year headings over seven rows, each a weekday's name and its day --------------

WEEKLY = {
    "classic": {
        "monthHeading": style(SERIF, 28, LEFT, CLARET),
        "yearHeading": style(SERIF, 20, RIGHT, INK),
        "weekdayHeading": style(SANS, 12, LEFT, GREY),
        "dayNumber": style(SERIF, 20, RIGHT, INK),
    },
    "modern": {
        "monthHeading": style(SANS_CONDENSED, 30, LEFT, SLATE),
        "yearHeading": style(SANS_CONDENSED, 30, RIGHT, SKY),
        "weekdayHeading": style(SANS_CONDENSED, 12, LEFT, SLATE),
        "dayNumber": style(SANS_CONDENSED, 24, LEFT, CHARCOAL),
    },
    "planner": {
        "monthHeading": style(MONO, 22, CENTRE, FOREST),
        "yearHeading": style(MONO, 16, CENTRE, GREY),
        "weekdayHeading": style(MONO, 11, LEFT, FOREST),
        "dayNumber": style(MONO, 16, RIGHT, FOREST),
    },
}

LAYOUTS = [("yearly", YEARLY), ("monthly", MONTHLY), ("weekly", WEEKLY)]


def main():
    defaults = {
        "monthHeading": MONTHLY["classic"]["monthHeading"],
        "yearHeading": MONTHLY["classic"]["yearHeading"],
        "weekdayHeading": MONTHLY["classic"]["weekdayHeading"],
        "dayNumber": MONTHLY["classic"]["dayNumber"],
        "miniMonth": YEARLY["classic"]["miniMonth"],
    }
    assert YEARLY["classic"]["yearHeading"] == defaults["yearHeading"]
    styles = dict(defaults)
    for layout, suites in LAYOUTS:
        assert len(suites) >= 3 and next(iter(suites)) == "classic"
        for name, suite in suites.items():
            styles[f"{layout}.{name}"] = suite
    with open(OUTPUT, "wb") as out:
        plistlib.dump(styles, out, sort_keys=False)


if __name__ == "__main__":
    main()
