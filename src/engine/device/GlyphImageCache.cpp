/*
 * Answers glyph images from a hash table, rendering each on its first request. Glyph rounds the
 * request to a Key, Find locates its slot, and on a miss Render fills the font's cached outline
 * into a new image. Slots hold indices into mImages, and keys hold indices into mFonts, so these
 * containers must be emptied in step. Grow has to run before Find whenever the table is empty or
 * half full.
 */
#include "engine/device/GlyphImageCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QTransform>

namespace {

// Glyph multiplies by these steps to build a key and Render divides by them to read it back, so
// both must use the same values.
constexpr double kAngleSteps = 4096;
constexpr double kScaleSteps = 64;
constexpr double kSubPixelSteps = 4;

} // namespace

std::uint64_t GlyphImageCache::Hash(const Key& key)
{
    // Three words of the key, each spread by an odd constant, then the high bits folded down.
    const std::uint64_t a = std::uint64_t(key.font) << 32 | key.glyph;
    const std::uint64_t b = std::uint64_t(key.scale) << 32 | std::uint64_t(key.angle) << 16 |
                            std::uint64_t(key.subX) << 8 | key.subY;
    std::uint64_t hash =
        a * 0x9E3779B97F4A7C15ull ^ b * 0xC2B2AE3D27D4EB4Full ^ key.color * 0x165667B19E3779F9ull;
    // Find masks off all but the low bits, so the high bits must be mixed into them.
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ hash >> 32;
}

// The mask needs a power-of-two table that is not empty, and the loop ends on a missing key only
// because some slot is free. The reference dies with the next Grow or EmptyImages.
GlyphImageCache::Slot& GlyphImageCache::Find(const Key& key)
{
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        Slot& slot = mSlots[i];
        if (slot.entry == kEmpty || slot.key == key)
            return slot;
    }
}

void GlyphImageCache::Grow()
{
    std::vector<Slot> old = std::move(mSlots);
    // Entries are indices into mImages, which does not change here, so slots can be rehashed
    // without touching an image.
    mSlots.assign(std::max<std::size_t>(1024, old.size() * 2), Slot{Key{}, kEmpty});
    for (const Slot& slot : old)
        if (slot.entry != kEmpty)
            Find(slot.key) = slot;
}

// Slots and images go together, since a slot left behind would index a missing image. Fonts stay,
// which keeps their indices and outlines good.
void GlyphImageCache::EmptyImages()
{
    mSlots.clear();
    mImages.clear();
    mBytes = 0;
}

GlyphImageCache& GlyphImageCache::Shared()
{
    static GlyphImageCache cache;
    return cache;
}

void GlyphImageCache::Clear()
{
    EmptyImages();
    mFonts.clear();
}

std::uint32_t GlyphImageCache::FontIndex(const QRawFont& font)
{
    for (std::size_t i = 0; i < mFonts.size(); ++i) {
        if (mFonts[i].font == font)
            return std::uint32_t(i);
    }
    mFonts.push_back({font, {}, {}});
    return std::uint32_t(mFonts.size() - 1);
}

