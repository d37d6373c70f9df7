#include "engine/type/TrueTypeAccess.h"

#include <QtDebug>

#include "engine/dap/ByteCursor.h"
#include "engine/type/SPolyFont.h"
#include "foundation/CReportError.h"

namespace {

std::span<const uint8_t> Bytes(const QByteArray& table)
{
    return {reinterpret_cast<const uint8_t*>(table.constData()), std::size_t(table.size())};
}

// Big-endian fields at fixed offsets; false past the end.
bool U16At(const QByteArray& table, std::size_t offset, uint16_t* value)
{
    ByteCursor in(Bytes(table));
    return in.Skip(offset) && in.BE16(value);
}

bool S16At(const QByteArray& table, std::size_t offset, int16_t* value)
{
    uint16_t word = 0;
    if (!U16At(table, offset, &word))
        return false;
    *value = int16_t(word);
    return true;
}

bool U32At(const QByteArray& table, std::size_t offset, uint32_t* value)
{
    uint16_t high = 0, low = 0;
    if (!U16At(table, offset, &high) || !U16At(table, offset + 2, &low))
        return false;
    *value = uint32_t(high) << 16 | low;
    return true;
}

bool S16(ByteCursor& in, int16_t* value)
{
    uint16_t word = 0;
    if (!in.BE16(&word))
        return false;
    *value = int16_t(word);
    return true;
}

// The tables a glyph read needs, copied once per read.
struct GlyphTables
{
    QByteArray head, hhea, hmtx, loca, glyf;

    int32_t Load(const SPolyFont& font)
    {
        head = font.GetFontTable("head");
        hhea = font.GetFontTable("hhea");
        hmtx = font.GetFontTable("hmtx");
        loca = font.GetFontTable("loca");
        glyf = font.GetFontTable("glyf");
        if (head.isEmpty() || hhea.isEmpty() || hmtx.isEmpty() || loca.isEmpty() || glyf.isEmpty())
            return kTrueTypeTableMissing;
        return kTrueTypeOk;
    }

    // The glyph's bytes in 'glyf'; empty for a glyph without outline.
    int32_t Locate(uint32_t glyph, std::span<const uint8_t>* bytes) const
    {
        int16_t format = 0;
        if (!S16At(head, 50, &format))
            return kTrueTypeBadData;
        uint32_t start = 0, end = 0;
        if (format == 0) {
            uint16_t s = 0, e = 0;
            if (!U16At(loca, std::size_t(glyph) * 2, &s) || !U16At(loca, std::size_t(glyph) * 2 + 2, &e))
                return kTrueTypeNoGlyph;
            start = uint32_t(s) * 2;
            end = uint32_t(e) * 2;
        } else if (!U32At(loca, std::size_t(glyph) * 4, &start) ||
                   !U32At(loca, std::size_t(glyph) * 4 + 4, &end)) {
            return kTrueTypeNoGlyph;
        }
        if (end < start || end > uint32_t(glyf.size()))
            return kTrueTypeBadData;
        *bytes = Bytes(glyf).subspan(start, end - start);
        return kTrueTypeOk;
    }

