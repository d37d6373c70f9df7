/*
 * Passes drawing calls to the operations of the open device and keeps the drawing state around
 * them. InitializeDrawLibrary fills the Quartz slot of the device table and builds the palette;
 * InitDrawDevice then copies a slot into the main block, where the drawing functions look up their
 * operation. Polygon and line calls are dropped while the drawing colour is 0, whereas path and
 * image calls go through regardless. Rectangles are turned into polylists, and the combined calls
 * set colour and brush, draw, and put the caller's values back. Main block, saved block, parameter
 * area and path state are process-wide statics.
 */
#include "engine/device/DrawLibrary.h"

#include <algorithm>

#include "engine/core/EngineThread.h"
#include "engine/device/DrawColors.h"
#include "engine/device/GContext.h"
#include "engine/device/d_Quartz.h"

namespace {

// The colours and brush given to the last DrawPathStart, for DrawPathStop.
struct PathState
{
    // Tells a null colour array from one holding two zeros, so that DrawPathStop can hand the
    // device null again.
    bool hasColours = false;
    uint32_t colours[2] = {0, 0};
    uint32_t brush = 0;
};

PathState& pathState()
{
    static PathState state;
    return state;
}

void resetBlock(DrawDeviceBlock& block)
{
    // Drops the operations and returns the brush to 1 by 1 and the colour to 0. The palette has to
    // be attached again because a fresh block has none, and DrawWithDrawingColor bypasses the
    // device's Coloring without it.
    block = DrawDeviceBlock();
    block.palette = EnginePalette();
}

// Drawing calls reach the device only with something to paint.
template <class Operation> bool canPaint(Operation operation)
{
    return operation && theMainDevice().drawingColor != 0;
}

} // namespace

DrawDeviceBlock& theMainDevice()
{
    static DrawDeviceBlock block;
    return block;
}

// There is a single slot: a second SaveDevice before RestoreDevice overwrites the first.
DrawDeviceBlock& theSavedDevice()
{
    static DrawDeviceBlock block;
    return block;
}

DrawDeviceParameters& theDeviceParameters()
{
    static DrawDeviceParameters parameters;
    return parameters;
}

std::array<DrawDevice, 8>& DrawDevices()
{
    // Slots start with null operations. Opening one that was not filled is allowed and leads to
    // the fixed answers.
    static std::array<DrawDevice, 8> devices;
    return devices;
}

uint16_t InitializeDrawLibrary()
{
    // Until this slot is filled, opening the Quartz device yields a block without operations.
    DrawDevices()[kQuartzDrawDevice] = d_Quartz::DeviceRecord();
    resetBlock(theMainDevice());
    SetDapPaletteAsDefault();
    // The reset above ran before the palette was built, so on the first start it attached null;
    // the pointer is taken again now that the palette may exist.
    theMainDevice().palette = EnginePalette();
    return 0;
}

void InitDrawDevice(int16_t number, const uint32_t* parameters)
{
    PW_ASSERT_ENGINE_THREAD();
    if (number == kDrawDeviceNone)
        return;
    DrawDeviceBlock& device = theMainDevice();
    // A reset keeps the open device, its colour and its brush, and just runs the device's own
    // Reset.
    if (number == kDrawDeviceReset) {
        if (device.ops.Reset)
            device.ops.Reset(parameters);
    } else {
        // Must come before the new number and operations are stored, because it resets the whole
        // block after finishing the old device. A newly opened device therefore starts with the
        // default brush, colour and pattern.
        FinisDrawDevice();
        device.deviceNumber = uint8_t(number);
        // Numbers outside the table open a device without operations.
        device.ops = number >= 0 && number < int16_t(DrawDevices().size()) ? DrawDevices()[size_t(number)]
                                                                           : DrawDevice();
        DrawDeviceParameters& area = theDeviceParameters();
        area.Init = device.ops.Init;
        area.Finish = device.ops.Finish;
        // Devices 3 to 6 take 7 words, the PostScript device 11, which fills the area exactly, and
        // the others none. Words not overwritten here keep the values of an earlier opening.
        const int words = number >= 3 && number <= 6 ? 7 : number == kPostScriptDrawDevice ? 11 : 0;
        if (parameters)
            std::copy(parameters, parameters + words, area.words.begin());
        // Init runs last so that it finds the block and the parameter area already describing its
        // device. It receives the caller's pointer, not the stored copy.
        if (device.ops.Init)
            device.ops.Init(parameters);
    }
    // Reached after a reset as well, so a block brought back by RestoreDevice gets the current
    // palette pointer.
    device.palette = EnginePalette();
}

