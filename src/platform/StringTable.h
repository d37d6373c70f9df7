#pragma once

#include <QString>

namespace pf {

// Interface texts by table and key: the bundle's Resources/Strings/<table>.plist (a dictionary of
// key to text) gives the text, which then goes through QCoreApplication::translate with the table's
// name as context. Tables are read once. Main thread only.
class StringTable
{
public:
    // The default table.
    static constexpr char kDefault[] = "Localizable";
    static constexpr char kCommandNames[] = "CommandNames";
    static constexpr char kPanelNames[] = "PanelNames";

    // The text for the key, or `fallback` when the table has none.
    [[nodiscard]] static QString string(const char* table, const QString& key, const QString& fallback);
    // An undo action name from "CommandNames"; the key itself when the table has none.
    [[nodiscard]] static QString commandName(const char* key);

    // Drops the tables read so far (tests that switch bundles).
    static void clearCache();
};

} // namespace pf
