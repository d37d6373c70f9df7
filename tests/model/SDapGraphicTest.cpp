#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "engine/device/GPainterContext.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SDapBasicShape.h"
#include "model/SDapGraphic.h"
#include "model/SGraphicDataCache.h"
#include "model/SSiteGraphic.h"
#include "model/SSitePhotoFrame.h"
#include "platform/PostScript.h"
#include "support/TestSupport.h"

namespace {

const Mapping kIdentity{Rect{0, 0, 1000, 1000}, Rotangle{Rect{0, 0, 1000, 1000}, 0, 0}};

class SDapGraphicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SGraphicDataCache::Shared().Clear();
        SDapLib::InitContextDrawDevice(&context);
    }
    void TearDown() override { SDapLib::CloseDrawDevice(); }

    static void Place(SSite& site)
    {
        Placement& p = site.GetSiteStruct().placement;
        p.pivot = {500, 500};
        p.length = 400;
        p.breadth = 400;
    }

    GRecordingContext context;
};

TEST_F(SDapGraphicTest, EPSGraphicSiteDrawsItsConvertedArtworkAndConvertsOnce)
{
    SSiteGraphic site(SSite::kGraphicKind);
    Place(site);
    ASSERT_TRUE(site.SetMiscGraphicName("square"));
    ASSERT_TRUE(site.SetMiscGraphicFile(pwtest::fixturePath("epsdap/square.eps")));

    site.Draw(kIdentity, 0x2000, nullptr);
    EXPECT_EQ(context.paints().size(), 3u);
    EXPECT_EQ(site.GetGraphic().category, GraphicStruct::kDapCategory);
    context.clear();
    site.Draw(kIdentity, 0x2000, nullptr);
    EXPECT_EQ(context.paints().size(), 3u);
    EXPECT_EQ(SGraphicDataCache::Shared().Conversions(), 1);

    // Bounds come from the same element and lie around the placement's pivot.
    Rect bounds;
    site.GetBounds(&bounds, nullptr);
    EXPECT_LT(bounds.left, 500);
    EXPECT_GT(bounds.right, 500);
}

// A graphic or photo frame following its effect's default colours is drawn with them; its own codes,
// which the file had and saves again, stay as they are.
TEST_F(SDapGraphicTest, DefaultColouredGraphicsDrawWithTheDefaultsAndKeepTheirCodes)
{
    SSiteGraphic graphic(SSite::kGraphicKind);
    SSitePhotoFrame frame;
    frame.SetPhotoPath(QStringLiteral(""));
    for (SSite* site : std::initializer_list<SSite*>{&graphic, &frame}) {
        SCOPED_TRACE(site->Kind());
        Place(*site);
        ASSERT_TRUE(site->SetMiscGraphicName("square"));
        ASSERT_TRUE(site->SetMiscGraphicFile(pwtest::fixturePath("epsdap/square.eps")));
        SiteStruct& record = site->GetSiteStruct();
        record.internalStatus |= SSite::kDefaultColors;
        const SSite::ColorArray stored{0, 0, 0, 7};
        record.colors = stored;
        record.monoColors = stored;

        site->Draw(kIdentity, SSite::kNoEmptyFrame, nullptr);
        site->Draw(kIdentity, SSite::kNoEmptyFrame, nullptr);
        EXPECT_EQ(record.colors, stored);
        EXPECT_EQ(record.monoColors, stored);
        EXPECT_TRUE(record.internalStatus & SSite::kDefaultColors);

        const SSite::ColorArray drawn = site->DrawnColors();
        EXPECT_NE(drawn, stored) << "the defaults are not the stored codes";
        const SDapGraphic element(*site, 0);
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(element.Record().colorTable[i][0], drawn[i]) << i;
    }
}