void FinisDrawDevice()
{
    PW_ASSERT_ENGINE_THREAD();
    // Finish runs while the block still describes the device; the reset afterwards removes its
    // operations, so a second call does not finish it again.
    if (theMainDevice().ops.Finish)
        theMainDevice().ops.Finish();
    resetBlock(theMainDevice());
}

void SaveDevice()
{
    // Finish is not called: the device stays open behind the saved copy while the main block is
    // free for another one.
    theSavedDevice() = theMainDevice();
    resetBlock(theMainDevice());
}

void RestoreDevice()
{
    // The main block is overwritten without calling Finish, so a device opened since SaveDevice
    // has to be closed with FinisDrawDevice first. The restored device then gets a Reset with null
    // parameters.
    theMainDevice() = theSavedDevice();
    InitDrawDevice(kDrawDeviceReset, nullptr);
}

void DrawWithDrawingColor(uint32_t colour)
{
    DrawDeviceBlock& device = theMainDevice();
    // A device with a Coloring operation has to store the word itself, as StdDrawColoring does;
    // the direct store below serves blocks without that operation or without a palette.
    if (device.ops.Coloring && device.palette)
        device.ops.Coloring(colour);
    else
        device.drawingColor = colour;
}

uint32_t GetDrawingColor()
{
    return theMainDevice().drawingColor;
}

uint32_t LightenDrawingColor(uint32_t colour)
{
    return colour;
}

uint32_t GetBrushSize()
{
    return BrushSizeFromDimensions(theMainDevice().brushWidth, theMainDevice().brushHeight);
}

void GetBrushSize(uint16_t* width, uint16_t* height)
{
    if (width)
        *width = theMainDevice().brushWidth;
    if (height)
        *height = theMainDevice().brushHeight;
}

void SetBrushSize(uint16_t width, uint16_t height)
{
    theMainDevice().brushWidth = width;
    theMainDevice().brushHeight = height;
}

uint16_t BrushWithOval(uint32_t brush)
{
    // A zero dimension is raised to 1, so 0x00030000 sets a brush 1 wide and 3 high and returns 1.
    const uint16_t width = std::max<uint16_t>(BrushSizeWidth(brush), 1);
    const uint16_t height = std::max<uint16_t>(BrushSizeHeight(brush), 1);
    SetBrushSize(width, height);
    return width;
}

uint16_t FillPolylist(const int16_t* horizontals, const int16_t* verticals, uint16_t, const uint16_t*,
                      const uint16_t*, const uint16_t* counts)
{
    // A missing counts array is an error, 2, even when nothing would be painted; an absent
    // operation or colour 0 counts as done, 0.
    if (!counts)
        return 2;
    const DrawDevice& ops = theMainDevice().ops;
    return canPaint(ops.FillPolylist) ? ops.FillPolylist(horizontals, verticals, counts) : 0;
}

uint16_t BrushPolylist(const int16_t* horizontals, const int16_t* verticals, uint16_t, const uint16_t*,
                       const uint16_t* counts)
{
    if (!counts)
        return 2;
    const DrawDeviceBlock& device = theMainDevice();
    if (!canPaint(device.ops.BrushPolylist))
        return 0;
    return device.ops.BrushPolylist(int16_t(device.brushWidth), int16_t(device.brushHeight), horizontals,
                                    verticals, counts);
}

uint16_t BrushPolyline(const int16_t* horizontals, const int16_t* verticals, uint16_t count)
{
    if (!horizontals || !verticals || count == 0)
        return 0;
    // The zero-length line marks the first point, so a polyline of one point still reaches the
    // device. Three points make three calls: the dot and two segments.
    BrushLine(horizontals[0], verticals[0], horizontals[0], verticals[0]);
    for (uint16_t i = 1; i < count; ++i)
        BrushLine(horizontals[i - 1], verticals[i - 1], horizontals[i], verticals[i]);
    return 0;
}

uint16_t DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    const DrawDevice& ops = theMainDevice().ops;
    if (canPaint(ops.DrawLine))
        ops.DrawLine(x1, y1, x2, y2);
    return 0;
}

