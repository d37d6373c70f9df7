#pragma once

#include <optional>

#include <QStringList>

#include "platform/Bundle.h"

// The designer font list: the bundle resource "ToolModeFontList.plist", whose "kToolModeFontLimited"
// holds the font families designers may use. In designer mode it takes the place of the installed
// families in every font menu.
class tm_FontManager
{
public:
    static constexpr char kFontListResource[] = "ToolModeFontList";
    static constexpr char kFontListKey[] = "kToolModeFontLimited";

    // The list; empty when the entry is missing, nullopt (reported) when the resource or its
    // dictionary cannot be read.
    static std::optional<QStringList>
    availableFontFamiliesForToolMode(const pf::Bundle& bundle = pf::Bundle::main());
    // Restricts every font menu to the list (an empty one when it cannot be read, reported).
    static void install(const pf::Bundle& bundle = pf::Bundle::main());
};
