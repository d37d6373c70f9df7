#include "engine/type/MessageChart.h"

#include <algorithm>
#include <limits>

#include "engine/core/PlacementEditing.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/Polylist.h"
#include "engine/outline/VectorShape.h"
#include "engine/outline/VectorWorkspace.h"
#include "engine/type/CharacterOutline.h"
#include "engine/type/EffectFamily.h"
#include "engine/type/TypeLayout.h"

namespace {

constexpr int32_t kRowStart = 65;
constexpr int32_t kFixedKernGap = 12;
constexpr int32_t kBalloonPitch = 120;
constexpr uint16_t kMaxRows = 255;

// Chart units of an outline coordinate (0..65535 is the em's 256 units).
int32_t ChartUnits(int32_t v)
{
    return v >> 8;
}

bool IsBlank(const Chartcell& cell)
{
    return cell.width == 0;
}

uint16_t Narrow(int32_t v)
{
    return uint16_t(std::clamp(v, 0, 65535));
}

int32_t LineBreakCount()
{
    const Typemessage& m = TheTypeLayout().message;
    int32_t n = 0;
    for (int16_t i = 0; i < int16_t(m.charCount); ++i)
        n += TestChar(Foundry::kIsLineBreak, i) ? 1 : 0;
    return n;
}

// The left character's silhouette and the right one's, kept between characters.
struct KernData
{
    Silhouette left;
    Silhouette right;
};

// Where the font's own pen puts character i after its inked predecessor on the row: the predecessor's
// advance, with the font's kerning of the pair when they stand side by side, and a word space for each
// blank between them. The engine's own kerning never brings a character closer.
int32_t FontSpacingFloor(int16_t partner, int16_t i, bool* fontKerned = nullptr)
{
    const TypeLayout& l = TheTypeLayout();
    FoundryCharMetrics left, right;
    if (!l.globalMetrics.metricsAvailable || GetCharMetrics(&left, partner) != 0 ||
        GetCharMetrics(&right, i) != 0 || left.advance <= 0)
        return std::numeric_limits<int32_t>::min();
    int32_t advance = left.advance;
    if (int32_t kerned = 0; i == partner + 1 && GetPairAdvance(&kerned, partner, i) == 0 && kerned > 0) {
        advance = kerned;
        if (fontKerned)
            *fontKerned = true;
    }
    const int32_t pen = ModifiersHeightScale(advance - left.leftBearing + right.leftBearing);
    // A floor is rounded up, so that whole chart units never fall short of the font's spacing; the font's
    // own kerned place to the nearest unit.
    const bool kerned = fontKerned && *fontKerned;
    const int32_t units = kerned ? (pen >= 0 ? (pen + 128) / 256 : -((-pen + 128) / 256))
                                 : (pen > 0 ? (pen + 255) / 256 : pen / 256);
    return l.chart.cells[std::size_t(partner)].x + units + (i - partner - 1) * (l.spaceDx + 1);
}

int32_t PlainKern(int16_t i, KernData* kern, uint16_t options)
{
    TypeLayout& l = TheTypeLayout();
    std::vector<Chartcell>& cells = l.chart.cells;
    const Chartcell& previous = cells[std::size_t(i - 1)];
    int32_t x = previous.x + (IsBlank(previous) ? l.spaceDx : previous.width + 1);
    if (IsBlank(cells[std::size_t(i)]))
        return x;
    int16_t partner = int16_t(i - 1);
    while (partner >= 0 && (IsBlank(cells[std::size_t(partner)]) ||
                            cells[std::size_t(partner)].row != cells[std::size_t(i)].row))
        --partner;
    if (partner < 0 || cells[std::size_t(partner)].row != cells[std::size_t(i)].row)
        return x;
    bool fontKerned = false;
    const int32_t floor = FontSpacingFloor(partner, i, &fontKerned);
    if (options & ChartingOption::kNoKerning)
        return std::max(x + kFixedKernGap, floor);
    // A font that kerns its pairs places them as the text shaper does; the engine's own kerning by the
    // letters' silhouettes serves fonts without kerning.
    if (fontKerned) {
        return floor;
    }
    // The right silhouette moves to the left slot when its character is now on the left.
    if (kern->left.index != partner || CompareCharImages(kern->left.index, partner)) {
        if (kern->right.index == partner && !CompareCharImages(kern->right.index, partner))
            kern->left = kern->right;
        else if (BuildChartcellSilhouette(partner, &kern->left) != 0)
            return std::max(x, floor);
        kern->left.index = partner;
    }
    if (kern->right.index != i || CompareCharImages(kern->right.index, i)) {
        if (BuildChartcellSilhouette(i, &kern->right) != 0)
            return std::max(x, floor);
        kern->right.index = i;
    }
    const int32_t leftWidth = cells[std::size_t(partner)].width;
    const bool half = TestChar(Foundry::kKernsHalf, partner) || TestChar(Foundry::kKernsHalf, i);
    const int32_t k = CalcKernval(kern->left, kern->right, leftWidth, cells[std::size_t(i)].width, half);
    if (l.spacevalDx != 0)
        x += CalcSpaceval(kern->left, kern->right, leftWidth, k);
    return std::max(x - k, floor);
}

int32_t BalloonKern(int16_t i)
{
    const TypeLayout& l = TheTypeLayout();
    const Chartcell& previous = l.chart.cells[std::size_t(i - 1)];
    return previous.x + (IsBlank(previous) ? l.spaceDx : kBalloonPitch);
}

} // namespace

