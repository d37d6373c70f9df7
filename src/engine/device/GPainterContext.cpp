#include "engine/device/GPainterContext.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QHash>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QRadialGradient>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include "engine/device/GlyphImageCache.h"

namespace {

// Qt measures the miter limit in pen widths from the join point, half the graphics-context measure
// of 10. Past the limit a join is bevelled, as a graphics context does, rather than clipped, so that
// thin slivers (the sides of extruded letters) grow no spikes.
constexpr qreal kMiterLimit = 5.0;

// Whether the face has PostScript (CFF) outlines: a PDF would hold them as TrueType outlines converted
// from them, which lie a little beside where each glyph belongs. Its tables are read once per face.
bool hasPostScriptOutlines(const QRawFont& font)
{
    static QHash<QString, bool> known; // drawing is on the main thread
    const QString face = font.familyName() + u'\n' + font.styleName();
    auto found = known.constFind(face);
    if (found == known.cend())
        found = known.insert(face, !font.fontTable("CFF ").isEmpty());
    return *found;
}

} // namespace

GPainterContext::GPainterContext(QPainter& painter) : mPainter(painter)
{
    mPainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

QRectF GPainterContext::visibleRect() const
{
    const QPaintDevice* device = mPainter.device();
    if (!device)
        return {};
    QRectF visible = mPainter.transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (mPainter.hasClipping())
        visible = visible.intersected(mPainter.clipBoundingRect());
    return visible;
}

QTransform GPainterContext::deviceTransform() const
{
    return mPainter.deviceTransform();
}

void GPainterContext::onSaveGState()
{
    mPainter.save();
}

void GPainterContext::onRestoreGState()
{
    mPainter.restore();
}

void GPainterContext::paintPath(const QPainterPath& path, DrawingMode mode, const GState& state)
{
    if (mode != DrawingMode::Stroke)
        mPainter.fillPath(path, state.fill);
    if (mode != DrawingMode::Fill) {
        QPen pen(state.stroke, state.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
        pen.setMiterLimit(kMiterLimit);
        mPainter.strokePath(path, atLeastOnePixelWide(pen));
    }
}

bool GPainterContext::onRasterDevice() const
{
    const QPaintEngine* engine = mPainter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

QPen GPainterContext::atLeastOnePixelWide(QPen pen) const
{
    if (!onRasterDevice() || pen.isCosmetic())
        return pen;
    const double scale = std::sqrt(std::abs(mPainter.deviceTransform().determinant()));
    if (scale > 0 && pen.widthF() * scale < 1)
        pen.setWidthF(1 / scale);
    return pen;
}

void GPainterContext::clipToPath(const QPainterPath& path)
{
    mPainter.setClipPath(path, mPainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

namespace {

QGradient gradientOf(const GContext::Shading& shading)
{
    QGradient gradient;
    if (shading.kind == GContext::Shading::Kind::Radial) {
        gradient = QRadialGradient(shading.start, shading.radius);
    } else {
        gradient = QLinearGradient(shading.start, shading.end);
    }
    gradient.setSpread(shading.reflect ? QGradient::ReflectSpread : QGradient::PadSpread);
    gradient.setColorAt(0, shading.startColor);
    gradient.setColorAt(1, shading.endColor);
    return gradient;
}

// A rectangle along the axes: Qt clips to one at whole pixels, cheaply.
bool isUprightRectangle(const QPainterPath& path, const QTransform& transform)
{
    if (transform.type() > QTransform::TxScale || path.elementCount() < 4 || path.elementCount() > 5)
        return false;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element from = path.elementAt(i - 1);
        const QPainterPath::Element to = path.elementAt(i);
        if (!to.isLineTo() || (from.x != to.x && from.y != to.y))
            return false;
    }
    return true;
}

} // namespace

void GPainterContext::paintShadingInPath(const QPainterPath& path, const Shading& shading)
{
    // A turned or curved shape a few rows tall on a raster device is filled through its path: making
    // the path a clip costs the raster engine several times the fill (a sign of 5,000 gradient shapes
    // spent most of its drawing there). Upright rectangles and taller shapes keep the clip and the
    // fill in bands of rows below.
    constexpr double kMostRowsFilledThroughThePath = 64;
    const QTransform transform = mPainter.combinedTransform();
    if (onRasterDevice() && !isUprightRectangle(path, transform) &&
        transform.mapRect(path.controlPointRect()).height() <= kMostRowsFilledThroughThePath) {
        mPainter.fillPath(path, QBrush(gradientOf(shading)));
        return;
    }
    GContext::paintShadingInPath(path, shading);
}

void GPainterContext::paintShading(const Shading& shading)
{
    const QGradient gradient = gradientOf(shading);
    // The shading covers whatever the clip lets through.
    if (paintShadingInRows(gradient))
        return;
    const QRectF area = mPainter.hasClipping()
                            ? mPainter.clipBoundingRect()
                            : mPainter.worldTransform().inverted().mapRect(QRectF(mPainter.viewport()));
    mPainter.fillRect(area, gradient);
}

bool GPainterContext::paintShadingInRows(const QGradient& gradient)
{
    const QPaintDevice* device = mPainter.device();
    if (!device || !onRasterDevice())
        return false;
    // The painter's coordinates after a reset must be the device's pixels (no high-DPI scale, no
    // redirection).
    const QTransform transform = mPainter.combinedTransform();
    if (transform != mPainter.deviceTransform() || !transform.isInvertible())
        return false;
    QRect area(0, 0, device->width(), device->height());
    if (mPainter.hasClipping())
        area &= transform.mapRect(mPainter.clipBoundingRect()).toAlignedRect();
    if (area.isEmpty())
        return true;

    // Whole device pixels under the clip, the gradient carried into device space by the brush. Qt's
    // raster engine hands a fill of many spans to the global thread pool, and on a large image the
    // hand-offs cost more than the fill; a few rows at a time stay on this thread.
    constexpr int kRowsPerFill = 4;
    QBrush brush(gradient);
    brush.setTransform(transform);
    mPainter.save();
    mPainter.resetTransform();
    for (int top = area.top(); top <= area.bottom(); top += kRowsPerFill)
        mPainter.fillRect(
            QRect(area.left(), top, area.width(), std::min(kRowsPerFill, area.bottom() - top + 1)), brush);
    mPainter.restore();
    return true;
}

double GPainterContext::rasterScale() const
{
    if (!onRasterDevice())
        return 0;
    const QTransform m = mPainter.deviceTransform();
    return std::max(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
}

void GPainterContext::applyTransform(const QTransform& transform)
{
    mPainter.setWorldTransform(transform, true);
}

void GPainterContext::paintImage(const QRectF& rect, const QImage& image, Interpolation interpolation,
                                 const GState&)
{
    if (paintImageUnscaled(rect, image))
        return;
    const bool smooth = mPainter.testRenderHint(QPainter::SmoothPixmapTransform);
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, interpolation == Interpolation::Smooth);
    mPainter.drawImage(rect, image);
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

bool GPainterContext::paintImageUnscaled(const QRectF& rect, const QImage& image)
{
    if (!onRasterDevice())
        return false;
    const QTransform device = mPainter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return false;
    const QRectF target = device.mapRect(rect);
    // An image sized to the device's pixels may miss its rectangle by a rounding on each side.
    constexpr double kTolerance = 1.0;
    if (std::abs(target.width() - image.width()) > kTolerance ||
        std::abs(target.height() - image.height()) > kTolerance)
        return false;
    // Pixel for pixel, centred where the rectangle is, rather than resampled.
    const QPointF corner = target.center() - QPointF(image.width() / 2.0, image.height() / 2.0);
    mPainter.save();
    mPainter.resetTransform();
    mPainter.drawImage(QPoint(int(std::lround(corner.x())), int(std::lround(corner.y()))), image);
    mPainter.restore();
    return true;
}

void GPainterContext::paintPicture(const QPicture& picture, const GState&)
{
    // A picture may change the painter's state as it replays; it leaves ours as it found it.
    mPainter.save();
    // A picture replays its transformations scaled by the device's resolution over its own (a printer
    // or a PDF file at 1200 dpi enlarges it twelve times); the engine's coordinates are the device's.
    if (const QPaintDevice* device = mPainter.device();
        device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
        mPainter.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                       double(picture.logicalDpiY()) / device->logicalDpiY());
    mPainter.drawPicture(0, 0, picture);
    mPainter.restore();
}

void GPainterContext::paintGlyphs(const QRawFont& font, std::span<const PlacedGlyph> glyphs,
                                  const QBrush& fill, const QPen& outline, const GState&)
{
    if (outline.style() == Qt::NoPen && fill.style() == Qt::SolidPattern &&
        paintGlyphImages(font, glyphs, fill.color()))
        return;
    // Otherwise each glyph is a glyph run (text in a PDF) or, with an outline or on a raster device, a
    // path: Qt would draw a small font's run on a raster device from outlines fitted to its pixel grid.
    // A face of PostScript outlines draws paths on a PDF too (see hasPostScriptOutlines). Paths on a PDF
    // come with their run drawn where it cannot show, so that the PDF's text can still be found and copied.
    const bool raster = onRasterDevice();
    const bool asRun = !raster && outline.style() == Qt::NoPen && !hasPostScriptOutlines(font);
    const bool unseenRun = !raster && !asRun;
    mPainter.save();
    const QTransform world = mPainter.worldTransform();
    QGlyphRun run;
    run.setRawFont(font);
    const QPointF origin(0, 0);
    for (const PlacedGlyph& glyph : glyphs) {
        mPainter.setWorldTransform(glyph.transform * world);
        if (asRun) {
            run.setRawData(&glyph.index, &origin, 1);
            mPainter.setPen(QPen(fill, 0));
            mPainter.drawGlyphRun(origin, run);
            continue;
        }
        const QPainterPath path =
            raster ? GlyphImageCache::Shared().Outline(font, glyph.index) : font.pathForGlyph(glyph.index);
        if (fill.style() != Qt::NoBrush)
            mPainter.fillPath(path, fill);
        if (outline.style() != Qt::NoPen)
            mPainter.strokePath(path, atLeastOnePixelWide(outline));
    }
    if (unseenRun) {
        // Clipped to a speck far off the page: a transparent run would make print drivers flatten the
        // page into a picture, and a PDF writer drops a run clipped away whole.
        mPainter.setWorldTransform(world);
        mPainter.setClipRect(QRectF(-1e6, -1e6, 0.01, 0.01));
        mPainter.setPen(QPen(Qt::black, 0));
        for (const PlacedGlyph& glyph : glyphs) {
            mPainter.setWorldTransform(glyph.transform * world);
            run.setRawData(&glyph.index, &origin, 1);
            mPainter.drawGlyphRun(origin, run);
        }
    }
    mPainter.restore();
}

bool GPainterContext::paintGlyphImages(const QRawFont& font, std::span<const PlacedGlyph> glyphs,
                                       const QColor& color)
{
    if (!onRasterDevice())
        return false;
    const QTransform device = mPainter.deviceTransform();
    // Pages and thumbnails are drawn onto whole pixels, scaled across and down a little apart; a
    // glyph drawn at the mean of the two is less than a hundredth off in either direction.
    constexpr double kTolerance = 0.01;
    for (const PlacedGlyph& glyph : glyphs) {
        const QTransform m = glyph.transform * device;
        const double scale = std::hypot(m.m11(), m.m12());
        if (m.type() == QTransform::TxProject || std::abs(m.m11() - m.m22()) > kTolerance * scale ||
            std::abs(m.m12() + m.m21()) > kTolerance * scale ||
            scale * font.pixelSize() > GlyphImageCache::kMaxPixelSize)
            return false;
    }
    GlyphImageCache& cache = GlyphImageCache::Shared();
    const QRgb rgba = color.rgba();
    mPainter.save();
    mPainter.resetTransform();
    for (const PlacedGlyph& glyph : glyphs) {
        const QTransform m = glyph.transform * device;
        QPoint topLeft;
        const double scale = (std::hypot(m.m11(), m.m12()) + std::hypot(m.m21(), m.m22())) / 2;
        const QImage* image = cache.Glyph(font, glyph.index, std::atan2(m.m12(), m.m11()), scale,
                                          QPointF(m.dx(), m.dy()), rgba, &topLeft);
        if (image)
            mPainter.drawImage(topLeft, *image);
    }
    mPainter.restore();
    return true;
}

void GPainterContext::paintTextDocument(const QTextDocument& document, const QRectF& clip, const GState&)
{
    if (paintTextDocumentGlyphs(document, clip))
        return;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = clip;
    mPainter.save();
    if (!clip.isNull())
        mPainter.setClipRect(clip, Qt::IntersectClip);
    document.documentLayout()->draw(&mPainter, context);
    mPainter.restore();
}

namespace {

// Whether every block is plain text Qt's document drawing adds nothing to but glyphs and their lines.
bool isPlainText(const QTextDocument& document)
{
    if (!document.rootFrame()->childFrames().isEmpty())
        return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textList() || block.blockFormat().background().style() != Qt::NoBrush || !block.layout())
            return false;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() || format.background().style() != Qt::NoBrush ||
                format.hasProperty(QTextFormat::TextUnderlineColor) ||
                format.underlineStyle() > QTextCharFormat::SingleUnderline)
                return false;
        }
    }
    return true;
}

// Whether a font of the document has PostScript (CFF) outlines (see hasPostScriptOutlines).
bool documentHasPostScriptOutlines(const QTextDocument& document)
{
    static QHash<QString, bool> known; // by the font's description; drawing is on the main thread
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QFont font = it.fragment().charFormat().font();
            const QString key = font.key();
            auto found = known.constFind(key);
            if (found == known.cend()) {
                const QRawFont raw = QRawFont::fromFont(font);
                found = known.insert(key, raw.isValid() && hasPostScriptOutlines(raw));
            }
            if (*found)
                return true;
        }
    return false;
}

} // namespace