uint16_t BrushLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    const DrawDevice& ops = theMainDevice().ops;
    if (canPaint(ops.BrushLine))
        ops.BrushLine(x1, y1, x2, y2);
    return 0;
}

namespace {

// Presents a rectangle as one polygon of four corners, from top left through top right and bottom
// right to bottom left, with the zero that ends the counts list. The arrays live inside the
// object, so it must outlast the call that uses them.
struct RectanglePolylist
{
    int16_t horizontals[4];
    int16_t verticals[4];
    uint16_t counts[2] = {4, 0};

    explicit RectanglePolylist(const Rect& r)
        : horizontals{r.left, r.right, r.right, r.left}, verticals{r.top, r.top, r.bottom, r.bottom}
    {}
};

} // namespace

uint16_t FillRectangle(const Rect& rect)
{
    const RectanglePolylist polylist(rect);
    return FillPolylist(polylist.horizontals, polylist.verticals, 4, nullptr, nullptr, polylist.counts);
}

uint16_t FrameRectangle(const Rect& rect)
{
    const RectanglePolylist polylist(rect);
    return BrushPolylist(polylist.horizontals, polylist.verticals, 4, nullptr, polylist.counts);
}

uint16_t DeviceFillRect(const Rect& rect)
{
    // With a Quartz context the rectangle is filled straight away in the context's current fill
    // colour, so the test for drawing colour 0 does not apply on this route.
    if (GContext* context = d_Quartz::theContext) {
        context->fillRect(Rect2CGRect(rect));
        return 0;
    }
    return FillRectangle(rect);
}

uint16_t DeviceFrameRect(const Rect& rect, uint16_t width)
{
    uint16_t oldWidth = 1;
    uint16_t oldHeight = 1;
    GetBrushSize(&oldWidth, &oldHeight);
    // The outline takes its thickness from the block's brush, so the brush is swapped for the call
    // and put back whatever the result is.
    SetBrushSize(width, width);
    const uint16_t result = FrameRectangle(rect);
    SetBrushSize(oldWidth, oldHeight);
    return result;
}

uint16_t FramePolylistWithOffset(int16_t dh, int16_t dv, const int16_t* horizontals, const int16_t* verticals,
                                 uint16_t, const uint16_t*, const uint16_t* counts)
{
    if (!counts)
        return 2;
    // Index of the current polygon's first point in the shared coordinate arrays. Counts of 4, 3,
    // 0 make it 0 and then 4, and the zero ends the loop.
    size_t first = 0;
    for (const uint16_t* count = counts; *count != 0; ++count) {
        const auto h = [&](size_t i) { return int16_t(horizontals[first + i] + dh); };
        const auto v = [&](size_t i) { return int16_t(verticals[first + i] + dv); };
        // Written as i + 1 < count so that a polygon of one point gives no segment. Four points
        // give three segments here, and the line after the loop closes the outline.
        for (size_t i = 0; i + 1 < *count; ++i)
            DrawLine(h(i), v(i), h(i + 1), v(i + 1));
        DrawLine(h(0), v(0), h(*count - 1), v(*count - 1));
        first += *count;
    }
    return 0;
}

uint16_t FramePolylist(const int16_t* horizontals, const int16_t* verticals, uint16_t total,
                       const uint16_t* a, const uint16_t* counts)
{
    return FramePolylistWithOffset(0, 0, horizontals, verticals, total, a, counts);
}

uint16_t FillAndBrushPolylist(const int16_t* horizontals, const int16_t* verticals, uint16_t total,
                              const uint16_t* a, const uint16_t* b, const uint16_t* counts,
                              const uint32_t* colours)
{
    if (colours)
        DrawWithDrawingColor(colours[0]);
    // A failed fill ends the call before the outline colour is set, and its code is returned.
    if (const uint16_t result = FillPolylist(horizontals, verticals, total, a, b, counts))
        return result;
    // With colours given, the outline is brushed even at brush size 1 by 1; without them, it is
    // skipped unless the brush exceeds 1 in some direction. Colours 5 and 0 fill and outline in 5;
    // colours 0 and 7 skip the fill and outline in 7. The last colour set stays in force, which is
    // why DrawPolylist wraps this call.
    if (colours) {
        // An outline colour of 0 leaves the fill colour in force.
        if (colours[1] != 0 && colours[1] != colours[0])
            DrawWithDrawingColor(colours[1]);
    } else if (theMainDevice().brushWidth <= 1 && theMainDevice().brushHeight <= 1) {
        return 0;
    }
    return BrushPolylist(horizontals, verticals, total, a, counts);
}

