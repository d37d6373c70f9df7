#include <gtest/gtest.h>

#include <QFontDatabase>

#include "foundation/ErrorLogCapture.h"
#include "DesignerTestSupport.h"
#include "designer/tm_FontManager.h"
#include "platform/FontFamilies.h"

using namespace designertest;

namespace {

class FontList : public ::testing::Test
{
protected:
    void TearDown() override { pf::FontFamilies::restrictTo(std::nullopt); }
};

} // namespace

TEST_F(FontList, ProviderOffersInstalledFamiliesUntilDesignerModeRestrictsThem)
{
    EXPECT_FALSE(pf::FontFamilies::isRestricted());
    EXPECT_EQ(pf::FontFamilies::available(), QFontDatabase::families());

    FixtureBundle fixture;
    tm_FontManager::install(pf::Bundle(fixture.root()));
    EXPECT_TRUE(pf::FontFamilies::isRestricted());
    EXPECT_EQ(pf::FontFamilies::available(),
              (QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Serif")}));

    // Without the resource designers get no fonts at all, and the log says why.
    fixture.removeFontList();
    ErrorLogCapture log;
    tm_FontManager::install(pf::Bundle(fixture.root()));
    EXPECT_TRUE(pf::FontFamilies::available().isEmpty());
    EXPECT_GE(log.count(), 1u);

    pf::FontFamilies::restrictTo(std::nullopt);
    EXPECT_EQ(pf::FontFamilies::available(), QFontDatabase::families());
}

// Every family the shipped list names is installed by the project's font packages.
TEST_F(FontList, ShippedListNamesInstalledFamilies)
{
    const std::optional<QStringList> list = tm_FontManager::availableFontFamiliesForToolMode();
    ASSERT_TRUE(list.has_value());
    ASSERT_FALSE(list->isEmpty());
    // hasFamily, not families(): a family two foundries install is listed under each foundry's name.
    for (const QString& family : *list)
        EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
}
