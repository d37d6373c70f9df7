#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QPainter>
#include <QUrl>

#include "document/DocumentTestSupport.h"
#include "foundation/CReportError.h"
#include "foundation/ns_BitmapImageRepExt.h"
#include "model/SPanel.h"
#include "model/dm_PanelRenderer.h"
#include "platform/Bundle.h"
#include "printing/mw_Drawer.h"

namespace {

const mw_Drawer& drawer()
{
    return mw_Drawer::sharedDrawer();
}

std::shared_ptr<mw_Panel> panelOfSize(const QSizeF& size)
{
    auto panel = std::make_shared<mw_Panel>();
    panel->setPlacement(QRectF(QPointF(0, 0), size));
    return panel;
}

TEST(DrawerTest, PanelThumbnailsKeepTheProportions)
{
    struct Case
    {
        QSizeF panel;
        QSize expected;
    };
    const Case cases[] = {{{1280, 1792}, {182, 256}}, {{2176, 1408}, {256, 165}}};
    for (const Case& c : cases) {
        const QImage image =
            drawer().drawPanel(*panelOfSize(c.panel), mw_Drawer::defaultPanelThumbnailSetting());
        EXPECT_EQ(image.size(), c.expected) << c.panel.width();
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(c.expected));
    }
}

TEST(DrawerTest, SizeResolutionAndStretching)
{
    const auto panel = panelOfSize({1280, 1792});
    // Missing settings: 800 x 600 points at 72 dpi, filled around the picture.
    EXPECT_EQ(drawer().drawPanel(*panel, {}).size(), QSize(800, 600));
    QVariantMap settings = mw_Drawer::defaultPanelThumbnailSetting();
    settings.insert(mw_Drawer::kDrawerSettingResolutionKey, 144.0);
    const QImage sharp = drawer().drawPanel(*panel, settings);
    EXPECT_LE(sharp.width(), 512);
    EXPECT_EQ(sharp.height(), 512);
    EXPECT_LE(sharp.deviceIndependentSize().height(), 256);
    settings.insert(mw_Drawer::kDrawerSettingResolutionKey, 72.0);
    settings.insert(mw_Drawer::kDrawerSettingKeepAspectRatioKey, false);
    EXPECT_EQ(drawer().pixelDrawPanel(*panel, settings).size(), QSize(256, 256));
    settings.insert(mw_Drawer::kDrawerSettingKeepAspectRatioKey, true);
    settings.insert(mw_Drawer::kDrawerSettingAdjustSizeToFitKey, false);
    const QImage padded = drawer().drawPanel(*panel, settings);
    EXPECT_EQ(padded.size(), QSize(256, 256));
    EXPECT_EQ(padded.pixelColor(2, 128), QColor(Qt::white));
}

TEST(DrawerTest, BitmapsAtTheirFinalSizeComeOutAsTheResamplerPlacesThem)
{
    // Opaque bitmaps of the final size take a shortcut; one transparent pixel, or another size, does not.
    QImage opaque(97, 61, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x ^ y) % 256));
    QImage translucent = opaque;
    translucent.setPixel(40, 30, qPremultiply(qRgba(200, 100, 50, 128)));
    const QImage rgb = opaque.convertToFormat(QImage::Format_RGB32);
    for (const QImage& bitmap : {opaque, translucent, rgb}) {
        for (const QSize target : {bitmap.size(), QSize(120, 61)}) {
            QVariantMap settings = mw_Drawer::defaultPanelThumbnailSetting();
            settings.insert(mw_Drawer::kDrawerSettingDimensionKey, QSizeF(target));
            settings.insert(mw_Drawer::kDrawerSettingBackgroundColorKey, QColor(Qt::red));
            settings.insert(mw_Drawer::kDrawerSettingAdjustSizeToFitKey, false);
            const QImage expected = ns_BitmapImageRepExt::resampleBitmapIntoPixelWide(
                bitmap, target.width(), target.height(), Qt::red, true);
            const QImage placed = drawer().drawBitmap(bitmap, settings);
            EXPECT_EQ(placed.format(), expected.format());
            EXPECT_EQ(placed, expected) << bitmap.format() << " to " << target.width();
        }
    }
}

TEST(DrawerTest, FailuresGiveNoImage)
{
    QVariantMap settings = mw_Drawer::defaultPanelThumbnailSetting();
    settings.insert(mw_Drawer::kDrawerSettingResolutionKey, 0.0);
    EXPECT_TRUE(drawer().drawPanel(*panelOfSize({1280, 1792}), settings).isNull());
    EXPECT_TRUE(
        drawer().drawPanel(*panelOfSize({0, 1792}), mw_Drawer::defaultPanelThumbnailSetting()).isNull());
}

TEST(DrawerTest, ThumbnailMatchesTheScreenDrawing)
{
    const auto document = doctest::sampleDocument(1, 6);
    const mw_Panel& panel = *document->panels().front();
    QVariantMap settings = mw_Drawer::defaultPanelThumbnailSetting();
    settings.insert(mw_Drawer::kDrawerSettingAdjustSizeToFitKey, true);
    const QImage thumbnail = drawer().drawPanel(panel, settings);
    ASSERT_FALSE(thumbnail.isNull());

    // The panel drawn as a window draws it, into the same pixels.
    QImage screen(thumbnail.size(), QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF placement = panel.placement();
        painter.scale(screen.width() / placement.width(), screen.height() / placement.height());
        painter.translate(-placement.topLeft());
        panel.draw(painter);
    }
    int differing = 0;
    int coloured = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QColor a = thumbnail.pixelColor(x, y);
            const QColor b = screen.pixelColor(x, y);
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                             std::abs(a.blue() - b.blue()) >
                         24;
            coloured += a != QColor(Qt::white);
        }
    EXPECT_LE(differing, screen.width() * screen.height() / 100);
    EXPECT_GT(coloured, screen.width() * screen.height() / 10);
}