namespace {

// Keeps the drawing colour and brush of the caller across a drawing that changes them.
class SavedColourAndBrush
{
public:
    SavedColourAndBrush() : mColour(GetDrawingColor()) { GetBrushSize(&mWidth, &mHeight); }
    ~SavedColourAndBrush()
    {
        SetBrushSize(mWidth, mHeight);
        // Goes through DrawWithDrawingColor and not straight into the block, so that the device's
        // context returns to the old colour too.
        DrawWithDrawingColor(mColour);
    }
    // A copy would restore the caller's state a second time, at the end of its own life.
    SavedColourAndBrush(const SavedColourAndBrush&) = delete;
    SavedColourAndBrush& operator=(const SavedColourAndBrush&) = delete;

private:
    uint32_t mColour;
    uint16_t mWidth = 1;
    uint16_t mHeight = 1;
};

} // namespace

uint16_t DrawPolylist(const int16_t* horizontals, const int16_t* verticals, uint16_t total, const uint16_t* a,
                      const uint16_t* b, const uint16_t* counts, const uint32_t* colours, uint32_t brush)
{
    // Must be a named object made before the brush changes: it records the old state now and
    // restores it when the function returns, after the result has been computed.
    const SavedColourAndBrush saved;
    BrushWithOval(brush);
    return FillAndBrushPolylist(horizontals, verticals, total, a, b, counts, colours);
}

uint16_t DrawPolyline(const int16_t* horizontals, const int16_t* verticals, uint16_t count, uint32_t colour,
                      uint32_t brush)
{
    const SavedColourAndBrush saved;
    BrushWithOval(brush);
    // Set after the old colour was recorded above; with colour 0 the lines below do not reach the
    // device.
    DrawWithDrawingColor(colour);
    return BrushPolyline(horizontals, verticals, count);
}

uint16_t DrawRunArray(const void*, uint16_t, const uint32_t*)
{
    return 2;
}

uint16_t DrawPathQuery()
{
    const DrawDevice& ops = theMainDevice().ops;
    // An absent query answers 0, whereas the path-building calls answer 2 when the device lacks
    // them.
    return ops.PathQuery ? ops.PathQuery() : 0;
}

uint16_t DrawPathStart(const uint32_t* colours, uint32_t brush, uint16_t)
{
    PathState& state = pathState();
    // Colours and brush are copied because the device receives them at DrawPathStop, when the
    // caller's array may be gone. They are kept even if the device has no PathStart.
    state.hasColours = colours != nullptr;
    if (colours) {
        state.colours[0] = colours[0];
        state.colours[1] = colours[1];
    }
    state.brush = brush;
    const DrawDevice& ops = theMainDevice().ops;
    return ops.PathStart ? ops.PathStart() : 2;
}

uint16_t DrawPathMoveto(int16_t h, int16_t v)
{
    const DrawDevice& ops = theMainDevice().ops;
    return ops.PathMoveto ? ops.PathMoveto(h, v) : 2;
}

uint16_t DrawPathLineto(int16_t h, int16_t v)
{
    const DrawDevice& ops = theMainDevice().ops;
    return ops.PathLineto ? ops.PathLineto(h, v) : 2;
}

uint16_t DrawPathCurveto(const int16_t horizontals[3], const int16_t verticals[3])
{
    const DrawDevice& ops = theMainDevice().ops;
    return ops.PathCurveto ? ops.PathCurveto(horizontals, verticals) : 2;
}

uint16_t DrawPathClose()
{
    const DrawDevice& ops = theMainDevice().ops;
    return ops.PathClose ? ops.PathClose() : 2;
}

uint16_t DrawPathStop()
{
    const DrawDevice& ops = theMainDevice().ops;
    if (!ops.PathStop)
        return 2;
    const PathState& state = pathState();
    // The stored values are not cleared, so they remain until the next DrawPathStart replaces
    // them. The block's drawing colour plays no part here.
    return ops.PathStop(state.hasColours ? state.colours : nullptr, state.brush);
}

