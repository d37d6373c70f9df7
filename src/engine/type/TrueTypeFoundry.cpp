#include "engine/type/TrueTypeFoundry.h"

#include <algorithm>

#include "engine/core/Calclib.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathBuilding.h"
#include "engine/type/SGlyphMan.h"
#include "foundation/CReportError.h"

namespace {

constexpr int32_t kLargestEmBox = 0x3FFF;

struct Point
{
    int32_t x = 0, y = 0;
};

// Writes one contour's segments through the path builder, whose source box is two units per font
// unit, so that midpoints stay exact.
class ContourWriter
{
public:
    explicit ContourWriter(Outline* path) : mPath(path) {}

    uint16_t Start(Point p)
    {
        mCurrent = p;
        return BuildPathMoveTo(mPath, Clamp(p.x), Clamp(p.y));
    }
    uint16_t Line(Point p)
    {
        mCurrent = p;
        return BuildPathLineTo(mPath, Clamp(p.x), Clamp(p.y), 0);
    }
    // A quadratic segment as a cubic with its controls two thirds of the way to the off-curve point.
    uint16_t Quadratic(Point off, Point end)
    {
        const Point c1{(mCurrent.x + 2 * off.x) / 3, (mCurrent.y + 2 * off.y) / 3};
        const Point c2{(end.x + 2 * off.x) / 3, (end.y + 2 * off.y) / 3};
        mCurrent = end;
        return BuildPathCurveTo(mPath, Clamp(c1.x), Clamp(c1.y), Clamp(c2.x), Clamp(c2.y), Clamp(end.x),
                                Clamp(end.y));
    }

private:
    static int16_t Clamp(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); }

    Outline* mPath;
    Point mCurrent;
};

uint16_t ConvertContour(const GlyphOutline& glyph, int32_t first, int32_t last, const auto& point,
                        Outline* path)
{
    const auto on = [&](int32_t i) { return glyph.onCurve[std::size_t(i)] != 0; };
    Point start;
    int32_t from = first, to = last;
    if (on(last)) {
        start = point(last);
        to = last - 1;
    } else if (on(first)) {
        start = point(first);
        from = first + 1;
    } else {
        const Point a = point(first), b = point(last);
        start = Point{(a.x + b.x) / 2, (a.y + b.y) / 2};
    }
    ContourWriter writer(path);
    if (const uint16_t result = writer.Start(start))
        return result;
    bool pending = false;
    Point off;
    for (int32_t i = from; i <= to + 1; ++i) {
        const bool closing = i > to;
        const Point p = closing ? start : point(i);
        uint16_t result = 0;
        if (closing || on(i)) {
            if (pending)
                result = writer.Quadratic(off, p);
            else if (!closing)
                result = writer.Line(p);
            pending = false;
        } else {
            if (pending) {
                const Point middle{(off.x + p.x) / 2, (off.y + p.y) / 2};
                result = writer.Quadratic(off, middle);
            }
            off = p;
            pending = true;
        }
        if (result)
            return result;
    }
    return 0;
}

} // namespace

uint16_t ConvertTrueTypeGlyph(const GlyphOutline& glyph, int32_t xMinimum, int32_t top, int32_t emBox,
                              Outline* path)
{
    BuildPathStart(path);
    if (emBox <= 0 || emBox > kLargestEmBox)
        return TYPERESULT_TOO_BIG;
    BuildPathOrigin(0, 0);
    BuildPathExtents(int16_t(2 * emBox), int16_t(2 * emBox));
    const auto point = [&](int32_t i) {
        return Point{2 * (glyph.x[std::size_t(i)] - xMinimum), 2 * (top - glyph.y[std::size_t(i)])};
    };
    int32_t first = 0;
    for (const int16_t end : glyph.endPoints) {
        if (end - first + 1 > 2)
            if (const uint16_t result = ConvertContour(glyph, first, end, point, path))
                return result;
        first = end + 1;
    }
    return BuildPathEnd(path);
}

TrueTypeFoundry::TrueTypeFoundry(const SPolyFont& font, std::u32string characters)
    : CharacterFoundry(std::move(characters)), mFont(font), mSet(GetGlyphMan()->GetGlyphSet(font))
{
    ++mSet->useCount;
}

TrueTypeFoundry::~TrueTypeFoundry()
{
    --mSet->useCount;
}