TEST_F(SDapGraphicTest, MissingGraphicsBuildWithStatusMissingAndDrawTheEmptyFrame)
{
    SSiteGraphic unnamed(SSite::kGraphicKind);
    Place(unnamed);
    EXPECT_EQ(SDapGraphic(unnamed, 0).Status(), SDapStruct::kGraphicDataMissing);
    EXPECT_EQ(SGraphicDataCache::Shared().Conversions(), 0);

    SSiteGraphic missing(SSite::kGraphicKind);
    Place(missing);
    ASSERT_TRUE(missing.SetMiscGraphicName("gone"));
    ASSERT_TRUE(missing.SetMiscGraphicFile("/nonexistent/gone.eps"));
    EXPECT_EQ(SDapGraphic(missing, 0).Status(), SDapStruct::kGraphicDataMissing);
}

TEST_F(SDapGraphicTest, GroupElementHasNoDataButBoundsItsPlacement)
{
    SSiteGraphic group(SSite::kGroupKind);
    Place(group);
    std::unique_ptr<SDapStruct> element = SDapStruct::BuildDapStructure(group, nullptr, 0);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->Status(), SDapStruct::kGraphicDataMissing);
    element->Draw(kIdentity);
    EXPECT_TRUE(context.paints().empty());
    element.reset();
    EXPECT_EQ(group.GetSiteStruct().doLevel, 0xFFFF); // groups always ask for a full redraw
}

TEST_F(SDapGraphicTest, RedrawWordFollowsTheRequest)
{
    SSiteGraphic site(SSite::kGraphicKind);
    site.GetSiteStruct().doLevel = 7;
    EXPECT_EQ(SDapGraphic::RedrawWord(site, 0x2000), 0xFFFF);
    EXPECT_EQ(SDapGraphic::RedrawWord(site, 0x4000), 0xFFFC);
    EXPECT_EQ(SDapGraphic::RedrawWord(site, 0x6000), 7);
    EXPECT_EQ(SDapGraphic::RedrawWord(site, 0), 7);
}

TEST_F(SDapGraphicTest, CropRectanglesAreFractionsOfTheFullRectangle)
{
    const Rect full{0, 0, 100, 200}; // top, left, bottom, right
    Unrectangle fractions;
    SDapGraphic::MakeCropRect(&fractions, full, Rect{25, 50, 100, 150});
    EXPECT_EQ(fractions, (Unrectangle{16384, 16384, 16384, 0}));
    Rect back;
    SDapGraphic::ExpandCropRect(&back, full, fractions);
    EXPECT_EQ(back, (Rect{25, 50, 100, 150}));
    // A crop reaching past the full rectangle cuts nothing there.
    SDapGraphic::MakeCropRect(&fractions, full, Rect{-10, -10, 300, 300});
    EXPECT_EQ(fractions, Unrectangle{});

    // Turned half round, a crop of the left quarter cuts the right quarter of the drawn bounds.
    SSiteGraphic site(SSite::kGraphicKind);
    Place(site);
    site.GetSiteStruct().crop = Unrectangle{16384, 0, 0, 0};
    const Mapping halfTurn{kIdentity.source, Rotangle{kIdentity.destination.rect, 2, 0}};
    SDapGraphic element(site, 0);
    Rect crop;
    element.GetCropRect(&crop, halfTurn);
    EXPECT_EQ(crop, (Rect{300, 300, 700, 600}));
}

// Graphic files of every kind, drawn by graphic sites into a 64 x 64 canvas whose pixels are the
// engine's units. The picture is 2:1 in four quadrants: blue, red above; green, yellow below.
class GraphicPlacementTest : public ::testing::Test
{
protected:
    static constexpr int kSide = 64;
    inline static const Mapping kPixels{Rect{0, 0, kSide, kSide}, Rotangle{Rect{0, 0, kSide, kSide}, 0, 0}};
    // The middles of the four quadrants of the placement below.
    inline static const QPoint kTopLeft{20, 26}, kTopRight{44, 26}, kBottomLeft{20, 38}, kBottomRight{44, 38};

    struct Kind
    {
        const char* name;
        uint16_t category;
    };