void Silhouette::Clear()
{
    left.fill(255);
    right.fill(0);
}

uint16_t BuildChartcellSilhouette(int16_t i, Silhouette* s)
{
    s->Clear();
    if (const uint16_t result = BuildMeasuringCharPath(i))
        return result;
    VectorWorkspace& w = TheVectorWorkspace();
    const uint16_t savedX = w.vectorXScale, savedY = w.vectorYScale;
    w.vectorXScale = 256;
    w.vectorYScale = 64;
    const int flattened = BuildThePathPolylist(0);
    w.vectorXScale = savedX;
    w.vectorYScale = savedY;
    if (flattened != 0)
        return TYPERESULT_TOO_MANY_VERTICES;
    const Outline& poly = ThePolylist();
    int32_t inkLeft = 65535;
    for (uint16_t k = 0; k < poly.count; ++k)
        inkLeft = std::min<int32_t>(inkLeft, poly.x[k]);
    const auto bandX = [&](uint16_t k) {
        return std::clamp((int32_t(poly.x[k]) - inkLeft) / 256 + 1, 0, 255);
    };
    uint16_t first = 0;
    for (uint16_t p = 0; p < poly.count && poly.polygonCounts[p] != 0;
         first = uint16_t(first + poly.polygonCounts[p]), ++p) {
        const uint16_t n = poly.polygonCounts[p];
        for (uint16_t e = 0; e < n; ++e) {
            const uint16_t a = uint16_t(first + e), b = uint16_t(first + (e + 1) % n);
            const int32_t y0 = poly.y[a] >> 10, y1 = poly.y[b] >> 10;
            const int32_t x0 = bandX(a), x1 = bandX(b);
            for (int32_t band = std::min(y0, y1); band <= std::max(y0, y1) && band < Silhouette::kBands;
                 ++band) {
                // The edge's x range within the band.
                const int32_t lo = std::min(x0, x1), hi = std::max(x0, x1);
                int32_t bx0 = lo, bx1 = hi;
                if (y0 != y1) {
                    const auto xAt = [&](int32_t y) { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); };
                    bx0 = std::clamp(std::min(xAt(band), xAt(band + 1)), lo, hi);
                    bx1 = std::clamp(std::max(xAt(band), xAt(band + 1)), lo, hi);
                }
                s->left[std::size_t(band)] = uint8_t(std::min<int32_t>(s->left[std::size_t(band)], bx0));
                s->right[std::size_t(band)] = uint8_t(std::max<int32_t>(s->right[std::size_t(band)], bx1));
            }
        }
    }
    return 0;
}

int32_t CalcKernval(const Silhouette& left, const Silhouette& right, int32_t leftWidth, int32_t rightWidth,
                    bool half)
{
    int32_t k = half ? std::min(leftWidth, rightWidth) / 2 : leftWidth;
    for (int band = 0; band < Silhouette::kBands; ++band) {
        const int32_t gap = leftWidth + right.left[std::size_t(band)] - left.right[std::size_t(band)];
        if (gap <= 0)
            return 0;
        k = std::min(k, gap);
    }
    return k;
}

