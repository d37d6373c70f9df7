/*
 * Builds panels by adding fills, graphics, photo frames and text to an SPanel's site list, where a
 * later site lies over an earlier one: ground first, then art or photos, then words. Positions are
 * fractions that Canvas turns into panel units; boxes are held by their centre, y grows downwards
 * and 0, 0 is the panel's middle. compose picks a strip, compact or full recipe from the area's
 * size, and the round label and envelope call it for part of their panel. Most words go through
 * fittedText, which lowers the type size until the box holds them.
 */
#include "template-layouts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <QRegularExpression>

#include "engine/catalogues/colorRegistryNSColorExt.h"
#include "engine/device/SCDraw.h"
#include "model/SPanel.h"
#include "model/SSiteBodyText.h"

namespace templatelayouts {

namespace {

using templatesites::Box;
using templatesites::TextLook;
using templatethemes::Theme;

// Panel units are 256 to the inch and points 72, so 18 points are 64 units.
constexpr double kUnitsPerPoint = 256.0 / 72.0;
constexpr double kFrameAspect = 240.0 / 300.0; // the library's frame picture
const QString kFrame = QStringLiteral("Frames/Wooden Frame.png");
constexpr double kFilmAspect = 1000.0 / 820.0; // one frame of film, the photo in its window
const QString kFilm = QStringLiteral("Frames/Film Strip.eps");
const QString kCircle = QStringLiteral("Basic Shapes/Circle.eps");
const QString kSquare = QStringLiteral("Basic Shapes/Square.eps");

// A part of an upright area: left, top, right and bottom as fractions of its width and height.
struct Frac
{
    // All four are positions from the area's top left corner, not sizes: {0.06, 0.04, 0.94, 0.30}
    // is 0.88 wide and 0.26 deep. Values below 0 or above 1 are allowed and reach past the area,
    // as the ribbon's do.
    double left;
    double top;
    double right;
    double bottom;
};

// The value steers two switches, the background in ground() and the title's colours in compose, so
// a new one needs a case in both and a row in both recipe tables.
enum class Ground
{
    Banner,    // a band across the top, the title on it
    Medallion, // an effect disc behind the art, the title below
    LowBand,   // the art large, the title in a band at the foot
    SideBand,  // a band down the side holding the art
    Framed,    // a double frame round the page
    Arc,       // a diagonal wash, the title arched over the art
    Ribbon,    // a wavy ribbon across the middle carrying the title
    Pattern,   // art strewn over the ground, the words on a card in the middle
};

// The three parts are fractions of the area. ground() draws bands at fixed fractions of its own,
// so moving a title here can take it off the band meant to lie behind it.
struct Recipe
{
    Ground ground;
    Frac title;
    Frac art;
    Frac body;
};

// Both tables keep the same order of grounds, so a recipe number means the same ground at either
// size. The Arc row's title is all zeros because compose never reads it: it bends the title over
// the art box, or sets a straight one in a fraction of its own.
const Recipe kRecipes[kRecipeCount] = {
    {Ground::Banner, {0.06, 0.04, 0.94, 0.30}, {0.10, 0.38, 0.90, 0.76}, {0.08, 0.79, 0.92, 0.95}},
    {Ground::Medallion, {0.06, 0.66, 0.94, 0.82}, {0.26, 0.13, 0.74, 0.55}, {0.10, 0.84, 0.90, 0.96}},
    {Ground::LowBand, {0.06, 0.73, 0.94, 0.88}, {0.08, 0.05, 0.92, 0.66}, {0.08, 0.88, 0.92, 0.97}},
    {Ground::SideBand, {0.35, 0.10, 0.95, 0.48}, {0.03, 0.05, 0.27, 0.95}, {0.35, 0.54, 0.95, 0.90}},
    {Ground::Framed, {0.12, 0.40, 0.88, 0.62}, {0.14, 0.09, 0.86, 0.37}, {0.14, 0.65, 0.86, 0.90}},
    {Ground::Arc, {0.0, 0.0, 0.0, 0.0}, {0.20, 0.38, 0.80, 0.80}, {0.08, 0.83, 0.92, 0.96}},
    {Ground::Ribbon, {0.08, 0.41, 0.92, 0.59}, {0.10, 0.05, 0.90, 0.37}, {0.10, 0.65, 0.90, 0.93}},
    {Ground::Pattern, {0.16, 0.31, 0.84, 0.55}, {0.0, 0.0, 1.0, 1.0}, {0.16, 0.56, 0.84, 0.69}},
};

// The same grounds for small wide areas (labels, cards of a sheet): words across, art beside them.
const Recipe kCompactRecipes[kRecipeCount] = {
    {Ground::Banner, {0.04, 0.04, 0.96, 0.32}, {0.04, 0.38, 0.26, 0.96}, {0.28, 0.38, 0.96, 0.96}},
    {Ground::Medallion, {0.04, 0.06, 0.7, 0.42}, {0.74, 0.14, 0.96, 0.86}, {0.04, 0.46, 0.7, 0.96}},
    {Ground::LowBand, {0.3, 0.72, 0.98, 0.98}, {0.02, 0.06, 0.28, 0.94}, {0.3, 0.06, 0.98, 0.66}},
    {Ground::SideBand, {0.33, 0.06, 0.97, 0.4}, {0.02, 0.08, 0.28, 0.92}, {0.33, 0.44, 0.97, 0.96}},
    {Ground::Framed, {0.08, 0.1, 0.92, 0.4}, {0.78, 0.44, 0.92, 0.88}, {0.08, 0.44, 0.76, 0.9}},
    {Ground::Arc, {0.22, 0.06, 0.98, 0.38}, {0.02, 0.1, 0.2, 0.9}, {0.22, 0.42, 0.98, 0.96}},
    {Ground::Ribbon, {0.04, 0.38, 0.96, 0.62}, {0.3, 0.02, 0.7, 0.36}, {0.08, 0.64, 0.92, 0.98}},
    {Ground::Pattern, {0.12, 0.22, 0.88, 0.44}, {0.0, 0.0, 1.0, 1.0}, {0.12, 0.44, 0.88, 0.78}},
};

// An area too shallow to stack a recipe's parts: less than two and a third inches deep (or much wider
// than deep).
constexpr int kCompactDepth = 600;
// An area less than five eighths of an inch deep: a strip of lines.
constexpr int kStripDepth = 160;

// One piece of a motif: along the region's long side, across it, its size as a fraction of the short
// side, and which of the theme's pieces.
struct Piece
{
    // The position is that of the piece's centre, so 0.5, 0.5 is the middle of the region.
    double along;
    double across;
    double size;
    // An index into theme.art, wrapped by placeArt to the number of pieces the theme has.
    int art;
};

// The number wraps, so callers may pass motif + 1 without checking, but it must not be negative,
// since a negative remainder would index before the table. The table is static, so the returned
// reference stays valid.
const std::vector<Piece>& motifPieces(int motif)
{
    static const std::vector<Piece> kMotifs[kMotifCount] = {
        {{0.5, 0.5, 0.95, 0}},
        {{0.17, 0.55, 0.55, 1}, {0.5, 0.45, 0.8, 0}, {0.83, 0.55, 0.55, 2}},
        {{0.5, 0.5, 0.62, 0},
         {0.1, 0.14, 0.26, 1},
         {0.9, 0.14, 0.26, 2},
         {0.1, 0.86, 0.26, 2},
         {0.9, 0.86, 0.26, 1}},
        {{0.1, 0.72, 0.3, 1},
         {0.3, 0.36, 0.34, 2},
         {0.5, 0.22, 0.4, 0},
         {0.7, 0.36, 0.34, 2},
         {0.9, 0.72, 0.3, 1}},
        {{0.08, 0.2, 0.22, 0},
         {0.3, 0.75, 0.3, 1},
         {0.45, 0.25, 0.26, 2},
         {0.62, 0.7, 0.22, 0},
         {0.8, 0.3, 0.3, 1},
         {0.93, 0.82, 0.2, 2},
         {0.2, 0.5, 0.16, 2}},
        {{0.3, 0.58, 0.75, 0}, {0.72, 0.42, 0.6, 1}},
    };
    return kMotifs[motif % kMotifCount];
}

// An area of the panel, upright or turned: a turned area reads every fraction across.
class Canvas
{
public:
    // Turning needs a width over six fifths of the height: at a height of 500 the limit is 600, so
    // 600 stays upright and 601 turns. composeInside leaves turning on; the other callers pass
    // false and choose wide layouts from tables instead. The panel is held by reference and must
    // outlive the canvas.
    Canvas(SPanel& panel, const Box& area, bool mayTurn = true, bool flipped = false)
        : mPanel(panel), mArea(area), mTurned(mayTurn && area.width > area.height * 6 / 5), mFlipped(flipped)
    {}

