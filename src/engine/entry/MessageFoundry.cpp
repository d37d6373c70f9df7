/*
 * Answers the character commands of one text message. OpenTypemessage has to run first: it keeps
 * the text as Mac codes in mBuffer and hands a converted copy of the same length to a new glyph
 * source, so one index means the same character in both. Forge then settles four commands from
 * mBuffer and passes the others on to that source.
 */
#include "engine/entry/MessageFoundry.h"

#include "engine/entry/DapMessage.h"
#include "engine/entry/FoundryCharacters.h"
#include "engine/entry/TypeResult.h"
#include "engine/type/DapFoundry.h"
#include "engine/type/SPolyFont.h"
#include "engine/type/TrueTypeFoundry.h"

namespace {

constexpr uint16_t kMacSpace = 0x20;
constexpr uint16_t kMacReturn = 13;
// The tables the glyph source reads.
constexpr const char* kRequiredTables[] = {"head", "hhea", "hmtx", "loca", "glyf"};

bool Usable(const SPolyFont& font)
{
    if (!font.IsValid())
        return false;
    for (const char* tag : kRequiredTables)
        if (font.GetFontTable(tag).isEmpty())
            return false;
    return true;
}

} // namespace

uint16_t MessageFoundry::OpenTypemessage(const DapMessage& message)
{
    // The old source goes before the checks, so after a failed open the commands meant for it
    // answer TYPERESULT_NOTHING_TO_DRAW instead of reaching the previous message's font.
    mGlyphSource.reset();
    const bool dapFont = !message.foundryData.empty();
    if (dapFont && !DapFoundry::IsDapFont(message.foundryData))
        return TYPERESULT_DATA_INVALID;
    if (!dapFont && !message.font)
        return TYPERESULT_NOTHING_TO_DRAW;
    if (!dapFont && !Usable(*message.font))
        return TYPERESULT_OUT_OF_MEMORY;
    mBuffer.assign(message.textLength, u'\0');
    std::u32string characters(message.textLength, U'\0');
    // A null text pointer ends the loop at once and leaves textLength zero characters in both
    // strings.
    for (uint16_t i = 0; i < message.textLength && message.text; ++i) {
        mBuffer[i] = message.text[i];
        characters[i] = Mac2Foundry(message.text[i]);
    }
    if (dapFont)
        mGlyphSource = std::make_unique<DapFoundry>(message.foundryData, std::move(characters));
    else
        mGlyphSource = std::make_unique<TrueTypeFoundry>(*message.font, std::move(characters));
    return 0;
}

uint16_t MessageFoundry::At(int16_t index) const
{
    // An index outside the text reads as 0, which is neither a space nor a return.
    return index >= 0 && std::size_t(index) < mBuffer.size() ? mBuffer[std::size_t(index)] : 0;
}

uint16_t MessageFoundry::Forge(uint16_t command, void* data, int16_t a, int16_t b, uint16_t xScale,
                               uint16_t yScale)
{
    return DaptypeMessageFunction(command, data, a, b, xScale, yScale);
}

uint16_t MessageFoundry::DaptypeMessageFunction(uint16_t command, void* out, int16_t index, int16_t other,
                                                uint16_t a, uint16_t b)
{
    switch (command) {
    case kIsWordSpace:
        return Answer(out, At(index) == kMacSpace);
    case kIsLineBreak:
        return Answer(out, At(index) == kMacReturn);
    case kKernsHalf:
        return Answer(out, FoundryCharacterHalfKerns(Mac2Foundry(At(index))));
    case kCompareImages:
        // Equal Mac characters give 0; otherwise the difference wraps, so 65 against 66 gives
        // 0xFFFFFFFF.
        return Answer(out, uint32_t(At(index) - At(other)));
    default:
        if (!mGlyphSource)
            return TYPERESULT_NOTHING_TO_DRAW;
        return mGlyphSource->Forge(command, out, index, other, a, b);
    }
}
