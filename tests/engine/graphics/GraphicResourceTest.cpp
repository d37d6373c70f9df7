/*
 * Turns picture files and cache dictionaries into graphic resources and checks their kind, their
 * data and how bitmaps are drawn. CreateResource chooses the kind from the content of a file or
 * from the category number of a dictionary: 1 for EPS, 2 for bitmaps, 4 for PDF. Bitmap data then
 * goes through cf_Image to give an upright image, which DrawGraphic fits, covers or stretches into
 * a placement. Simple two-colour and four-quadrant pictures make a mirrored, turned or miscoloured
 * result show up in a few pixels.
 */
#include <gtest/gtest.h>

#include <climits>

#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "GraphicTestSupport.h"
#include "engine/device/GPainterContext.h"
#include "engine/graphics/cf_Image.h"
#include "engine/graphics/mw_CGImage.h"
#include "engine/graphics/mw_EPS.h"
#include "engine/graphics/mw_PDF.h"
#include "foundation/ErrorLogCapture.h"
#include "foundation/ns_ImageExt.h"
#include "platform/PostScript.h"
#include "support/TestSupport.h"

using graphicstest::CentredPlacement;

namespace {

QImage TwoColourPicture(int width, int height)
{
    // Blue on the left and red on the right, so a mirrored or turned drawing differs from a
    // correct one. An odd width gives the extra column to red.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::blue);
    return image;
}

// Named without a telling extension: the content decides. The image writer has no GIF encoder, so the
// GIF is a hand-made 1 x 1 picture.
QString WriteBitmap(const QTemporaryDir& folder, const char* format)
{
    const QString path = folder.filePath(QStringLiteral("picture-") + QString::fromLatin1(format) + ".bin");
    if (qstrcmp(format, "gif") == 0)
        return graphicstest::WriteFile(
            folder, QStringLiteral("picture-gif.bin"),
            QByteArray::fromHex(
                "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
    // The format is passed explicitly because the .bin name tells the writer nothing.
    QImageWriter writer(path, format);
    writer.write(TwoColourPicture(40, 20));
    return path;
}

} // namespace

TEST(GraphicResourceTest, BitmapsOfEveryReadableTypeBecomeBitmapResources)
{
    const QTemporaryDir folder;
    for (const char* format : {"png", "jpeg", "tiff", "gif", "bmp"}) {
        SCOPED_TRACE(format);
        const std::unique_ptr<mw_Graphic> resource =
            mw_Graphic::CreateResource(QUrl::fromLocalFile(WriteBitmap(folder, format)), nullptr);
        // The cast gives null both for a missing resource and for one of another kind, so this one
        // assertion covers both before the pointer is used.
        ASSERT_TRUE(dynamic_cast<mw_CGImage*>(resource.get()));
        const QVariantMap cache = resource->CreateCacheData();
        EXPECT_EQ(cache.size(), 3);
        EXPECT_EQ(cache.value(QStringLiteral("category")).toInt(), 2);
        // Only the size is compared, since JPEG does not keep exact colours.
        const QImage decoded =
            cf_Image::CreateImage(cache.value(QStringLiteral("data")).toByteArray(), QString());
        EXPECT_EQ(decoded.size(), qstrcmp(format, "gif") == 0 ? QSize(1, 1) : QSize(40, 20));
        // The cache dictionary rebuilds the same kind.
        EXPECT_TRUE(dynamic_cast<mw_CGImage*>(mw_Graphic::CreateResource(cache).get()));
    }
}

TEST(GraphicResourceTest, VectorFilesChooseTheirOwnKindByContent)
{
    const QTemporaryDir folder;
    // An EPS under a .png name and a PDF with no extension at all: going by the name would choose
    // wrongly for the first and find nothing for the second.
    const QString eps =
        graphicstest::WriteFile(folder, QStringLiteral("clip.png"),
                                pwtest::readFile(graphicstest::fixture(QStringLiteral("shapes.eps"))));
    const QString pdf = folder.filePath(QStringLiteral("page"));
    {
        // The block ends the painter first and then the writer, which completes the PDF file. Read
        // any earlier, the file could lack its closing parts.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::green);
    }
    // With a conversion left in the cache the run count would stay the same even if opening the
    // file asked for one, so the cache is emptied before counting.
    pf::PostScript::clearCache();
    const int runs = pf::PostScript::runCount();
    const std::unique_ptr<mw_Graphic> epsResource =
        mw_Graphic::CreateResource(QUrl::fromLocalFile(eps), nullptr);
    ASSERT_TRUE(dynamic_cast<mw_EPS*>(epsResource.get()));
    EXPECT_EQ(epsResource->GetImageData().category, 1);
    // The box comes straight from the fixture's bounding box comment. The assertion above has
    // settled the type, so a static cast is enough here.
    EXPECT_EQ(static_cast<mw_EPS*>(epsResource.get())->GetSpecs().boundingBox, QRectF(0, 0, 200, 100));
    EXPECT_EQ(pf::PostScript::runCount(), runs)
        << "stated bounds need no interpreter (documents open without it)";

    const std::unique_ptr<mw_Graphic> pdfResource =
        mw_Graphic::CreateResource(QUrl::fromLocalFile(pdf), nullptr);
    ASSERT_TRUE(dynamic_cast<mw_PDF*>(pdfResource.get()));
    EXPECT_EQ(pdfResource->GetImageData().category, 4);
}

// Neither a recognised format without a decoder nor plain noise may become a resource: the result
// is null, not an empty object that would fail later when drawn.
TEST(GraphicResourceTest, UndecodableFilesGiveNoResource)
{
    const QTemporaryDir folder;
    // A picture format nothing here decodes: 512 bytes of file header, then a version-2 picture.
    const QByteArray pict = graphicstest::FixtureBytes("undecodable.pict");
    for (const auto& [name, bytes] :
         {std::pair{"picture.pict", pict}, std::pair{"noise.bin", QByteArray(100, '\x7f')}}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(mw_Graphic::CreateResource(
            QUrl::fromLocalFile(graphicstest::WriteFile(folder, QString::fromLatin1(name), bytes)), nullptr));
    }
}

TEST(GraphicResourceTest, CacheDictionariesAreChecked)
{
    ErrorLogCapture log;
    // Category 6 stands for no known kind, so the dictionary is refused as a whole although its
    // other entries are present. The refusal is logged once.
    QVariantMap dictionary{{QStringLiteral("category"), 6},
                           {QStringLiteral("data"), QByteArray("x")},
                           {QStringLiteral("filePath"), QStringLiteral("/x")}};
    EXPECT_FALSE(mw_Graphic::CreateResource(dictionary));
    EXPECT_EQ(log.take(), 1u);

    dictionary.insert(QStringLiteral("category"), 4);
    dictionary.remove(QStringLiteral("filePath"));
    // Built directly, because a constructor cannot return null as CreateResource does. A
    // dictionary without its path leaves the object with empty image data, which callers can test
    // for, and one log entry.
    const mw_PDF withoutPath(dictionary);
    EXPECT_TRUE(withoutPath.GetImageData().IsEmpty());
    EXPECT_EQ(log.take(), 1u);
}

// Inside scales 200 x 100 by 0.5 to 100 x 50, leaving 25 rows free above and below. Cover keeps
// the scale at 1, so the picture reaches from -50 to 150 and loses 50 columns on each side.
TEST(GraphicResourceTest, BitmapFitsItsFrameCentred)
{
    // A 2:1 picture in a square: inside it leaves bands above and below, covering it overflows the sides.
    const struct
    {
        mw_CGImage::Fit fit;
        QRect painted;
    } cases[] = {{mw_CGImage::Fit::Inside, QRect(0, 25, 100, 50)},
                 {mw_CGImage::Fit::Cover, QRect(0, 0, 100, 100)}};
    for (const auto& c : cases) {
        QImage canvas = graphicstest::Canvas(100, 100);
        {
            QPainter painter(&canvas);
            // Moves the origin to the middle of the canvas, because the placement is centred on
            // it. The block around the painter ends the painting before the pixels are read.
            painter.translate(50, 50);
            GPainterContext context(painter);
            EXPECT_EQ(mw_CGImage::DrawGraphic(&context, TwoColourPicture(200, 100),
                                              CentredPlacement(100, 100), nullptr, nullptr, c.fit),
                      0);
        }
        EXPECT_EQ(graphicstest::PaintedBounds(canvas), c.painted);
        // In both cases the border between the halves falls on column 50, so columns 10 and 90 lie
        // clearly within blue and red. A picture that was not centred would shift that border.
        EXPECT_EQ(canvas.pixelColor(10, 50), QColor(Qt::blue));
        EXPECT_EQ(canvas.pixelColor(90, 50), QColor(Qt::red));
    }
}

TEST(GraphicResourceTest, TurnedBitmapIsDrawnIntoItsUnrotatedBoundsAndTurned)
{
    // The placement gives the size before turning, 80 x 40, and the turn is about its centre. The
    // picture then covers columns 30 to 70 and rows 10 to 90.
    QImage canvas = graphicstest::Canvas(100, 100);
    {
        QPainter painter(&canvas);
        painter.translate(50, 50);
        GPainterContext context(painter);
        // A quarter turn: the 80 x 40 picture stands upright.
        EXPECT_EQ(mw_CGImage::DrawGraphic(&context, TwoColourPicture(80, 40),
                                          CentredPlacement(80, 40, 0x4000), nullptr, nullptr,
                                          mw_CGImage::Fit::Stretch),
                  0);
    }
    const QRect painted = graphicstest::PaintedBounds(canvas);
    // One pixel of tolerance allows for edges that are rounded or blended by the rotation.
    EXPECT_NEAR(painted.width(), 40, 1);
    EXPECT_NEAR(painted.height(), 80, 1);
    // Clockwise as seen: the picture's left (blue) half ends up on top.
    EXPECT_EQ(canvas.pixelColor(50, 20), QColor(Qt::blue));
    // Rows 20 and 80 lie within the upper and lower half of the turned picture; a turn the other
    // way would swap the two colours.
    EXPECT_EQ(canvas.pixelColor(50, 80), QColor(Qt::red));
}

// Picture and placement are valid, so the null context alone causes the 2. It is logged and
// reported, not passed over as a drawing that succeeded.
TEST(GraphicResourceTest, DrawingNothingIsAFailure)
{
    ErrorLogCapture log;
    EXPECT_EQ(mw_CGImage::DrawGraphic(nullptr, TwoColourPicture(4, 4), CentredPlacement(10, 10), nullptr,
                                      nullptr, mw_CGImage::Fit::Inside),
              2);
    EXPECT_EQ(log.count(), 1u);
}

namespace {

// The design every picture fixture shows upright: a 120 x 160 portrait of four quadrants.
const QColor kQuadrants[] = {QColor(220, 40, 40), QColor(40, 170, 60), QColor(40, 70, 200),
                             QColor(240, 200, 40)};

// The quadrant colour nearest to the pixel.
int nearestQuadrant(const QColor& pixel)
{
    // Picks the smallest sum of red, green and blue differences. Lossy, palette and CMYK pictures
    // do not return the exact design colours, so equality would be too strict. A pixel of
    // (200,60,50) is 50 away from the first colour and 190 from the last, the next nearest, so it
    // gives 0. On a tie the lower index wins.
    int best = 0;
    int bestDistance = INT_MAX;
    for (int q = 0; q < 4; ++q) {
        const int distance = std::abs(pixel.red() - kQuadrants[q].red()) +
                             std::abs(pixel.green() - kQuadrants[q].green()) +
                             std::abs(pixel.blue() - kQuadrants[q].blue());
        if (distance < bestDistance) {
            best = q;
            bestDistance = distance;
        }
    }
    return best;
}

// Each quadrant's middle shows its colour (a margin for pictures with a border of their own).
void ExpectUprightQuadrants(const QImage& image, int margin = 0)
{
    // The size is asserted first, so no pixel is read outside the image; on failure only this
    // helper returns and the calling test goes on.
    ASSERT_EQ(image.size(), QSize(120 + 2 * margin, 160 + 2 * margin));
    // The order is top left, top right, bottom left, bottom right, matching the colour table.
    // Quadrants measure 60 x 80, so the first middle is (30,40), or (40,50) with a margin of 10. A
    // mirrored picture shows its colours under the wrong index, and a quarter turn already fails
    // on the size.
    const QPoint middles[] = {{30, 40}, {90, 40}, {30, 120}, {90, 120}};
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(nearestQuadrant(image.pixelColor(middles[q] + QPoint(margin, margin))), q)
            << "quadrant " << q << " shows " << image.pixelColor(middles[q]).name().toStdString();
}

} // namespace

// Pictures as cameras, phones, scanners and other programs write them (tests/fixtures/pictures, made by
// scripts/make-picture-fixtures) become bitmap resources that decode upright, whatever their orientation
// tag, colour model, depth or palette.
TEST(GraphicResourceTest, PicturesAsCamerasAndProgramsWriteThemDecodeUpright)
{
    // The upright size includes the margin on both sides: 120 + 2 x 10 = 140 and 160 + 2 x 10 =
    // 180 for alpha.png. Orientation tags 5 to 8 stand for pictures stored on their side, so width
    // and height must be swapped to reach the size listed here.
    const struct
    {
        const char* file;
        int margin;
        QSize uprightSize;
    } pictures[] = {
        {"camera.jpg", 0, {120, 160}},        {"progressive.jpg", 0, {120, 160}},
        {"cmyk.jpg", 0, {120, 160}},          {"ycck.jpg", 0, {120, 160}},
        {"deep.png", 0, {120, 160}},          {"indexed.png", 0, {120, 160}},
        {"alpha.png", 10, {140, 180}},        {"scan.tif", 0, {120, 160}},
        {"web.gif", 0, {120, 160}},           {"paint.bmp", 0, {120, 160}},
        {"picture.jp2", 0, {120, 160}},       {"codestream.j2k", 0, {120, 160}},
        {"orientation-1.jpg", 0, {120, 160}}, {"orientation-2.jpg", 0, {120, 160}},
        {"orientation-3.jpg", 0, {120, 160}}, {"orientation-4.jpg", 0, {120, 160}},
        {"orientation-5.jpg", 0, {120, 160}}, {"orientation-6.jpg", 0, {120, 160}},
        {"orientation-7.jpg", 0, {120, 160}}, {"orientation-8.jpg", 0, {120, 160}},
    };
    ErrorLogCapture log;
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.file);
        const QString path =
            pwtest::fixturePath(QStringLiteral("pictures/") + QString::fromLatin1(picture.file));
        // The size worked out from the metadata has to agree with the decoded image, or a frame
        // laid out from it would have the wrong proportions.
        EXPECT_EQ(ns_ImageExt::uprightPixelSize(ns_ImageExt::metaDataOfImageFile(path)),
                  QSizeF(picture.uprightSize));
        const std::unique_ptr<mw_Graphic> resource =
            mw_Graphic::CreateResource(QUrl::fromLocalFile(path), nullptr);
        ASSERT_TRUE(dynamic_cast<mw_CGImage*>(resource.get()));
        // Checks the bytes the resource keeps, which are what later drawings decode, and not only
        // the file on disk.
        ExpectUprightQuadrants(cf_Image::CreateImage(resource->GetImageData().data, QString()),
                               picture.margin);
        // The file read as a whole, as the reduced copies are made.
        ExpectUprightQuadrants(cf_Image::CreateImage(QUrl::fromLocalFile(path)), picture.margin);
    }
    // One capture spans the whole table, so a warning from any of these ordinary pictures fails
    // the test even if the picture decodes.
    EXPECT_EQ(log.count(), 0u);
}