    [[nodiscard]] bool turned() const { return mTurned; }
    [[nodiscard]] bool flipped() const { return mFlipped; }
    [[nodiscard]] const Box& area() const { return mArea; }

    // Takes a part's fractions to a centred box in panel units. With an area of 1000 by 800
    // centred on 0, 0, the part {0.1, 0.2, 0.5, 0.6} becomes 400 by 320 centred on -200, -80;
    // flipped, the centre moves to -200, 80.
    [[nodiscard]] Box box(const Frac& part) const
    {
        // Swapping the axes sends the top of an upright design to the left of a wide one: {0.12,
        // 0.08, 0.88, 0.5} becomes {0.08, 0.12, 0.5, 0.88}.
        Frac f = mTurned ? Frac{part.top, part.left, part.bottom, part.right} : part;
        // The flip comes after the turn, so it mirrors top and bottom as they stand on the panel.
        // The new top is taken from the old bottom, which keeps top less than bottom and the
        // height positive.
        if (mFlipped)
            f = {f.left, 1 - f.bottom, f.right, 1 - f.top};
        // The area gives its centre, while fractions count from its corner.
        const int left = mArea.x - mArea.width / 2;
        const int top = mArea.y - mArea.height / 2;
        Box box;
        box.width = int(std::lround((f.right - f.left) * mArea.width));
        box.height = int(std::lround((f.bottom - f.top) * mArea.height));
        box.x = left + int(std::lround((f.left + f.right) / 2 * mArea.width));
        box.y = top + int(std::lround((f.top + f.bottom) / 2 * mArea.height));
        return box;
    }

    void add(const HORef<SSite>& site)
    {
        // An empty handle is dropped, so fittedText can return nothing for missing words and its
        // callers need no check.
        if (site)
            mPanel.GetSiteList().push_back(site);
    }

