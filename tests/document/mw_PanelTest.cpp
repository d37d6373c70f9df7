/*
 * Checks that a panel object and the model panel beneath it stay in agreement. Each panel keeps a
 * list of site objects that wrap model sites, and the tests compare both lists after insertions,
 * removals and refused calls. The rest covers the conversion between legacy coordinates, which
 * start at the panel's centre, and panel coordinates, which start at its top left corner, as well
 * as resizing with undo, names, queries by kind or position, and drawing. Most tests use a sample
 * document; where exact sizes or group nesting matter, the model panel is built by hand.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "DocumentTestSupport.h"
#include "document/mw_Panel.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SPanel.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "platform/UndoManager.h"

namespace {

// Builds a bare model site. Membership in a group is a flag on the site itself, so a nested site
// is made by setting it and placing the site after its group in the panel's list.
HORef<SSite> modelSite(uint16_t kind, bool member = false)
{
    // The cast gives both branches of the conditional the common type SSite*.
    HORef<SSite> site(kind == SSite::kGroupKind
                          ? static_cast<SSite*>(new SSiteGroup())
                          : new SSiteGraphic(kind, 0, APoint{0, 0}, 100, 100, 0, nullptr));
    site->SetMemberOfGroup(member);
    return site;
}

// Returns addresses, so comparing with objectList() checks identity and order, not merely equal
// contents.
std::vector<const SSite*> modelList(const mw_Panel& panel)
{
    std::vector<const SSite*> sites;
    for (const HORef<const SSite>& site : panel.panelRef()->GetSiteList())
        sites.push_back(site.get());
    return sites;
}

std::vector<const SSite*> objectList(const mw_Panel& panel)
{
    std::vector<const SSite*> sites;
    for (const auto& site : panel.sites())
        sites.push_back(site->siteRef().get());
    return sites;
}

// The odd width shows the integer division: 2049 / 2 gives 1024, not 1024.5. Both axes are only
// shifted, so the rectangle at -10, -10 moves to 1024 - 10 = 1014 and 500 - 10 = 490 and keeps its
// size.
TEST(Panel, LegacyCoordinatesAreCentredWithIntegerHalves)
{
    SPanel::PanelStruct record;
    record.layoutWidth = 2049;
    record.layoutHeight = 1000;
    const auto panel = mw_Panel::create(HORef<SPanel>(new SPanel(record, {})));
    EXPECT_EQ(panel->transformPointToPanelFromLegacyPanel(QPointF(0, 0)), QPointF(1024, 500));
    EXPECT_EQ(panel->transformPointFromPanelToLegacyPanel(QPointF(1024, 500)), QPointF(0, 0));
    EXPECT_EQ(panel->transformRectToPanelFromLegacyPanel(QRectF(-10, -10, 20, 30)),
              QRectF(1014, 490, 20, 30));
    EXPECT_EQ(panel->placement(), QRectF(0, 0, 2049, 1000));
    EXPECT_EQ(panel->faceDimensions(), QSizeF(2049, 1000));
}

TEST(Panel, SitesInsertedAndRemovedAtIndexesStayInStepWithTheModel)
{
    auto document = doctest::sampleDocument(1, 3);
    const auto& panel = document->panels()[0];
    const mw_SiteList added{mw_Site::siteWithParameters({3, 0, mw_Placement::create(), {}}),
                            mw_Site::siteWithParameters({3, 0, mw_Placement::create(), {}}),
                            doctest::newSite(mw_Site::kGraphic)};
    // The indexes are positions in the finished list. With old sites a, b and c the result is
    // added[0], a, added[1], b, added[2], c.
    ASSERT_TRUE(panel->insertSites(added, pf::IndexSet{0, 2, 4}));
    ASSERT_EQ(panel->sites().size(), 6u);
    EXPECT_EQ(panel->sites()[0], added[0]);
    EXPECT_EQ(panel->sites()[2], added[1]);
    EXPECT_EQ(panel->sites()[4], added[2]);
    EXPECT_EQ(objectList(*panel), modelList(*panel));
    EXPECT_EQ(added[2]->panel(), panel.get());
    EXPECT_EQ(added[2]->resourcePath(), QStringLiteral("/projects/a.plwx")) << "the document's path";

    // Here the indexes refer to the list before the removal: a and added[2] go, leaving added[0],
    // added[1], b and c.
    ASSERT_TRUE(panel->removeSites(pf::IndexSet{1, 4}));
    EXPECT_EQ(objectList(*panel), modelList(*panel));
    EXPECT_EQ(added[2]->panel(), nullptr);
    ASSERT_TRUE(panel->removeSite(0));
    // After removeSite(0) three sites are left, so index 3 is the end of the list, which is still
    // a valid place to insert.
    ASSERT_TRUE(panel->insertSite(added[2], 3));
    EXPECT_EQ(panel->sites()[3], added[2]);
    EXPECT_EQ(objectList(*panel), modelList(*panel));

    ErrorLogCapture log;
    // added[0] was taken out above and belongs to no list, so it is the index past the end that is
    // refused. The next two calls fail on one site for two indexes and on an index that does not
    // exist. Each logs one entry and leaves both lists as they were.
    EXPECT_FALSE(panel->insertSite(added[0], 9));
    EXPECT_FALSE(panel->insertSites({added[0]}, pf::IndexSet{0, 1}));
    EXPECT_FALSE(panel->removeSites(pf::IndexSet{9}));
    EXPECT_EQ(log.take(), 3u);
    EXPECT_EQ(objectList(*panel), modelList(*panel));
}

TEST(Panel, FaceSizeChangesScaleTheSitesOnceAndTheCurrentSizeIsNoStep)
{
    auto document = doctest::sampleDocument(1, 2);
    const auto& panel = document->panels()[0];
    pf::UndoManager& undo = *document->undoManager();
    const QSizeF size = panel->faceDimensions();
    panel->setFaceDimensions(size, true);
    // Closing the group turns anything recorded so far into a finished step, so canUndo() would
    // show it.
    undo.closeEventGroup();
    EXPECT_FALSE(undo.canUndo());

    const Placement before = panel->sites()[0]->placement()->placement();
    panel->setFaceDimensions(size * 2, true);
    undo.closeEventGroup();
    const Placement scaled = panel->sites()[0]->placement()->placement();
    EXPECT_NE(scaled, before);
    EXPECT_EQ(panel->placement(), QRectF(QPointF(0, 0), size * 2));
    // Undo has to restore both the face size and the site placements. If restoring the size also
    // rescaled the sites, the placement would differ from the one saved before the change.
    undo.undo();
    EXPECT_EQ(panel->faceDimensions(), size);
    EXPECT_EQ(panel->sites()[0]->placement()->placement(), before) << "not scaled back a second time";
    undo.redo();
    EXPECT_EQ(panel->sites()[0]->placement()->placement(), scaled);
}

TEST(Panel, NamesComeFromThePanelNamesTable)
{
    auto pages = doctest::sampleDocument(3, 0);
    // The name is a key that the pages of a document share, while the default name carries the
    // page number counted from one. A document with a single page has no number.
    EXPECT_EQ(pages->panels()[2]->name(), QStringLiteral("kMultiplePagesResId"));
    EXPECT_EQ(pages->panels()[2]->defaultName(), QStringLiteral("Page 3"));
    EXPECT_EQ(pages->panels()[0]->localizedName(), QStringLiteral("Page 1"));
    auto single = doctest::sampleDocument(1, 0);
    EXPECT_EQ(single->panels()[0]->defaultName(), QStringLiteral("Page"));

    ErrorLogCapture log;
    EXPECT_EQ(mw_Panel().name(), QStringLiteral("")) << "not in a document";
    EXPECT_GE(log.take(), 1u);
}

TEST(Panel, SitesOfAKindAndTopLevelGroups)
{
    SPanel::PanelStruct record;
    record.layoutWidth = 1000;
    record.layoutHeight = 1000;
    // An outer group holding a graphic and an inner group with one graphic, then a loose graphic.
    auto outer = modelSite(SSite::kGroupKind);
    auto inner = modelSite(SSite::kGroupKind, true);
    const auto panel = mw_Panel::create(HORef<SPanel>(new SPanel(
        record, {outer, modelSite(SSite::kGraphicKind, true), inner, modelSite(SSite::kGraphicKind, true),
                 modelSite(SSite::kGraphicKind), modelSite(SSite::kFillKind)})));
    // Two flagged members plus the loose graphic make three. Groups are counted differently: the
    // flagged inner group is left out, so one remains.
    EXPECT_EQ(panel->graphics().size(), 3u) << "members count";
    ASSERT_EQ(panel->groups().size(), 1u);
    EXPECT_EQ(panel->groups()[0]->siteRef().get(), outer.get());
    EXPECT_EQ(panel->fills().size(), 1u);
    EXPECT_TRUE(panel->bodyTexts().empty());
}

TEST(Panel, HitQueriesTakePanelCoordinates)
{
    auto document = doctest::sampleDocument(1, 3);
    const auto& panel = document->panels()[0];
    const auto& site = panel->sites()[1];
    // A placement's bounds are in legacy coordinates and must be converted first, or the query
    // would look half a panel away from the site.
    const QRectF bounds = panel->transformRectToPanelFromLegacyPanel(site->placement()->bounds());
    EXPECT_TRUE(panel->querySitesIntersectingPoint(bounds.center()).contains(1));
    // Drawing the edges in by 2 keeps the rectangle within the site, so a match does not depend on
    // touching its border.
    EXPECT_TRUE(panel->querySitesIntersectingRect(bounds.adjusted(2, 2, -2, -2)).contains(1));
    EXPECT_TRUE(panel->querySitesIntersectingPoint(QPointF(-50, -50)).isEmpty());
}

TEST(Panel, DrawsItsSitesThroughThePainter)
{
    auto document = doctest::sampleDocument(1, 6);
    const auto& panel = document->panels()[0];
    const QRectF page = panel->placement();
    // The image is a sixteenth of the page in each direction, matching the painter's scale below,
    // so the whole page fits.
    QImage image(int(page.width() / 16), int(page.height() / 16), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter, and so ends painting, before the pixels are read.
        QPainter painter(&image);
        painter.scale(1.0 / 16, 1.0 / 16);
        panel->draw(painter);
    }
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            coloured += image.pixel(x, y) != qRgb(255, 255, 255);
    // At least a fiftieth of the pixels, 2 percent, must differ from the white background. This
    // shows that the sites were drawn without tying the test to exact output.
    EXPECT_GT(coloured, image.width() * image.height() / 50);
}

} // namespace
