#pragma once

#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/entry/DapMessage.h"

class Foundry;

// The entry points of text messages. Each clears the engine result, works on a copy of the caller's
// record, writes the progress word (and the chart, placement and point size where they change) back,
// returns the result and never throws.

// Copies the caller's record into the engine's and installs the character function.
void SetTypemessage(Typemessage* typemessage, const DapMessage& message, Foundry* function);

uint16_t DaptypeBoundMessage(Rect* rect, DapMessage* message) noexcept;
// Stores the redraw level into the old record's progress word: 0xFFFF when the text or font differ.
uint16_t DaptypeUpdateMessage(DapMessage* oldMessage, const DapMessage* newMessage) noexcept;
// Lays the message out; options as in ChartingOption.
uint16_t DaptypePreChartMessage(DapMessage* message, uint16_t options) noexcept;
uint16_t DaptypeDrawMessage(DapMessage* message) noexcept;
