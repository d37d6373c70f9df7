/*
 * Checks that shadings come out pixel for pixel like a simpler way of painting the same thing. The
 * first test compares drawShading under a clip with a single QPainter fill of the whole canvas,
 * using a brush that GradientOf makes from the same shading. The second compares shadePath with
 * drawShading clipped to the same path. AddPath replays a QPainterPath into the context, so both
 * sides of each comparison start from the same outline. The images must be equal without
 * tolerance, and each test also checks that something was painted at all.
 */
#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "engine/device/GPainterContext.h"

namespace {

QImage Canvas()
{
    // Tall enough for many bands of rows, with a last band cut short.
    QImage canvas(90, 203, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    return canvas;
}

// A radial shading uses start as its centre and ignores end. The specific gradients are cut down
// to QGradient so both branches have one type; nothing is lost, as the base class holds their
// data. Beyond the ends the colour either stays as it is or runs back and forth.
QGradient GradientOf(const GContext::Shading& shading)
{
    QGradient gradient = shading.kind == GContext::Shading::Kind::Radial
                             ? QGradient(QRadialGradient(shading.start, shading.radius))
                             : QGradient(QLinearGradient(shading.start, shading.end));
    gradient.setSpread(shading.reflect ? QGradient::ReflectSpread : QGradient::PadSpread);
    gradient.setColorAt(0, shading.startColor);
    gradient.setColorAt(1, shading.endColor);
    return gradient;
}

// The outline crosses itself, so the fill rule matters: winding fills the middle of the star,
// which odd-even would leave empty. AddPath does not pass the rule on, so this one has to match
// what the context's clip uses.
QPainterPath Star()
{
    QPainterPath star;
    star.moveTo(50, 0);
    star.lineTo(80, 95);
    star.lineTo(5, 35);
    star.lineTo(95, 35);
    star.lineTo(20, 95);
    star.closeSubpath();
    star.setFillRule(Qt::WindingFill);
    return star;
}

// Qt stores a curve as three elements, the first control point marked as the curve and two data
// elements after it, so a curve takes i two further. The path is closed once, after the last
// element, which suits outlines of a single subpath.
void AddPath(GContext& context, const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            context.moveTo(e.x, e.y);
        } else if (e.isLineTo()) {
            context.lineTo(e.x, e.y);
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            context.curveTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
        }
    }
    context.closePath();
}

// The clip and the shading are both given in coordinates before the transformation; an empty clip
// means that none is set.
struct ShadingCase
{
    const char* name;
    QTransform transform;
    GContext::Shading shading;
    QPainterPath clip;
};

} // namespace