int32_t CalcSpaceval(const Silhouette& left, const Silhouette& right, int32_t leftWidth, int32_t kern)
{
    const TypeLayout& l = TheTypeLayout();
    int64_t sum = 0;
    int32_t counted = 0, smallRun = 0;
    for (int band = 0; band < Silhouette::kBands; ++band) {
        const bool ink = left.right[std::size_t(band)] > 0 && right.left[std::size_t(band)] < 255;
        if (!ink)
            continue;
        const int32_t g = leftWidth + right.left[std::size_t(band)] - left.right[std::size_t(band)] - kern;
        if (g >= 2) {
            smallRun = 0;
        } else if (++smallRun > 6) {
            continue;
        }
        sum += g;
        ++counted;
    }
    if (counted == 0 || l.pointsizeHeight == 0)
        return l.spacevalDx / 2;
    const int64_t f = sum / counted * 65536 / l.pointsizeHeight;
    const int64_t q = int64_t(kern) * 65536 / l.pointsizeHeight;
    if (f <= 1535 && q > 5120)
        return l.spacevalDx / 2;
    if (q > 0x4400)
        return l.spacevalDx;
    if (f <= 4095)
        return int32_t(l.spacevalDx * (65535 - 8 * f) / 65536);
    if (f >= 32768)
        return int32_t(l.spacevalDx * (65535 - f) / 65536);
    return l.spacevalDx / 2;
}

uint16_t MeasureMessage()
{
    TypeLayout& l = TheTypeLayout();
    const Typemessage& m = l.message;
    MessageChart& chart = l.chart;
    chart.cells.assign(m.charCount, Chartcell{});
    std::vector<uint16_t> smallest(m.charCount, 255);
    const bool metrics = l.globalMetrics.metricsAvailable != 0;
    const bool raw = NeedsRawHeights();
    const bool rotating = m.rotation != 0 || (m.style & (TypeStyle::kWacky | TypeStyle::kRolling));
    std::vector<bool> inked(m.charCount);
    for (int16_t i = 0; i < int16_t(m.charCount); ++i)
        inked[std::size_t(i)] = TestChar(Foundry::kHasInk, i);

    chart.hasRawHeights = raw;
    if (raw) {
        int32_t low = 65535, high = 0;
        for (int16_t i = 0; i < int16_t(m.charCount); ++i) {
            if (!inked[std::size_t(i)])
                continue;
            FoundryCharMetrics cm;
            if (metrics && GetCharMetrics(&cm, i) == 0) {
                low = std::min<int32_t>(low, cm.smallestY);
                high = std::max<int32_t>(high, cm.largestY);
                continue;
            }
            Outline& path = ThePathWorkspace();
            if (const uint16_t result = Forge(Foundry::kMeasuringOutline, &path, i, 0))
                return result;
            const InkBox box = PathInkBox();
            if (!box.IsEmpty()) {
                low = std::min(low, box.top);
                high = std::max(high, box.bottom);
            }
        }
        if (high < low)
            low = high = 0;
        chart.rawSmallestY = uint16_t(ChartUnits(low));
        chart.rawLargestY = uint16_t(ChartUnits(high));
        InitializeStyleModifiers(low, high);
    }

    for (int16_t i = 0; i < int16_t(m.charCount); ++i) {
        Chartcell& cell = chart.cells[std::size_t(i)];
        if (!inked[std::size_t(i)])
            continue;
        FoundryCharMetrics cm;
        const bool have = metrics && GetCharMetrics(&cm, i) == 0;
        const int32_t metricWidth = have ? ChartUnits(cm.width) : 0;
        const int32_t metricSmallest = have ? ChartUnits(cm.smallestY) : 0;
        const int32_t metricBottom = have ? ChartUnits(cm.largestY) + 1 : 0;
        if (have && !(m.style & 0x510) && !rotating) {
            cell.width = uint16_t(std::max(metricWidth, 1));
            cell.bottom = uint16_t(metricBottom);
            smallest[std::size_t(i)] = uint16_t(metricSmallest);
            continue;
        }
        if (const uint16_t result = BuildMeasuringCharPath(i))
            return result;
        const InkBox box = PathInkBox();
        if (box.IsEmpty())
            continue;
        const int32_t minX = ChartUnits(box.left), maxX = ChartUnits(box.right);
        const int32_t minY = ChartUnits(box.top), maxY = ChartUnits(box.bottom);
        if (!have || (m.style & 0x410) || rotating) {
            const int32_t left = minX > 0 ? minX - 1 : 0;
            const int32_t right = maxX < 255 ? maxX + 1 : maxX;
            cell.leftOffset = uint16_t(left);
            cell.width = uint16_t(std::max(right - left, 1));
        } else {
            cell.width = uint16_t(std::max(metricWidth - metricWidth / 4, 1));
        }
        if (!have || (m.style & 0x500) || rotating) {
            cell.bottom = uint16_t(maxY < 255 ? maxY + 1 : maxY);
            smallest[std::size_t(i)] = uint16_t(minY > 0 ? minY - 1 : 0);
        } else {
            cell.bottom = uint16_t(metricBottom - metricBottom / 4);
            smallest[std::size_t(i)] = uint16_t(metricSmallest - (metricSmallest + 3) / 4);
        }
    }

    ChartHeader& h = chart.header;
    h = ChartHeader{};
    h.smallestInkY = 255;
    for (std::size_t i = 0; i < chart.cells.size(); ++i) {
        if (!inked[i])
            continue;
        h.smallestInkY = std::min(h.smallestInkY, smallest[i]);
        h.largestBottom = std::max(h.largestBottom, chart.cells[i].bottom);
        h.widestCharacter = std::max(h.widestCharacter, chart.cells[i].width);
    }
    int32_t origin = std::min(h.smallestInkY, h.largestBottom);
    int32_t bottomLine = h.largestBottom;
    if (!FamilyOf(m.recipe.family).IgnoresFontLines() && !raw) {
        const FoundryGlobalMetrics& g = l.globalMetrics;
        if (m.pointSize == 0) {
            origin = std::min<int32_t>(origin, g.ascentLine);
            bottomLine = std::max<int32_t>(bottomLine, g.baseLine);
        } else {
            const int32_t sixteenth = (int32_t(g.descentLine) - g.ascentLine) / 16;
            origin = std::min<int32_t>(origin, std::max<int32_t>(int32_t(g.ascentLine) - sixteenth, 0));
            bottomLine = std::min<int32_t>(std::max<int32_t>(bottomLine, g.descentLine + sixteenth), 255);
        }
    }
    h.originY = uint16_t(origin);
    h.smallestInkY = Narrow(h.smallestInkY - origin);
    h.largestBottom = Narrow(h.largestBottom - origin);
    h.bottomLine = Narrow(bottomLine - origin);
    for (Chartcell& cell : chart.cells)
        if (cell.bottom)
            cell.bottom = Narrow(cell.bottom - origin);
    return 0;
}

