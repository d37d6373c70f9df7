#include "engine/type/DapFoundry.h"

#include "engine/dap/ByteCursor.h"
#include "engine/dap/DapReader.h"
#include "engine/entry/TypeResult.h"
#include "engine/outline/PathBuilding.h"
#include "foundation/CReportError.h"

namespace {

struct FontHeader
{
    uint16_t ascentLine = 0;
    uint16_t baseLine = 0;
    uint16_t descentLine = 0;
    uint16_t glyphCount = 0;
};

uint16_t ReadFontHeader(std::span<const uint8_t> font, FontHeader* h)
{
    ByteCursor in(font);
    if (!DapFoundry::IsDapFont(font) || !in.Skip(2) || !in.BE16(&h->ascentLine) || !in.BE16(&h->baseLine) ||
        !in.BE16(&h->descentLine) || !in.BE16(&h->glyphCount) || h->glyphCount == 0)
        return TYPERESULT_DATA_INVALID;
    return 0;
}

} // namespace

uint16_t GetDapFontCharacter(std::span<const uint8_t> font, char32_t c, std::size_t* start)
{
    FontHeader h;
    if (const uint16_t result = ReadFontHeader(font, &h))
        return result;
    const uint32_t glyph = c < h.glyphCount ? uint32_t(c) : 0;
    ByteCursor in(font, DapFoundry::kHeaderSize);
    uint32_t offset = 0;
    if (!in.Skip(4 * std::size_t(glyph)) || !in.BE32(&offset))
        return TYPERESULT_DATA_INVALID;
    // A record inside the header or the offset table is as damaged as one past the end.
    if (offset < DapFoundry::kHeaderSize + 4 * std::size_t(h.glyphCount) || offset >= font.size())
        return TYPERESULT_DATA_INVALID;
    *start = offset;
    return 0;
}

DapFoundry::DapFoundry(std::span<const uint8_t> font, std::u32string characters)
    : CharacterFoundry(std::move(characters)), mFont(font)
{}

bool DapFoundry::IsDapFont(std::span<const uint8_t> font)
{
    return font.size() >= 2 && font[0] == DapReader::kFontMarker && font[1] == 0;
}

uint16_t DapFoundry::GlobalMetrics(FoundryGlobalMetrics* out)
{
    FontHeader h;
    Glyph lowercase, capital;
    if (const uint16_t result = ReadFontHeader(mFont, &h))
        return result;
    if (const uint16_t result = ReadGlyph(kXHeightCharacter, &lowercase))
        return result;
    if (const uint16_t result = ReadGlyph(kSpaceWidthCharacter, &capital))
        return result;
    out->ascentLine = h.ascentLine;
    out->xHeightLine = lowercase.metrics.smallestY;
    out->baseLine = h.baseLine;
    out->descentLine = h.descentLine;
    out->spaceWidth = uint16_t(capital.metrics.width / 3);
    out->metricsAvailable = 1;
    return 0;
}

uint16_t DapFoundry::CharMetrics(char32_t character, FoundryCharMetrics* metrics)
{
    Glyph glyph;
    if (const uint16_t result = ReadGlyph(character, &glyph))
        return result;
    *metrics = glyph.metrics;
    return 0;
}

uint16_t DapFoundry::HasInk(char32_t character, uint32_t* ink)
{
    Glyph glyph;
    if (const uint16_t result = ReadGlyph(character, &glyph))
        return result;
    *ink = glyph.path.empty() ? 0 : 1;
    return 0;
}

uint16_t DapFoundry::ReadGlyph(char32_t character, Glyph* glyph) const
{
    if (!IsDapFont(mFont))
        return TYPERESULT_DATA_INVALID;
    std::size_t start = 0;
    if (GetDapFontCharacter(mFont, character, &start) == 0) {
        ByteCursor in(mFont, start);
        FoundryCharMetrics& m = glyph->metrics;
        uint16_t pathLength = 0;
        if (in.BE16(&m.width) && in.BE16(&m.smallestY) && in.BE16(&m.largestY) && in.BE16(&pathLength) &&
            in.Take(pathLength, &glyph->path))
            return 0;
    }
    // A damaged font, not merely another format.
    CReportError::ReportError(__FILE__, __LINE__);
    return TYPERESULT_DATA_INVALID;
}

uint16_t DapFoundry::CharOutline(char32_t character, Outline* path)
{
    BuildPathStart(path);
    Glyph glyph;
    if (const uint16_t result = ReadGlyph(character, &glyph))
        return result;
    if (glyph.path.empty())
        return 0;
    const uint16_t result = BuildPathDapTo(path, glyph.path);
    if (result)
        CReportError::ReportError(__FILE__, __LINE__);
    return result;
}