// A shading fills exactly what the clip lets through, whatever the transformation, without seams: the
// same pixels as one fill of the whole device through the same clip.
TEST(ContextShadingTest, ShadingFillsTheClipWithoutSeams)
{
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(3.3, 2.7, 80.6, 96.2));
    ellipse.setFillRule(Qt::WindingFill);
    using Kind = GContext::Shading::Kind;
    const GContext::Shading axial{
        .kind = Kind::Axial, .start = {0, 0}, .end = {0, 90}, .startColor = Qt::red, .endColor = Qt::blue};
    // The end colour is translucent, so a row painted twice where two bands meet would differ from
    // the single fill.
    const GContext::Shading reflected{.kind = Kind::Axial,
                                      .start = {10, 10},
                                      .end = {40, 30},
                                      .startColor = Qt::yellow,
                                      .endColor = QColor(0, 128, 0, 160),
                                      .reflect = true};
    const GContext::Shading radial{.kind = Kind::Radial,
                                   .start = {50, 50},
                                   .end = {},
                                   .radius = 45,
                                   .startColor = Qt::white,
                                   .endColor = Qt::black};
    // In a chain of calls the last one applies first: the turned star is moved with its centre
    // (50, 50) to the origin, turned there and then placed at (45, 100).
    const ShadingCase cases[] = {
        {"scaled", QTransform::fromScale(1.0, 2.0).translate(0.4, 0.6), axial, ellipse},
        {"turned", QTransform().translate(45, 100).rotate(33).translate(-50, -50), reflected, Star()},
        {"mirrored", QTransform(-1, 0, 0, 2, 90, 0), radial, ellipse},
        {"unclipped", QTransform::fromScale(0.9, 2.1), radial, QPainterPath()},
    };
    for (const ShadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage drawn = Canvas();
        {
            QPainter painter(&drawn);
            GPainterContext context(painter);
            context.concatTransform(c.transform);
            if (!c.clip.isEmpty()) {
                context.beginPath();
                AddPath(context, c.clip);
                context.clip();
            }
            context.drawShading(c.shading);
        }
        QImage expected = Canvas();
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(c.transform);
            if (!c.clip.isEmpty())
                painter.setClipPath(c.clip);
            // The clip stays where it was set on the device. Without the transformation the
            // rectangle covers the whole canvas exactly, and the brush carries the transformation
            // instead.
            painter.resetTransform();
            QBrush brush(GradientOf(c.shading));
            brush.setTransform(c.transform);
            painter.fillRect(QRectF(expected.rect()), brush);
        }
        EXPECT_EQ(drawn, expected);
        // Something was painted, and nothing outside the clip.
        EXPECT_NE(drawn, Canvas());
        if (!c.clip.isEmpty()) {
            const QPoint outside = c.transform.map(QPointF(-200, -200)).toPoint();
            if (drawn.rect().contains(outside)) {
                EXPECT_EQ(drawn.pixelColor(outside), QColor(Qt::white));
            }
        }
    }
}

// A shading inside a path, filled through the path where that is cheaper than clipping to it, gives
// the pixels of the shading clipped to the path: small turned and curved shapes, an upright rectangle,
// and a shape taller than the rows filled through their outline.
TEST(ContextShadingTest, ShadingInAPathPaintsWhatTheClippedShadingPaints)
{
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(3.3, 2.7, 30.6, 36.2));
    QPainterPath rectangle;
    rectangle.addRect(QRectF(10.25, 12.5, 40.5, 30.75));
    QPainterPath tall;
    tall.addEllipse(QRectF(5, 5, 80, 190));
    using Kind = GContext::Shading::Kind;
    const GContext::Shading axial{
        .kind = Kind::Axial, .start = {0, 0}, .end = {40, 30}, .startColor = Qt::red, .endColor = Qt::blue};
    const GContext::Shading radial{.kind = Kind::Radial,
                                   .start = {25, 25},
                                   .end = {},
                                   .radius = 30,
                                   .startColor = Qt::white,
                                   .endColor = QColor(0, 128, 0)};
    // A quarter turn keeps the rectangle's edges upright: x 10.25 to 50.75 and y 12.5 to 43.25
    // land on x 1.75 to 32.5 and y 70.25 to 110.75, with the sides swapped.
    const ShadingCase cases[] = {
        {"turned star", QTransform().translate(40, 40).rotate(33).scale(0.5, 0.5).translate(-50, -50), axial,
         Star()},
        {"curved", QTransform::fromTranslate(20.4, 30.6), radial, ellipse},
        {"upright rectangle", QTransform::fromScale(1.3, 1.1), axial, rectangle},
        {"turned rectangle", QTransform().translate(45, 60).rotate(90), radial, rectangle},
        {"tall", QTransform(), radial, tall},
    };
    for (const ShadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways share the canvas, transformation and path and part only at the last step.
        // shadePath takes the current path itself, so no clip is set for it.
        const auto paint = [&c](bool throughPath) {
            QImage image = Canvas();
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            GPainterContext context(painter);
            context.concatTransform(c.transform);
            context.beginPath();
            AddPath(context, c.clip);
            if (throughPath) {
                context.shadePath(c.shading);
            } else {
                context.clip();
                context.drawShading(c.shading);
            }
            return image;
        };
        // The clipped image is the reference. It must differ from a blank canvas first, or two
        // empty images would count as a match.
        const QImage clipped = paint(false);
        EXPECT_NE(clipped, Canvas());
        EXPECT_EQ(paint(true), clipped);
    }
}
