#include <gtest/gtest.h>

#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "../foundation/ErrorLogCapture.h"
#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/graphics/cf_PdfDrawing.h"
#include "model/SGraphicDataCache.h"
#include "model/SPhotoCache.h"
#include "model/SSitePhotoFrame.h"
#include "support/TestSupport.h"

namespace {

constexpr int kSide = 96;
constexpr uint16_t kPngCategory = 246;
constexpr uint16_t kRedrawAll = 0x2000;
const Mapping kPixels{Rect{0, 0, kSide, kSide}, Rotangle{Rect{0, 0, kSide, kSide}, 0, 0}};

class PhotoFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SGraphicDataCache::Shared().Clear();
        SPhotoCache::Shared().Clear();
    }

    // A 60 x 40 photo: blue, red, green and yellow quadrants with a white bar along the top.
    static QImage Quadrants()
    {
        QImage image(60, 40, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(0, 0, 30, 20, Qt::blue);
        painter.fillRect(30, 0, 30, 20, Qt::red);
        painter.fillRect(0, 20, 30, 20, Qt::green);
        painter.fillRect(30, 20, 30, 20, Qt::yellow);
        painter.fillRect(0, 0, 60, 4, Qt::white);
        return image;
    }

    QString WriteImage(const QString& name, const QImage& image) const
    {
        const QString path = folder.filePath(name);
        QImageWriter(path).write(image);
        return path;
    }

    // Left half blue, right half red, as the file kind.
    QString WriteHalves(const char* kind) const
    {
        const QString path = folder.filePath(QStringLiteral("halves.") + QString::fromLatin1(kind));
        if (qstrcmp(kind, "eps") == 0) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 60 40\n%%EndComments\n"
                       "0 0 1 setrgbcolor 0 0 30 40 rectfill 1 0 0 setrgbcolor 30 0 30 40 rectfill\n%%EOF\n");
            return path;
        }
        const auto paint = [](QPainter& painter, int width, int height) {
            painter.fillRect(0, 0, width / 2, height, Qt::blue);
            painter.fillRect(width / 2, 0, width - width / 2, height, Qt::red);
        };
        if (qstrcmp(kind, "pdf") == 0) {
            QPdfWriter writer(path);
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QSizeF(60, 40), QPageSize::Point));
            writer.setPageMargins(QMarginsF());
            QPainter painter(&writer);
            paint(painter, 60, 40);
            return path;
        }
        QImage image(60, 40, QImage::Format_RGB32);
        QPainter painter(&image);
        paint(painter, 60, 40);
        painter.end();
        QImageWriter(path, kind).write(image);
        return path;
    }

    // A frame graphic: a dark border, clear inside.
    QString WriteFrameGraphic() const
    {
        QImage image(56, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0x40, 0x30, 0x20), 4));
        painter.drawRect(QRectF(2, 2, 52, 36));
        painter.end();
        return WriteImage(QStringLiteral("frame.png"), image);
    }

    // A frame 56 x 40 in the canvas's middle showing the photo.
    std::unique_ptr<SSitePhotoFrame> Frame(const QString& photo) const
    {
        auto frame = std::make_unique<SSitePhotoFrame>();
        Placement& p = frame->GetSiteStruct().placement;
        p.pivot = {kSide / 2, kSide / 2};
        p.length = 56;
        p.breadth = 40;
        frame->SetMiscGraphicName(QStringLiteral("frame"));
        frame->SetMiscGraphicFile(WriteFrameGraphic());
        frame->GetGraphic().category = kPngCategory;
        frame->SetPhotoPath(photo);
        return frame;
    }

    static QImage Blank()
    {
        QImage canvas(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        return canvas;
    }

    static QImage Draw(SSite& site, uint16_t flags = kRedrawAll, double zoom = 1.0)
    {
        QImage canvas = Blank();
        {
            QPainter painter(&canvas);
            painter.scale(zoom, zoom);
            GPainterContext context(painter);
            SDapLib::InitContextDrawDevice(&context);
            site.Draw(kPixels, flags, nullptr);
            SDapLib::CloseDrawDevice();
        }
        return canvas;
    }

    static int Distance(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }

    QTemporaryDir folder;
};

