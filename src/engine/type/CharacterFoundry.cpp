#include "engine/type/CharacterFoundry.h"

#include "engine/entry/TypeResult.h"

uint16_t CharacterFoundry::Forge(uint16_t command, void* data, int16_t a, int16_t b, uint16_t, uint16_t)
{
    // Outside the text stands character 0.
    const auto at = [this](int16_t index) {
        return index >= 0 && std::size_t(index) < mCharacters.size() ? mCharacters[std::size_t(index)] : 0;
    };
    const char32_t character = at(a);
    switch (command) {
    case kGlobalMetrics:
        return GlobalMetrics(static_cast<FoundryGlobalMetrics*>(data));
    case kEndOfUse:
        return 0;
    case kCharMetrics:
        return CharMetrics(character, static_cast<FoundryCharMetrics*>(data));
    case kHasInk:
        return HasInk(character, static_cast<uint32_t*>(data));
    case kOutline:
    case kMeasuringOutline:
        return CharOutline(character, static_cast<Outline*>(data));
    case kPairAdvance:
        return PairAdvance(character, at(b), static_cast<int32_t*>(data));
    default:
        return TYPERESULT_UNSUPPORTED_FOUNDRY;
    }
}

uint16_t CharacterFoundry::PairAdvance(char32_t, char32_t, int32_t*)
{
    return TYPERESULT_UNSUPPORTED_FOUNDRY;
}
