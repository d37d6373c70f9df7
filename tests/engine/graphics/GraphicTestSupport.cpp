/*
 * Draws PDF and EPS graphics through the engine into transparent images, and measures images and
 * colours so that tests can judge a drawing by its pixels. DrawPdf and DrawEps go the same way: a
 * canvas, a painter with its origin moved to the middle, a context around the painter, then the
 * engine's result code handed back beside the image. The measuring functions take plain images, so
 * a reference from InterpreterImage can be compared just as a drawing can. Nothing is kept here
 * between calls; DrawEps alone sets up a device outside its own variables, and closes it before it
 * returns.
 */
#include "GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <QFile>
#include <QPainter>
#include <QProcess>

#include "engine/device/GPainterContext.h"
#include "engine/entry/SDapLib.h"
#include "engine/graphics/mw_EPS.h"
#include "engine/graphics/mw_PDF.h"
#include "support/TestSupport.h"

namespace graphicstest {

QString fixture(const QString& name)
{
    return pwtest::fixturePath(QStringLiteral("engine/graphics/") + name);
}

QByteArray FixtureBytes(const char* name)
{
    return pwtest::readFile(fixture(QString::fromLatin1(name)));
}

Drawing DrawPdf(const QByteArray& data, const Placement& placement, int width, int height)
{
    Drawing drawing{Canvas(width, height)};
    QPainter painter(&drawing.image);
    painter.translate(width / 2.0, height / 2.0);
    GPainterContext context(painter);
    // The result is passed on unchecked, because tests of failing input read it.
    drawing.result = mw_PDF::Draw(&context, data, placement, kCentred);
    return drawing;
}

Drawing DrawEps(const QByteArray& data, const Placement& placement, int width, int height,
                PSIInterruptFunction interrupt)
{
    Drawing drawing{Canvas(width, height)};
    QPainter painter(&drawing.image);
    painter.translate(width / 2.0, height / 2.0);
    GPainterContext context(painter);
    // DrawEPSGraphic is given no context, so the device is set up for it beforehand and closed
    // while the context and painter still exist.
    SDapLib::InitContextDrawDevice(&context);
    drawing.result = mw_EPS::DrawEPSGraphic(data, placement, kCentred, nullptr, interrupt);
    SDapLib::CloseDrawDevice();
    return drawing;
}

Placement CentredPlacement(uint16_t length, uint16_t breadth, uint16_t baselineAngle)
{
    Placement placement;
    placement.length = length;
    placement.breadth = breadth;
    placement.baselineAngle = baselineAngle;
    return placement;
}

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill, PaintedBounds could count pixels that
    // nobody painted.
    image.fill(Qt::transparent);
    return image;
}

QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Unites a 1 x 1 box for each pixel that counts: alpha 129 does, 128 does not. With none the box
// stays null. A 200 x 100 page fitted into a 100 x 100 canvas gives (0, 25) with size 100 x 50.
QRect PaintedBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

void ExpectClipsDrawing(const QImage& image)
{
    const struct
    {
        QPoint at;
        QColor colour; // transparent: nothing painted
    } probes[] = {
        {{90, 10}, Qt::red},         // through the ring clip
        {{30, 50}, Qt::transparent}, // the clip's hole
        {{42, 50}, Qt::blue},        // the even-odd ring, painted after the clip ended
        {{50, 50}, Qt::transparent}, // its hole
        {{10, 90}, Qt::green},       // inside both nested clips
        {{80, 90}, Qt::red},         // outside the inner one
    };
    for (const auto& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.at.x() << "," << probe.at.y());
        // Direct colours come back within a step of what the document asked for.
        const QColor painted = image.pixelColor(probe.at);
        // Qt::transparent is black with alpha 0, as an unpainted pixel reads, so the same four
        // checks serve the holes.
        EXPECT_EQ(painted.alpha(), probe.colour.alpha());
        EXPECT_NEAR(painted.red(), probe.colour.red(), 1);
        EXPECT_NEAR(painted.green(), probe.colour.green(), 1);
        EXPECT_NEAR(painted.blue(), probe.colour.blue(), 1);
    }
}

double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Both images must be of one size and not empty; alpha is ignored. A pure red pixel against a
    // black one gives 255 / 765, a third.
    return sum / (3.0 * 255.0 * a.width() * a.height());
}

double DeltaE(const QColor& a, const QColor& b)
{
    const auto lab = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const double r = linear(c.redF());
        const double g = linear(c.greenF());
        const double bl = linear(c.blueF());
        // The divisors are the D65 white point, so white comes to about 1 in x, y and z, hence L
        // 100 with a and b near 0. Black gives L 0, and the two differ by about 100.
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
        const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
        const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
        return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    const auto p = lab(a);
    const auto q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

QImage InterpreterImage(const QStringList& arguments)
{
    // The folder goes when the function returns, so the image has to be loaded before that.
    const QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("reference.png"));
    QProcess gs;
    gs.start(QStringLiteral("gs"),
             QStringList{QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                         QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=png16m"),
                         QStringLiteral("-sOutputFile=") + output} +
                 arguments);
    // False when the program could not be started as well as when a minute has passed.
    if (!gs.waitForFinished(60000))
        return {};
    return QImage(output).convertToFormat(QImage::Format_RGB32);
}

} // namespace graphicstest