TEST(DrawerTest, ModelThumbnailsComeFromTheDrawer)
{
    const auto document = doctest::sampleDocument(1, 6);
    const dm_PanelRenderer* renderer = dm_PanelRenderer::Installed();
    ASSERT_NE(renderer, nullptr);
    const QImage image = renderer->DrawPanel(
        document->panels().front()->panelRef(pwtest::ModelWriteAccess::key()), 256, 256, Qt::white, 72, true);
    const QImage direct =
        drawer().drawSPanel(document->panels().front()->panelRef(pwtest::ModelWriteAccess::key()),
                            mw_Drawer::defaultPanelThumbnailSetting());
    EXPECT_EQ(image.size(), direct.size());
    EXPECT_EQ(image, direct);
}

TEST(DrawerTest, PanelsForEncodingHoldTheUsualPixels)
{
    const auto document = doctest::sampleDocument(1, 6);
    const mw_Panel& panel = *document->panels().front();
    const dm_PanelRenderer* renderer = dm_PanelRenderer::Installed();
    ASSERT_NE(renderer, nullptr);
    const QSize points = panel.placement().size().toSize();
    struct Case
    {
        QColor background;
        QSize box;
        bool rgb32; // drawn at its final size and opaque: handed out without a change of format
    };
    const Case cases[] = {
        {QColor(20, 180, 60), points, true},
        {QColor(0, 0, 255, 100), points, false},
        {QColor(Qt::white), points + QSize(40, 0), false}, // placed on the background, resampled
    };
    for (const Case& c : cases) {
        const QImage usual = renderer->DrawPanel(panel.panelRef(pwtest::ModelWriteAccess::key()),
                                                 c.box.width(), c.box.height(), c.background, 144, false);
        const QImage encoded =
            renderer->DrawPanelForEncoding(panel.panelRef(pwtest::ModelWriteAccess::key()), c.box.width(),
                                           c.box.height(), c.background, 144);
        ASSERT_FALSE(encoded.isNull()) << c.background.name().toStdString();
        EXPECT_EQ(encoded.format(), c.rgb32 ? QImage::Format_RGB32 : usual.format());
        EXPECT_EQ(encoded.size(), usual.size());
        EXPECT_EQ(encoded.devicePixelRatio(), usual.devicePixelRatio());
        EXPECT_EQ(encoded.convertToFormat(QImage::Format_ARGB32),
                  usual.convertToFormat(QImage::Format_ARGB32))
            << c.background.name(QColor::HexArgb).toStdString();
    }
}

TEST(DrawerTest, SitesRenderAtOnePixelPerUnitThenResample)
{
    const auto document = doctest::sampleDocument(1, 3);
    const std::shared_ptr<mw_Site> site = document->panels().front()->sites().front();
    const QRectF bounds = site->placementObject()->bounds();
    const QImage raw = drawer().pixelDrawSite(*site, {});
    EXPECT_EQ(raw.size(), QSize(int(bounds.width()), int(bounds.height())));
    const QImage thumbnail = drawer().drawSite(*site, mw_Drawer::defaultSiteThumbnailSetting());
    EXPECT_EQ(thumbnail.size(), QSize(64, 64));
    // The site's own colour reaches the middle of the picture.
    EXPECT_NE(raw.pixelColor(raw.width() / 2, raw.height() / 2).alpha(), 0);
}

} // namespace

// Drawn a site at a time, between which anything may run, a panel comes out as drawn whole.
TEST(DrawerTest, PanelsDrawnInPartsHoldTheWholeDrawingsPixels)
{
    const char* const designs[] = {"Business Cards/Baker.plwx", "Photo Cards/Family Photo Card.plwx",
                                   "Greeting Cards/Birthday/Blooming Birthday.plwx"};
    for (const char* design : designs) {
        mw_Document document;
        pf::Document::Error error;
        const QString path =
            pf::Bundle::main().root() + QStringLiteral("/SharedSupport/Templates/Predesigned/") + design;
        ASSERT_TRUE(
            document.readFromUrl(QUrl::fromLocalFile(path), document.documentTypes().defaultType(), &error))
            << design;
        for (const std::shared_ptr<mw_Panel>& panel : document.panels()) {
            const HORef<SPanel> ref = panel->panelRef(pwtest::ModelWriteAccess::key());
            const dm_PanelRenderer* renderer = dm_PanelRenderer::Installed();
            ASSERT_NE(renderer, nullptr);
            const QColor background(240, 240, 235);
            const QImage whole = renderer->DrawPanel(ref, 512, 512, background, 72, true);
            const std::unique_ptr<dm_PanelRenderer::Drawing> parted =
                renderer->StartDrawPanel(ref, 512, 512, background, 72, true);
            ASSERT_TRUE(parted);
            int parts = 1;
            while (!parted->DrawPart(QDeadlineTimer(0))) {
                EXPECT_TRUE(parted->Image().isNull());
                ++parts;
            }
            EXPECT_EQ(parts, std::max<int>(1, int(ref->GetSiteList().size()))) << design;
            ASSERT_FALSE(whole.isNull()) << design;
            EXPECT_EQ(parted->Image(), whole) << design;
        }
    }
}