// The photo is clipped to the frame's turned and skewed rectangle, moved, zoomed and turned inside
// it, and the frame graphic lies over its edges.
TEST_F(PhotoFrameTest, PhotoClippedToTheTurnedFrameUnderTheFrameGraphic)
{
    const std::unique_ptr<SSitePhotoFrame> frame =
        Frame(WriteImage(QStringLiteral("photo.png"), Quadrants()));
    Placement& p = frame->GetSiteStruct().placement;
    p.baselineAngle = 0x1555; // 30 degrees
    p.skew = 0x0400;
    frame->SetPhotoPlacement(PhotoPlacement{APoint{6, -4}, 0.3f, 1.6f});

    ErrorLogCapture log;
    const QImage canvas = Draw(*frame);
    EXPECT_TRUE(
        pwtest::matchesGoldenImage(canvas, QStringLiteral("model/photo-frame-turned-zoomed.png"), 30, 12));
    // Nothing of the zoomed photo shows outside the frame.
    EXPECT_EQ(canvas.pixelColor(4, 4).alpha(), 0);
    EXPECT_EQ(canvas.pixelColor(kSide - 4, kSide - 4).alpha(), 0);
    EXPECT_EQ(log.count(), 0u);
}

// Each kind of photo file draws in the frame, the neutral placement on the frame itself.
TEST_F(PhotoFrameTest, EveryKindOfPhotoDraws)
{
    ErrorLogCapture log;
    for (const char* kind : {"png", "jpeg", "pdf", "eps"}) {
        SCOPED_TRACE(kind);
        SGraphicDataCache::Shared().Clear();
        const std::unique_ptr<SSitePhotoFrame> frame = Frame(WriteHalves(kind));
        const QImage canvas = Draw(*frame);
        EXPECT_LE(Distance(canvas.pixelColor(kSide / 2 - 12, kSide / 2), Qt::blue), 40);
        EXPECT_LE(Distance(canvas.pixelColor(kSide / 2 + 12, kSide / 2), Qt::red), 40);
        EXPECT_EQ(canvas.pixelColor(kSide / 2, 10).alpha(), 0);
    }
    EXPECT_EQ(log.count(), 0u);
}

// An empty photo path shows the built-in empty-photo picture on screen but never in print (the print
// pass draws with kNoEmptyFrame); none (a null path) shows no photo and is reported; a hidden frame
// under kNoEmptyFrame draws nothing at all.
TEST_F(PhotoFrameTest, EmptyNullAndHiddenPhotos)
{
    const QColor emptyPhotoGround(0xE8, 0xEB, 0xEF);
    const QPoint nearTopLeft(kSide / 2 - 24, kSide / 2 - 16);
    ErrorLogCapture log;

    const std::unique_ptr<SSitePhotoFrame> empty = Frame(QStringLiteral(""));
    EXPECT_LE(Distance(Draw(*empty).pixelColor(nearTopLeft), emptyPhotoGround), 6);
    const QImage printed = Draw(*empty, kRedrawAll | SSite::kNoEmptyFrame);
    EXPECT_EQ(printed.pixelColor(nearTopLeft).alpha(), 0) << "the empty-photo picture does not print";
    EXPECT_GT(printed.pixelColor(kSide / 2 - 26, kSide / 2).alpha(), 0) << "the frame does";
    EXPECT_EQ(log.take(), 0u);

    const std::unique_ptr<SSitePhotoFrame> none = Frame(QString());
    log.take();
    EXPECT_EQ(Draw(*none).pixelColor(nearTopLeft).alpha(), 0);
    EXPECT_GE(log.take(), 1u);

    const std::unique_ptr<SSitePhotoFrame> hidden = Frame(WriteHalves("png"));
    hidden->SetHidden(true);
    EXPECT_EQ(Draw(*hidden, kRedrawAll | SSite::kNoEmptyFrame), Blank());
}