    // The same colour at both ends gives a flat fill, which is how the plain bands, rules and
    // borders are made.
    void fill(const Box& box, const QColor& start, const QColor& end, int16_t angle = 90,
              int16_t style = kFillStyleLinearGradient)
    {
        add(templatesites::fill(box.x, box.y, box.width, box.height, style, templatesites::rgb(start),
                                templatesites::rgb(end), angle));
    }

private:
    SPanel& mPanel;
    Box mArea;
    bool mTurned;
    bool mFlipped;
};

// Takes the margin off all four sides about the same centre. A side never drops below 1, so a
// margin too large for a small area still gives a positive size: 100 by 40 inset by 30 becomes 40
// by 1.
Box inset(const Box& box, int by)
{
    return {box.x, box.y, std::max(1, box.width - 2 * by), std::max(1, box.height - 2 * by)};
}

// The words in the look at the largest size up to `largest` points that the box holds whole, never under
// `smallest`, lines broken between words, the box cut to the words' height about its middle (grown to it
// when the smallest size still does not fit).
constexpr double kSmallestPoints = 7.0;
// Addresses stop shrinking a point earlier than other words; past that the text's box grows
// instead.
constexpr double kSmallestAddressPoints = 8.0;

// Guesses a size from the number of lines and the longest word, then builds the text site and asks
// it whether it overflows, stepping down until it fits or reaches `smallest`. If `largest` is
// below `smallest`, `smallest` wins.
HORef<SSite> fittedText(const QString& words, TextLook look, const Box& box, double largest,
                        double smallest = kSmallestPoints)
{
    // Returning early also keeps a box without area out of the estimates below.
    if (words.isEmpty() || box.width <= 0 || box.height <= 0)
        return {};
    // Splitting text that is not empty gives at least one line, so the height estimate cannot
    // divide by zero.
    const QStringList lines = words.split(QLatin1Char('\n'));
    // Starts at 1 so that words made up of spaces alone do not make the width estimate divide by
    // zero.
    qsizetype longestWord = 1;
    for (const QString& word : words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        longestWord = std::max(longestWord, word.size());
    // Allows 1.3 times the type size for a line and 0.75 of it for a letter. For two lines and a
    // longest word of 8 letters in a box 512 by 256, the height gives about 27.7 points and the
    // width 24, so the search starts at 24 if `largest` permits.
    const double byHeight = box.height / (lines.size() * 1.3 * kUnitsPerPoint);
    // Measures the longest word rather than the whole line, because lines may break between words
    // but a word should stay whole.
    const double byWidth = box.width / (longestWord * 0.75 * kUnitsPerPoint);
    look.points = std::clamp(std::floor(std::min({byHeight, byWidth, largest})), smallest, 400.0);
    for (;;) {
        // The look is handed over when the site is made, so a new site is built for each size
        // tried.
        HORef<SSite> site = templatesites::text(words, look, box);
        auto* body = dynamic_cast<SSiteBodyText*>(site.get());
        // A site of another class cannot be measured here, so it goes back at the first size.
        if (!body)
            return site;
        // The second test ends the loop at the smallest size even when the words still overflow.
        if (!body->ComputeOverflowCondition() || look.points <= smallest) {
            Placement placement = body->GetSiteStruct().placement;
            // Four units of slack on top of the measured height, so that rounding does not cut the
            // last line.
            const int needed = int(std::ceil(body->MinHeightToFit())) + 4;
            // Words that fit have their box cut to their height, words that overflow have it
            // grown. In a box 300 high, a need of 120 gives 120, while an overflowing need of 340
            // gives 340.
            placement.breadth = uint16_t(body->ComputeOverflowCondition() ? std::max(box.height, needed)
                                                                          : std::min(box.height, needed));
            body->SetPlacement(placement);
            // Measured again because the cut itself can bring on an overflow; the box then goes
            // back to its full height, or to the needed height if that is larger.
            if (body->ComputeOverflowCondition()) {
                placement.breadth = uint16_t(std::max(box.height, needed));
                body->SetPlacement(placement);
            }
            return site;
        }
        // Takes off 8 percent and rounds down to a half point, so 24 goes to 22 and then 20. The
        // size falls on each pass until it meets `smallest`, so the loop ends.
        look.points = std::max(smallest, std::floor(look.points * 0.92 * 2) / 2);
    }
}

// Returned as a double so that the fractions callers take of it are not lost to integer division.
double shortSide(const Box& box)
{
    return std::min(box.width, box.height);
}

// The art piece fitted square into the part.
void placePiece(Canvas& canvas, const Frac& part, const char* piece)
{
    // The square's side is the part's shorter side, and it keeps the part's centre, so a long part
    // leaves its ends clear.
    const Box box = canvas.box(part);
    const int side = int(shortSide(box));
    canvas.add(templatesites::graphic(QString::fromLatin1(piece), {box.x, box.y, side, side}));
}

// The pieces of the motif over the region.
void placeArt(Canvas& canvas, const Box& region, int motif, const Theme& theme, double scale = 1.0)
{
    // A motif is written along the region's long side, so one table serves wide and upright
    // regions. A square region counts as wide.
    const bool wide = region.width >= region.height;
    const double across = shortSide(region);
    const double along = wide ? region.width : region.height;
    const int left = region.x - region.width / 2;
    const int top = region.y - region.height / 2;
    // In a region 400 by 200 centred on 0, 0, the piece {0.3, 0.75, 0.3, 1} is 60 across and sits
    // at -80, 50; in one 200 by 400 it sits at 50, -80.
    for (const Piece& piece : motifPieces(motif)) {
        // `scale` changes the size of the pieces but not their places, so a value under 1 opens
        // gaps between them.
        const int side = int(across * piece.size * scale);
        const double u = piece.along * along;
        const double v = piece.across * across;
        const double x = wide ? left + u : left + v;
        double y = wide ? top + v : top + u;
        // Canvas::box has already moved the region; this mirrors the arrangement inside it. Only
        // the places change, and the pictures are not turned over.
        if (canvas.flipped())
            y = 2.0 * region.y - y;
        canvas.add(
            templatesites::graphic(QString::fromLatin1(theme.art[size_t(piece.art) % theme.art.size()]),
                                   {int(x), int(y), side, side}));
    }
}

// Photo frames over the region, as many as the motif asks, the clip art round them.
void placePhotos(Canvas& canvas, const Box& region, int motif, const Theme& theme)
{
    // As in placeArt, a row of photos follows the region's longer side.
    const bool wide = region.width >= region.height;
    // Divides the long side into `count` equal cells and leaves the other side whole. Three cells
    // of a region 900 wide centred on 0 are 300 wide at -300, 0 and 300; a fraction under 1 would
    // narrow them about the same centres.
    const auto cells = [&](int count, double fraction) {
        std::vector<Box> boxes;
        for (int n = 0; n < count; ++n) {
            Box cell = region;
            if (wide) {
                cell.width = int(region.width * fraction / count);
                cell.x = region.x - region.width / 2 + int(region.width * (n + 0.5) / count);
            } else {
                cell.height = int(region.height * fraction / count);
                cell.y = region.y - region.height / 2 + int(region.height * (n + 0.5) / count);
            }
            boxes.push_back(cell);
        }
        return boxes;
    };
    // The margin comes from the cell's short side and is the same all round: a cell 410 by 205 at
    // 0.8 loses 20 a side, leaving 370 by 165. The frame is then fitted into that at its picture's
    // own proportions.
    const auto frame = [&](const Box& cell, double fraction, bool film = false) {
        canvas.add(templatesites::photoFrame(
            film ? kFilm : kFrame,
            templatesites::fitted(inset(cell, int(shortSide(cell) * (1 - fraction) / 2)),
                                  film ? kFilmAspect : kFrameAspect)));
    };
    // Here the motif chooses how many photos there are and how they stand, not a row of the piece
    // table. Values without a case of their own give two frames side by side or one over the
    // other.
    switch (motif % kMotifCount) {
    case 0:
        frame(region, 0.98);
        break;
    case 1:
        // Three frames of a film.
        for (const Box& cell : cells(3, 1.0))
            frame(cell, 1.0, true);
        break;
    case 2:
        // n % 2 picks the column and n / 2 the row, so the frames run top left, top right, bottom
        // left, bottom right.
        for (int n = 0; n < 4; ++n) {
            const Box cell{region.x + (n % 2 ? 1 : -1) * region.width / 4,
                           region.y + (n / 2 ? 1 : -1) * region.height / 4, region.width / 2,
                           region.height / 2};
            frame(cell, 0.92);
        }
        break;
    case 3: {
        // These are quarters of the region in spite of the name, and the last one holds the clip
        // art.
        const std::vector<Box> halves = cells(4, 1.0);
        Box photo = region;
        // The photo takes the first three quarters. In a region 800 wide centred on 0 it is 600
        // wide at -100, so it ends at 200, where the last quarter begins.
        if (wide) {
            photo.width = region.width * 3 / 4;
            photo.x = region.x - region.width / 8;
        } else {
            photo.height = region.height * 3 / 4;
            photo.y = region.y - region.height / 8;
        }
        frame(photo, 0.96);
        // Motif 0 is a single piece, so the quarter holds one picture whatever motif the design
        // has.
        placeArt(canvas, inset(halves.back(), int(shortSide(halves.back()) / 8)), 0, theme, 0.9);
        break;
    }
    case 4: {
        frame(region, 0.8);
        // Half of the region's size less the side puts each centre where the piece's outer edges
        // meet the region's corner. The index n % 3 reads the theme's first three pieces, and the
        // fourth corner repeats the first.
        const int side = int(shortSide(region) * 0.22);
        for (int n = 0; n < 4; ++n)
            canvas.add(templatesites::graphic(QString::fromLatin1(theme.art[size_t(n % 3)]),
                                              {region.x + (n % 2 ? 1 : -1) * (region.width - side) / 2,
                                               region.y + (n / 2 ? 1 : -1) * (region.height - side) / 2, side,
                                               side}));
        break;
    }
    default:
        for (const Box& cell : cells(2, 1.0))
            frame(cell, 0.94);
        break;
    }
}

// A starting point that callers alter. The size is left to fittedText or the caller, since it
// depends on the box.
TextLook titleLook(const Theme& theme)
{
    TextLook look;
    look.family = QString::fromLatin1(theme.titleFont);
    look.italic = theme.italicTitle;
    look.bold = true;
    look.ink = theme.ink;
    return look;
}

// Sets the family and ink alone; a caller that does not go through fittedText must set the points
// itself.
TextLook bodyLook(const Theme& theme)
{
    TextLook look;
    look.family = QString::fromLatin1(theme.bodyFont);
    look.ink = theme.ink;
    return look;
}

// Must run before art and words are added, because its first fill covers the whole area and would
// hide them.
void ground(Canvas& canvas, const Recipe& recipe, const Theme& theme)
{
    const Box whole = canvas.area();
    const int margin = int(shortSide(whole) * 0.035);
    switch (recipe.ground) {
    case Ground::Banner:
        canvas.fill(whole, theme.paper, theme.ground, 90);
        // The band runs to 0.34, just past the foot of the title, which ends at 0.30 in the full
        // recipe and 0.32 in the compact one.
        canvas.fill(canvas.box({0, 0, 1, 0.34}), theme.accent, theme.accent2, canvas.turned() ? 90 : 0);
        break;
    case Ground::Medallion: {
        canvas.fill(whole, theme.paper, theme.ground, 0, kFillStyleRadialGradient);
        Box disc = canvas.box(recipe.art);
        // Nearly a third larger than the art's short side and on the same centre, so that a rim of
        // the disc shows round the art.
        disc.width = disc.height = int(shortSide(disc) * 1.3);
        canvas.add(templatesites::shape(kCircle, disc, QString::fromLatin1(theme.badgePreset),
                                        {theme.accent, theme.accent2, theme.ground, theme.paper}));
        break;
    }
    case Ground::LowBand:
        canvas.fill(whole, theme.paper, theme.paper);
        canvas.fill(canvas.box({0, 0.7, 1, 1}), theme.ground, theme.ground);
        // This thin line goes over the edge where the band begins at 0.7, so it has to be added
        // after the band.
        canvas.fill(canvas.box({0, 0.69, 1, 0.705}), theme.accent, theme.accent);
        break;
    case Ground::SideBand:
        canvas.fill(whole, theme.paper, theme.paper);
        canvas.fill(canvas.box({0, 0, 0.3, 1}), theme.accent, theme.accent2, canvas.turned() ? 0 : 90);
        break;
    case Ground::Framed:
        // The frame is made of fills laid one on another, largest first, each leaving a ring of
        // the one before. A short side of 1010 gives a margin of 35: 35 units of accent, 17 of
        // paper, then a rule of 7 round the ground.
        canvas.fill(whole, theme.accent, theme.accent);
        canvas.fill(inset(whole, margin), theme.paper, theme.paper);
        canvas.fill(inset(whole, margin * 3 / 2), theme.accent2, theme.accent2);
        canvas.fill(inset(whole, margin * 3 / 2 + std::max(2, margin / 5)), theme.paper, theme.ground, 90);
        break;
    case Ground::Arc:
        canvas.fill(whole, theme.ground, theme.paper, 45);
        break;
    case Ground::Ribbon:
        canvas.fill(whole, theme.paper, theme.paper);
        canvas.fill(canvas.box({0, 0.5, 1, 1}), theme.ground, theme.ground);
        // Runs 2 percent past both sides so that the ribbon's ends do not show inside the area.
        canvas.add(templatesites::shape(kSquare, canvas.box({-0.02, 0.37, 1.02, 0.63}),
                                        QString::fromLatin1(theme.ribbonPreset),
                                        {theme.accent, theme.accent2}));
        break;
    case Ground::Pattern:
        canvas.fill(whole, theme.ground, theme.paper, 90);
        break;
    }
}

} // namespace

namespace {

// Postal lines: more than one, a number or an address field among them.
bool isAddress(const QString& words)
{
    // A verse of two lines with a number in it also passes. compose uses the answer only to raise
    // the smallest body size from 7 points to 8.
    return words.contains(QLatin1Char('\n')) && (words.contains(QRegularExpression(QStringLiteral("\\d"))) ||
                                                 words.contains(QLatin1String("<<Home")));
}

// A strip too shallow for a recipe (a return label): the title beside a piece of the occasion, the
// address under both, at sizes a person reads. Each recipe its own ground and side for the piece.
void composeStrip(Canvas& canvas, int recipeIndex, int motif, const Theme& theme, const Content& content)
{
    // The recipe number is read as two choices: halved, it picks one of four grounds, and its
    // parity picks the piece's side. Recipe 5 gives 5 / 2 = 2, the bar down the left, with the
    // piece on the right.
    const Box whole = canvas.area();
    canvas.fill(whole, theme.paper, theme.paper);
    // The lower limit of the address, raised when a band takes the last 5 percent of the strip.
    double foot = 0.98;
    switch ((recipeIndex / 2) % 4) {
    case 0:
        break;
    case 1:
        canvas.fill(canvas.box({0, 0.95, 1, 1}), theme.accent, theme.accent2, 0);
        foot = 0.95;
        break;
    case 2:
        canvas.fill(canvas.box({0, 0, 0.025, 1}), theme.accent, theme.accent2, 90);
        break;
    default:
        canvas.fill(canvas.box({0, 0, 1, 0.38}), theme.ground, theme.ground);
        break;
    }
    const bool pieceLeft = recipeIndex % 2 == 0;
    // Scaled by height over width so that the piece's box is square in units: on a strip 640 by
    // 160 it is 0.08, and 0.08 of 640 equals 0.32 of 160, about 51 units.
    const double side = 0.32 * whole.height / whole.width; // the piece's width as a share of the strip's
    // The wider margin clears the bar down the left edge, which is 0.025 wide.
    const double inner = (recipeIndex / 2) % 4 == 2 ? 0.05 : 0.035;
    placePiece(canvas,
               pieceLeft ? Frac{inner, 0.03, inner + side, 0.35} : Frac{0.965 - side, 0.03, 0.965, 0.35},
               theme.art[size_t(motif) % 3]);
    TextLook title = titleLook(theme);
    // No outline here, unlike the titles of compose: at 8 to 14 points it would clog the letters.
    title.stroke = 0;
    title.alignment = Qt::AlignLeft;
    TextLook body = bodyLook(theme);
    body.alignment = Qt::AlignLeft;
    // Leaves a gap of 0.02 beside the piece: with the piece at the right the title ends at 0.945 -
    // side, and the piece starts at 0.965 - side.
    const Frac titleBand =
        pieceLeft ? Frac{inner + side + 0.02, 0.01, 0.965, 0.38} : Frac{inner, 0.01, 0.945 - side, 0.38};
    canvas.add(fittedText(content.title, title, canvas.box(titleBand), 14, kSmallestPoints + 1));
    canvas.add(
        fittedText(content.body, body, canvas.box({inner, 0.38, 0.965, foot}), 10, kSmallestAddressPoints));
}

} // namespace

// Fills one area of the panel with a whole design. The recipe number wraps to the table but must
// not be negative. Sites are added to what the panel already holds, so a caller with a background
// of its own adds that first.
void compose(SPanel& panel, const Box& area, int recipeIndex, int motif, const Theme& theme,
             const Content& content, bool flipped)
{
    // An area 700 by 150 is a strip; one 250 by 150 is not, as it is less than twice as wide as
    // deep. A strip takes no account of `flipped`.
    if (area.height < kStripDepth && area.width >= area.height * 2) {
        Canvas canvas(panel, area, false, false);
        composeStrip(canvas, recipeIndex, motif, theme, content);
        return;
    }
    // 1000 by 500 is compact because it is shallow, and 1200 by 700 because 1200 is over 1120,
    // eight fifths of 700. 1000 by 700 uses the full recipes.
    const bool compact =
        area.width > area.height && (area.height < kCompactDepth || area.width > area.height * 8 / 5);
    const Recipe* const recipes = compact ? kCompactRecipes : kRecipes;
    const Recipe& recipe = recipes[recipeIndex % kRecipeCount];
    // Turning is off because the compact table already sets its parts side by side for wide areas.
    Canvas canvas(panel, area, false, flipped);
    ground(canvas, recipe, theme);

    const Box art = canvas.box(recipe.art);
    if (recipe.ground == Ground::Pattern) {
        // The art strewn along the ground above and below the card, which lies on top of it.
        const Frac cardPart = compact ? Frac{0.08, 0.18, 0.92, 0.82} : Frac{0.1, 0.27, 0.9, 0.73};
        // The second value is added to the motif, so the two bands carry different arrangements.
        // On a flipped canvas the bands change places, while the card, even about the middle,
        // stays where it is.
        for (const auto& [band, turn] :
             {std::pair{Frac{0, 0, 1, cardPart.top}, 0}, std::pair{Frac{0, cardPart.bottom, 1, 1}, 1}}) {
            if (turn == 1 && content.photos)
                continue; // the photos take the foot
            const Box region = canvas.box(band);
            placeArt(canvas, inset(region, int(shortSide(region) * 0.1)), motif + turn, theme, 0.9);
        }
        const Box card = canvas.box(cardPart);
        // The card is added after the art so that it covers pieces reaching into the middle. The
        // accent shows round the paper as a border of 3 units or more.
        canvas.fill(card, theme.accent, theme.accent);
        canvas.fill(inset(card, std::max(3, int(shortSide(card) * 0.03))), theme.paper, theme.paper);
        // Motif 5 has no case of its own in placePhotos, so this places two frames whatever motif
        // the design has.
        if (content.photos)
            placePhotos(canvas, canvas.box({0.22, 0.74, 0.78, 0.98}), 5, theme);
    } else if (content.photos) {
        placePhotos(canvas, art, motif, theme);
    } else {
        placeArt(canvas, art, motif, theme);
    }

    // Every title carries an outline of the text panel's widths (outline and fill), in a colour that
    // sets it off from its ground.
    TextLook title = titleLook(theme);
    // The switch below changes these defaults where the ground calls for it; LowBand and Framed
    // keep them.
    title.stroke = -2;
    title.strokeInk = theme.accent2;
    switch (recipe.ground) {
    case Ground::Banner:
        title.ink = theme.paper;
        title.stroke = -3;
        title.strokeInk = theme.ink;
        break;
    case Ground::Ribbon:
        // Ink and paper share out the fill and the outline, so the two always contrast. If the ink
        // is in the lighter half of the 0 to 255 scale, the paper colour fills the letters;
        // otherwise the ink does.
        title.ink = theme.ink.lightness() > 128 ? theme.paper : theme.ink;
        title.strokeInk = theme.ink.lightness() > 128 ? theme.ink : theme.paper;
        break;
    case Ground::Medallion:
        title.stroke = -3;
        break;
    case Ground::SideBand:
        title.ink = theme.accent;
        title.strokeInk = theme.ink;
        title.alignment = canvas.turned() ? Qt::AlignHCenter : Qt::AlignLeft;
        break;
    case Ground::Arc:
    case Ground::Pattern:
        title.ink = theme.accent;
        title.strokeInk = theme.ink;
        break;
    case Ground::LowBand:
    case Ground::Framed:
        break;
    }
    // Only a full size Arc that is not flipped bends its title, and the test below also keeps
    // titles of several lines straight, since there is one circle to follow.
    const bool arched = recipe.ground == Ground::Arc && !canvas.turned() && !compact && !flipped;
    if (arched && !content.title.contains(QLatin1Char('\n'))) {
        // The title along a circle over the art.
        const Box artBox = canvas.box(recipe.art);
        // For an area 1000 by 1400 centred on 0, 0 the art's top is at -168, the radius 360 and
        // the thickness 168. The circle's centre comes to 136, so its top is at -224, just above
        // the art.
        const int radius = int(area.width * 0.36);
        const int thickness = int(area.height * 0.12);
        const int centreY = artBox.y - artBox.height / 2 - thickness / 2 + radius + int(area.height * 0.02);
        // Pi times the radius is half the circle, and the title may use nine tenths of that.
        const int length = int(radius * std::numbers::pi * 0.9);
        // A first guess, like the one in fittedText but with 0.62 of the size for a letter. With
        // the 168 thickness and a length of 1017, a title of 14 letters gets the smaller of 33.8
        // and 33.0 points.
        title.points = std::clamp(std::min(thickness / (1.4 * kUnitsPerPoint),
                                           length / (content.title.size() * 0.62 * kUnitsPerPoint)),
                                  6.0, 200.0);
        for (;;) {
            HORef<SSite> arc =
                templatesites::arcText(content.title, title, area.x, centreY, radius, thickness, length);
            auto* body = dynamic_cast<SSiteBodyText*>(arc.get());
            // Accepts the arc once it fits, cannot be measured, or is down to 6 points, so the
            // title is added even if it still overflows.
            if (!body || !body->ComputeOverflowCondition() || title.points <= 6) {
                canvas.add(arc);
                break;
            }
            title.points *= 0.92;
        }
    } else {
        // A straight title on the full Arc ground needs this fraction because the table's own box
        // has no size.
        const Frac titleFrac =
            recipe.ground == Ground::Arc && !compact ? Frac{0.06, 0.05, 0.94, 0.33} : recipe.title;
        canvas.add(fittedText(content.title, title, canvas.box(titleFrac), 96));
    }
    TextLook body = bodyLook(theme);
    // The words start beside the band, so they line up along its edge as the title does.
    if (recipe.ground == Ground::SideBand && !canvas.turned())
        body.alignment = Qt::AlignLeft;
    canvas.add(fittedText(content.body, body, canvas.box(recipe.body), 28,
                          isAddress(content.body) ? kSmallestAddressPoints : kSmallestPoints));
}

// Paints the whole panel, lays the ring over it, then hands a centred square to compose, which
// paints its own ground there.
void composeRound(SPanel& panel, int recipe, int motif, const Theme& theme, const Content& content,
                  bool flipped)
{
    const SPanel::PanelStruct& record = panel.GetPanelStruct();
    Canvas label(panel, {0, 0, record.layoutWidth, record.layoutHeight}, false);
    label.fill(label.area(), theme.ground, theme.paper, 0, kFillStyleRadialGradient);
    // A ring of the accent just inside the label's edge.
    const int diameter = int(shortSide(label.area()));
    // A plain shape's surfaces: the box behind it (left clear), its face and its edge.
    const QColor clear = colorRegistryNSColorExt::colorFromDapColor(0);
    // The ring is what a smaller paper disc leaves of an accent disc. At a diameter of 900 the
    // insets are 30 and 50, so the discs are 840 and 800 across and the ring is 20 wide. The
    // accent disc has to come first.
    label.add(templatesites::shape(kCircle, inset({0, 0, diameter, diameter}, diameter / 30),
                                   QStringLiteral("Classic"), {clear, theme.accent, theme.accent}));
    label.add(templatesites::shape(kCircle, inset({0, 0, diameter, diameter}, diameter / 30 + diameter / 45),
                                   QStringLiteral("Classic"), {clear, theme.paper, theme.paper}));
    // The square inside the circle, a little in from it.
    const int side = int(diameter * 0.68);
    // A square area is neither a strip nor compact, so a round label gets the full recipes however
    // small it is.
    compose(panel, {0, 0, side, side}, recipe, motif, theme, content, flipped);
}

namespace {

// Where a photo page puts its parts, as fractions of the panel.
struct PhotoLayout
{
    // Added in this order, so where two photos overlap the later one lies on top.
    std::vector<Frac> photos;
    Frac title;
    Frac body;
    std::vector<Frac> art;
    Frac band; // a band of the accent behind the words, none when empty
};

// Photo cards, twice as wide as deep.
const std::vector<PhotoLayout>& widePhotoLayouts()
{
    // Rows are chosen by recipe number modulo the row count, so adding or moving a row changes
    // which layout existing designs get. A trailing {} leaves out the art or the band.
    static const std::vector<PhotoLayout> kLayouts = {
        {{{0.03, 0.05, 0.65, 0.95}},
         {0.67, 0.12, 0.97, 0.52},
         {0.67, 0.56, 0.97, 0.76},
         {{0.74, 0.78, 0.9, 0.96}},
         {}},
        {{{0.35, 0.05, 0.97, 0.95}},
         {0.03, 0.12, 0.33, 0.52},
         {0.03, 0.56, 0.33, 0.76},
         {{0.1, 0.78, 0.26, 0.96}},
         {}},
        {{{0.0, 0.0, 1.0, 0.76}}, {0.05, 0.8, 0.5, 0.97}, {0.6, 0.8, 0.95, 0.97}, {}, {0.0, 0.76, 1.0, 1.0}},
        {{{0.02, 0.04, 0.36, 0.86}, {0.38, 0.04, 0.72, 0.86}},
         {0.74, 0.1, 0.98, 0.52},
         {0.74, 0.56, 0.98, 0.76},
         {{0.8, 0.78, 0.92, 0.97}, {0.3, 0.875, 0.44, 0.995}},
         {}},
        {{{0.03, 0.05, 0.34, 0.72}, {0.345, 0.05, 0.655, 0.72}, {0.66, 0.05, 0.97, 0.72}},
         {0.04, 0.75, 0.68, 0.97},
         {0.7, 0.77, 0.97, 0.95},
         {},
         {0.0, 0.74, 1.0, 1.0}},
        {{{0.03, 0.06, 0.55, 0.94}, {0.57, 0.06, 0.77, 0.48}, {0.57, 0.52, 0.77, 0.94}},
         {0.79, 0.1, 0.98, 0.58},
         {0.79, 0.6, 0.98, 0.8},
         {{0.82, 0.81, 0.95, 0.97}},
         {}},
        {{{0.14, 0.2, 0.86, 0.98}},
         {0.04, 0.02, 0.62, 0.19},
         {0.63, 0.04, 0.96, 0.17},
         {{0.01, 0.4, 0.13, 0.64}, {0.87, 0.4, 0.99, 0.64}},
         {}},
        {{{0.02, 0.04, 0.255, 0.74},
          {0.265, 0.04, 0.5, 0.74},
          {0.51, 0.04, 0.745, 0.74},
          {0.755, 0.04, 0.99, 0.74}},
         {0.04, 0.77, 0.66, 0.97},
         {0.68, 0.79, 0.96, 0.95},
         {},
         {}},
    };
    return kLayouts;
}

// Scrapbook pages, upright.
const std::vector<PhotoLayout>& uprightPhotoLayouts()
{
    // Chosen in the same way as the wide rows, but wrapped to this table's own length, so the two
    // tables need not have the same number of rows.
    static const std::vector<PhotoLayout> kLayouts = {
        {{{0.05, 0.15, 0.95, 0.79}},
         {0.06, 0.03, 0.94, 0.14},
         {0.2, 0.8, 0.8, 0.88},
         {{0.04, 0.86, 0.18, 0.98}, {0.82, 0.86, 0.96, 0.98}},
         {}},
        {{{0.05, 0.15, 0.49, 0.52},
          {0.51, 0.15, 0.95, 0.52},
          {0.05, 0.54, 0.49, 0.91},
          {0.51, 0.54, 0.95, 0.91}},
         {0.05, 0.02, 0.95, 0.13},
         {0.2, 0.925, 0.8, 0.99},
         {},
         {0.0, 0.0, 1.0, 0.135}},
        {{{0.05, 0.13, 0.95, 0.58}, {0.05, 0.6, 0.49, 0.88}, {0.51, 0.6, 0.95, 0.88}},
         {0.05, 0.02, 0.95, 0.11},
         {0.15, 0.9, 0.85, 0.98},
         {{0.02, 0.89, 0.13, 0.99}},
         {}},
        {{{0.04, 0.12, 0.72, 0.42}, {0.04, 0.44, 0.72, 0.7}, {0.04, 0.72, 0.72, 0.98}},
         {0.05, 0.01, 0.95, 0.1},
         {0.75, 0.2, 0.98, 0.5},
         {{0.77, 0.56, 0.96, 0.72}, {0.77, 0.78, 0.96, 0.94}},
         {0.735, 0.12, 1.0, 0.98}},
        {{{0.05, 0.12, 0.48, 0.38},
          {0.52, 0.12, 0.95, 0.38},
          {0.05, 0.4, 0.48, 0.66},
          {0.52, 0.4, 0.95, 0.66},
          {0.05, 0.68, 0.48, 0.94},
          {0.52, 0.68, 0.95, 0.94}},
         {0.05, 0.01, 0.95, 0.1},
         {0.25, 0.945, 0.75, 0.995},
         {},
         {}},
        {{{0.05, 0.14, 0.49, 0.8}, {0.51, 0.14, 0.95, 0.8}},
         {0.05, 0.02, 0.95, 0.12},
         {0.1, 0.82, 0.9, 0.9},
         {{0.42, 0.905, 0.58, 0.995}},
         {}},
        {{{0.05, 0.13, 0.62, 0.5},
          {0.38, 0.52, 0.95, 0.89},
          {0.66, 0.16, 0.95, 0.48},
          {0.05, 0.55, 0.34, 0.86}},
         {0.05, 0.02, 0.95, 0.11},
         {0.15, 0.9, 0.85, 0.98},
         {},
         {}},
        {{{0.05, 0.04, 0.95, 0.58},
          {0.05, 0.75, 0.33, 0.97},
          {0.36, 0.75, 0.64, 0.97},
          {0.67, 0.75, 0.95, 0.97}},
         {0.05, 0.595, 0.95, 0.68},
         {0.1, 0.68, 0.9, 0.735},
         {},
         {0.0, 0.59, 1.0, 0.74}},
    };
    return kLayouts;
}

const QString kPhotoFrame = QStringLiteral("Frames/Print Edge Frame.eps");

// The zeros of a {} entry count as empty, and so does a part whose edges are reversed.
bool empty(const Frac& f)
{
    return f.right <= f.left || f.bottom <= f.top;
}

} // namespace

// Adds the page, the band, the photos, the clip art and then the words, so that text placed over
// the band stays readable.
void composePhotoPage(SPanel& panel, int recipe, int motif, const Theme& theme, const Content& content)
{
    const SPanel::PanelStruct& record = panel.GetPanelStruct();
    Canvas canvas(panel, {0, 0, record.layoutWidth, record.layoutHeight}, false);
    // A square panel takes the upright layouts.
    const bool wide = record.layoutWidth > record.layoutHeight;
    const auto& layouts = wide ? widePhotoLayouts() : uprightPhotoLayouts();
    const PhotoLayout& layout = layouts[size_t(recipe) % layouts.size()];
    canvas.fill(canvas.area(), theme.paper, theme.ground, motif % 2 ? 90 : 0);
    if (!empty(layout.band))
        canvas.fill(canvas.box(layout.band), theme.accent2, theme.accent2);
    // Each photo on a mat of the second accent, a hair larger than its frame.
    const int mat = std::max(4, int(shortSide(canvas.area()) * 0.008));
    for (const Frac& part : layout.photos) {
        const Box box = canvas.box(part);
        canvas.fill({box.x, box.y, box.width + 2 * mat, box.height + 2 * mat}, theme.accent2, theme.accent2);
        canvas.add(templatesites::photoFrame(kPhotoFrame, box, true));
    }
    // The motif shifts where the theme's pieces start, so designs with the same layout can show
    // different art, and neighbouring places get successive pieces.
    for (std::size_t n = 0; n < layout.art.size(); ++n)
        placePiece(canvas, layout.art[n], theme.art[(n + size_t(motif)) % theme.art.size()]);
    TextLook title = titleLook(theme);
    canvas.add(fittedText(content.title, title, canvas.box(layout.title), wide ? 30 : 60));
    canvas.add(fittedText(content.body, bodyLook(theme), canvas.box(layout.body), 22));
}

namespace {

// How a certificate is laid out: its page turned upright or not, its border, a seal or a ribbon, one
// signature line or two, a band behind the title.
struct CertificateLayout
{
    enum class Border
    {
        Double,
        Solid,
        Corners
    };
    // Compared with the panel's present shape in composeCertificate, which swaps the panel's sides
    // when the two differ.
    bool upright;
    Border border;
    // When false, the certificate has a ribbon at the head's left instead.
    bool seal;
    // Tested against 1, so another value gets the layout with two signatures.
    int signatures;
    bool band;
};

// The recipe number wraps to these rows, whose columns are upright, border, seal, signatures and
// band.
const CertificateLayout kCertificateLayouts[] = {
    {false, CertificateLayout::Border::Double, true, 1, true},
    {true, CertificateLayout::Border::Solid, false, 1, false},
    {false, CertificateLayout::Border::Corners, true, 2, false},
    {true, CertificateLayout::Border::Double, false, 2, true},
    {false, CertificateLayout::Border::Solid, true, 2, true},
    {true, CertificateLayout::Border::Corners, true, 1, false},
    {false, CertificateLayout::Border::Double, false, 1, false},
    {false, CertificateLayout::Border::Corners, false, 2, true},
};

const QString kStarburst = QStringLiteral("Basic Shapes/Starburst.eps");

// Each border is made by laying smaller fills over larger ones, so the first fill covers the page
// and this must run before the rest of the certificate is added.
void certificateBorder(Canvas& canvas, CertificateLayout::Border border, int recipe, const Theme& theme)
{
    const Box whole = canvas.area();
    const int margin = int(shortSide(whole) * 0.04);
    // Never thinner than 3 units, so that the rule survives on a small page.
    const int rule = std::max(3, margin / 8);
    switch (border) {
    case CertificateLayout::Border::Double:
        // A border of the accent, a paper gap, an inner rule of the second accent.
        canvas.fill(whole, theme.accent, recipe % 3 == 1 ? theme.accent2 : theme.accent, 45);
        // With a short side of 2110 the margin is 84 and the rule 10: 84 units of accent, 42 of
        // paper, a rule of 10, then paper to the middle.
        canvas.fill(inset(whole, margin), theme.paper, theme.paper);
        canvas.fill(inset(whole, margin * 3 / 2), theme.accent2, theme.accent2);
        canvas.fill(inset(whole, margin * 3 / 2 + rule), theme.paper, theme.paper, 90);
        break;
    case CertificateLayout::Border::Solid:
        // One broad band of the accent fading into the second.
        canvas.fill(whole, theme.accent, theme.accent2, 45);
        canvas.fill(inset(whole, margin * 2), theme.paper, theme.ground, 90);
        break;
    case CertificateLayout::Border::Corners: {
        // A fine rule on the paper, a square of the second accent at each corner.
        canvas.fill(whole, theme.paper, theme.paper);
        canvas.fill(inset(whole, margin), theme.accent, theme.accent);
        canvas.fill(inset(whole, margin + rule), theme.paper, theme.paper);
        // A square two margins wide, centred one margin in from both edges, has its outer sides on
        // the page's edge and covers the corner of the fine rule.
        const int side = margin * 2;
        const int dx = whole.width / 2 - margin;
        const int dy = whole.height / 2 - margin;
        for (const int sx : {-1, 1})
            for (const int sy : {-1, 1})
                canvas.fill({whole.x + sx * dx, whole.y + sy * dy, side, side}, theme.accent2, theme.accent2);
        break;
    }
    }
}

// A seal: a starburst of the second accent round a disc of paper holding the occasion's piece.
void seal(Canvas& canvas, const Frac& part, const Theme& theme)
{
    Box box = canvas.box(part);
    // Made square on the part's short side so that the starburst is not stretched on a wide or an
    // upright page.
    box.width = box.height = int(shortSide(box));
    const QColor clear = colorRegistryNSColorExt::colorFromDapColor(0);
    canvas.add(templatesites::shape(kStarburst, box, QStringLiteral("Classic"),
                                    {clear, theme.accent2, theme.accent2}));
    canvas.add(templatesites::shape(kCircle, inset(box, box.width / 6), QStringLiteral("Classic"),
                                    {clear, theme.paper, theme.accent}));
    // For a seal 300 across the disc is 200 and the piece 120, whose diagonal of about 170 still
    // lies inside the disc.
    const int side = box.width * 2 / 5;
    canvas.add(templatesites::graphic(QString::fromLatin1(theme.art[0]), {box.x, box.y, side, side}));
}

// A ribbon hanging from the top edge at the left, a rosette at its end.
void ribbon(Canvas& canvas, const Theme& theme)
{
    // Starts at the very top of the page, so it lies over the border and must be added after it.
    const Box band = canvas.box({0.1, 0, 0.16, 0.3});
    canvas.fill(band, theme.accent2, theme.accent, 0);
    const int side = band.width * 2;
    const QColor clear = colorRegistryNSColorExt::colorFromDapColor(0);
    // Centred on the band's lower end and twice as wide, so it hides the cut edge of the ribbon.
    canvas.add(templatesites::shape(kCircle, {band.x, band.y + band.height / 2, side, side},
                                    QStringLiteral("Classic"), {clear, theme.accent, theme.accent2}));
}

} // namespace

// Unlike the other pages, this one may change the panel itself, swapping its width and height to
// suit the layout. The body is read by lines: the wording above the name, the name, the wording
// below it.
void composeCertificate(SPanel& panel, int recipe, int motif, const Theme& theme, const Content& content)
{
    const CertificateLayout& layout = kCertificateLayouts[size_t(recipe) % std::size(kCertificateLayouts)];
    SPanel::PanelStruct& record = panel.GetPanelStruct();
    // Has to come before the canvas is made, since the canvas copies the size. `record` refers to
    // the panel's own record, so the swap stays with the panel.
    if (layout.upright != (record.layoutHeight > record.layoutWidth)) {
        std::swap(record.layoutWidth, record.layoutHeight);
        panel.UpdateSourceMap(0);
    }
    Canvas canvas(panel, {0, 0, record.layoutWidth, record.layoutHeight}, false);
    certificateBorder(canvas, layout.border, recipe, theme);
    if (layout.band)
        canvas.fill(canvas.box({0.09, 0.08, 0.91, 0.26}), theme.ground, theme.ground);

    // The mark: a seal at the foot between one signature and the date, or at the head's right beside
    // the title when two signatures take the foot; a ribbon at the head's left. Pieces of the occasion
    // stand in the lower corners where the foot leaves room.
    // The title stays centred on the page, clear of a mark at either side.
    double titleInset = 0.12;
    // With one signature the foot is free between 0.38 and 0.62, and the seal fits at 0.42 to
    // 0.58. With two, the date line takes the middle and the seal moves up beside the title.
    const bool footSeal = layout.seal && layout.signatures == 1;
    if (layout.seal && !footSeal) {
        seal(canvas, {0.77, 0.07, 0.91, 0.27}, theme);
        // The seal begins at 0.77 and the title now ends at 0.76. The left side gives up as much,
        // which keeps the title centred.
        titleInset = 0.24;
    }
    if (!layout.seal) {
        ribbon(canvas, theme);
        // The rosette spans about 0.07 to 0.19 of the width, so a title starting at 0.22 clears
        // it.
        titleInset = 0.22;
    }
    if (footSeal)
        seal(canvas, {0.42, 0.7, 0.58, 0.9}, theme);
    const double c = 0.12;
    if (layout.signatures == 1) {
        placePiece(canvas, {0.08, 0.82, 0.08 + c, 0.82 + c * 0.7}, theme.art[size_t(motif + 1) % 3]);
        placePiece(canvas, {0.92 - c, 0.82, 0.92, 0.82 + c * 0.7}, theme.art[size_t(motif + 2) % 3]);
    } else if (!layout.seal) {
        // The one place left at the foot, below the date's label, which ends at 0.8.
        placePiece(canvas, {0.44, 0.84, 0.56, 0.92}, theme.art[0]);
    }

    TextLook title = titleLook(theme);
    title.stroke = 0;
    canvas.add(fittedText(content.title, title, canvas.box({titleInset, 0.1, 1 - titleInset, 0.24}), 60));

    // Missing lines read as empty through value(), so a short body leaves parts blank; lines after
    // the third are not used.
    const QStringList lines = content.body.split(QLatin1Char('\n'));
    TextLook words = bodyLook(theme);
    words.points = 18;
    // Sets the text at the look's own size without fitting it, so callers must give the look its
    // points.
    const auto line = [&](const QString& text, const Frac& part, const TextLook& look) {
        if (!text.isEmpty())
            canvas.add(templatesites::text(text, look, canvas.box(part)));
    };
    const double top = layout.upright ? 0.34 : 0.32;
    line(lines.value(0), {0.1, top, 0.9, top + 0.06}, words);
    TextLook name = titleLook(theme);
    name.bold = false;
    name.italic = true;
    if (!lines.value(1).isEmpty())
        canvas.add(fittedText(lines.value(1), name, canvas.box({0.1, top + 0.07, 0.9, top + 0.185}), 40, 20));
    // Drawn even when there is no name, which leaves a line to write one on.
    canvas.fill(canvas.box({0.2, top + 0.185, 0.8, top + 0.187}), theme.ink, theme.ink);
    line(lines.value(2), {0.1, top + 0.21, 0.9, top + 0.28}, words);

    // The signature and date lines, their labels under them.
    TextLook label = bodyLook(theme);
    label.points = 12;
    std::vector<std::pair<Frac, QString>> signing;
    if (layout.signatures == 1) {
        signing = {{{0.1, 0.75, 0.38, 0.752}, QStringLiteral("Signature")},
                   {{0.62, 0.75, 0.9, 0.752}, QStringLiteral("Date")}};
    } else {
        signing = {{{0.08, 0.75, 0.34, 0.752}, QStringLiteral("Signature")},
                   {{0.4, 0.75, 0.6, 0.752}, QStringLiteral("Date")},
                   {{0.66, 0.75, 0.92, 0.752}, QStringLiteral("Signature")}};
    }
    // The part is both the rule and the source of its label's left and right edges, so a rule and
    // its label move together.
    for (const auto& [rule, text] : signing) {
        canvas.fill(canvas.box(rule), theme.ink, theme.ink);
        line(text, {rule.left, 0.76, rule.right, 0.8}, label);
    }
}

// Draws one of the card's other faces. This canvas may turn, so on a wide face the art goes to the
// left and the words to the right instead of one above the other.
void composeInside(SPanel& panel, int which, int motif, const Theme& theme, const QString& words)
{
    const SPanel::PanelStruct& record = panel.GetPanelStruct();
    Canvas canvas(panel, {0, 0, record.layoutWidth, record.layoutHeight});
    const Box whole = canvas.area();
    TextLook look = bodyLook(theme);
    switch (which) {
    case 1:
        canvas.fill(whole, theme.paper, theme.ground, 90);
        // Uses the motif after the given one, so this face does not repeat that arrangement.
        placeArt(canvas, canvas.box({0.12, 0.08, 0.88, 0.5}), motif + 1, theme, 0.85);
        look.italic = true;
        canvas.add(fittedText(words, look, canvas.box({0.1, 0.56, 0.9, 0.9}), 20));
        break;
    case 2:
        canvas.fill(whole, theme.paper, theme.paper);
        canvas.fill(canvas.box({0, 0.95, 1, 1}), theme.accent, theme.accent2, 0);
        placeArt(canvas, canvas.box({0.36, 0.06, 0.64, 0.24}), 0, theme, 0.9);
        // Replaces the body look entirely, so the words take the title's font, and its slant if
        // the theme has one, without the bold.
        look = titleLook(theme);
        look.bold = false;
        canvas.add(fittedText(words, look, canvas.box({0.1, 0.3, 0.9, 0.82}), 30));
        break;
    default:
        canvas.fill(whole, theme.paper, theme.paper);
        placeArt(canvas, canvas.box({0.4, 0.5, 0.6, 0.66}), 0, theme);
        // With a largest size of 9 and the usual smallest of 7, this line comes out at 9, 8 or 7
        // points.
        canvas.add(fittedText(words, look, canvas.box({0.15, 0.7, 0.85, 0.76}), 9));
        break;
    }
}

// The design is confined to the lower left of the envelope: the sender ends at 0.3, above its top
// at 0.34, and the addressee starts at 0.46, right of its edge at 0.4.
void composeEnvelope(SPanel& panel, int recipe, int motif, const Theme& theme, const Content& sender,
                     const QString& addressee)
{
    const SPanel::PanelStruct& record = panel.GetPanelStruct();
    Canvas page(panel, {0, 0, record.layoutWidth, record.layoutHeight}, false);
    page.fill(page.area(), theme.paper, theme.paper);
    const Box decoration = page.box({0, 0.34, 0.4, 1});
    // Passed without words, so the recipe adds its ground and art, and the envelope sets its own
    // text afterwards. The page fill comes first because it would cover the decoration.
    compose(panel, decoration, recipe, motif, theme, {}, false);
    TextLook look = bodyLook(theme);
    look.alignment = Qt::AlignLeft;
    page.add(fittedText(sender.title + QLatin1Char('\n') + sender.body, look,
                        page.box({0.03, 0.04, 0.42, 0.3}), 11));
    // Only the family changes, so the addressee keeps the body's ink and the left alignment.
    look.family = QString::fromLatin1(theme.titleFont);
    page.add(fittedText(addressee, look, page.box({0.46, 0.44, 0.94, 0.82}), 16));
}

} // namespace templatelayouts
