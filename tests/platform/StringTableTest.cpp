/*
 * Checks that lookups return what the bundle tables hold and otherwise the caller's own words: the
 * command's name or the fallback given.
 */
#include <gtest/gtest.h>

#include "platform/StringTable.h"

namespace {

TEST(StringTable, TextsComeFromTheBundleTablesWithTheCallersFallback)
{
    EXPECT_EQ(pf::StringTable::commandName("Alignment Changed"), QStringLiteral("Alignment Changed"));
    EXPECT_EQ(pf::StringTable::commandName("No Such Command"), QStringLiteral("No Such Command"));
    // The fallback is a null string, so "Page %1" must come from the table.
    EXPECT_EQ(pf::StringTable::string(pf::StringTable::kPanelNames, QStringLiteral("kMultiplePagesResId"),
                                      QString()),
              QStringLiteral("Page %1"));
    EXPECT_EQ(
        pf::StringTable::string(pf::StringTable::kPanelNames, QStringLiteral("nothing"), QStringLiteral("")),
        QStringLiteral(""));
    EXPECT_EQ(pf::StringTable::string("NoSuchTable", QStringLiteral("Revert"), QStringLiteral("fallback")),
              QStringLiteral("fallback"));
}

} // namespace
