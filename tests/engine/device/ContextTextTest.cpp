#include <gtest/gtest.h>

#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include "engine/device/GPainterContext.h"
#include "platform/TextLayoutBasis.h"

namespace {

// A document laid out as body text is, in a font whose outlines are cubic (as many fitted titles are).
std::unique_ptr<QTextDocument> Document(double pointSize, const std::vector<std::pair<QString, QColor>>& runs)
{
    auto document = std::make_unique<QTextDocument>();
    pf::TextLayoutBasis::prepare(*document);
    QTextCursor cursor(document.get());
    for (const auto& [text, colour] : runs) {
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("C059")});
        format.setFontPointSize(pointSize);
        format.setForeground(colour);
        cursor.insertText(text, format);
    }
    document->setTextWidth(-1);
    return document;
}

QImage Drawn(const QTextDocument& document, double scale, double stretch = 1)
{
    QImage canvas(480, 80, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    GPainterContext context(painter);
    context.concatTransform(QTransform::fromScale(scale, scale * stretch));
    context.drawTextDocument(document, QRectF());
    return canvas;
}

// The ink of an image: how much darker than white its pixels are, summed.
double Ink(const QImage& image)
{
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

} // namespace

// Small type set large by a fitted frame has the weight the same type has set large, as in print: Qt
// would draw it from outlines fitted to its small pixel grid, up to half as heavy again.
TEST(ContextTextTest, SmallTypeScaledUpKeepsItsWeight)
{
    const auto small = Document(3, {{QStringLiteral("12 Elm Street"), Qt::black}});
    const auto large = Document(24, {{QStringLiteral("12 Elm Street"), Qt::black}});
    const double set = Ink(Drawn(*large, 1));
    ASSERT_GT(set, 0);
    // A page view's cache scales across and down apart, by whole pixels: slightly unequal.
    for (const double stretch : {1.0, 1.001}) {
        const double scaled = Ink(Drawn(*small, 8, stretch));
        EXPECT_NEAR(scaled / set, 1.0, 0.08) << "stretched " << stretch;
    }
}

// Each run keeps its own colour, and a line of hairline width still shows as a line.
TEST(ContextTextTest, RunsKeepTheirColoursAndHairlinesShow)
{
    const auto document =
        Document(24, {{QStringLiteral("Red "), Qt::red}, {QStringLiteral("Blue"), Qt::blue}});
    const QImage image = Drawn(*document, 1);
    bool red = false;
    bool blue = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
            blue = blue || (c.blue() > 200 && c.red() < 60 && c.green() < 60);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);

    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        GPainterContext context(painter);
        context.setStrokeColor(Qt::black);
        context.setLineWidth(0.2);
        context.beginPath();
        context.moveTo(0, 10.5);
        context.lineTo(20, 10.5);
        context.drawPath(GContext::DrawingMode::Stroke);
    }
    EXPECT_LT(qGray(canvas.pixel(10, 10)), 64) << "a whole pixel, not a fifth of one";
}
