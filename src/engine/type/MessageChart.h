#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/type/Typemessage.h"

// Laying the open typemessage's characters out in rows: measuring, chart area, kerning, alignment.

namespace ChartingOption {
inline constexpr uint16_t kUnlimitedWidth = 0x01;
inline constexpr uint16_t kShrinkWidth = 0x02;
inline constexpr uint16_t kUnlimitedHeight = 0x10;
inline constexpr uint16_t kShrinkHeight = 0x20;
inline constexpr uint16_t kComputePointSize = 0x100;
inline constexpr uint16_t kNoKerning = 0x200;
} // namespace ChartingOption

struct RowData
{
    int16_t first = -1;
    uint16_t count = 0;
    uint16_t words = 1;
    int32_t left = 0;  // smallest x, widened by the outline radius
    int32_t right = 0; // largest right edge, widened likewise
    bool endsAtBreak = false;
    int32_t Width() const { return count ? right - left + 1 : 0; }
};

// Left and right edges of a character's ink in 64 horizontal bands (chart units, ink from x = 1).
struct Silhouette
{
    static constexpr int kBands = 64;
    std::array<uint8_t, kBands> left{};
    std::array<uint8_t, kBands> right{};
    int16_t index = -1;
    void Clear();
};

// Where a row's cells go: x = cell x + start + letter step per cell + word step per word start.
struct RowPlacement
{
    RowData row;
    int32_t start = 0;
    int32_t letterStep = 0;
    int32_t wordStep = 0;
};

// Reuses the record's chart unless the progress word asks for a new one, else builds it.
uint16_t GetMessageChart(uint16_t options);
uint16_t BuildMessageChart(uint16_t options);
// Measures every character into its cell and sets the chart's lines.
uint16_t MeasureMessage();
uint16_t SetChartArea(int32_t extra, uint16_t options);
uint16_t KernMessage(uint16_t rows, uint16_t options);
void ShrinkChartArea();
// Fits the chart, and the message placement, to the charted text as the options ask.
uint16_t ChartingOptionsAdjust(uint16_t options);
// Charts the message and resizes the caller's placement as the options ask (and computes its point
// size with kComputePointSize).
uint16_t PreChartMessage(Typemessage* message, uint16_t options);

// Builds a character's silhouette from its measuring outline.
uint16_t BuildChartcellSilhouette(int16_t i, Silhouette* silhouette);
int32_t CalcKernval(const Silhouette& left, const Silhouette& right, int32_t leftWidth, int32_t rightWidth,
                    bool half);
int32_t CalcSpaceval(const Silhouette& left, const Silhouette& right, int32_t leftWidth, int32_t kern);

RowData GetRowData(uint16_t row);
// Whether justifying by words may stretch the row.
bool RowWordJustifyable(uint16_t row, const RowData& data);
Rect GetChartcellBounds(uint8_t alignment);
void ApplyVerticalAlignment();
RowPlacement ApplyHorizontalAlignment(uint16_t row);