namespace {

// The usable chart width and height for the placement (or the fixed point size), without the check
// that the rows fit.
uint16_t SizeChartArea(int32_t extra, uint16_t options, int64_t* usableWidth, int64_t* usableHeight)
{
    const TypeLayout& l = TheTypeLayout();
    const Typemessage& m = l.message;
    const Placement& p = m.placement;
    const int64_t e = m.pointSize ? int64_t(p.breadth) * l.pointsizeHeight / m.pointSize
                                  : int64_t(extra) + l.rowHeight + l.marginTop + l.marginBottom +
                                        int64_t(l.rowDy) * (l.chartingRowCount - 1);
    if (e > 65535)
        return TYPERESULT_CHARTING_ERROR;
    const int64_t width = e * p.length / p.breadth * 1024 / std::max<uint16_t>(l.chartingFontWidth, 1);
    if (width > 65535)
        return TYPERESULT_CHARTING_ERROR;
    *usableWidth =
        ((options & ChartingOption::kUnlimitedWidth) ? 65535 : width) - l.marginLeft - l.marginRight;
    *usableHeight = ((options & ChartingOption::kUnlimitedHeight) ? 65535 : e) - l.marginTop - l.marginBottom;
    return *usableWidth < 0 || *usableHeight < 0 ? TYPERESULT_RETRY_ROW : 0;
}

// Fits one dimension of the chart to the charted text when the text is larger, or smaller and shrinking
// is asked for: the placement's size scales by (charted + margins) / (chart + margins), where above
// 65535 is a charting error.
uint16_t FitToCharted(uint16_t* size, uint16_t* chart, int32_t charted, int32_t margins, bool shrink,
                      bool* fitted)
{
    *fitted = charted > *chart || (charted < *chart && shrink);
    if (!*fitted)
        return 0;
    const int64_t scaled = int64_t(*size) * (charted + margins) / std::max(*chart + margins, 1);
    if (scaled > 65535)
        return TYPERESULT_CHARTING_ERROR;
    *size = uint16_t(std::max<int64_t>(scaled, 1));
    *chart = uint16_t(charted);
    return 0;
}

// The resize anchor that keeps the edges an alignment byte names (centre for the justified ones).
uint8_t AlignmentAnchor(uint8_t alignment)
{
    const auto anchor = [](int nibble, int justifiedFrom, int justifiedTo) {
        if (nibble == 0 || nibble == 1)
            return nibble;
        return nibble >= justifiedFrom && nibble <= justifiedTo ? 1 : 2;
    };
    return uint8_t(anchor(alignment >> 4, 3, 5) << 4 | anchor(alignment & 0x0F, 3, 4));
}

} // namespace