bool GPainterContext::paintTextDocumentGlyphs(const QTextDocument& document, const QRectF& clip)
{
    // A PDF takes Qt's own text, but for fonts of PostScript outlines (see paintGlyphs).
    if (!isPlainText(document) || (!onRasterDevice() && !documentHasPostScriptOutlines(document)))
        return false;
    mPainter.save();
    if (!clip.isNull())
        mPainter.setClipRect(clip, Qt::IntersectClip);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const double top = origin.y() + line.y();
            if (!clip.isNull() && (top > clip.bottom() || top + line.height() < clip.top()))
                continue;
            const int lineStart = line.textStart();
            const int lineEnd = lineStart + line.textLength();
            // Each fragment (a run of one character format) on the line.
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int start = fragment.position() - block.position();
                const int from = std::max(lineStart, start);
                const int to = std::min(lineEnd, start + fragment.length());
                if (from >= to)
                    continue;
                const QTextCharFormat format = fragment.charFormat();
                const QBrush foreground = format.foreground();
                const QBrush fill = foreground.style() == Qt::NoBrush ? QBrush(Qt::black)
                                    : foreground.color().alpha() == 0 ? QBrush(Qt::NoBrush)
                                                                      : foreground;
                const QPen outline =
                    format.hasProperty(QTextFormat::TextOutline) ? format.textOutline() : QPen(Qt::NoPen);
                for (const QGlyphRun& run : line.glyphRuns(from, to - from))
                    paintGlyphRun(run, origin, top + line.ascent(), fill, outline);
            }
        }
    }
    mPainter.restore();
    return true;
}

