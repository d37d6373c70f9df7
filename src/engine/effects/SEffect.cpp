/*
 * Writes an item's effect, with its nested effect data and gradient, as one flat 62-byte blob and
 * reads it back. Fields are handled one by one in offset order, so the blob stays little-endian
 * whatever the machine. A change to the order or width of a field has to be made in both
 * directions, or existing blobs will be misread.
 */
#include "engine/effects/SEffect.h"

#include "engine/dap/ByteCursor.h"
#include "engine/dap/ByteSink.h"
#include "foundation/CReportError.h"

namespace {

// Six bytes in the order red, green, blue, which GetRGB mirrors.
void PutRGB(ByteSink& sink, const RGBColor& c)
{
    sink.LE16(c.red);
    sink.LE16(c.green);
    sink.LE16(c.blue);
}

void GetRGB(ByteCursor& in, RGBColor* c)
{
    in.LE16(&c->red);
    in.LE16(&c->green);
    in.LE16(&c->blue);
}

} // namespace

QByteArray SEffect::Archive() const
{
    // The buffer gets its full size first because the sink writes into a fixed span: 6 bytes of
    // head, 28 of effect data and 28 of gradient.
    QByteArray bytes(kStoredSize, '\0');
    ByteSink sink(std::span(reinterpret_cast<uint8_t*>(bytes.data()), std::size_t(bytes.size())));
    sink.U8(shapeId);
    sink.U8(padding);
    sink.LE16(modifiers);
    sink.LE16(currentSurface);
    const SEffectData& d = effectData;
    sink.LE16(d.effectId);
    // The casts on signed fields keep the bit pattern, so negative values survive the round trip.
    sink.LE16(uint16_t(d.effectType));
    sink.U8(uint8_t(d.isDefaultColor));
    sink.Bytes(d.colors);
    const SGradientData& g = d.gradientData;
    sink.LE16(uint16_t(g.style));
    PutRGB(sink, g.color1);
    PutRGB(sink, g.color2);
    PutRGB(sink, g.outlineColor);
    sink.LE16(uint16_t(g.outlineWidth));
    sink.LE16(uint16_t(g.angle));
    sink.LE16(uint16_t(g.centerX));
    sink.LE16(uint16_t(g.centerY));
    return bytes;
}

SEffect SEffect::Unarchive(const QByteArray& bytes)
{
    SEffect effect;
    // The member default is kNoSurface, so this is needed for a rejected blob to come back as all
    // zeros.
    effect.currentSurface = 0;
    if (bytes.size() != kStoredSize) {
        CReportError::ReportError(__FILE__, __LINE__);
        return effect;
    }
    ByteCursor in(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), std::size_t(bytes.size())));
    in.U8(&effect.shapeId);
    in.U8(&effect.padding);
    in.LE16(&effect.modifiers);
    in.LE16(&effect.currentSurface);
    SEffectData& d = effect.effectData;
    in.LE16(&d.effectId);
    in.LE16(&d.effectType);
    in.S8(&d.isDefaultColor);
    for (uint8_t& c : d.colors)
        in.U8(&c);
    SGradientData& g = d.gradientData;
    in.LE16(&g.style);
    GetRGB(in, &g.color1);
    GetRGB(in, &g.color2);
    GetRGB(in, &g.outlineColor);
    in.LE16(&g.outlineWidth);
    in.LE16(&g.angle);
    in.LE16(&g.centerX);
    in.LE16(&g.centerY);
    return effect;
}
