#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QRawFont>
#include <QRgb>

// Glyphs rendered once as tinted images at a given turn, scale and sub-pixel position, for text that
// turns glyph by glyph (text on arcs): a raster painter then only copies pixels instead of filling an
// outline per glyph. Turns are kept in steps of 1/4096 of a full turn, scales in steps of 1/64 pixel
// per point and positions in quarter pixels, all below what shows. The cache empties itself when it
// passes its byte budget. Main thread only.
class GlyphImageCache
{
public:
    static constexpr std::int64_t kByteBudget = 32 * 1024 * 1024;
    // Glyphs larger than this many device pixels are better filled as outlines.
    static constexpr double kMaxPixelSize = 256;

    struct Image
    {
        QImage image;
        // Where the image's top-left corner lies relative to the glyph origin's pixel.
        QPoint offset;
    };

    static GlyphImageCache& Shared();

    // The glyph with its origin at a device position, turned by an angle (radians, clockwise as
    // seen) and scaled (device pixels per font unit), in a colour; where its image goes is answered
    // in topLeft. Null when the glyph has no outline (a space) or is too large for the cache.
    const QImage* Glyph(const QRawFont& font, quint32 glyph, double angle, double scale, QPointF origin,
                        QRgb color, QPoint* topLeft);

    // The glyph's outline at the font's size, taken from the font at a size its hinting leaves alone.
    QPainterPath Outline(const QRawFont& font, quint32 glyph);

    void Clear();
    [[nodiscard]] std::int64_t ByteCount() const { return mBytes; }

private:
    struct Key
    {
        std::uint32_t font;
        std::uint32_t glyph;
        std::uint32_t scale;
        std::uint16_t angle;
        std::uint8_t subX;
        std::uint8_t subY;
        QRgb color;
        friend bool operator==(const Key&, const Key&) = default;
    };
    // An open-addressing slot: the key and where its image is, or kEmpty.
    struct Slot
    {
        Key key;
        std::uint32_t entry;
    };
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Font
    {
        QRawFont font;
        // The font at a size its hinting leaves alone, for outlines: a small font's own outlines are
        // fitted to its pixel grid, which makes its glyphs heavy when they are drawn larger.
        QRawFont outlineFont;
        QHash<quint32, QPainterPath> outlines;
    };

    static std::uint64_t Hash(const Key& key);
    std::uint32_t FontIndex(const QRawFont& font);
    // The slot holding the key, or the empty slot where it belongs.
    Slot& Find(const Key& key);
    void Grow();
    void EmptyImages();
    QPainterPath Outline(std::uint32_t fontIndex, quint32 glyph);
    Image Render(const Key& key);

    std::vector<Font> mFonts;
    // A power of two of slots (linear probing), at most half of them used; the images stay put.
    std::vector<Slot> mSlots;
    std::deque<Image> mImages;
    std::int64_t mBytes = 0;
};