    void SetUp() override { SGraphicDataCache::Shared().Clear(); }

    static void PaintQuadrants(QPainter& painter, int width, int height)
    {
        painter.fillRect(0, 0, width / 2, height / 2, Qt::blue);
        painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::red);
        painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::green);
        painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    }

    // The picture as a file of the kind.
    QString WriteGraphic(const char* kind) const
    {
        const QString path = folder.filePath(QStringLiteral("picture.") + QString::fromLatin1(kind));
        QFile file(path);
        if (qstrcmp(kind, "gif") == 0) {
            // The image writer has no GIF encoder: the quadrants as a hand-made 2 x 2 picture.
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray::fromHex("474946383961020002008100000000ffff000000ff00ffff002c000000000200"
                                           "0200000203443405003b"));
        } else if (qstrcmp(kind, "pdf") == 0) {
            QPdfWriter writer(path);
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
            writer.setPageMargins(QMarginsF());
            QPainter painter(&writer);
            PaintQuadrants(painter, 200, 100);
        } else if (qstrcmp(kind, "eps") == 0) {
            file.open(QIODevice::WriteOnly);
            file.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 100\n%%EndComments\n"
                       "0 0 1 setrgbcolor 0 50 100 50 rectfill 1 0 0 setrgbcolor 100 50 100 50 rectfill\n"
                       "0 1 0 setrgbcolor 0 0 100 50 rectfill 1 1 0 setrgbcolor 100 0 100 50 rectfill\n"
                       "%%EOF\n");
        } else {
            QImage image(40, 20, QImage::Format_RGB32);
            QPainter painter(&image);
            PaintQuadrants(painter, 40, 20);
            painter.end();
            QImageWriter(path, kind).write(image);
        }
        return path;
    }

    // A graphic site of the file, 48 x 24 in the canvas's middle.
    static std::unique_ptr<SSiteGraphic> Site(const QString& path, uint16_t category)
    {
        auto site = std::make_unique<SSiteGraphic>(SSite::kGraphicKind);
        Placement& p = site->GetSiteStruct().placement;
        p.pivot = {kSide / 2, kSide / 2};
        p.length = 48;
        p.breadth = 24;
        site->SetMiscGraphicName(QStringLiteral("picture"));
        site->SetMiscGraphicFile(path);
        site->GetGraphic().category = category;
        return site;
    }

    static QImage Blank()
    {
        QImage canvas(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        return canvas;
    }

    static QImage Draw(SSite& site, const Mapping& mapping = kPixels, uint16_t flags = 0x2000)
    {
        QImage canvas = Blank();
        {
            QPainter painter(&canvas);
            GPainterContext context(painter);
            SDapLib::InitContextDrawDevice(&context);
            site.Draw(mapping, flags, nullptr);
            SDapLib::CloseDrawDevice();
        }
        return canvas;
    }

    // Colours are compared by the sum of their channel differences; the interpreter's colours come back
    // within a step of what the document asks for.
    static void ExpectQuadrants(const QImage& canvas, const QColor (&colours)[4], int tolerance = 3)
    {
        const QPoint probes[4] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
        for (int i = 0; i < 4; ++i) {
            const QColor c = canvas.pixelColor(probes[i]);
            SCOPED_TRACE(testing::Message() << "quadrant " << i << ": " << c.name().toStdString());
            EXPECT_LE(std::abs(c.red() - colours[i].red()) + std::abs(c.green() - colours[i].green()) +
                          std::abs(c.blue() - colours[i].blue()),
                      tolerance);
        }
    }

    static constexpr Kind kPng{"png", 246}, kJpeg{"jpeg", 242}, kTiff{"tiff", 241}, kGif{"gif", 239},
        kBmp{"bmp", 238}, kPdf{"pdf", 245}, kEps{"eps", 200};
    inline static const QColor kUpright[4] = {Qt::blue, Qt::red, Qt::green, Qt::yellow};

    QTemporaryDir folder;
};

