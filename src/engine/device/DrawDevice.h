#pragma once

#include <array>
#include <cstdint>

#include "engine/catalogues/RGBColor.h"
#include "engine/core/Rect.h"

class QImage;

// The table of operations of one draw device. Every entry may be absent (null); the draw library then
// answers with a fixed result. Coordinates are engine coordinates; results are 0 for done, 2 when the
// device cannot do the operation.
struct DrawDevice
{
    using ParameterOp = void (*)(const uint32_t* parameters);
    using FinishOp = void (*)();
    using ColoringOp = void (*)(uint32_t colour);
    using FillPolylistOp = uint16_t (*)(const int16_t* horizontals, const int16_t* verticals,
                                        const uint16_t* counts);
    using BrushPolylistOp = uint16_t (*)(int16_t brushWidth, int16_t brushHeight, const int16_t* horizontals,
                                         const int16_t* verticals, const uint16_t* counts);
    using LineOp = uint16_t (*)(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    using QueryOp = uint16_t (*)();
    using PointOp = uint16_t (*)(int16_t h, int16_t v);
    using CurveOp = uint16_t (*)(const int16_t horizontals[3], const int16_t verticals[3]);
    using PathStopOp = uint16_t (*)(const uint32_t* colours, uint32_t brush);
    using ImageOp = uint16_t (*)(const QImage* image, const Rect* source, const Rect* destination,
                                 int16_t mode, const Rect* clip);

    ParameterOp Reset = nullptr;
    ParameterOp Init = nullptr;
    FinishOp Finish = nullptr;
    ColoringOp Coloring = nullptr;
    FillPolylistOp FillPolylist = nullptr;
    BrushPolylistOp BrushPolylist = nullptr;
    LineOp DrawLine = nullptr;
    LineOp BrushLine = nullptr;
    QueryOp PathQuery = nullptr;
    QueryOp PathStart = nullptr;
    PointOp PathMoveto = nullptr;
    PointOp PathLineto = nullptr;
    CurveOp PathCurveto = nullptr;
    QueryOp PathClose = nullptr;
    PathStopOp PathStop = nullptr;
    ImageOp FlexImage = nullptr;
    ImageOp PathFlexImage = nullptr;
    QueryOp ErrorQuery = nullptr;
};

// The current device block: the operations of the open device and the drawing state the library keeps.
struct DrawDeviceBlock
{
    static constexpr uint8_t kNoDevice = 255;

    DrawDevice ops;
    uint8_t deviceNumber = kNoDevice;
    // No operation sets the bounds; a restored block may bring others back.
    int16_t boundsTop = 0;
    int16_t boundsLeft = 0;
    int16_t boundsBottom = 0;
    int16_t boundsRight = 0;
    uint16_t brushWidth = 1;
    uint16_t brushHeight = 1;
    uint32_t drawingColor = 0;
    RGBColor* palette = nullptr;
    uint8_t paintInBlack = 0;
    uint8_t coloringSuppressed = 0;
    int16_t pattern = 0;
};

// The caller's parameter words the library keeps for the device last opened.
struct DrawDeviceParameters
{
    static constexpr int kMaxWords = 11;

    DrawDevice::ParameterOp Init = nullptr;
    DrawDevice::FinishOp Finish = nullptr;
    std::array<uint32_t, kMaxWords> words{};
};