// A redraw neither decodes nor rescales: the photo is decoded once per content (two files of the same
// bytes share it) and scaled once for each size it lands at on the device.
TEST_F(PhotoFrameTest, PhotosAreDecodedOncePerContentAndScaledOncePerSize)
{
    QImage large(600, 400, QImage::Format_RGB32);
    large.fill(Qt::blue);
    const std::unique_ptr<SSitePhotoFrame> first = Frame(WriteImage(QStringLiteral("one.png"), large));
    const std::unique_ptr<SSitePhotoFrame> second = Frame(WriteImage(QStringLiteral("two.png"), large));
    const SPhotoCache& cache = SPhotoCache::Shared();
    for (int i = 0; i < 3; ++i) {
        Draw(*first);
        Draw(*second);
    }
    EXPECT_EQ(cache.Decodes(), 1);
    EXPECT_EQ(cache.Scalings(), 1);
    // A warm redraw does not even read the file.
    SGraphicDataCache::Shared().Clear();
    ASSERT_TRUE(QFile::remove(first->GetPhotoPath()));
    EXPECT_EQ(Draw(*first).pixelColor(kSide / 2, kSide / 2), QColor(Qt::blue));

    // Zoomed in, the photo is scaled anew from the decoded photo; the frame still shows it whole.
    const QImage zoomed = Draw(*second, kRedrawAll, 1.5);
    Draw(*second, kRedrawAll, 1.5);
    EXPECT_EQ(cache.Decodes(), 1);
    EXPECT_EQ(cache.Scalings(), 2);
    EXPECT_EQ(zoomed.pixelColor(kSide * 3 / 4, kSide * 3 / 4), QColor(Qt::blue));
}

// A screen never decodes an outside photo itself: a placeholder fills the photo's place inside the frame
// until the photo made on the drawing threads has arrived, then the photo shows.
TEST_F(PhotoFrameTest, ScreensShowAPlaceholderUntilThePhotoArrives)
{
    SPhotoCache::Shared().Clear();
    cf_PdfDrawing::Clear();
    const std::unique_ptr<SSitePhotoFrame> frame = Frame(WriteHalves("jpeg"));
    const QPoint left(kSide / 2 - 12, kSide / 2);
    {
        const cf_PdfDrawing::ScreenDrawing screen;
        const QColor grey = Draw(*frame).pixelColor(left);
        EXPECT_TRUE(screen.awaitsDrawings());
        EXPECT_EQ(grey.red(), grey.blue()) << "grey, not the photo";
        EXPECT_GT(grey.red(), 200);
    }
    ASSERT_TRUE(cf_PdfDrawing::WaitForPending(30000));
    const cf_PdfDrawing::ScreenDrawing screen;
    const QImage shown = Draw(*frame);
    EXPECT_FALSE(screen.awaitsDrawings());
    EXPECT_LE(Distance(shown.pixelColor(left), Qt::blue), 40);
    EXPECT_LE(Distance(shown.pixelColor(kSide / 2 + 12, kSide / 2), Qt::red), 40);
}

// Bytes that do not decode give no photo and are not decoded again; a box the photo covers whole gives
// the whole photo.
TEST_F(PhotoFrameTest, PhotoCacheAnswers)
{
    SPhotoCache& cache = SPhotoCache::Shared();
    const QByteArray junk("not a picture at all");
    EXPECT_TRUE(cache.Photo(junk, QSizeF(10, 10)).isNull());
    EXPECT_TRUE(cache.Photo(junk, QSizeF(10, 10)).isNull());
    EXPECT_EQ(cache.Decodes(), 1);
    EXPECT_TRUE(cache.Photo(QByteArray(), QSizeF(10, 10)).isNull());

    QFile file(WriteImage(QStringLiteral("photo.png"), Quadrants()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    EXPECT_EQ(cache.Photo(png, QSizeF(100, 100)).size(), QSize(60, 40));
    EXPECT_EQ(cache.Photo(png, QSizeF()).size(), QSize(60, 40));
    EXPECT_EQ(cache.Photo(png, QSizeF(30, 30)).size(), QSize(45, 30)) << "a frame's photo covers its box";
    EXPECT_EQ(cache.Scalings(), 1);
}

} // namespace
