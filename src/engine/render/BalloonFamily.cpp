/*
 * Draws each character on a balloon with a string and a glint. Parameters first forces the shared
 * layout to cells of the balloon's fixed size; Cell then paints balloon, string, bulged character
 * and glint, in that order, so that later parts cover earlier ones. Balloon and string are mapped
 * straight from the artwork, while character and glint are flattened, bulged and drawn as
 * polylists. The parts take turns in the shared workspaces, so each is drawn before the next is
 * built.
 */
#include "engine/render/BalloonFamily.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/Calclib.h"
#include "engine/device/DrawLibrary.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathBuilding.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorMapping.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/render/FamilyDrawing.h"
#include "engine/render/PlainFamily.h"
#include "engine/type/CharacterOutline.h"
#include "engine/type/MessageDrawing.h"
#include "engine/type/TypeLayout.h"

namespace {

// The fixed balloon artwork in a 4096 box: the balloon, its string and its glint.
struct BalloonPoint
{
    int16_t x, y;
};
constexpr std::array<BalloonPoint, 22> kBalloon = {
    {{976, 2192},  {896, 2304},  {896, 2304}, {816, 2192}, {800, 2016},  {704, 1840},
     {464, 1696},  {128, 1488},  {0, 1232},   {0, 896},    {0, 448},     {384, 0},
     {896, 0},     {1408, 0},    {1792, 416}, {1792, 896}, {1792, 1264}, {1664, 1488},
     {1328, 1696}, {1088, 1840}, {992, 2016}, {976, 2192}}};
constexpr std::array<BalloonPoint, 14> kString = {{{896, 2256},
                                                   {784, 2304},
                                                   {720, 2384},
                                                   {640, 2368},
                                                   {608, 2288},
                                                   {768, 2176},
                                                   {896, 2256},
                                                   {1040, 2176},
                                                   {1136, 2240},
                                                   {1136, 2352},
                                                   {1088, 2384},
                                                   {992, 2288},
                                                   {896, 2256},
                                                   {896, 3568}}};
// The glint, a square high on the balloon's right before it is balloonised.
constexpr std::array<BalloonPoint, 4> kHighlight = {{{2704, 992}, {2704, 320}, {3360, 320}, {3360, 992}}};
// Width and bottom are the last units inside the cell, so the cell spans 113 by 224 chart units.
constexpr int16_t kBalloonWidth = 112;
constexpr int16_t kBalloonBottom = 223;
// The artwork's units per chart unit; its box is the balloon's cell, so that nothing is squeezed.
constexpr int16_t kArtworkUnits = 16;
constexpr int16_t kBalloonBoxWidth = (kBalloonWidth + 1) * kArtworkUnits;
constexpr int16_t kBalloonBoxHeight = (kBalloonBottom + 1) * kArtworkUnits;
constexpr int32_t kEmUnits = 256;
constexpr int32_t kArtworkBox = kEmUnits * kArtworkUnits;
// The round that balloonised outlines bulge onto, in em-box coordinates.
constexpr int32_t kRoundRadius = 14336;
// Three sixteenths of a turn, 67.5 degrees: below a quarter turn, so the sine still rises at the
// reference distance and points there stay inside the rim.
constexpr Calclib::Angle kBulge = 0x3000;

// Curves from the first point; a trailing straight run of lines after them. The box is the balloon's
// cell, or the em for the glint.
uint16_t BuildBalloonPath(const BalloonPoint* points, std::size_t curves, std::size_t lines,
                          bool emBox = false)
{
    Outline& path = ThePathWorkspace();
    BuildPathStart(&path);
    BuildPathOrigin(0, 0);
    BuildPathExtents(emBox ? kArtworkBox : kBalloonBoxWidth, emBox ? kArtworkBox : kBalloonBoxHeight);
    uint16_t result = BuildPathMoveTo(&path, points[0].x, points[0].y);
    // k is the next unread point, so the array must hold 1 + 3 x curves + lines points: 22 for the
    // balloon, 14 for the string. The first failing step ends the loops.
    std::size_t k = 1;
    for (std::size_t c = 0; c < curves && !result; ++c, k += 3)
        result = BuildPathCurveTo(&path, points[k].x, points[k].y, points[k + 1].x, points[k + 1].y,
                                  points[k + 2].x, points[k + 2].y);
    for (std::size_t l = 0; l < lines && !result; ++l, ++k)
        result = BuildPathLineTo(&path, points[k].x, points[k].y, 0);
    return result ? result : BuildPathEnd(&path);
}

// Maps a polylist built in the em box (a 4096 artwork box) onto the balloon's box.
void EmToBalloonBox()
{
    Outline& poly = ThePolylist();
    for (uint16_t v = 0; v < poly.count; ++v) {
        // The em has 256 units, the cell 113 by 224. The round's far edge at 28672 thus becomes
        // 64956 across, nearly the full width, and 32768 down, the cell's upper half.
        poly.x[v] = Calclib::SaturateUnsigned(int64_t(poly.x[v]) * kEmUnits / (kBalloonWidth + 1));
        poly.y[v] = Calclib::SaturateUnsigned(int64_t(poly.y[v]) * kEmUnits / (kBalloonBottom + 1));
    }
}

// Flattens the path workspace (em box) with line breaking at half the balloon's scales, balloonises it
// and draws it in the balloon's box.
uint16_t DrawBalloonized(const MappingData& box, const InkBox& about, const uint32_t* colours, uint32_t brush)
{
    VectorWorkspace& w = TheVectorWorkspace();
    // The scales steer the flattening, so they are set and halved before the polylist is built.
    // They stay halved afterwards, so Cell must calculate them anew for each balloon.
    CalculateVectorScale(w.vectorPlacement, box);
    w.vectorXScale = uint16_t(w.vectorXScale / 2);
    w.vectorYScale = uint16_t(w.vectorYScale / 2);
    if (BuildThePathPolylist(2) != 0)
        return TYPERESULT_TOO_MANY_VERTICES;
    // The round is given in em coordinates, so the bulge has to come before the change to the
    // balloon's box.
    BalloonizeThePolylist(about.left, about.top, about.right, about.bottom);
    EmToBalloonBox();
    return DoThePolylist(box, colours, brush);
}

} // namespace

