#pragma once

// The calendar pages of template-maker: the element cells of a yearly, monthly or weekly page, styled
// from one of the bundle's named calendar style suites.

#include <QString>

#include "engine/catalogues/RGBColor.h"

class SPanel;
class dm_MWModelCalendar;

namespace templatecalendars {

enum class Layout
{
    Yearly,
    Monthly,
    Weekly
};

struct Colours
{
    RGBColor rule;  // the lines between the cells
    RGBColor cells; // the cells' ground
};

// The suite name of a layout and style ("monthly.classic").
QString suiteName(Layout layout, const QString& style);

// Gives the calendar the layout's type and the named suite, and lays the layout's cells over the panel
// from `top` (layout units below the panel's top edge) down to its bottom margin. The cells are empty
// until the calendar's date is set. False when the suite is not in the bundle.
bool layOut(dm_MWModelCalendar& calendar, SPanel& panel, Layout layout, const QString& style, int top,
            const Colours& colours);

} // namespace templatecalendars