uint16_t FlexImage(const QImage* image, const Rect* source, const Rect* destination, int16_t mode,
                   const Rect* clip)
{
    const DrawDevice& ops = theMainDevice().ops;
    // An absent operation counts as done here, while PathFlexImage reports 2, so only the latter
    // tells the caller that the image was not handled.
    return ops.FlexImage ? ops.FlexImage(image, source, destination, mode, clip) : 0;
}

uint16_t PathFlexImage(const QImage* image, const Rect* source, const Rect* destination, int16_t mode,
                       const Rect* clip)
{
    const DrawDevice& ops = theMainDevice().ops;
    return ops.PathFlexImage ? ops.PathFlexImage(image, source, destination, mode, clip) : 2;
}

uint16_t DrawError()
{
    const DrawDevice& ops = theMainDevice().ops;
    return ops.ErrorQuery ? ops.ErrorQuery() : 0;
}

uint16_t DrawGrabHandle(const Rect& rect, int16_t, uint32_t)
{
    if (GContext* context = d_Quartz::theContext) {
        // Saving and restoring the graphics state keeps the line width of 1 from reaching later
        // drawing. The stroke colour is whatever the context already has.
        context->saveGState();
        context->setLineWidth(1);
        context->strokeRect(Rect2CGRect(rect));
        context->restoreGState();
    }
    return 0;
}

uint16_t DrawCGGrabHandle(const Rect& rect, GContext* context)
{
    if (!context)
        return 0;
    // The corners may come in either order, so the edges are sorted first. A rectangle from 10 to
    // 18 both ways is 8 wide and 9 high, and after the inset the handle starts at 12, 12 and
    // measures 4 by 5.
    const qreal left = std::min(rect.left, rect.right);
    const qreal top = std::min(rect.top, rect.bottom);
    const qreal width = std::max(rect.left, rect.right) - left;
    const qreal height = std::max(rect.top, rect.bottom) - top + 1;
    const QRectF handle = QRectF(left, top, width, height).adjusted(2, 2, -2, -2);
    // A dark edge below and to the right, the light face above it (engine space grows downwards).
    const auto fill = [&](QPointF offset, const QColor& colour) {
        context->saveGState();
        context->setFillColor(colour);
        context->fillRect(handle.translated(offset));
        context->restoreGState();
    };
    // The dark square is painted first so that the light one, shifted the other way, covers it
    // except along the right and bottom edges.
    fill({1, 1}, QColor::fromRgbF(0, 0, 0.1f, 0.7f));
    fill({-1, -1}, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.8f));
    return 0;
}

void SetDrawingBounds(int16_t, int16_t, int16_t, int16_t) {}

void SetDrawingRect(const Rect&) {}

void GetDrawingBounds(int16_t* top, int16_t* left, int16_t* bottom, int16_t* right)
{
    const DrawDeviceBlock& device = theMainDevice();
    // Null outputs are skipped, so a caller can ask for single edges.
    if (top)
        *top = device.boundsTop;
    if (left)
        *left = device.boundsLeft;
    if (bottom)
        *bottom = device.boundsBottom;
    if (right)
        *right = device.boundsRight;
}

uint16_t LineOutOfBounds(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    const DrawDeviceBlock& device = theMainDevice();
    const auto outside = [&](int16_t x, int16_t y) {
        return x < device.boundsLeft || x > device.boundsRight || y < device.boundsTop ||
               y > device.boundsBottom;
    };
    // Points on the edge count as inside. The bounds form a rectangle, so 0 means that the whole
    // line lies within them, while 1 can also mean a line that is partly inside. With the default
    // bounds, all 0, an endpoint other than 0, 0 is outside.
    return outside(x1, y1) || outside(x2, y2) ? 1 : 0;
}

uint16_t RectangleVisible(const Rect&)
{
    return 1;
}

uint16_t BrushedRectangleVisible(const Rect&, uint32_t)
{
    return 1;
}

uint32_t FixBrushAspectRatio(uint32_t brush)
{
    // Makes the brush square by its smaller side: 3 wide and 5 high, 0x00050003, becomes
    // 0x00030003.
    return BuildBrushSize(std::min(BrushSizeWidth(brush), BrushSizeHeight(brush)));
}