uint16_t SetChartArea(int32_t extra, uint16_t options)
{
    TypeLayout& l = TheTypeLayout();
    int64_t usableWidth = 0, usableHeight = 0;
    if (const uint16_t result = SizeChartArea(extra, options, &usableWidth, &usableHeight))
        return result;
    const int64_t fit =
        std::min<int64_t>((usableHeight - l.rowHeight) / std::max<uint16_t>(l.rowDy, 1) + 1, kMaxRows);
    if (fit < l.chartingRowCount)
        return TYPERESULT_CHARTING_ERROR;
    l.chart.header.width = uint16_t(usableWidth);
    l.chart.header.height = uint16_t(usableHeight);
    return 0;
}

uint16_t ChartingOptionsAdjust(uint16_t options)
{
    TypeLayout& l = TheTypeLayout();
    Typemessage& m = l.message;
    ChartHeader& h = l.chart.header;
    if (options & (ChartingOption::kUnlimitedWidth | ChartingOption::kUnlimitedHeight)) {
        // The chart as the placement gives it, whether or not the rows fit.
        int64_t width = 0, height = 0;
        if (const uint16_t result = SizeChartArea(0, 0, &width, &height))
            return result;
        h.width = uint16_t(width);
        h.height = uint16_t(height);
    }
    l.chartcellBoundsAlignment = 255;
    const Rect charted = GetChartcellBounds(0);
    const int32_t chartedWidth = charted.Width();
    const int32_t chartedHeight = l.rowHeight + int32_t(h.lastRow) * l.rowDy;
    bool fitted = false;
    if (const uint16_t result =
            FitToCharted(&m.placement.length, &h.width, chartedWidth, l.marginLeft + l.marginRight,
                         options & ChartingOption::kShrinkWidth, &fitted))
        return result;
    const uint8_t horizontal = m.alignment & 0xF0;
    if (fitted && horizontal >= 0x30 && horizontal <= 0x50)
        m.alignment = uint8_t((m.alignment & 0x0F) | 0x10);
    if (const uint16_t result =
            FitToCharted(&m.placement.breadth, &h.height, chartedHeight, l.marginTop + l.marginBottom,
                         options & ChartingOption::kShrinkHeight, &fitted))
        return result;
    const uint8_t vertical = m.alignment & 0x0F;
    if (fitted && (vertical == 3 || vertical == 4))
        m.alignment = uint8_t((m.alignment & 0xF0) | 1);
    l.chartcellBoundsAlignment = 255;
    return 0;
}

uint16_t PreChartMessage(Typemessage* message, uint16_t options)
{
    uint16_t result = OpenToLayOut(message);
    if (result)
        return result;
    TypeLayout& l = TheTypeLayout();
    result = GetMessageChart(options);
    constexpr uint16_t kAdjusting = ChartingOption::kUnlimitedWidth | ChartingOption::kShrinkWidth |
                                    ChartingOption::kUnlimitedHeight | ChartingOption::kShrinkHeight;
    if (result == 0 && (options & kAdjusting))
        result = ChartingOptionsAdjust(options);
    if (result == 0) {
        const Placement& laid = l.message.placement;
        PlacementEditing::ResizePlacement(&message->placement, laid.length, laid.breadth,
                                          AlignmentAnchor(l.message.alignment));
        l.message.chart = l.chart;
        if ((options & ChartingOption::kComputePointSize) && l.message.pointSize == 0)
            message->pointSize = uint16_t(std::min<int64_t>(
                int64_t(laid.breadth) * l.pointsizeHeight /
                    std::max<int32_t>(int32_t(l.chart.header.height) + l.marginTop + l.marginBottom, 1),
                65535));
    }
    const uint16_t closed = CloseTheTypemessage(message, true);
    return result ? result : closed;
}

