/*
 * Checks where the shared logo registry places logo items on a panel and how a document inserts
 * them into panels configured by name. The fixture writes two pictures to a temporary folder, and
 * configure() hands the registry that folder together with one panel name and its definitions. A
 * test then either asks for placements directly or calls insertLogoToBackFace() and reads the
 * resulting sites. The registry is shared between tests, so TearDown replaces its configuration
 * with an empty one; otherwise the next test would start with the old panel name and a deleted
 * folder.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "document/mw_LogoRegistry.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteBodyText.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SPanel.h"

namespace {

std::shared_ptr<mw_Panel> panelOfSize(uint16_t width, uint16_t height)
{
    SPanel::PanelStruct record;
    record.layoutWidth = width;
    record.layoutHeight = height;
    return mw_Panel::create(HORef<SPanel>(new SPanel(record, {})));
}

// With withLogo false the logoGraphic key is absent altogether, which is how a test provokes the
// missing graphic.
QVariantMap definitions(bool withLogo = true)
{
    // The lengths come out as panel units at 256 to one: 0.25 gives the margin of 64 and 0.0625
    // the stride of 16 that the placement test works with.
    QVariantMap d{{QStringLiteral("topMargin"), 0.25},
                  {QStringLiteral("bottomMargin"), 0.25},
                  {QStringLiteral("verticalStrideMin"), 0.0625},
                  {QStringLiteral("productNameGraphic"), QStringLiteral("logos/name.png")},
                  {QStringLiteral("copyrightTextFormat"), QStringLiteral("© %@ Plumewick")}};
    if (withLogo)
        d.insert(QStringLiteral("logoGraphic"), QStringLiteral("logos/logo.png"));
    return d;
}

// The configured resources: two pictures the graphic items copy.
class LogoItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(resources.path()).mkpath(QStringLiteral("logos"));
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        picture.save(resources.filePath(QStringLiteral("logos/logo.png")));
        picture.save(resources.filePath(QStringLiteral("logos/name.png")));
    }
    void TearDown() override { mw_LogoRegistry::sharedInstance().setConfiguration({}, {}); }
    void configure(const QString& panelName, const QVariantMap& panelDefinitions)
    {
        mw_LogoRegistry::sharedInstance().setConfiguration(QVariantMap{{panelName, panelDefinitions}},
                                                           resources.path());
    }
    // toInt() turns an invalid variant into 0, so a site without the key does not pass for one of
    // the item types the tests expect.
    static int logoType(const std::shared_ptr<mw_Site>& site)
    {
        return site->valueForUndefinedKey(QStringLiteral("logoItemType")).toInt();
    }

    QTemporaryDir resources;
};

TEST_F(LogoItems, SlotsStackUpFromTheBottomMargin)
{
    const auto panel = panelOfSize(800, 1024);
    // The definitions go straight into each call below, so this test needs no configure().
    const mw_LogoRegistry& logos = mw_LogoRegistry::sharedInstance();
    // B = 64, stride 16 (above H / 100), h1 = 40 (2H/100 = 20.48 raised to 40).
    const auto copyright = logos.placementForLogoType(1, panel.get(), definitions());
    EXPECT_EQ(copyright->size(), QSizeF(800, 40));
    // Panel y grows downward. The margin of 64 plus half of the 40 high slot puts the centre 84
    // above the bottom edge, at y = 940.
    EXPECT_EQ(panel->transformPointToPanelFromLegacyPanel(copyright->pivot()), QPointF(400, 1024 - 84));
    // h2 = 40.96 above h1 + stride.
    const auto name = logos.placementForLogoType(2, panel.get(), definitions());
    EXPECT_EQ(name->size(), QSizeF(160, 40));
    // The slot starts at 64 + 40 + 16 = 120 above the bottom edge. Its centre uses the unrounded
    // height, 1024 - 120 - 20.48 = 883.52, and is then cut to 883, while the size above is already
    // cut to 40.
    EXPECT_EQ(panel->transformPointToPanelFromLegacyPanel(name->pivot()).y(), int(1024 - 64 - 56 - 20.48));
    const auto logo = logos.placementForLogoType(4, panel.get(), definitions());
    EXPECT_EQ(logo->size().width(), 200) << "a quarter of the width";
    const auto collection = logos.placementForLogoType(5, panel.get(), definitions());
    EXPECT_LE(panel->transformPointToPanelFromLegacyPanel(collection->pivot()).y(), 512)
        << "never below the middle";
    EXPECT_EQ(logos.placementForLogoType(3, panel.get(), definitions())->size().width(), 800);
    // An unknown type still answers a placement object, so the caller has to look at the size, not
    // at the pointer.
    EXPECT_TRUE(logos.placementForLogoType(9, panel.get(), definitions())->size().isEmpty());
}

TEST_F(LogoItems, ConfiguredPanelsGetTheItemsInOrderWithoutUndo)
{
    auto document = doctest::sampleDocument(4, 0, doctest::kGreeting);
    document->setCardType(0); // faces named by the fold
    // Actions left from building the document would make canUndo() true at the end, whatever the
    // insertion did.
    document->undoManager()->removeAllActions();
    const auto& back = document->panels()[1];
    configure(back->name(), definitions());
    document->insertLogoToBackFace();

    for (int other : {0, 2, 3})
        EXPECT_TRUE(document->panels()[other]->sites().empty())
            << "a panel without definitions is never touched";
    ASSERT_EQ(back->sites().size(), 3u);
    EXPECT_EQ(logoType(back->sites()[0]), 1) << "copyright at the bottom";
    EXPECT_EQ(logoType(back->sites()[1]), 2);
    EXPECT_EQ(logoType(back->sites()[2]), 5);
    EXPECT_EQ(back->sites()[2]->exPropertyOptions(QStringLiteral("logoItemType")), 1u)
        << "saved with the project";
    const auto copyright = std::dynamic_pointer_cast<mw_SiteBodyText>(back->sites()[0]);
    ASSERT_TRUE(copyright);
    EXPECT_EQ(copyright->text(), QStringLiteral("© %1 Plumewick").arg(QDate::currentDate().year()));
    EXPECT_EQ(mw_LogoRegistry::siteForLogoType(2, back.get()), back->sites()[1]);
    document->undoManager()->closeEventGroup();
    EXPECT_FALSE(document->undoManager()->canUndo()) << "part of the initial state";
}

TEST_F(LogoItems, ASingleSiteIsFittedIntoTheLogoSlotAndAMissingGraphicLeftOut)
{
    auto document = doctest::sampleDocument(1, 1);
    const auto& panel = document->panels()[0];
    configure(panel->name(), definitions(false));
    const auto own = panel->sites()[0];
    const QSizeF before = own->placement()->size();
    ErrorLogCapture log;
    ASSERT_TRUE(mw_LogoRegistry::sharedInstance().shouldAddLogosToDocument(document.get()));
    document->insertLogoToBackFace();
    ASSERT_EQ(panel->sites().size(), 3u) << "copyright and product name; no collection logo";
    // On an empty panel the third item is a new site of type 5. Here the panel's own site takes
    // that last place, behind the two inserted items, and is marked as type 4 instead.
    EXPECT_EQ(panel->sites()[2], own);
    EXPECT_EQ(logoType(own), 4);
    const QSizeF fitted = own->placement()->size();
    EXPECT_NEAR(fitted.width() / fitted.height(), before.width() / before.height(), 0.05) << "uniform scale";
    // The slot is a quarter of the panel width; the extra unit leaves room for rounding.
    EXPECT_LE(fitted.width(), panel->faceDimensions().width() / 4 + 1);
    EXPECT_GT(log.take(), 0u) << "the missing graphic is logged";
}

TEST_F(LogoItems, PanelsWithTwoSitesGetThemWhenAnotherQualifies)
{
    auto document = doctest::sampleDocument(2, 2);
    configure(document->panels()[0]->name(), definitions());
    EXPECT_FALSE(mw_LogoRegistry::sharedInstance().shouldAddLogosToDocument(document.get()))
        << "every configured panel already holds two sites";
    // Index 0 is removed twice because the second site moves down to it after the first removal.
    document->panels()[1]->removeSite(0);
    document->panels()[1]->removeSite(0);
    EXPECT_TRUE(mw_LogoRegistry::sharedInstance().shouldAddLogosToDocument(document.get()))
        << "both pages share the name; one of them now qualifies";
    document->insertLogoToBackFace();
    // Two own sites plus three logo items. The check is made for the document as a whole: once one
    // page qualifies, the full page with the same name gets the items too.
    EXPECT_EQ(document->panels()[0]->sites().size(), 5u);
}

} // namespace