void GPainterContext::paintGlyphRun(const QGlyphRun& run, QPointF origin, double baseline, const QBrush& fill,
                                    const QPen& outline)
{
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    std::vector<PlacedGlyph> placed;
    placed.reserve(size_t(indexes.size()));
    for (qsizetype g = 0; g < indexes.size() && g < positions.size(); ++g)
        placed.push_back({indexes[g], QTransform::fromTranslate(positions[g].x() + origin.x(),
                                                                positions[g].y() + origin.y())});
    const QRawFont font = run.rawFont();
    drawGlyphs(font, placed, fill, outline);
    if (!run.underline() && !run.strikeOut() && !run.overline())
        return;
    // Lines under, through and over the run, as Qt draws them.
    const QRectF bounds = run.boundingRect().translated(origin);
    const double thickness = std::max(font.lineThickness(), 1.0 / 16);
    const QColor color = fill.style() != Qt::NoBrush ? fill.color() : outline.color();
    const auto rule = [&](double y) {
        mPainter.fillRect(QRectF(bounds.left(), y - thickness / 2, bounds.width(), thickness), color);
    };
    if (run.underline())
        rule(baseline + font.underlinePosition());
    if (run.strikeOut())
        rule(baseline - font.xHeight() / 2);
    if (run.overline())
        rule(baseline - font.ascent());
}