    // Advance and left side bearing; indexes past the metric count take the last advance.
    bool HorizontalMetrics(uint32_t glyph, uint16_t* advance, int16_t* leftSideBearing) const
    {
        uint16_t count = 0;
        if (!U16At(hhea, 34, &count) || count == 0)
            return false;
        if (glyph < count)
            return U16At(hmtx, std::size_t(glyph) * 4, advance) &&
                   S16At(hmtx, std::size_t(glyph) * 4 + 2, leftSideBearing);
        return U16At(hmtx, std::size_t(count - 1) * 4, advance) &&
               S16At(hmtx, std::size_t(count) * 4 + std::size_t(glyph - count) * 2, leftSideBearing);
    }
};

int32_t ReadSimpleGlyph(ByteCursor& in, int16_t contours, GlyphOutline* outline)
{
    std::vector<int16_t> ends(std::size_t(contours), 0);
    int32_t previous = -1;
    for (int16_t& end : ends) {
        uint16_t word = 0;
        if (!in.BE16(&word) || int32_t(word) <= previous || word > 0x7FFF)
            return kTrueTypeBadData;
        end = int16_t(word);
        previous = word;
    }
    uint16_t instructions = 0;
    if (!in.BE16(&instructions) || !in.Skip(instructions))
        return kTrueTypeBadData;
    const std::size_t points = contours > 0 ? std::size_t(ends.back()) + 1 : 0;
    std::vector<uint8_t> flags;
    flags.reserve(points);
    while (flags.size() < points) {
        uint8_t flag = 0, repeat = 0;
        if (!in.U8(&flag))
            return kTrueTypeBadData;
        if ((flag & 0x08) && !in.U8(&repeat))
            return kTrueTypeBadData;
        flags.insert(flags.end(), std::min<std::size_t>(std::size_t(repeat) + 1, points - flags.size()),
                     flag);
    }
    // x deltas, then y deltas: a byte with a sign flag, or a word unless "same as previous".
    const auto readAxis = [&](uint8_t shortBit, uint8_t sameBit, std::vector<int32_t>* values) {
        int32_t value = 0;
        values->resize(points);
        for (std::size_t i = 0; i < points; ++i) {
            if (flags[i] & shortBit) {
                uint8_t delta = 0;
                if (!in.U8(&delta))
                    return false;
                value += (flags[i] & sameBit) ? delta : -int32_t(delta);
            } else if (!(flags[i] & sameBit)) {
                int16_t delta = 0;
                if (!S16(in, &delta))
                    return false;
                value += delta;
            }
            (*values)[i] = value;
        }
        return true;
    };
    GlyphOutline glyph;
    if (!readAxis(0x02, 0x10, &glyph.x) || !readAxis(0x04, 0x20, &glyph.y))
        return kTrueTypeBadData;
    glyph.endPoints = std::move(ends);
    glyph.onCurve.resize(points);
    for (std::size_t i = 0; i < points; ++i)
        glyph.onCurve[i] = flags[i] & 0x01;
    AppendGlyphOutline(outline, glyph);
    return kTrueTypeOk;
}

int32_t ReadGlyph(const GlyphTables& tables, uint32_t glyph, int depth, GlyphOutline* outline,
                  GlyphMetrics* header);

int32_t ReadCompositeGlyph(const GlyphTables& tables, ByteCursor& in, int depth, GlyphOutline* outline)
{
    constexpr uint16_t kWords = 0x0001, kXYValues = 0x0002, kScale = 0x0008, kMore = 0x0020,
                       kXYScale = 0x0040, kTwoByTwo = 0x0080;
    uint16_t flags = kMore;
    while (flags & kMore) {
        uint16_t component = 0;
        if (!in.BE16(&flags) || !in.BE16(&component))
            return kTrueTypeBadData;
        int32_t arg1 = 0, arg2 = 0;
        if (flags & kWords) {
            uint16_t a = 0, b = 0;
            if (!in.BE16(&a) || !in.BE16(&b))
                return kTrueTypeBadData;
            arg1 = (flags & kXYValues) ? int16_t(a) : a;
            arg2 = (flags & kXYValues) ? int16_t(b) : b;
        } else {
            uint8_t a = 0, b = 0;
            if (!in.U8(&a) || !in.U8(&b))
                return kTrueTypeBadData;
            arg1 = (flags & kXYValues) ? int8_t(a) : a;
            arg2 = (flags & kXYValues) ? int8_t(b) : b;
        }
        // 2.14 factors, widened to 16.16.
        Fixed xx = kFixedOne, xy = 0, yx = 0, yy = kFixedOne;
        int16_t f[4] = {0, 0, 0, 0};
        const int factors = (flags & kTwoByTwo) ? 4 : (flags & kXYScale) ? 2 : (flags & kScale) ? 1 : 0;
        for (int i = 0; i < factors; ++i)
            if (!S16(in, &f[i]))
                return kTrueTypeBadData;
        if (factors == 1)
            xx = yy = f[0] * 4;
        else if (factors == 2)
            xx = f[0] * 4, yy = f[1] * 4;
        else if (factors == 4)
            xx = f[0] * 4, xy = f[1] * 4, yx = f[2] * 4, yy = f[3] * 4;

        GlyphOutline part;
        if (const int32_t result = ReadGlyph(tables, component, depth + 1, &part, nullptr))
            return result;
        if (factors > 0)
            MapGlyphOutline(&part, GlyphMatrix{{{xx, xy, 0}, {yx, yy, 0}, {0, 0, kFixedOne}}});
        if (flags & kXYValues) {
            MoveGlyphOutline(&part, arg1, arg2);
        } else {
            // Move the component so that its point arg2 lies on the outline's point arg1.
            if (arg1 >= outline->PointCount() || arg2 >= part.PointCount())
                return kTrueTypeBadData;
            MoveGlyphOutline(&part, outline->x[std::size_t(arg1)] - part.x[std::size_t(arg2)],
                             outline->y[std::size_t(arg1)] - part.y[std::size_t(arg2)]);
        }
        AppendGlyphOutline(outline, part);
    }
    return kTrueTypeOk;
}

int32_t ReadGlyph(const GlyphTables& tables, uint32_t glyph, int depth, GlyphOutline* outline,
                  GlyphMetrics* header)
{
    if (depth > kMaxCompositeDepth)
        return kTrueTypeBadData;
    std::span<const uint8_t> bytes;
    if (const int32_t result = tables.Locate(glyph, &bytes))
        return result;
    if (bytes.empty())
        return kTrueTypeOk;
    ByteCursor in(bytes);
    int16_t contours = 0;
    GlyphMetrics box;
    if (!S16(in, &contours) || !S16(in, &box.xMin) || !S16(in, &box.yMin) || !S16(in, &box.xMax) ||
        !S16(in, &box.yMax))
        return kTrueTypeBadData;
    if (header)
        *header = box;
    if (contours < -1)
        return kTrueTypeBadContourCount;
    if (contours == -1)
        return ReadCompositeGlyph(tables, in, depth, outline);
    return ReadSimpleGlyph(in, contours, outline);
}

void ReportTableError(int line)
{
    CReportError::ReportError(__FILE__, line);
    qWarning("Error loading font table.");
}

} // namespace