TEST_F(GraphicPlacementTest, EveryKindDrawsUprightAndTurned)
{
    for (const Kind& kind : {kPng, kJpeg, kTiff, kGif, kBmp, kPdf, kEps}) {
        SCOPED_TRACE(kind.name);
        const QString path = WriteGraphic(kind.name);
        const std::unique_ptr<SSiteGraphic> site = Site(path, kind.category);
        const bool lossy = qstrcmp(kind.name, "jpeg") == 0;
        const bool tiny = qstrcmp(kind.name, "gif") == 0;
        ExpectQuadrants(Draw(*site), kUpright, lossy ? 60 : tiny ? 40 : 3);

        // Turned by 30 degrees and skewed. The bitmaps of the same picture share one image.
        site->GetSiteStruct().placement.baselineAngle = 0x1555;
        site->GetSiteStruct().placement.skew = 0x0400;
        const bool shared = !tiny && kind.category != kPdf.category && kind.category != kEps.category;
        const QString golden = QStringLiteral("model/graphics/turned-") +
                               QString::fromLatin1(shared ? "bitmap" : kind.name) + ".png";
        EXPECT_TRUE(pwtest::matchesGoldenImage(Draw(*site), golden, lossy ? 90 : 30, lossy ? 100 : 12));
    }
}

TEST_F(GraphicPlacementTest, MirrorFlagsAndMirroredMappingsMirrorEveryKind)
{
    const QColor horizontal[4] = {Qt::red, Qt::blue, Qt::yellow, Qt::green};
    const QColor vertical[4] = {Qt::green, Qt::yellow, Qt::blue, Qt::red};
    const Mapping mirrored{kPixels.source, Rotangle{kPixels.destination.rect, 0, 1}};
    const struct
    {
        Kind kind;
        uint16_t modifiers;
        const Mapping& mapping;
        const QColor (&expected)[4];
    } cases[] = {
        {kPng, 0x0200, kPixels, horizontal},  {kPng, 0x0001, kPixels, vertical},
        {kPng, 0x0000, mirrored, horizontal}, {kPng, 0x0200, mirrored, kUpright},
        {kPdf, 0x0200, kPixels, horizontal},  {kEps, 0x0001, kPixels, vertical},
        {kEps, 0x0000, mirrored, horizontal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind.name << " modifiers " << c.modifiers);
        const std::unique_ptr<SSiteGraphic> site = Site(WriteGraphic(c.kind.name), c.kind.category);
        site->GetSiteStruct().modifiers = c.modifiers;
        ExpectQuadrants(Draw(*site, c.mapping), c.expected);
    }
}

TEST_F(GraphicPlacementTest, CroppedBitmapShowsItsCropOverTheWholeFrame)
{
    const QColor bottom[4] = {Qt::green, Qt::yellow, Qt::green, Qt::yellow};
    const QColor right[4] = {Qt::red, Qt::red, Qt::yellow, Qt::yellow};
    const std::unique_ptr<SSiteGraphic> site = Site(WriteGraphic("png"), kPng.category);
    site->GetSiteStruct().isCropped = 1;
    site->GetSiteStruct().crop = Unrectangle{0, 32768, 0, 0}; // the top half cut off
    ExpectQuadrants(Draw(*site), bottom);
    ASSERT_TRUE(site->GetCroppedImage());
    EXPECT_EQ(site->GetCroppedImage()->size(), QSize(40, 10));

    // A new crop is cut anew; turned, the crop turns with the picture.
    site->GetSiteStruct().crop = Unrectangle{32768, 0, 0, 0};
    ExpectQuadrants(Draw(*site), right);
    site->GetSiteStruct().placement.baselineAngle = 0x8000;
    const QColor turned[4] = {Qt::yellow, Qt::yellow, Qt::red, Qt::red};
    ExpectQuadrants(Draw(*site), turned);

    // Without isCropped the crop is ignored.
    site->GetSiteStruct().isCropped = 0;
    site->GetSiteStruct().placement.baselineAngle = 0;
    ExpectQuadrants(Draw(*site), kUpright);
}