// CMYK and YCCK JPEG pictures show the colours the interpreter shows for them through its colour
// profiles, in the middle of each quadrant.
TEST(GraphicResourceTest, CmykPicturesShowTheInterpreterColours)
{
    for (const char* name : {"cmyk.jpg", "ycck.jpg"}) {
        SCOPED_TRACE(name);
        const QString path = pwtest::fixturePath(QStringLiteral("pictures/") + QLatin1String(name));
        // The picture as the interpreter's JPEG viewer shows it: inverted CMYK, one point a pixel.
        const QString program =
            QStringLiteral("/DeviceCMYK setcolorspace 120 160 scale << /ImageType 1 /Width 120 /Height 160 "
                           "/BitsPerComponent 8 /Decode [1 0 1 0 1 0 1 0] /ImageMatrix [120 0 0 -160 0 160] "
                           "/DataSource (%1) (r) file /DCTDecode filter >> image showpage")
                .arg(path);
        // The interpreter may read only files it is given leave for, hence the permission for this
        // path. At 72 dpi a point is one pixel, so the 120 x 160 page matches the picture. The
        // Decode pairs of 1 0 invert the inks, and the negative height in the image matrix puts
        // the first row at the top.
        const QImage reference = graphicstest::InterpreterImage(
            {QStringLiteral("--permit-file-read=") + path, QStringLiteral("-r72"),
             QStringLiteral("-g120x160"), QStringLiteral("-c"), program});
        // Both sizes are asserted so that the same point means the same spot in either image, and
        // so that an image that failed to load stops the test here.
        ASSERT_EQ(reference.size(), QSize(120, 160));
        const QImage picture = cf_Image::CreateImage(QUrl::fromLocalFile(path));
        ASSERT_EQ(picture.size(), QSize(120, 160));
        // Single pixels are enough because each quadrant is one solid colour, and its middle is
        // far from the edges where JPEG compression smears neighbouring colours.
        for (const QPoint middle : {QPoint(30, 40), QPoint(90, 40), QPoint(30, 120), QPoint(90, 120)})
            EXPECT_LT(graphicstest::DeltaE(picture.pixelColor(middle), reference.pixelColor(middle)), 3.0)
                << picture.pixelColor(middle).name().toStdString() << " against "
                << reference.pixelColor(middle).name().toStdString();
    }
}