int32_t GetCharGlyphIndexFM(const SPolyFont& font, char32_t character)
{
    const uint32_t glyph = font.MapCharToGlyph(character);
    return glyph == 0 ? kTrueTypeNoGlyph : int32_t(glyph);
}

QByteArray GetSfntTablePtrFM(const SPolyFont& font, const char* tag)
{
    return font.GetFontTable(tag);
}

int32_t GetSfntGlyphPtrFM(const SPolyFont& font, uint32_t glyph, std::span<const uint8_t>* bytes,
                          QByteArray* glyf)
{
    GlyphTables tables;
    if (const int32_t result = tables.Load(font))
        return result;
    if (const int32_t result = tables.Locate(glyph, bytes))
        return result;
    // The span points into the caller's copy.
    const std::size_t offset =
        std::size_t(bytes->data() - reinterpret_cast<const uint8_t*>(tables.glyf.constData()));
    *glyf = tables.glyf;
    *bytes = Bytes(*glyf).subspan(offset, bytes->size());
    return kTrueTypeOk;
}

int32_t GetGlyphOutlineFM(const SPolyFont& font, uint32_t glyph, GlyphOutline* outline,
                          const GlyphMatrix* matrix)
{
    InitGlyphOutline(outline);
    GlyphTables tables;
    int32_t result = tables.Load(font);
    GlyphMetrics box;
    if (result == kTrueTypeOk)
        result = ReadGlyph(tables, glyph, 0, outline, &box);
    uint16_t advance = 0;
    int16_t leftSideBearing = 0;
    if (result == kTrueTypeOk && !tables.HorizontalMetrics(glyph, &advance, &leftSideBearing))
        result = kTrueTypeBadData;
    if (result != kTrueTypeOk) {
        InitGlyphOutline(outline);
        if (result == kTrueTypeBadData)
            ReportTableError(__LINE__);
        return result;
    }
    if (outline->PointCount() > 0)
        MoveGlyphOutline(outline, leftSideBearing - box.xMin, 0);
    outline->originX = outline->originY = 0;
    outline->advanceX = int32_t(advance) * kFixedOne;
    if (matrix)
        MapGlyphOutline(outline, *matrix);
    return kTrueTypeOk;
}

int32_t GetFontGlobalGlyphMetrics(const SPolyFont& font, GlobalGlyphMetrics* m)
{
    const QByteArray head = font.GetFontTable("head");
    const QByteArray hhea = font.GetFontTable("hhea");
    if (head.isEmpty() || hhea.isEmpty())
        return kTrueTypeTableMissing;
    uint16_t maxAdvance = 0;
    if (!U16At(head, 18, &m->unitsPerEm) || !S16At(head, 36, &m->xMin) || !S16At(head, 38, &m->yMin) ||
        !S16At(head, 40, &m->xMax) || !S16At(head, 42, &m->yMax) || !S16At(hhea, 4, &m->ascender) ||
        !S16At(hhea, 6, &m->descender) || !S16At(hhea, 8, &m->lineGap) || !U16At(hhea, 10, &maxAdvance) ||
        !S16At(hhea, 12, &m->minLeftSideBearing) || !S16At(hhea, 14, &m->minRightSideBearing)) {
        ReportTableError(__LINE__);
        return kTrueTypeBadData;
    }
    m->maxAdvance = maxAdvance;
    return kTrueTypeOk;
}

int32_t GetFontGlyphMetrics(const SPolyFont& font, char32_t character, GlyphMetrics* m)
{
    GlyphTables tables;
    if (const int32_t result = tables.Load(font))
        return result;
    const int32_t glyph = GetCharGlyphIndexFM(font, character);
    if (glyph < 0)
        return glyph;
    std::span<const uint8_t> bytes;
    if (const int32_t result = tables.Locate(uint32_t(glyph), &bytes))
        return result;
    *m = GlyphMetrics{};
    int16_t leftSideBearing = 0;
    if (!U16At(tables.head, 18, &m->unitsPerEm) ||
        !tables.HorizontalMetrics(uint32_t(glyph), &m->advanceWidth, &leftSideBearing)) {
        ReportTableError(__LINE__);
        return kTrueTypeBadData;
    }
    if (bytes.empty())
        return kTrueTypeOk;
    ByteCursor in(bytes);
    int16_t contours = 0;
    if (!S16(in, &contours) || !S16(in, &m->xMin) || !S16(in, &m->yMin) || !S16(in, &m->xMax) ||
        !S16(in, &m->yMax)) {
        ReportTableError(__LINE__);
        return kTrueTypeBadData;
    }
    m->hasOutline = 1;
    return kTrueTypeOk;
}
