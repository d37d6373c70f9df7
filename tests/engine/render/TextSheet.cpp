/*
 * Builds a sample text message for an effect variant and a kind of placement, then paints it into
 * an image of one tile. MessageFor fills the message, measures it with BoundsOf and moves its
 * pivot so that the bounds sit in the middle of the tile. Render measures it again, lets
 * TileTransform shrink what is too large, and draws through the engine's shared draw device,
 * opened just before the drawing call and closed after it.
 */
#include "TextSheet.h"

#include <QFileInfo>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <cstring>

#include "engine/core/CalclibPlacement.h"
#include "engine/device/GPainterContext.h"
#include "engine/effects/CannedEffect.h"
#include "engine/entry/DaptypeMessage.h"
#include "engine/entry/SDapLib.h"
#include "engine/type/SPolyFont.h"

namespace textsheet {

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char kText[] = "Happy Birthday";

// Built on the first call and kept, so the pointer a message holds to it stays valid.
const SPolyFont& Font()
{
    static const SPolyFont font(QRawFont(QString::fromLatin1(kFontFile), 12));
    return font;
}

} // namespace

const char* NameOf(Setting setting)
{
    switch (setting) {
    case Setting::Straight:
        return "straight";
    case Setting::Turned:
        return "turned";
    case Setting::Skewed:
        return "skewed";
    case Setting::ClockwiseArc:
        return "clockwise-arc";
    case Setting::CounterclockwiseArc:
        return "counterclockwise-arc";
    }
    return "";
}

Placement PlacementOf(Setting setting)
{
    Placement p;
    p.length = 2000;
    p.breadth = 400;
    switch (setting) {
    case Setting::Straight:
        break;
    case Setting::Turned:
        // Angles count 65536 to a full turn: 0xF555 is 2731 short of that, and 2731 / 65536 * 360
        // is 15 degrees.
        p.baselineAngle = 0xF555; // 15 degrees up to the right
        break;
    case Setting::Skewed:
        p.skew = 0x0AAB; // 15 degrees
        break;
    case Setting::ClockwiseArc:
    case Setting::CounterclockwiseArc:
        p.type =
            setting == Setting::ClockwiseArc ? Placement::kClockwiseArc : Placement::kCounterclockwiseArc;
        p.angleRange = 0x4000;
        break;
    }
    return p;
}

const std::vector<Variant>& Variants()
{
    static const std::vector<Variant> variants = {
        {"plain", 0x0000},
        {"strata", 0x1042},
        {"outlines", 0x7002},
        {"outlines-overlapping", 0x7012},
        {"outlines-merged", 0x7022},
        {"balloon", 0x2000},
        {"balloon-staggered", 0x2000, 0x0100},
        {"anchored-shadow", 0x3025},
        {"anchored-shadow-back", 0x3040},
        {"anchored-shadow-bands", 0x30C3},
        {"floating-shadow", 0x3145},
        {"layer", 0x4054},
        {"block", 0x5014},
        {"perspective", 0x6015},
        {"perspective-flat", 0x6115},
        {"perspective-layered", 0x6415},
        {"perspective-zoom", 0x6815},
        {"perspective-turning", 0x6322},
        {"perspective-spiral", 0x6382},
    };
    return variants;
}

bool FontAvailable()
{
    return QFileInfo::exists(QString::fromLatin1(kFontFile));
}

const std::array<uint32_t, 23>& Colours()
{
    static const std::array<uint32_t, 23> colours = {0,  0,  12, 2,  20, 28, 36, 44, 52, 60, 68, 76,
                                                     84, 92, 14, 22, 30, 38, 46, 54, 62, 70, 78};
    return colours;
}

DapMessage MessageFor(const Variant& variant, Setting setting, const uint32_t* colours)
{
    DapMessage m;
    m.placement = PlacementOf(setting);
    m.textLength = uint16_t(std::strlen(kText));
    // The message holds pointers to the text, the font and the colours. The first two are static,
    // but a caller's colour array has to outlive the message.
    m.text = reinterpret_cast<const uint8_t*>(kText);
    m.font = &Font();
    m.outlineWidth = 300;
    m.style = variant.style;
    m.alignment = 0x11;
    CannedEffect::CannedEffectData(&m.recipe, variant.code, CannedEffect::kShapeVariant);
    m.colours = colours;
    // Measured after the other fields are set, because the shift depends on the finished bounds.
    // If they run from 0 to 2000 across, the pivot moves by 1500 - 1000 = 500.
    const Rect b = BoundsOf(m);
    m.placement.pivot.x = int16_t(m.placement.pivot.x + kTileLength / 2 - (b.left + b.right) / 2);
    m.placement.pivot.y = int16_t(m.placement.pivot.y + kTileBreadth / 2 - (b.top + b.bottom) / 2);
    return m;
}

Rect BoundsOf(DapMessage message)
{
    Rect r;
    DaptypeBoundMessage(&r, &message);
    return r;
}

QTransform TileTransform(const Rect& bounds)
{
    constexpr double kRoom = 0.96;
    // Capped at 1, so small messages keep their size. Bounds of 4000 x 1000 give min(1, 2880 /
    // 4000, 1440 / 1000) = 0.72; the floor of 1 avoids dividing by zero for empty bounds.
    const double fit = std::min({1.0, kRoom * kTileLength / std::max(1, bounds.Width()),
                                 kRoom * kTileBreadth / std::max(1, bounds.Height())});
    // QTransform products apply from left to right: tile centre to origin, scale, and back. Only
    // the size of the bounds counts, so the message must already be centred.
    return QTransform::fromTranslate(-kTileLength / 2.0, -kTileBreadth / 2.0) *
           QTransform::fromScale(fit, fit) * QTransform::fromTranslate(kTileLength / 2.0, kTileBreadth / 2.0);
}

QImage Render(DapMessage message, double pixelsPerUnit)
{
    QImage image(int(kTileLength * pixelsPerUnit), int(kTileBreadth * pixelsPerUnit),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    // Passing true combines this with the pixel scale: points go through the tile transform first,
    // in engine units, and are then scaled to pixels.
    painter.setTransform(TileTransform(BoundsOf(message)), true);
    GPainterContext context(painter);
    SDapLib::InitContextDrawDevice(&context);
    DaptypeDrawMessage(&message);
    SDapLib::CloseDrawDevice();
    return image;
}

} // namespace textsheet
