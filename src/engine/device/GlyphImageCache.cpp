#include "engine/device/GlyphImageCache.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QTransform>

namespace {

constexpr double kAngleSteps = 4096;
constexpr double kScaleSteps = 64;
constexpr double kSubPixelSteps = 4;

} // namespace

std::size_t GlyphImageCache::KeyHash::operator()(const Key& key) const noexcept
{
    std::size_t hash = key.font;
    for (std::size_t part : {std::size_t(key.glyph), std::size_t(key.scale), std::size_t(key.angle),
                             std::size_t(key.subX) << 8 | key.subY, std::size_t(key.color)})
        hash = hash * 1000003u ^ part;
    return hash;
}

GlyphImageCache& GlyphImageCache::Shared()
{
    static GlyphImageCache cache;
    return cache;
}

void GlyphImageCache::Clear()
{
    mImages.clear();
    mFonts.clear();
    mBytes = 0;
}

std::uint32_t GlyphImageCache::FontIndex(const QRawFont& font)
{
    for (std::size_t i = 0; i < mFonts.size(); ++i) {
        if (mFonts[i].font == font)
            return std::uint32_t(i);
    }
    mFonts.push_back({font, {}});
    return std::uint32_t(mFonts.size() - 1);
}

const QImage* GlyphImageCache::Glyph(const QRawFont& font, quint32 glyph, double angle, double scale,
                                     QPointF origin, QRgb color, QPoint* topLeft)
{
    if (!(scale > 0) || scale * font.pixelSize() > kMaxPixelSize || !std::isfinite(angle))
        return nullptr;
    const double turns = angle / (2 * std::numbers::pi);
    const double pixelX = std::floor(origin.x());
    const double pixelY = std::floor(origin.y());
    Key key;
    key.font = FontIndex(font);
    key.glyph = glyph;
    key.scale = std::uint32_t(std::lround(scale * kScaleSteps));
    key.angle = std::uint16_t(std::lround((turns - std::floor(turns)) * kAngleSteps) % int(kAngleSteps));
    key.subX = std::uint8_t(std::min(kSubPixelSteps - 1, std::floor((origin.x() - pixelX) * kSubPixelSteps)));
    key.subY = std::uint8_t(std::min(kSubPixelSteps - 1, std::floor((origin.y() - pixelY) * kSubPixelSteps)));
    key.color = color;

    auto found = mImages.find(key);
    if (found == mImages.end()) {
        Font& slot = mFonts[key.font];
        auto outline = slot.outlines.find(glyph);
        if (outline == slot.outlines.end())
            outline = slot.outlines.insert(glyph, font.pathForGlyph(glyph));
        Image entry;
        if (!outline->isEmpty()) {
            QTransform place;
            place.translate(key.subX / kSubPixelSteps, key.subY / kSubPixelSteps);
            place.rotateRadians(key.angle * 2 * std::numbers::pi / kAngleSteps);
            place.scale(key.scale / kScaleSteps, key.scale / kScaleSteps);
            const QPainterPath placed = place.map(*outline);
            const QRectF bounds = placed.boundingRect();
            const int left = int(std::floor(bounds.left())) - 1;
            const int top = int(std::floor(bounds.top())) - 1;
            const QSize size(int(std::ceil(bounds.right())) - left + 1,
                             int(std::ceil(bounds.bottom())) - top + 1);
            entry.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            entry.image.fill(Qt::transparent);
            QPainter painter(&entry.image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(-left, -top);
            painter.fillPath(placed, QColor::fromRgba(color));
            entry.offset = QPoint(left, top);
        }
        if (mBytes + entry.image.sizeInBytes() > kByteBudget) {
            mImages.clear();
            mBytes = 0;
        }
        mBytes += entry.image.sizeInBytes();
        found = mImages.emplace(key, std::move(entry)).first;
    }
    if (found->second.image.isNull())
        return nullptr;
    *topLeft = QPoint(int(pixelX), int(pixelY)) + found->second.offset;
    return &found->second.image;
}