const QImage* GlyphImageCache::Glyph(const QRawFont& font, quint32 glyph, double angle, double scale,
                                     QPointF origin, QRgb color, QPoint* topLeft)
{
    // Written as !(scale > 0) so that a NaN scale is turned away too.
    if (!(scale > 0) || scale * font.pixelSize() > kMaxPixelSize || !std::isfinite(angle))
        return nullptr;
    const double turns = angle / (2 * std::numbers::pi);
    const double pixelX = std::floor(origin.x());
    const double pixelY = std::floor(origin.y());
    Key key;
    key.font = FontIndex(font);
    key.glyph = glyph;
    key.scale = std::uint32_t(std::lround(scale * kScaleSteps));
    // Taking off the floor brings any turn into one positive turn: -90 degrees is -0.25, then
    // 0.75, then step 3072. Rounding can reach 4096, which the remainder wraps to 0.
    key.angle = std::uint16_t(std::lround((turns - std::floor(turns)) * kAngleSteps) % int(kAngleSteps));
    // An x of 10.6 gives step 2, drawn at 0.5. The minimum holds the step at 3 when a tiny
    // negative coordinate makes the fraction round to 1.
    key.subX = std::uint8_t(std::min(kSubPixelSteps - 1, std::floor((origin.x() - pixelX) * kSubPixelSteps)));
    key.subY = std::uint8_t(std::min(kSubPixelSteps - 1, std::floor((origin.y() - pixelY) * kSubPixelSteps)));
    key.color = color;

    // Counts the image about to be added: 1024 slots take 512 images, and the next one doubles the
    // table.
    if ((mImages.size() + 1) * 2 > mSlots.size())
        Grow();
    Slot* slot = &Find(key);
    if (slot->entry == kEmpty) {
        Image entry = Render(key);
        // Emptying also drops the slot found above, so the table is rebuilt and the key looked up
        // again; the new image is still held in entry.
        if (mBytes + entry.image.sizeInBytes() > kByteBudget) {
            EmptyImages();
            Grow();
            slot = &Find(key);
        }
        mBytes += entry.image.sizeInBytes();
        *slot = Slot{key, std::uint32_t(mImages.size())};
        mImages.push_back(std::move(entry));
    }
    const Image& found = mImages[slot->entry];
    // Glyphs without an outline are cached as null images, so they are not rendered again.
    if (found.image.isNull())
        return nullptr;
    *topLeft = QPoint(int(pixelX), int(pixelY)) + found.offset;
    return &found.image;
}

QPainterPath GlyphImageCache::Outline(const QRawFont& font, quint32 glyph)
{
    return Outline(FontIndex(font), glyph);
}

QPainterPath GlyphImageCache::Outline(std::uint32_t fontIndex, quint32 glyph)
{
    Font& slot = mFonts[fontIndex];
    auto outline = slot.outlines.find(glyph);
    if (outline != slot.outlines.end())
        return *outline;
    constexpr double kOutlinePixelSize = 512;
    if (!slot.outlineFont.isValid()) {
        slot.outlineFont = slot.font;
        if (slot.font.pixelSize() < kOutlinePixelSize)
            slot.outlineFont.setPixelSize(kOutlinePixelSize);
    }
    QPainterPath path = slot.outlineFont.pathForGlyph(glyph);
    // A 12-pixel font is outlined at 512 pixels and shrunk by 12/512; a font of 512 or more is
    // used as it is.
    const double shrink = slot.font.pixelSize() / slot.outlineFont.pixelSize();
    if (shrink != 1)
        path = QTransform::fromScale(shrink, shrink).map(path);
    return *slot.outlines.insert(glyph, path);
}

GlyphImageCache::Image GlyphImageCache::Render(const Key& key)
{
    const QPainterPath outline = Outline(key.font, key.glyph);
    Image entry;
    if (outline.isEmpty())
        return entry;
    // QTransform applies the last call first: the outline is scaled, then turned, then shifted by
    // the sub-pixel part.
    QTransform place;
    place.translate(key.subX / kSubPixelSteps, key.subY / kSubPixelSteps);
    place.rotateRadians(key.angle * 2 * std::numbers::pi / kAngleSteps);
    place.scale(key.scale / kScaleSteps, key.scale / kScaleSteps);
    const QPainterPath placed = place.map(outline);
    const QRectF bounds = placed.boundingRect();
    // Leaves a pixel of margin for antialiased edges: bounds from 2.3 to 9.2 give left 1 and width
    // 10.
    const int left = int(std::floor(bounds.left())) - 1;
    const int top = int(std::floor(bounds.top())) - 1;
    const QSize size(int(std::ceil(bounds.right())) - left + 1, int(std::ceil(bounds.bottom())) - top + 1);
    entry.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    entry.image.fill(Qt::transparent);
    QPainter painter(&entry.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-left, -top);
    painter.fillPath(placed, QColor::fromRgba(key.color));
    entry.offset = QPoint(left, top);
    return entry;
}