// Takes the angle and distance of each vertex from the centre, bends the distance through a sine
// and rebuilds the point in place. Just vertices move, so curves must be flattened beforehand.
void BalloonizeThePolylist(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // On halved coordinates, so that differences fit the angle arithmetic.
    const int32_t cx = (left + right) / 4, cy = (top + bottom) / 4;
    // The longer side sets the reference: r is the half diagonal of a square around the box. The
    // minimum of 1 keeps r from being a zero divisor.
    const int32_t half = std::max({(right - left) / 4, (bottom - top) / 4, 1});
    const int64_t r = int64_t(half) * 14142 / 10000;
    Outline& poly = ThePolylist();
    for (uint16_t v = 0; v < poly.count; ++v) {
        const int32_t dx = poly.x[v] / 2 - cx, dy = poly.y[v] / 2 - cy;
        const Calclib::Angle angle =
            Calclib::Arctan(Calclib::SaturateSigned(dx), Calclib::SaturateSigned(dy));
        const int64_t cosine = Calclib::Cos(angle), sine = Calclib::Sin(angle);
        int64_t distance = 0;
        // Dividing the larger component by its own cosine or sine avoids a near-zero divisor and
        // needs no square root.
        if (std::abs(dx) >= std::abs(dy))
            distance = cosine ? int64_t(std::abs(dx)) * 16384 / std::abs(cosine) : 0;
        else
            distance = sine ? int64_t(std::abs(dy)) * 16384 / std::abs(sine) : 0;
        // At distance r the angle is 0x3000, whose sine of about 0.924 puts the point some 13245
        // from the centre. From 4/3 r on it is held at a quarter turn, since a falling sine would
        // fold the outline back inward.
        const int64_t bulge = std::min<int64_t>(distance * kBulge / r, 0x4000);
        const int64_t bulged = int64_t(kRoundRadius) * Calclib::Sin(Calclib::Angle(bulge)) / 16384;
        poly.x[v] = Calclib::SaturateUnsigned(kRoundRadius + bulged * cosine / 16384);
        poly.y[v] = Calclib::SaturateUnsigned(kRoundRadius + bulged * sine / 16384);
    }
}

