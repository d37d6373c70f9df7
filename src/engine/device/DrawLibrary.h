/*
 * Declares the drawing calls that the engine uses whatever device is open, with the brush helpers
 * they share. InitializeDrawLibrary comes first, since it fills the device table and the palette;
 * InitDrawDevice opens a device, colour and brush are set, shapes are drawn, and FinisDrawDevice
 * closes it. SaveDevice and RestoreDevice bracket work on a second device. A path runs from
 * DrawPathStart, which takes the colours and brush, to DrawPathStop, which hands them to the
 * device.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/device/DrawDevice.h"

class GContext;

// The draw library: plain functions over one process-wide current device block. Opening a device copies
// its operation table into the block; each drawing call goes to the copied operation, with a fixed
// answer when it is absent. Not re-entrant; main thread only.

// Device numbers the engine opens.
enum : int16_t
{
    // Numbers from 0 to 7 are indexes into DrawDevices, so the PostScript device takes the last of
    // its eight slots.
    kQuartzDrawDevice = 0,
    kOffscreenDrawDevice = 1,
    kPostScriptDrawDevice = 7,
    // The two negative numbers are not slots but requests to InitDrawDevice: -1 makes it return at
    // once and -2 runs the Reset of the device already open.
    kDrawDeviceNone = -1,
    kDrawDeviceReset = -2,
};

DrawDeviceBlock& theMainDevice();
DrawDeviceBlock& theSavedDevice();
DrawDeviceParameters& theDeviceParameters();
std::array<DrawDevice, 8>& DrawDevices();

// Device lifetime.
uint16_t InitializeDrawLibrary();
// The parameters may be null; otherwise the array must hold at least 7 words for devices 3 to 6
// and 11 for the PostScript device, because that many are copied.
void InitDrawDevice(int16_t number, const uint32_t* parameters);
void FinisDrawDevice();
void SaveDevice();
void RestoreDevice();

// Colour and brush.
void DrawWithDrawingColor(uint32_t colour);
uint32_t GetDrawingColor();
uint32_t LightenDrawingColor(uint32_t colour);
constexpr uint16_t BrushSizeWidth(uint32_t brush)
{
    return uint16_t(brush & 0xFFFF);
}
constexpr uint16_t BrushSizeHeight(uint32_t brush)
{
    return uint16_t(brush >> 16);
}
// Packs both dimensions into one word, width in the low half: 3 wide and 5 high gives 0x00050003.
// The height is widened before the shift so that values from 0x8000 up do not run into a sign bit.
constexpr uint32_t BrushSizeFromDimensions(uint16_t width, uint16_t height)
{
    return uint32_t(width) | uint32_t(height) << 16;
}
constexpr uint32_t BuildBrushSize(uint16_t n)
{
    // The factor is 0x10001, which repeats n in both halves: 3 becomes 0x00030003. The largest n
    // gives 0xFFFFFFFF, so nothing overflows.
    return uint32_t(n) * 65537u;
}
uint32_t GetBrushSize();
void GetBrushSize(uint16_t* width, uint16_t* height);
// Stores the values as given, zeros included; BrushWithOval is the call that raises them to at
// least 1.
void SetBrushSize(uint16_t width, uint16_t height);
uint16_t BrushWithOval(uint32_t brush);

// Drawing. The extra arrays a and b travel with a polylist and are not read.
uint16_t FillPolylist(const int16_t* horizontals, const int16_t* verticals, uint16_t total, const uint16_t* a,
                      const uint16_t* b, const uint16_t* counts);
// The counts array gives the number of points of each polygon and ends with a zero; total is not
// used to find the end.
uint16_t BrushPolylist(const int16_t* horizontals, const int16_t* verticals, uint16_t total,
                       const uint16_t* a, const uint16_t* counts);
uint16_t BrushPolyline(const int16_t* horizontals, const int16_t* verticals, uint16_t count);
uint16_t DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
uint16_t BrushLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
uint16_t FillRectangle(const Rect& rect);
uint16_t FrameRectangle(const Rect& rect);
uint16_t DeviceFillRect(const Rect& rect);
uint16_t DeviceFrameRect(const Rect& rect, uint16_t width);
uint16_t FramePolylistWithOffset(int16_t dh, int16_t dv, const int16_t* horizontals, const int16_t* verticals,
                                 uint16_t total, const uint16_t* a, const uint16_t* counts);
uint16_t FramePolylist(const int16_t* horizontals, const int16_t* verticals, uint16_t total,
                       const uint16_t* a, const uint16_t* counts);
// colours: {fill, outline} or null.
uint16_t FillAndBrushPolylist(const int16_t* horizontals, const int16_t* verticals, uint16_t total,
                              const uint16_t* a, const uint16_t* b, const uint16_t* counts,
                              const uint32_t* colours);
uint16_t DrawPolylist(const int16_t* horizontals, const int16_t* verticals, uint16_t total, const uint16_t* a,
                      const uint16_t* b, const uint16_t* counts, const uint32_t* colours, uint32_t brush);
uint16_t DrawPolyline(const int16_t* horizontals, const int16_t* verticals, uint16_t count, uint32_t colour,
                      uint32_t brush);
uint16_t DrawRunArray(const void* points, uint16_t count, const uint32_t* colours);

// Paths.
uint16_t DrawPathQuery();
// The colours are null or point to two words, which are copied before the call returns; flags is
// not read.
uint16_t DrawPathStart(const uint32_t* colours, uint32_t brush, uint16_t flags);
uint16_t DrawPathMoveto(int16_t h, int16_t v);
uint16_t DrawPathLineto(int16_t h, int16_t v);
uint16_t DrawPathCurveto(const int16_t horizontals[3], const int16_t verticals[3]);
uint16_t DrawPathClose();
uint16_t DrawPathStop();

// Images and errors.
uint16_t FlexImage(const QImage* image, const Rect* source, const Rect* destination, int16_t mode,
                   const Rect* clip);
uint16_t PathFlexImage(const QImage* image, const Rect* source, const Rect* destination, int16_t mode,
                       const Rect* clip);
uint16_t DrawError();

// Grab handles, drawn straight on the context.
uint16_t DrawGrabHandle(const Rect& rect, int16_t kind, uint32_t colour);
uint16_t DrawCGGrabHandle(const Rect& rect, GContext* context);

// Bounds and visibility.
void SetDrawingBounds(int16_t top, int16_t left, int16_t bottom, int16_t right);
void SetDrawingRect(const Rect& rect);
void GetDrawingBounds(int16_t* top, int16_t* left, int16_t* bottom, int16_t* right);
// Returns 1 when at least one endpoint lies outside the bounds, otherwise 0.
uint16_t LineOutOfBounds(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
uint16_t RectangleVisible(const Rect& rect);
uint16_t BrushedRectangleVisible(const Rect& rect, uint32_t brush);
uint32_t FixBrushAspectRatio(uint32_t brush);