uint16_t KernMessage(uint16_t rows, uint16_t options)
{
    TypeLayout& l = TheTypeLayout();
    std::vector<Chartcell>& cells = l.chart.cells;
    const uint16_t style = l.message.style;
    const bool balloon = l.message.recipe.family == EffectData::kBalloon;
    const bool wrap = style & TypeStyle::kWordWrap;
    const bool vertical = style & TypeStyle::kVertical;
    const int16_t count = int16_t(cells.size());
    const int32_t rowStart = l.outlineRadiusX + kRowStart;
    KernData kern;
    kern.left.index = kern.right.index = -1;
    uint16_t row = 0;
    bool firstOfRow = true;
    int16_t rowFirst = 0;
    int16_t wordStart = 0;
    int32_t rowSmallestX = rowStart;
    // Ends the current row; the next character starts the next one.
    const auto endRow = [&]() -> uint16_t {
        if (++row >= rows)
            return row > kMaxRows ? TYPERESULT_CHARTING_ERROR : TYPERESULT_RETRY_ROW;
        firstOfRow = true;
        return 0;
    };
    for (int16_t i = 0; i < count; ++i) {
        Chartcell& cell = cells[std::size_t(i)];
        cell.row = row;
        if (TestChar(Foundry::kIsLineBreak, i)) {
            cell.x = 0;
            if (const uint16_t result = endRow())
                return result;
            wordStart = int16_t(i + 1);
            continue;
        }
        int32_t x = rowStart;
        if (firstOfRow) {
            rowFirst = wordStart = i;
            rowSmallestX = x;
        } else {
            // A negative letter gap draws letters together, never words: spaces keep their width.
            const bool word = IsBlank(cell) || IsBlank(cells[std::size_t(i - 1)]);
            x = (balloon ? BalloonKern(i) : PlainKern(i, &kern, options)) +
                (word ? std::max(l.gapDx, 0) : l.gapDx);
        }
        firstOfRow = false;
        if (x < 0 || x > 65535)
            return TYPERESULT_CHARTING_ERROR;
        cell.x = uint16_t(x);
        rowSmallestX = std::min(rowSmallestX, x);
        const bool space = TestChar(Foundry::kIsWordSpace, i);
        const int32_t right = x + cell.width + 2 * l.outlineRadiusX - rowSmallestX + 1;
        if (right > l.chart.header.width) {
            if (!wrap)
                return TYPERESULT_RETRY_ROW;
            if (space) {
                // The spaces at the break, and one line break after them, stay with the ending row.
                int16_t j = int16_t(i + 1);
                for (; j < count && TestChar(Foundry::kIsWordSpace, j); ++j)
                    cells[std::size_t(j)] = Chartcell{cell.x, row, 0, 0, 0};
                if (j < count && TestChar(Foundry::kIsLineBreak, j))
                    cells[std::size_t(j++)] = Chartcell{0, row, 0, 0, 0};
                i = int16_t(j - 1);
            } else {
                // The word moves to the next row, unless it is alone and still too wide.
                if (wordStart <= rowFirst)
                    return TYPERESULT_RETRY_ROW;
                i = int16_t(wordStart - 1);
            }
            if (i + 1 < count)
                if (const uint16_t result = endRow())
                    return result;
            continue;
        }
        if (space)
            wordStart = int16_t(i + 1);
        if (vertical && i + 1 < count)
            if (const uint16_t result = endRow())
                return result;
    }
    if (!cells.empty() && IsBlank(cells.back()) && !TestChar(Foundry::kIsLineBreak, int16_t(count - 1)))
        cells.back().width = Narrow(l.spaceDx);
    l.chart.header.lastRow = row;
    return 0;
}

uint16_t BuildMessageChart(uint16_t options)
{
    TypeLayout& l = TheTypeLayout();
    const Typemessage& m = l.message;
    SetVectorShape(&m.shape);
    if (const uint16_t result = MeasureMessage())
        return result;
    SetTheParameters();
    const int32_t rows = (m.style & TypeStyle::kVertical) ? int32_t(m.charCount) : 1 + LineBreakCount();
    if (rows >= 256)
        return TYPERESULT_TOO_MANY_ROWS;
    l.chartingRowCount = uint16_t(rows);
    for (;;) {
        uint16_t result = SetChartArea(0, options);
        if (result == 0)
            result = KernMessage(l.chartingRowCount, options);
        if (result == 0)
            break;
        if (result != TYPERESULT_RETRY_ROW)
            return result;
        if (m.pointSize || (options & ChartingOption::kUnlimitedHeight) || l.chartingRowCount >= kMaxRows)
            return TYPERESULT_CHARTING_ERROR;
        ++l.chartingRowCount;
    }
    if (!m.pointSize && !(options & (ChartingOption::kUnlimitedWidth | ChartingOption::kUnlimitedHeight)) &&
        l.chart.header.lastRow + 1 < l.chartingRowCount)
        ShrinkChartArea();
    return 0;
}

