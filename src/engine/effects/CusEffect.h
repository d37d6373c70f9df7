#pragma once

#include <array>
#include <cstdint>

// One list of choices of the custom-effect panel: list 0 is the effect list, lists 1..3 its variations.
struct CusEffect
{
    static constexpr int kMaxEntries = 26;
    static constexpr int32_t kNotOffered = -1;

    int32_t listCode = kNotOffered;
    uint16_t listLength = 0;
    int16_t defaultIndex = -1;
    int16_t highlightIndex = -1;
    int16_t initialIndex = -1;
    std::array<uint16_t, kMaxEntries> effectBitsArray{}; // the code bits each entry stands for
    uint16_t effectBitsMask = 0;                         // the code bits the list controls
};

// The engine's fixed description of one list: entry i stands for i x step, or for a group's high byte
// when step is 0.
struct CusData
{
    uint8_t listNumber = 0;
    uint8_t entryCount = 0;
    uint8_t defaultEntry = 0;
    uint8_t step = 0;
    uint16_t mask = 0;
};
