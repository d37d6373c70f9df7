#include "engine/type/SGlyphSet.h"

#include "foundation/CReportError.h"

SGlyphSet::SGlyphSet(const SPolyFont& font) : mFont(font)
{
    if (GetFontGlobalGlyphMetrics(mFont, &mGlobalMetrics) != kTrueTypeOk)
        CReportError::ReportError(__FILE__, __LINE__);
}

HORef<SGlyph> SGlyphSet::GetGlyph(char32_t character)
{
    const auto found = mGlyphs.find(character);
    if (found != mGlyphs.end())
        return found->second;
    HORef<SGlyph> glyph(new SGlyph);
    glyph->character = character;
    glyph->glyphIndex = GetCharGlyphIndexFM(mFont, character);
    if (glyph->glyphIndex >= 0) {
        if (GetFontGlyphMetrics(mFont, character, &glyph->metrics) != kTrueTypeOk)
            CReportError::ReportError(__FILE__, __LINE__);
        if (GetGlyphOutlineFM(mFont, uint32_t(glyph->glyphIndex), &glyph->outline) != kTrueTypeOk)
            CReportError::ReportError(__FILE__, __LINE__);
    }
    mGlyphs.emplace(character, glyph);
    return glyph;
}

uint32_t SGlyphSet::GetGlyphIndex(char32_t character)
{
    const int32_t index = GetGlyph(character)->glyphIndex;
    return index > 0 ? uint32_t(index) : 0;
}

int32_t SGlyphSet::GetGlyphMetrics(char32_t character, GlyphMetrics* metrics)
{
    const HORef<SGlyph> glyph = GetGlyph(character);
    if (glyph->glyphIndex < 0)
        return kTrueTypeTableMissing;
    *metrics = glyph->metrics;
    return kTrueTypeOk;
}

int32_t SGlyphSet::GetGlyphGlyphOutline(char32_t character, GlyphOutline* outline)
{
    const HORef<SGlyph> glyph = GetGlyph(character);
    if (glyph->glyphIndex < 0)
        return kTrueTypeTableMissing;
    *outline = glyph->outline;
    return kTrueTypeOk;
}

std::optional<int32_t> SGlyphSet::GetPairAdvance(char32_t left, char32_t right)
{
    if (!mKerning)
        mKerning = std::make_unique<FontKerning>(mFont);
    return mKerning->PairAdvance(left, right);
}