void ShrinkChartArea()
{
    TypeLayout& l = TheTypeLayout();
    ChartHeader& h = l.chart.header;
    const Rect bounds = GetChartcellBounds(0);
    const int32_t freeWidth = std::max(0, int32_t(h.width) - bounds.Width());
    const int32_t usedHeight = l.rowHeight + int32_t(h.lastRow) * l.rowDy;
    const int32_t freeHeight = std::max(0, int32_t(h.height) - usedHeight);
    const int64_t sourceWidth = int64_t(h.width) + l.marginLeft + l.marginRight;
    const int64_t sourceHeight = int64_t(h.height) + l.marginTop + l.marginBottom;
    l.chartingRowCount = uint16_t(h.lastRow + 1);
    if (freeWidth * sourceHeight < freeHeight * sourceWidth) {
        h.width = uint16_t(h.width - freeWidth);
        h.height = Narrow(int32_t(sourceHeight * (sourceWidth - freeWidth) / sourceWidth) - l.marginTop -
                          l.marginBottom);
    } else if (freeHeight > 0) {
        SetChartArea(-freeHeight, 0);
    }
    l.chartcellBoundsAlignment = 255;
}

uint16_t GetMessageChart(uint16_t options)
{
    TypeLayout& l = TheTypeLayout();
    Typemessage& m = l.message;
    l.chartcellBoundsAlignment = 255;
    if (m.chart && m.Progress() != Typemessage::kRechart) {
        l.chart = *m.chart;
        SetVectorShape(&m.shape);
        if (l.chart.hasRawHeights)
            InitializeStyleModifiers(l.chart.rawSmallestY << 8, l.chart.rawLargestY << 8);
        const ChartHeader kept = l.chart.header;
        SetTheParameters();
        l.chart.header = kept;
        l.chartingRowCount = uint16_t(kept.lastRow + 1);
        return 0;
    }
    m.chart.reset();
    if (const uint16_t result = BuildMessageChart(options))
        return result;
    m.chart = l.chart;
    if (m.Progress() == Typemessage::kRechart)
        m.progress = int16_t(Typemessage::kRedrawAll);
    return 0;
}

RowData GetRowData(uint16_t row)
{
    const TypeLayout& l = TheTypeLayout();
    const std::vector<Chartcell>& cells = l.chart.cells;
    RowData data;
    int16_t last = -1;
    for (int16_t i = 0; i < int16_t(cells.size()); ++i) {
        if (cells[std::size_t(i)].row != row)
            continue;
        if (TestChar(Foundry::kIsLineBreak, i)) {
            data.endsAtBreak = true;
            continue;
        }
        if (data.first < 0)
            data.first = i;
        last = i;
    }
    if (data.first < 0)
        return data;
    // Trailing word spaces do not count, except on the last row, before a line break or in vertical
    // text.
    const bool lastRow = row == l.chart.header.lastRow;
    if (!lastRow && !data.endsAtBreak && !(l.message.style & TypeStyle::kVertical))
        while (last > data.first && TestChar(Foundry::kIsWordSpace, last))
            --last;
    data.count = uint16_t(last - data.first + 1);
    data.left = 65535;
    data.right = 0;
    bool inSpace = false;
    for (int16_t i = data.first; i <= last; ++i) {
        const Chartcell& cell = cells[std::size_t(i)];
        data.left = std::min<int32_t>(data.left, cell.x);
        data.right = std::max<int32_t>(data.right, cell.x + cell.width);
        const bool space = TestChar(Foundry::kIsWordSpace, i);
        if (inSpace && !space)
            ++data.words;
        inSpace = space;
    }
    data.left -= l.outlineRadiusX;
    data.right += l.outlineRadiusX;
    return data;
}

bool RowWordJustifyable(uint16_t row, const RowData& data)
{
    const TypeLayout& l = TheTypeLayout();
    const uint16_t style = l.message.style;
    return (style & TypeStyle::kVertical) || !(style & TypeStyle::kWordWrap) ||
           (row != l.chart.header.lastRow && !data.endsAtBreak);
}

