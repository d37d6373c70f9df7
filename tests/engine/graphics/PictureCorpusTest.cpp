#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "GraphicTestSupport.h"
#include "engine/graphics/cf_Image.h"
#include "foundation/ErrorLogCapture.h"
#include "support/TestSupport.h"

namespace {

// The picture on white, as a person sees it, in 8-bit RGB.
QImage OnWhite(const QImage& image)
{
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter(&white).drawImage(0, 0, image);
    return white;
}

} // namespace

// Pictures of every placeable bitmap format in the variants conformance suites exercise, and damaged
// files of the kinds that crash or stall decoders (scripts/make-picture-corpus). Each is either drawn
// as ImageMagick draws it, within 2 % (its reference), or refused; a file ImageMagick does not draw
// either must be refused. Damaged files ("bad-") that ImageMagick draws may also be refused.
TEST(PictureCorpus, EveryFileDrawsAsTheReferenceOrIsRefused)
{
    const QDir corpus(pwtest::fixturePath(QStringLiteral("pictures/corpus")));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_GT(names.size(), 60);
    ErrorLogCapture log;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage drawn = cf_Image::CreateImage(pwtest::readFile(corpus.filePath(name)), QString());
        const QImage reference(corpus.filePath(QStringLiteral("reference/") + QFileInfo(name).baseName() +
                                               QStringLiteral(".png")));
        const bool damaged = name.startsWith(QLatin1String("bad-"));
        if (reference.isNull()) {
            EXPECT_TRUE(drawn.isNull()) << "drawn, where no other reader draws it";
            continue;
        }
        if (drawn.isNull()) {
            EXPECT_TRUE(damaged) << "refused, though sound";
            continue;
        }
        ASSERT_EQ(drawn.size(), reference.size());
        EXPECT_LT(graphicstest::MeanDifference(OnWhite(drawn), OnWhite(reference)), 0.02);
    }
}
