/*
 * Checks how mw_SitePreviewView frames, copies and draws a site. The tests size the view first,
 * because the bounds it reports follow its proportions, then put fills on the fixture's page and
 * hand a site or a group to setPreviewSite(). After that they read previewBounds(), previewSite()
 * and previewSubSites(), or render the view into an image and look at single pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "support/TestSupport.h"
#include "workspace/ClipboardTestSupport.h"
#include "workspace/mw_SitePreviewView.h"

namespace {

std::shared_ptr<mw_Site> fill(mw_Panel& page, QPointF centre, QSize size)
{
    return wstest::addFill(page, centre, size);
}

// Members are destroyed in reverse order, so the view goes before the document whose sites it was
// given.
class SitePreviewTest : public ::testing::Test
{
protected:
    mw_Panel& page() { return *document->panels()[0]; }
    std::unique_ptr<mw_Document> document = wstest::emptyDocument(1);
    mw_SitePreviewView view;
};

// The view shows the frame's proportions around the site's pivot, large enough for the whole site.
TEST_F(SitePreviewTest, LaysTheSiteOutCentredAndFitted)
{
    view.resize(512, 512);
    struct Case
    {
        QSize site;
        QRectF bounds;
    };
    // In a square view the bounds are a square on the site's longer side: 1024 x 512 needs 1024
    // both ways, starting at -512, half of that, from the pivot.
    const Case cases[] = {
        {{512, 512}, {-256, -256, 512, 512}},
        {{1024, 512}, {-512, -512, 1024, 1024}},
        {{256, 128}, {-128, -128, 256, 256}},
    };
    for (const Case& c : cases) {
        view.setPreviewSite(fill(page(), {1000, 1000}, c.site));
        EXPECT_EQ(view.previewBounds(), c.bounds) << c.site.width() << " x " << c.site.height();
    }
}

// The view shows a copy: the site it came from may change without the view following, and changes of
// the copy (as an editor makes them) re-lay the view out and move a group's members with it.
TEST_F(SitePreviewTest, FollowsItsCopyNotTheOriginal)
{
    view.resize(400, 200);
    auto group = wstest::insertGroup(page(), 0);
    const auto left = fill(page(), {800, 1000}, QSize(300, 300));
    const auto right = fill(page(), {1400, 1000}, QSize(300, 300));
    group->addSubsites({left, right});
    view.setPreviewSite(group);
    ASSERT_TRUE(view.previewSite());
    ASSERT_EQ(view.previewSubSites().size(), 2u);
    EXPECT_NE(view.previewSite(), std::shared_ptr<mw_Site>(group));

    const QRectF laidOut = view.previewBounds();
    const QPointF copiedPivot = view.previewSite()->placement()->pivot();
    // The bounds and the pivot were read before this move of 500, so a view sharing the group's
    // placement would fail the next two checks.
    group->placement()->setPivot(group->placement()->pivot() + QPointF(500, 0));
    EXPECT_EQ(view.previewBounds(), laidOut);
    EXPECT_EQ(view.previewSite()->placement()->pivot(), copiedPivot) << "the original moved, not the copy";

    const QPointF memberBefore = view.previewSubSites()[0]->placement()->pivot();
    view.previewSite()->placement()->setPivot(view.previewSite()->placement()->pivot() + QPointF(100, 0));
    EXPECT_EQ(view.previewSubSites()[0]->placement()->pivot(), memberBefore + QPointF(100, 0));
    // Twice the size needs twice the area in both directions; the margin of 4 accepts a small
    // deviation from the exact double.
    view.previewSite()->placement()->setSize(view.previewSite()->placement()->size() * 2);
    EXPECT_NEAR(view.previewBounds().width(), laidOut.width() * 2, 4);
    EXPECT_NEAR(view.previewBounds().height(), laidOut.height() * 2, 4);

    view.setPreviewSite(nullptr);
    EXPECT_FALSE(view.previewSite());
    EXPECT_TRUE(view.previewSubSites().empty());
}

TEST_F(SitePreviewTest, DrawsTheSiteAloneOrOnItsBackground)
{
    view.resize(240, 160);
    // A group (900 x 300 about the page's centre) of two fills: the view shows the group's area,
    // fitted and centred.
    auto group = wstest::insertGroup(page(), 0);
    const QPointF centre = page().transformPointToPanelFromLegacyPanel({0, 0});
    group->addSubsites({fill(page(), centre - QPointF(250, 0), QSize(300, 250)),
                        fill(page(), centre + QPointF(250, 0), QSize(300, 150))});
    view.setPreviewSite(group);
    const auto render = [&] {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so without this fill the alpha checks would
        // read chance values.
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the widget's default backdrop from
        // covering the transparent fill.
        view.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    QImage alone = render();
    EXPECT_EQ(alone.pixelColor(1, 1).alpha(), 0) << "no background of its own";
    const QRectF shown = view.previewBounds();
    // Turns preview coordinates into pixels: with 480 units across 240 pixels the factor would be
    // 0.5. One factor serves both axes because the bounds have the view's proportions.
    const QPointF middle =
        (view.previewSubSites()[0]->placement()->pivot() - shown.topLeft()) * (view.width() / shown.width());
    EXPECT_GT(alone.pixelColor(middle.toPoint()).alpha(), 0) << "the first member is drawn";

    view.setDrawsBackground(true);
    view.setBackgroundColor(QColor(230, 230, 240));
    const QImage framed = render();
    EXPECT_EQ(framed.pixelColor(1, 1), QColor(230, 230, 240));
    EXPECT_TRUE(framed.save(pwtest::outputPath(QStringLiteral("workspace/site-preview.png"))));
}

} // namespace