TEST_F(GraphicPlacementTest, RedrawsNeitherDecodeNorInterpretAgain)
{
    const std::unique_ptr<SSiteGraphic> bitmap = Site(WriteGraphic("tiff"), kTiff.category);
    const std::unique_ptr<SSiteGraphic> eps = Site(WriteGraphic("eps"), kEps.category);
    Draw(*bitmap);
    Draw(*eps);
    const int runs = pf::PostScript::runCount();
    ExpectQuadrants(Draw(*bitmap), kUpright);
    ExpectQuadrants(Draw(*eps), kUpright);
    EXPECT_EQ(SGraphicDataCache::Shared().Decodes(), 1);
    EXPECT_EQ(pf::PostScript::runCount(), runs);
    // The EPS the converter does not read stays EPS for the interpreter.
    EXPECT_EQ(SDapGraphic(*eps, 0).Category(), 1);
}

TEST_F(GraphicPlacementTest, BitmapDevicesDecodeAPhotoOnlyAsLargeAsItShows)
{
    const QString path = folder.filePath(QStringLiteral("large.jpg"));
    QImage large(800, 400, QImage::Format_RGB32);
    {
        QPainter painter(&large);
        PaintQuadrants(painter, 800, 400);
    }
    ASSERT_TRUE(QImageWriter(path, "jpeg").write(large));
    const std::unique_ptr<SSiteGraphic> site = Site(path, kJpeg.category);
    SGraphicDataCache& cache = SGraphicDataCache::Shared();

    // 48 x 24 pixels: decoded at an eighth.
    ExpectQuadrants(Draw(*site), kUpright, 60);
    EXPECT_EQ(cache.Decodes(), 1);
    const QByteArray bytes = pwtest::readFile(path);
    EXPECT_EQ(cache.ImageForData(bytes, QSize(48, 24)).size(), QSize(100, 50));

    // A PDF keeps every pixel; the whole image then serves the bitmap device too.
    QPdfWriter pdf(folder.filePath(QStringLiteral("out.pdf")));
    {
        QPainter painter(&pdf);
        GPainterContext context(painter);
        SDapLib::InitContextDrawDevice(&context);
        site->Draw(kPixels, 0x2000, nullptr);
        SDapLib::CloseDrawDevice();
    }
    EXPECT_EQ(cache.Decodes(), 2);
    ExpectQuadrants(Draw(*site), kUpright, 60);
    EXPECT_EQ(cache.Decodes(), 2);
}