// Replaces the font's measures in the shared layout; cells of width 0 keep that width. spaceDx is
// halved in place, so a second call on the same layout halves it again.
uint16_t BalloonFamily::Parameters() const
{
    TypeLayout& l = TheTypeLayout();
    for (Chartcell& c : l.chart.cells) {
        if (c.width)
            c.width = kBalloonWidth;
        c.bottom = kBalloonBottom;
    }
    // Must stay the same test as in Cell: odd characters hang 32 units lower there, so the row
    // needs 224 + 32 = 256.
    const bool staggered = l.message.charCount > 1 && (l.message.style & TypeStyle::kVerticalFlip);
    l.rowHeight = l.pointsizeHeight = staggered ? 256 : 224;
    l.rowDy = uint16_t(uint32_t(l.rowHeight) * l.message.lineSpacing / 1024);
    l.spaceDx /= 2;
    l.chart.header.bottomLine = kBalloonBottom;
    l.chart.header.largestBottom = kBalloonBottom;
    l.chart.header.smallestInkY = 0;
    l.chart.header.widestCharacter = kBalloonWidth;
    return SurfaceColour(10) ? uint16_t(l.message.outlineWidth / 4) : 0;
}

void BalloonFamily::PreDraw() const
{
    TheTypeLayout().recipeColors[3] = SurfaceColour(11);
}

uint16_t BalloonFamily::Cell(const DrawingData& cell) const
{
    const TypeLayout& l = TheTypeLayout();
    const DrawingState& s = TheDrawingState();
    MappingData box{cell.mapping.x,     cell.mapping.y,    kBalloonWidth + 1,
                    kBalloonBottom + 1, kBalloonWidth + 1, kBalloonBottom + 1};
    if (l.message.charCount > 1 && (l.message.style & TypeStyle::kVerticalFlip) && (cell.index & 1))
        box.y = int16_t(box.y + 32);
    CalculateVectorScale(TheVectorWorkspace().vectorPlacement, box);
    if (const uint16_t result = BuildBalloonPath(kBalloon.data(), 7, 0))
        return result;
    // The balloon fills cycle through surfaces 4 to 9: a count of 7 gives 4 + 1 = 5.
    const uint32_t balloon[2] = {SurfaceColour(uint16_t(4 + s.drawnCellCount % 6)), SurfaceColour(10)};
    if (const uint16_t result = DoMapThePath(box, balloon, s.outlineBrush))
        return result;
    if (const uint16_t result = BuildBalloonPath(kString.data(), 4, 1))
        return result;
    // The zero fill leaves the string as a stroke alone.
    const uint32_t string[2] = {0, SurfaceColour(11)};
    if (const uint16_t result = DoMapThePath(box, string, BuildBrushSize(1)))
        return result;
    // The character bulges onto the balloon's round, about the middle of its ink.
    if (const uint16_t result = Build64KCharPath(cell.index))
        return result;
    // Read while the path still holds the character. A blank one has no ink, and its balloon is
    // drawn without a character.
    const InkBox ink = PathInkBox();
    if (!ink.IsEmpty())
        if (const uint16_t result = DrawBalloonized(box, ink, FaceColours(),
                                                    BuildMessageBrush(uint16_t(l.message.outlineWidth / 2))))
            return result;
    if (const uint16_t result = BuildBalloonPath(kHighlight.data(), 0, kHighlight.size() - 1, true))
        return result;
    const uint32_t glint[2] = {SurfaceColour(12), SurfaceColour(13)};
    // The whole em is the reference here, so the glint keeps its place up and to the right;
    // measured about its own ink it would land in the middle of the round.
    return DrawBalloonized(box, InkBox{0, 0, 65535, 65535}, glint, BuildBrushSize(1));
}

uint16_t BalloonFamily::DoLevel(const Typemessage& n) const
{
    return NewColorsDoLevel(n.colours, 1, 14, 0, 12, 10, 1, 1);
}
