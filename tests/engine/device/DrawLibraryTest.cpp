/*
 * Checks how the drawing library passes its public calls on to the functions of the open device. A
 * recording device is placed in one slot of the device table, and its functions append a line of
 * text to a shared list. Most tests set colour and brush first, clear the list, make the call and
 * compare the lines in order. The remaining ones look at brush words, parameter blocks, saved
 * devices and bounds through the library's global device block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/DrawLibrary.h"

namespace {

// A device that writes down every call it receives.
std::vector<std::string> gCalls;

// Joins the name and the numbers with single spaces, so a fill in colour 5 is recorded as "fill
// 5".
std::string text(const char* name, std::initializer_list<int> values)
{
    std::string line = name;
    for (int v : values)
        line += " " + std::to_string(v);
    return line;
}

// The functions capture nothing and write to the list at namespace scope. Operations that are not
// assigned here keep what a default DrawDevice holds.
DrawDevice recordingDevice()
{
    DrawDevice device;
    device.Reset = [](const uint32_t*) { gCalls.push_back("reset"); };
    device.Init = [](const uint32_t*) { gCalls.push_back("init"); };
    device.Finish = [] { gCalls.push_back("finish"); };
    // The device itself has to store the colour in the main block: the fill and brush functions
    // below read it back for their lines, and without this step they would report an old colour.
    device.Coloring = [](uint32_t colour) {
        theMainDevice().drawingColor = colour;
        gCalls.push_back(text("colour", {int(colour)}));
    };
    device.FillPolylist = [](const int16_t*, const int16_t*, const uint16_t*) -> uint16_t {
        gCalls.push_back(text("fill", {int(GetDrawingColor())}));
        return 0;
    };
    device.BrushPolylist = [](int16_t w, int16_t h, const int16_t*, const int16_t*,
                              const uint16_t*) -> uint16_t {
        gCalls.push_back(text("brush", {int(GetDrawingColor()), w, h}));
        return 0;
    };
    device.DrawLine = [](int16_t x1, int16_t y1, int16_t x2, int16_t y2) -> uint16_t {
        gCalls.push_back(text("line", {x1, y1, x2, y2}));
        return 0;
    };
    device.PathMoveto = [](int16_t h, int16_t v) -> uint16_t {
        gCalls.push_back(text("move", {h, v}));
        return 0;
    };
    return device;
}

constexpr int16_t kFakeDevice = 2;

// Opens the recording device for each test and supplies a 10 by 10 square as its polygon. The
// counts list one polygon of four points and end with 0.
class DrawLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder goes into its slot after the library is set up and before the device is
        // opened. Opening may itself call the device, so the list is cleared last.
        InitializeDrawLibrary();
        DrawDevices()[kFakeDevice] = recordingDevice();
        InitDrawDevice(kFakeDevice, nullptr);
        gCalls.clear();
    }
    void TearDown() override
    {
        // The device is closed while its functions are still in the slot; the slot is emptied
        // afterwards so that the recorder does not stay in the shared table.
        FinisDrawDevice();
        DrawDevices()[kFakeDevice] = DrawDevice();
    }

    const int16_t h[4] = {0, 10, 10, 0};
    const int16_t v[4] = {0, 0, 10, 10};
    const uint16_t counts[2] = {4, 0};
};

TEST_F(DrawLibraryTest, NoColourSilencesDrawingButNotPaths)
{
    DrawWithDrawingColor(0);
    // Setting colour 0 reaches the device as well, so its line is removed before the silent calls
    // are made.
    gCalls.clear();
    EXPECT_EQ(FillPolylist(h, v, 4, nullptr, nullptr, counts), 0);
    EXPECT_EQ(BrushPolylist(h, v, 4, nullptr, counts), 0);
    EXPECT_EQ(DrawLine(0, 0, 5, 5), 0);
    EXPECT_EQ(DrawPathMoveto(3, 4), 0);
    EXPECT_EQ(gCalls, std::vector<std::string>{"move 3 4"});
    // Null counts are refused before anything else.
    EXPECT_EQ(FillPolylist(h, v, 4, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(FramePolylistWithOffset(0, 0, h, v, 4, nullptr, nullptr), 2);
}

TEST_F(DrawLibraryTest, FillAndBrushPolylistPicksItsColours)
{
    struct Case
    {
        const char* name;
        bool hasColours;
        uint32_t colours[2];
        uint32_t brush;
        std::vector<std::string> calls;
    };
    // An outline of 0 sends no second colour call, so the brush paints in the fill colour 5.
    // Without a colour pair the current colour 12 serves for both steps, and a 1 by 1 brush leaves
    // the outline out.
    const Case cases[] = {
        {"outline 0 keeps the fill colour",
         true,
         {5, 0},
         BuildBrushSize(1),
         {"colour 5", "fill 5", "brush 5 1 1"}},
        {"distinct outline",
         true,
         {5, 9},
         BuildBrushSize(3),
         {"colour 5", "fill 5", "colour 9", "brush 9 3 3"}},
        {"no pair and a thin brush only fills", false, {0, 0}, BuildBrushSize(1), {"fill 12"}},
        {"no pair and a wide brush",
         false,
         {0, 0},
         BrushSizeFromDimensions(4, 2),
         {"fill 12", "brush 12 4 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Colour and brush are set before the list is cleared, so "colour 12" does not show up in
        // the expected calls.
        DrawWithDrawingColor(12);
        BrushWithOval(c.brush);
        gCalls.clear();
        FillAndBrushPolylist(h, v, 4, nullptr, nullptr, counts, c.hasColours ? c.colours : nullptr);
        EXPECT_EQ(gCalls, c.calls);
    }
}

TEST_F(DrawLibraryTest, DrawPolylistRestoresColourAndBrush)
{
    DrawWithDrawingColor(3);
    SetBrushSize(2, 2);
    const uint32_t colours[2] = {7, 8};
    gCalls.clear();
    // The device sees colour 7, fill 7, colour 8 and then the brush, which is why index 3 is
    // checked. The brush height of 0 is raised to 1.
    DrawPolylist(h, v, 4, nullptr, nullptr, counts, colours, BrushSizeFromDimensions(6, 0));
    EXPECT_EQ(GetDrawingColor(), 3u);
    EXPECT_EQ(GetBrushSize(), BuildBrushSize(2));
    EXPECT_EQ(gCalls[3], "brush 8 6 1");
}

TEST_F(DrawLibraryTest, BrushWords)
{
    struct Case
    {
        uint32_t word;
        uint16_t width, height, result;
    };
    // A side of 0 counts as 1, so a 0 by 5 word becomes a brush of 1 by 5.
    const Case cases[] = {
        {0, 1, 1, 1}, {BrushSizeFromDimensions(0, 5), 1, 5, 1}, {BuildBrushSize(7), 7, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(BrushWithOval(c.word), c.result);
        uint16_t width = 0, height = 0;
        GetBrushSize(&width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    // 65537 is 1 in both 16-bit halves, so multiplying by 3 puts 3 into width and height alike.
    EXPECT_EQ(BuildBrushSize(3), 3u * 65537u);
    EXPECT_EQ(FixBrushAspectRatio(BrushSizeFromDimensions(9, 4)), BuildBrushSize(4));
}

TEST_F(DrawLibraryTest, FramesEachPolygonAndClosesIt)
{
    DrawWithDrawingColor(1);
    const int16_t xs[4] = {0, 10, 20, 50};
    const int16_t ys[4] = {0, 5, 0, 60};
    // The first polygon takes three points and the second one; the 0 ends the list. With the
    // offset (1, 2) the point (10, 5) becomes (11, 7). The closing line is drawn from the first
    // point to the last, and a single point gives a line of no length.
    const uint16_t frameCounts[3] = {3, 1, 0};
    gCalls.clear();
    EXPECT_EQ(FramePolylistWithOffset(1, 2, xs, ys, 4, nullptr, frameCounts), 0);
    const std::vector<std::string> expected = {"line 1 2 11 7", "line 11 7 21 2", "line 1 2 21 2",
                                               "line 51 62 51 62"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(DrawLibraryTest, AbsentOperationsAndParameterBlocks)
{
    const uint32_t parameters[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int16_t number : {int16_t(3), int16_t(7)}) {
        SCOPED_TRACE(number);
        // The block is cleared for each device, so words copied in the previous round cannot pass
        // as copied in this one.
        theDeviceParameters() = DrawDeviceParameters();
        InitDrawDevice(number, parameters);
        // Device 7 takes all eleven words and device 3 the first seven; the rest must still be 0.
        const size_t copied = number == 7 ? 11 : 7;
        for (size_t i = 0; i < 11; ++i)
            EXPECT_EQ(theDeviceParameters().words[i], i < copied ? parameters[i] : 0u);
        DrawWithDrawingColor(5);
        EXPECT_EQ(FillPolylist(h, v, 4, nullptr, nullptr, counts), 0);
        EXPECT_EQ(DrawPathQuery(), 0);
        EXPECT_EQ(DrawPathStart(nullptr, 0, 0), 2);
        EXPECT_EQ(DrawPathStop(), 2);
        EXPECT_EQ(FlexImage(nullptr, nullptr, nullptr, 0, nullptr), 0);
        EXPECT_EQ(PathFlexImage(nullptr, nullptr, nullptr, 0, nullptr), 2);
        EXPECT_EQ(DrawError(), 0);
        EXPECT_EQ(DrawRunArray(nullptr, 0, nullptr), 2);
    }
}

TEST_F(DrawLibraryTest, OpeningClosingSavingAndRestoring)
{
    DrawWithDrawingColor(4);
    gCalls.clear();
    // Saving leaves an empty block behind, with no device and colour 0, and restoring brings back
    // both the number and the colour.
    SaveDevice();
    EXPECT_EQ(theMainDevice().deviceNumber, DrawDeviceBlock::kNoDevice);
    EXPECT_EQ(GetDrawingColor(), 0u);
    RestoreDevice();
    EXPECT_EQ(GetDrawingColor(), 4u);
    EXPECT_EQ(theMainDevice().deviceNumber, kFakeDevice);
    InitDrawDevice(kDrawDeviceNone, nullptr);
    InitDrawDevice(kQuartzDrawDevice, nullptr);
    // The list covers the whole sequence since the clear, so saving, restoring and the two
    // openings together reach the recorder just twice.
    const std::vector<std::string> expected = {"reset", "finish"};
    EXPECT_EQ(gCalls, expected);
    EXPECT_EQ(theMainDevice().deviceNumber, kQuartzDrawDevice);
    EXPECT_NE(theMainDevice().palette, nullptr);
}

TEST_F(DrawLibraryTest, BoundsAreKeptOnlyByRestoredBlocks)
{
    SetDrawingBounds(1, 2, 3, 4);
    int16_t top = -1, left = -1, bottom = -1, right = -1;
    GetDrawingBounds(&top, &left, &bottom, &right);
    EXPECT_EQ(top + left + bottom + right, 0);
    // The setter above leaves the bounds at 0, so the test writes the fields directly. A line that
    // touches 100 is still inside, and one end at 101 or -1 is enough to put it outside.
    theMainDevice().boundsRight = 100;
    theMainDevice().boundsBottom = 100;
    EXPECT_EQ(LineOutOfBounds(0, 0, 100, 100), 0);
    EXPECT_EQ(LineOutOfBounds(0, 0, 101, 50), 1);
    EXPECT_EQ(LineOutOfBounds(-1, 0, 10, 10), 1);
}

} // namespace
