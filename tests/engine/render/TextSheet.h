#pragma once

#include <QImage>
#include <QTransform>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/entry/DapMessage.h"

// "Happy Birthday" in DejaVu Sans Bold, set in each effect family on each kind of placement, as a card
// designer would try them: shared by the contact sheet and the measured checks.
namespace textsheet {

struct Variant
{
    const char* name;
    uint16_t code; // effect code, decoded as for text
    uint16_t style = 0;
};

enum class Setting
{
    Straight,
    Turned,
    Skewed,
    ClockwiseArc,
    CounterclockwiseArc,
};
inline constexpr std::array<Setting, 5> kSettings = {Setting::Straight, Setting::Turned, Setting::Skewed,
                                                     Setting::ClockwiseArc, Setting::CounterclockwiseArc};
const char* NameOf(Setting setting);
// The placement of a setting before it is centred: 2000 x 400 units, or an arc of a quarter turn
// with the same length and breadth.
Placement PlacementOf(Setting setting);

// Each family and its main variants.
const std::vector<Variant>& Variants();

// A tile of the sheet in engine units; the message's reported bounds are centred in it.
inline constexpr int kTileLength = 3000;
inline constexpr int kTileBreadth = 1500;

// False when the font file is missing.
bool FontAvailable();
// Surface colours a card would use.
const std::array<uint32_t, 23>& Colours();

// The message of a variant on a setting, centred in a tile.
DapMessage MessageFor(const Variant& variant, Setting setting, const uint32_t* colours = Colours().data());
// The bounds the engine reports for the message.
Rect BoundsOf(DapMessage message);
// Where a point of the message shows in its tile: a message whose bounds outgrow the tile is shown
// smaller about the tile's centre, so that the tile holds the whole of it.
QTransform TileTransform(const Rect& bounds);
// The tile drawn at pixelsPerUnit.
QImage Render(DapMessage message, double pixelsPerUnit);

} // namespace textsheet