Rect GetChartcellBounds(uint8_t alignment)
{
    TypeLayout& l = TheTypeLayout();
    if (l.chartcellBoundsAlignment == alignment)
        return l.chartcellBounds;
    const ChartHeader& h = l.chart.header;
    int32_t widest = 0, most = 0;
    bool justifiable = false; // some row but the last
    const bool wrap = l.message.style & TypeStyle::kWordWrap;
    for (uint16_t row = 0; row <= h.lastRow; ++row) {
        const RowData data = GetRowData(row);
        widest = std::max(widest, data.Width());
        most = std::max<int32_t>(most, data.count);
        if (row < h.lastRow && (!wrap || !data.endsAtBreak))
            justifiable = true;
    }
    const int32_t slack = std::max(0, int32_t(h.width) - widest);
    int32_t left = 0;
    switch (alignment & 0xF0) {
    case 0x10:
        left = slack / 2;
        break;
    case 0x20:
        left = slack;
        break;
    case 0x30:
    case 0x40:
        if ((alignment & 0xF0) == 0x30 || justifiable) {
            if (most < 2)
                left = slack / 2;
            else
                widest += slack;
        }
        break;
    default:
        break;
    }
    int32_t extent = l.rowHeight + int32_t(h.lastRow) * l.rowDy;
    const int32_t free = std::max(0, int32_t(h.height) - extent);
    int32_t top = 0;
    switch (alignment & 0x0F) {
    case 1:
        top = free / 2;
        break;
    case 2:
        top = free;
        break;
    case 3:
        if (h.lastRow > 0)
            extent += free;
        else
            top = free / 2;
        break;
    default:
        break;
    }
    Rect r;
    r.left = int16_t(std::min<int32_t>(left + l.marginLeft, 32767));
    r.right = int16_t(std::min<int32_t>(r.left + widest, 32767));
    r.top = int16_t(std::min<int32_t>(top + l.marginTop, 32767));
    r.bottom = int16_t(std::min<int32_t>(r.top + extent, 32767));
    l.chartcellBounds = r;
    l.chartcellBoundsAlignment = alignment;
    return r;
}

void ApplyVerticalAlignment()
{
    TypeLayout& l = TheTypeLayout();
    const ChartHeader& h = l.chart.header;
    const int32_t free = std::max(0, int32_t(h.height) - (l.rowHeight + int32_t(h.lastRow) * l.rowDy));
    switch (l.message.alignment & 0x0F) {
    case 0:
        l.alignmentDy = 0;
        break;
    case 1:
        l.alignmentDy = free / 2;
        break;
    case 3:
        if (h.lastRow > 0) {
            l.rowDy = uint16_t(l.rowDy + free / h.lastRow);
            l.alignmentDy = (free % h.lastRow) / 2;
        } else {
            l.alignmentDy = free / 2;
        }
        break;
    case 4: {
        VectorWorkspace& w = TheVectorWorkspace();
        w.vectorSourceHeight = uint16_t(std::max(1, int32_t(w.vectorSourceHeight) - free));
        l.alignmentDy = 0;
        break;
    }
    default:
        l.alignmentDy = free;
        break;
    }
}

RowPlacement ApplyHorizontalAlignment(uint16_t row)
{
    TypeLayout& l = TheTypeLayout();
    RowPlacement out;
    out.row = GetRowData(row);
    const RowData& r = out.row;
    if (r.count == 0)
        return out;
    const int32_t width = l.chart.header.width;
    const int32_t slack = width - r.Width();
    int32_t offset = 0;
    const auto spreadLetters = [&](int32_t amount) {
        if (r.count < 2) {
            offset = amount / 2;
            return;
        }
        out.letterStep = amount / (r.count - 1);
        offset = (amount % (r.count - 1)) / 2;
    };
    switch (l.message.alignment & 0xF0) {
    case 0x00:
        break;
    case 0x10:
        offset = slack / 2;
        break;
    case 0x30:
        spreadLetters(slack);
        break;
    case 0x40:
        if (RowWordJustifyable(row, r)) {
            if (r.words > 1) {
                out.wordStep = std::min<int32_t>(l.pointsizeHeight, slack / (r.words - 1));
                spreadLetters(slack - out.wordStep * (r.words - 1));
            } else {
                spreadLetters(slack);
            }
        }
        break;
    case 0x50: {
        // Stretch the row over the chart: the source narrows to the row.
        const uint32_t stretch = uint32_t(l.message.fontStretch ? l.message.fontStretch : 1024) * width /
                                 std::max<int32_t>(r.Width(), 1);
        uint32_t y = 1024;
        while (y > 1 && uint64_t(stretch) * y / 1024 > 65535)
            y /= 2;
        l.fontStretchY = uint16_t(y);
        l.fontStretchX = uint16_t(std::min<uint64_t>(uint64_t(stretch) * y / 1024, 65535));
        VectorWorkspace& w = TheVectorWorkspace();
        const int32_t margins = l.marginLeft + l.marginRight;
        const int32_t rowMargins = width > 0 ? margins * r.Width() / width : 0;
        w.vectorSourceWidth = uint16_t(std::max(1, r.Width() + rowMargins));
        out.start = (width > 0 ? l.marginLeft * r.Width() / width : 0) - r.left;
        return out;
    }
    default:
        offset = slack;
        break;
    }
    out.start = l.marginLeft + offset - r.left;
    return out;
}