TEST_F(GraphicPlacementTest, AWholeDecodeLeavesAnEighthForSmallDrawsOnceItIsDropped)
{
    const auto jpeg = [](const QColor& corner) {
        QImage image(800, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        PaintQuadrants(painter, 800, 400);
        painter.fillRect(0, 0, 8, 8, corner);
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(image);
        return bytes;
    };
    const QByteArray first = jpeg(Qt::black);
    const QByteArray second = jpeg(Qt::white);
    // Room for one whole image of 1.25 MB at a time.
    SGraphicDataCache cache(2 << 20);
    (void)cache.ImageForData(first);
    (void)cache.ImageForData(second);
    EXPECT_EQ(cache.Decodes(), 2);

    // The first whole image is gone: a half is decoded, the eighth is already there.
    EXPECT_EQ(cache.ImageForData(first, QSize(400, 200)).size(), QSize(400, 200));
    EXPECT_EQ(cache.Decodes(), 3);
    const QImage eighth = cache.ImageForData(first, QSize(48, 24));
    EXPECT_EQ(cache.Decodes(), 3);
    ASSERT_EQ(eighth.size(), QSize(100, 50));
    const QPoint probes[4] = {{25, 12}, {75, 12}, {25, 37}, {75, 37}};
    for (int i = 0; i < 4; ++i) {
        const QColor found = eighth.pixelColor(probes[i]);
        EXPECT_LE(std::abs(found.red() - kUpright[i].red()) + std::abs(found.green() - kUpright[i].green()) +
                      std::abs(found.blue() - kUpright[i].blue()),
                  24)
            << i;
    }
    EXPECT_LT(qGray(eighth.pixel(0, 0)), 80);
}

// A page of photos shown small stays decoded, though their bytes alone would fill the cache several times:
// each is kept at the size it shows, whatever its format, and its bytes, the graphic's own, barely count.
TEST_F(GraphicPlacementTest, APageOfLargePhotosShownSmallStaysDecoded)
{
    constexpr int kPhotos = 12;
    QList<QByteArray> photos;
    for (int n = 0; n < kPhotos; ++n) {
        QImage noise(512, 512, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, QRandomGenerator::global()->generate() | 0xFF000000u);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, n % 2 ? "png" : "tiff").write(noise));
        photos.append(bytes);
    }
    // Every photo's bytes are larger than a quarter of the cache.
    constexpr qsizetype kCacheBytes = 2 << 20;
    SGraphicDataCache cache(kCacheBytes);
    for (const QByteArray& photo : photos)
        ASSERT_GT(photo.size(), kCacheBytes / 4);
    for (int pass = 0; pass < 3; ++pass)
        for (const QByteArray& photo : photos)
            EXPECT_EQ(cache.ImageForData(photo, QSize(64, 64)).size(), QSize(64, 64));
    EXPECT_EQ(cache.Decodes(), kPhotos);
}

// A GIF with no colour table at all: its pixels are black, as other readers show them, not left out.
TEST_F(GraphicPlacementTest, AGifWithoutColourTableDrawsBlack)
{
    // 1 x 1, neither a global nor a local table, one pixel of index 0.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100000000"
                                               "2c00000000010001000002024401003b");
    const QString path = folder.filePath(QStringLiteral("bare.gif"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(gif) == gif.size());
    file.close();
    const std::unique_ptr<SSiteGraphic> site = Site(path, kGif.category);
    const QImage canvas = Draw(*site);
    for (const QPoint& probe : {kTopLeft, kBottomRight})
        EXPECT_EQ(canvas.pixelColor(probe), QColor(Qt::black)) << probe.x() << "," << probe.y();
}

TEST_F(GraphicPlacementTest, UndrawableFilesDrawTheEmptyFrame)
{
    // A picture format nothing here decodes.
    const QString path = pwtest::fixturePath(QStringLiteral("engine/graphics/undecodable.pict"));
    ErrorLogCapture log;
    for (const QString& bad : {path, folder.filePath(QStringLiteral("missing.png"))}) {
        const std::unique_ptr<SSiteGraphic> site = Site(bad, 244);
        EXPECT_EQ(SDapGraphic(*site, 0).Status(), SDapStruct::kGraphicDataMissing);
        const QImage canvas = Draw(*site);
        // The empty frame's marks, and no picture between them.
        EXPECT_NE(canvas, Blank());
        EXPECT_EQ(canvas.pixelColor(32, 24).alpha(), 0);
    }
}