uint16_t TrueTypeFoundry::EmFraction(int32_t units) const
{
    return Calclib::SaturateUnsigned(int64_t(std::max(units, 0)) * 65536 / mFont.emBox);
}

uint16_t TrueTypeFoundry::GlobalMetrics(FoundryGlobalMetrics* out)
{
    if (!mFont.metricsValid) {
        const GlobalGlyphMetrics& global = mSet->GlobalMetrics();
        const int32_t emBox =
            std::max(int32_t(global.xMax) - global.xMin, int32_t(global.yMax) - global.yMin);
        if (emBox > kLargestEmBox)
            return TYPERESULT_TOO_BIG;
        if (emBox <= 0)
            return TYPERESULT_DATA_INVALID;
        mFont.emBox = emBox;
        mFont.top = global.yMax;
        const HORef<SGlyph> lowercase = mSet->GetGlyph(kXHeightCharacter);
        if (lowercase->glyphIndex < 0) {
            CReportError::ReportError(__FILE__, __LINE__);
            return TYPERESULT_DATA_INVALID;
        }
        const HORef<SGlyph> capital = mSet->GetGlyph(kSpaceWidthCharacter);
        FoundryGlobalMetrics& m = mFont.metrics;
        m.ascentLine = EmFraction(mFont.top - global.ascender);
        m.xHeightLine = EmFraction(mFont.top - lowercase->metrics.yMax);
        m.baseLine = EmFraction(mFont.top);
        m.descentLine = EmFraction(mFont.top - lowercase->metrics.yMin);
        // A word space is as wide as the font sets it; a font without a space glyph gets a third of
        // its capital's width.
        const HORef<SGlyph> space = mSet->GetGlyph(kWordSpaceCharacter);
        if (space->glyphIndex > 0 && space->metrics.advanceWidth > 0)
            m.spaceWidth = EmFraction(space->metrics.advanceWidth);
        else
            m.spaceWidth = capital->glyphIndex >= 0
                               ? EmFraction((capital->metrics.xMax - capital->metrics.xMin) / 3)
                               : uint16_t(16384);
        m.metricsAvailable = 1;
        mFont.metricsValid = true;
    }
    if (out)
        *out = mFont.metrics;
    return 0;
}

uint16_t TrueTypeFoundry::CharMetrics(char32_t character, FoundryCharMetrics* out)
{
    if (const uint16_t result = GlobalMetrics(nullptr))
        return result;
    const HORef<SGlyph> glyph = mSet->GetGlyph(character);
    if (glyph->glyphIndex < 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return TYPERESULT_DATA_INVALID;
    }
    const GlyphMetrics& m = glyph->metrics;
    out->width = EmFraction(m.xMax - m.xMin);
    out->smallestY = EmFraction(mFont.top - m.yMax);
    out->largestY = EmFraction(mFont.top - m.yMin);
    out->advance = int32_t(int64_t(m.advanceWidth) * 65536 / mFont.emBox);
    out->leftBearing = int32_t(int64_t(m.xMin) * 65536 / mFont.emBox);
    return 0;
}

uint16_t TrueTypeFoundry::PairAdvance(char32_t left, char32_t right, int32_t* advance)
{
    if (const uint16_t result = GlobalMetrics(nullptr))
        return result;
    const std::optional<int32_t> units = mSet->GetPairAdvance(left, right);
    if (!units)
        return TYPERESULT_UNSUPPORTED_FOUNDRY;
    *advance = int32_t(int64_t(*units) * 65536 / mFont.emBox);
    return 0;
}

uint16_t TrueTypeFoundry::HasInk(char32_t character, uint32_t* ink)
{
    *ink = mSet->GetGlyph(character)->metrics.hasOutline;
    return 0;
}

uint16_t TrueTypeFoundry::CharOutline(char32_t character, Outline* path)
{
    BuildPathStart(path);
    if (const uint16_t result = GlobalMetrics(nullptr))
        return result;
    const HORef<SGlyph> glyph = mSet->GetGlyph(character);
    if (glyph->glyphIndex < 0 || glyph->outline.PointCount() == 0)
        return 0;
    if (ConvertTrueTypeGlyph(glyph->outline, glyph->metrics.xMin, mFont.top, mFont.emBox, path)) {
        CReportError::ReportError(__FILE__, __LINE__);
        return TYPERESULT_DATA_INVALID;
    }
    return 0;
}
