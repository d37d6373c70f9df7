#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/dap/DapBuilder.h"

// Dap graphics for tests, written with the engine's own builder.
namespace dapfixtures {

// A graphic with the given colour-set names in a box of extentX x extentY; body adds its items.
std::vector<uint8_t> Build(std::initializer_list<std::string_view> names, const std::function<void()>& body,
                           int16_t extentX = 1000, int16_t extentY = 1000);
// An item from a polygon (x, y pairs); flags as in the format.
void AddPolygon(std::initializer_list<int16_t> xy, uint8_t flags, uint16_t outlineWidth,
                std::initializer_list<DapBuilder::ColourPair> colours);

// Every proper prefix of the bytes, each in its own exactly sized block.
std::vector<std::vector<uint8_t>> Prefixes(const std::vector<uint8_t>& bytes);

} // namespace dapfixtures