// A basic shape of a document written elsewhere names artwork the catalogue does not hold: it is the plain
// shape (the unit square bent by its canned shape, with its effect), drawn alike on screen and in print,
// and the missing artwork is reported once.
TEST_F(GraphicPlacementTest, ABasicShapeWithoutItsArtworkIsThePlainShapeEverywhere)
{
    ErrorLogCapture log;
    SSiteGraphic heart(SSite::kBasicShapeKind);
    Placement& p = heart.GetSiteStruct().placement;
    p.pivot = {kSide / 2, kSide / 2};
    p.length = 48;
    p.breadth = 40;
    ASSERT_TRUE(heart.SetMiscGraphicName(QStringLiteral("Heart")));
    ASSERT_TRUE(heart.SetMiscGraphicFile(QStringLiteral("Shapes")));
    heart.GetSiteStruct().shapeId = 7;
    heart.GetSiteStruct().effectId = 1234;
    // The colours as such a file gives them.
    const uint8_t colours[] = {0, 104, 75, 104, 75, 104, 75, 104, 75};
    std::copy(std::begin(colours), std::end(colours), heart.GetSiteStruct().colors.begin());
    const QImage screen = Draw(heart);
    const QImage print = Draw(heart, kPixels, 0x2000 | SSite::kNoEmptyFrame);
    EXPECT_NE(screen, Blank());
    EXPECT_EQ(screen, print) << "screen and print draw one shape";
    // The middle is painted, as a shape is, where the empty frame leaves it clear.
    EXPECT_GT(screen.pixelColor(kSide / 2, kSide / 2).alpha(), 0);
    (void)Draw(heart);
    EXPECT_NE(SDapBasicShape(heart, 0).Status(), SDapStruct::kGraphicDataMissing);
    const auto named = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
        return line.find("Shapes:Heart") != std::string::npos;
    });
    EXPECT_EQ(named, 1);
}

} // namespace

// A screen never decodes an outside bitmap itself: until the decode made on the drawing threads has
// arrived it shows a placeholder and awaits it, then the picture (plain, cropped); a bitmap that does not
// decode is drawn as failed. Print, outside a screen, decodes and waits.
TEST_F(GraphicPlacementTest, ScreensShowAPlaceholderUntilTheBitmapIsDecodedElsewhere)
{
    const std::unique_ptr<SSiteGraphic> plain = Site(WriteGraphic("png"), kPng.category);
    const std::unique_ptr<SSiteGraphic> cropped = Site(WriteGraphic("tiff"), kTiff.category);
    cropped->GetSiteStruct().isCropped = 1;
    for (SSiteGraphic* site : {plain.get(), cropped.get()}) {
        SCOPED_TRACE(site == plain.get() ? "plain" : "cropped");
        SGraphicDataCache::Shared().Clear();
        cf_PdfDrawing::Clear();
        {
            const cf_PdfDrawing::ScreenDrawing screen;
            const QImage placeholder = Draw(*site);
            EXPECT_TRUE(screen.awaitsDrawings());
            const QColor grey = placeholder.pixelColor(kTopLeft);
            EXPECT_EQ(grey.red(), grey.blue()) << "grey, not the picture";
            EXPECT_GT(grey.red(), 200);
        }
        ASSERT_TRUE(cf_PdfDrawing::WaitForPending(30000));
        const cf_PdfDrawing::ScreenDrawing screen;
        ExpectQuadrants(Draw(*site), kUpright);
        EXPECT_FALSE(screen.awaitsDrawings());
    }

    // Bytes whose header reads but whose pixels do not decode: first a placeholder, then (the decode
    // having failed) drawn as failed.
    QByteArray bytes = pwtest::readFile(folder.filePath(QStringLiteral("picture.png")));
    const qsizetype pixels = bytes.indexOf("IDAT") + 4;
    bytes.replace(pixels, bytes.size() - pixels - 12, QByteArray(bytes.size() - pixels - 12, '\xA5'));
    QFile damaged(folder.filePath(QStringLiteral("damaged.png")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();
    const std::unique_ptr<SSiteGraphic> broken = Site(damaged.fileName(), kPng.category);
    cf_PdfDrawing::Clear();
    ErrorLogCapture log;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const cf_PdfDrawing::ScreenDrawing screen;
        const QImage drawn = Draw(*broken);
        EXPECT_EQ(screen.awaitsDrawings(), attempt == 0) << attempt;
        ASSERT_TRUE(cf_PdfDrawing::WaitForPending(30000));
    }

    // Print decodes and waits.
    SGraphicDataCache::Shared().Clear();
    ExpectQuadrants(Draw(*plain), kUpright);
    EXPECT_EQ(SGraphicDataCache::Shared().Decodes(), 1);
    cf_PdfDrawing::Clear();
}
