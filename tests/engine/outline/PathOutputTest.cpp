/*
 * Checks which device calls come out of drawing a polylist or a path, by comparing the lines of
 * text a RecordingDevice collects. The outlines are written straight into the shared workspaces in
 * mapped coordinates, so no building or mapping runs first. A RecordingDevice has to exist before
 * the drawing call, because its constructor opens the device, and its argument decides whether
 * path operations or fills and lines are expected. The last test needs no device, since it
 * examines the QPainterPath built from the polylist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingDevice.h"
#include "engine/outline/PathOutput.h"
#include "engine/outline/VectorWorkspace.h"

namespace {

// Puts polygons of mapped coordinates into the polylist workspace.
void setPolylist(const std::vector<std::vector<std::pair<int16_t, int16_t>>>& polygons, bool closed)
{
    // The workspace is shared by the tests; only the fields written here are renewed, and the rest
    // keeps what earlier drawing left.
    Outline& p = ThePolylist();
    p.count = 0;
    p.contours = 0;
    p.closed = closed;
    for (const auto& polygon : polygons) {
        for (auto [x, y] : polygon) {
            p.MappedX()[p.count] = x;
            p.MappedY()[p.count] = y;
            ++p.count;
        }
        p.polygonCounts[p.contours++] = uint16_t(polygon.size());
    }
    // Readers of polygonCounts stop at a zero. Without it, a count left over from a longer
    // polylist would be taken for a further polygon.
    p.polygonCounts[p.contours] = 0;
}

std::vector<std::string> kinds(const std::vector<std::string>& operations)
{
    std::vector<std::string> result;
    // An operation without arguments, such as "close", has no space: find gives npos and substr
    // keeps the whole word.
    for (const std::string& op : operations)
        result.push_back(op.substr(0, op.find(' ')));
    return result;
}

TEST(PathOutput, PolylistAsPathOnPathDevices)
{
    RecordingDevice device(2);
    // The second polygon has just two vertices, and it too must be closed.
    setPolylist({{{0, 0}, {10, 0}, {10, 10}}, {{20, 20}, {30, 20}}}, true);
    const uint32_t colours[2] = {5, 9};
    ASSERT_EQ(DrawThePolylist(colours, 3), 0);
    EXPECT_EQ(device.operations(),
              (std::vector<std::string>{"start", "move 0,0", "lineto 10,0", "lineto 10,10", "close",
                                        "move 20,20", "lineto 30,20", "close", "stop 5 9 3"}));

    device.clear();
    // With both colours zero, or no colours, the call succeeds without even a "start".
    const uint32_t nothing[2] = {0, 0};
    EXPECT_EQ(DrawThePolylist(nothing, 3), 0);
    EXPECT_EQ(DrawThePolylist(nullptr, 3), 0);
    EXPECT_TRUE(device.operations().empty());
}

TEST(PathOutput, OpenPolylistIsFilledThenOutlinedWithoutPaths)
{
    RecordingDevice device(0);
    setPolylist({{{0, 0}, {10, 0}, {10, 10}}}, false);
    const uint32_t colours[2] = {5, 9};
    ASSERT_EQ(DrawThePolylist(colours, 1), 0);
    const std::vector<std::string> ops = device.operations();
    // rfind with position 0 can match only at the front, which makes this a prefix test.
    const auto fill =
        std::find_if(ops.begin(), ops.end(), [](const std::string& s) { return s.rfind("fill", 0) == 0; });
    const auto line =
        std::find_if(ops.begin(), ops.end(), [](const std::string& s) { return s.rfind("line", 0) == 0; });
    ASSERT_NE(fill, ops.end());
    ASSERT_NE(line, ops.end());
    EXPECT_LT(fill, line);
    EXPECT_EQ(*fill, "fill [0,0 10,0 10,10]");
    // The outline is drawn in its own colour, after the fill colour.
    EXPECT_NE(std::find(fill, ops.end(), "colour 9"), ops.end());
}

TEST(PathOutput, ZeroCountEndsThePolygonsAndFailuresStop)
{
    RecordingDevice device(2);
    const int16_t x[] = {0, 1, 2, 3, 4};
    const int16_t y[] = {0, 1, 2, 3, 4};
    // The zero ends the list after the first polygon, so the 2 behind it plays no part although
    // five vertices are passed. Three vertices give one move and two line-tos.
    const uint16_t counts[] = {3, 0, 2};
    const uint32_t colours[2] = {1, 0};
    ASSERT_EQ(DrawPolylistAsPath(colours, 1, x, y, counts, 5, false), 0);
    EXPECT_EQ(kinds(device.operations()),
              (std::vector<std::string>{"start", "move", "lineto", "lineto", "stop"}));

    device.clear();
    // Restarts the line-to count, which clear() leaves alone. The second line-to fails and is not
    // recorded, its result 2 is handed back, and no "stop" follows.
    device.failLineTo(2);
    EXPECT_EQ(DrawPolylistAsPath(colours, 1, x, y, counts, 5, false), 2);
    EXPECT_EQ(kinds(device.operations()), (std::vector<std::string>{"start", "move", "lineto"}));
}

TEST(PathOutput, ClosedPathClosesEachContour)
{
    RecordingDevice device(2);
    Outline& path = ThePathWorkspace();
    path = Outline{};
    const int16_t xs[] = {0, 10, 10, 20, 25, 30, 35};
    // The two commands below use 3 + 4 vertices, together the count of 7.
    for (int i = 0; i < 7; ++i) {
        path.MappedX()[i] = xs[i];
        path.MappedY()[i] = int16_t(i);
    }
    path.count = 7;
    path.commands[0] = 0x62; // move, two lines
    path.commands[1] = 0xC1; // move, one curve, last
    path.commandCount = 2;
    path.closed = 1;
    const uint32_t colours[2] = {1, 2};
    ASSERT_EQ(DrawThePath(colours, 1), 0);
    EXPECT_EQ(kinds(device.operations()),
              (std::vector<std::string>{"start", "move", "lineto", "lineto", "close", "move", "curve",
                                        "close", "stop"}));
}

TEST(PathOutput, ContextPolylistAndPathObject)
{
    setPolylist({{{0, 0}, {10, 0}, {10, 10}}}, true);
    const QPainterPath qpath = ConstructCGPathFromPolylist();
    EXPECT_EQ(qpath.fillRule(), Qt::WindingFill);
    // The move, two lines, and the line back to the start that closing adds.
    EXPECT_EQ(qpath.elementCount(), 4);
    EXPECT_EQ(qpath.boundingRect(), QRectF(0, 0, 10, 10));
}

} // namespace
