#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/entry/TypeResult.h"
#include "engine/outline/Outline.h"
#include "engine/outline/PathBuilding.h"

namespace {

std::vector<uint8_t> commandsOf(const Outline& o)
{
    return {o.commands.begin(), o.commands.begin() + o.commandCount};
}

class PathBuildingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildPathOrigin(0, 0);
        BuildPathExtents(4096, 4096);
        BuildPathStart(&path);
    }
    Outline path;
};

TEST_F(PathBuildingTest, RunsBecomeCommandBytes)
{
    EXPECT_EQ(BuildPathCurveTo(&path, 1, 1, 2, 2, 3, 3), TYPERESULT_MALFORMED_PATH);
    EXPECT_EQ(BuildPathLineTo(&path, 1, 1, 0), TYPERESULT_MALFORMED_PATH);

    ASSERT_EQ(BuildPathMoveTo(&path, 0, 0), 0);
    ASSERT_EQ(BuildPathMoveTo(&path, 100, 100), 0); // replaces the lone move
    ASSERT_EQ(BuildPathLineTo(&path, 200, 100, 0), 0);
    ASSERT_EQ(BuildPathCurveTo(&path, 300, 100, 300, 200, 200, 300), 0);
    ASSERT_EQ(BuildPathLineTo(&path, 100, 300, 0), 0);
    ASSERT_EQ(BuildPathMoveTo(&path, 1000, 1000), 0);
    ASSERT_EQ(BuildPathLineTo(&path, 1100, 1000, 0), 0);
    ASSERT_EQ(BuildPathLineTo(&path, 1100, 1100, 0), 0);
    ASSERT_EQ(BuildPathMoveTo(&path, 5, 5), 0); // a trailing lone move is dropped
    ASSERT_EQ(BuildPathEnd(&path), 0);

    EXPECT_EQ(commandsOf(path), (std::vector<uint8_t>{0x61, 0x01, 0x21, 0x62 | 0x80}));
    EXPECT_EQ(path.count, 1 + 1 + 3 + 1 + 1 + 2);
    EXPECT_EQ(path.contours, 2);
    EXPECT_EQ(path.x[0], 100 * 16); // 100 of 4096 is 1600 of 65536
}

TEST_F(PathBuildingTest, ThirtySecondSegmentStartsANewByte)
{
    ASSERT_EQ(BuildPathMoveTo(&path, 0, 0), 0);
    for (int i = 1; i <= 32; ++i)
        ASSERT_EQ(BuildPathLineTo(&path, int16_t(i * 10), 0, 0), 0);
    ASSERT_EQ(BuildPathEnd(&path), 0);
    EXPECT_EQ(commandsOf(path), (std::vector<uint8_t>{0x7F, 0xA1}));
}

TEST_F(PathBuildingTest, ArcsUseOneCurvePerQuarterTurn)
{
    struct Case
    {
        uint16_t start, end;
        uint8_t command;
    };
    for (const Case& c : {Case{0, 0x4000, 0xC1}, Case{0, 0xC000, 0xC3}, Case{0x1000, 0x5000, 0xC2}}) {
        BuildPathStart(&path);
        ASSERT_EQ(BuildPathArcTo(&path, 2048, 2048, 1024, 512, c.start, c.end), 0);
        ASSERT_EQ(BuildPathEnd(&path), 0);
        EXPECT_EQ(commandsOf(path), std::vector<uint8_t>{c.command}) << c.start << ".." << c.end;
    }
    // The quarter from 0 ends straight below the centre (angles grow clockwise, y down).
    BuildPathStart(&path);
    BuildPathArcTo(&path, 2048, 2048, 1024, 512, 0, 0x4000);
    EXPECT_EQ(path.x[0], (2048 + 1024) * 16);
    EXPECT_EQ(path.y[0], 2048 * 16);
    EXPECT_NEAR(path.x[3], 2048 * 16, 16);
    EXPECT_NEAR(path.y[3], (2048 + 512) * 16, 16);
}

TEST_F(PathBuildingTest, LimitsGiveTheirResults)
{
    ASSERT_EQ(BuildPathMoveTo(&path, 0, 0), 0);
    uint16_t result = 0;
    for (int i = 0; i < 2000 && result == 0; ++i)
        result = BuildPathLineTo(&path, int16_t(i % 100), 1, 0);
    EXPECT_EQ(result, TYPERESULT_TOO_MANY_VERTICES);
    EXPECT_EQ(path.count, Outline::kMaxVertices);

    BuildPathStart(&path);
    result = 0;
    for (int i = 0; i < 200 && result == 0; ++i) {
        result = BuildPathMoveTo(&path, 0, int16_t(i));
        if (result == 0)
            result = BuildPathLineTo(&path, 10, int16_t(i), 0);
    }
    EXPECT_EQ(result, TYPERESULT_TOO_MANY_SUBPATHS);

    BuildPathStart(&path);
    ASSERT_EQ(BuildPathMoveTo(&path, 0, 0), 0);
    result = 0;
    for (int i = 0; i < 400 && result == 0; ++i)
        result = i % 2 ? BuildPathCurveTo(&path, 1, 1, 2, 2, 3, 3) : BuildPathLineTo(&path, 4, 4, 0);
    EXPECT_EQ(result, TYPERESULT_TOO_MANY_PATH_KINDS);
}

TEST_F(PathBuildingTest, TolerantLinesDropRepeatedVertices)
{
    ASSERT_EQ(BuildPathMoveTo(&path, 0, 0), 0);
    for (int16_t x : {100, 200, 300, 400, 400, 500})
        ASSERT_EQ(BuildPathLineTo(&path, x, 0, 0), 0);
    ASSERT_EQ(BuildPathEnd(&path), 0);
    EXPECT_EQ(path.count, 6);
    EXPECT_EQ(commandsOf(path), std::vector<uint8_t>{0xE5});
}

TEST_F(PathBuildingTest, DapPathsAreCheckedBeforeUse)
{
    // Three vertices: a move and two lines.
    const std::vector<uint8_t> good = {0, 3, 0x12, 0x34, 0x56, 0x20, 0x00, 0x00, 0x20, 0x20, 0x00, 0xE2};
    ASSERT_EQ(BuildPathDapTo(&path, good), 0);
    EXPECT_EQ(path.x[0], 0x1258);
    EXPECT_EQ(path.y[0], 0x3468);
    EXPECT_EQ(commandsOf(path), std::vector<uint8_t>{0xE2});

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        uint16_t result;
    };
    const std::vector<Case> cases = {
        {"empty", {}, TYPERESULT_MALFORMED_PATH},
        {"vertices cut short", {0, 3, 1, 2, 3, 4}, TYPERESULT_MALFORMED_PATH},
        {"no kind bytes", {0, 1, 1, 2, 3}, TYPERESULT_MALFORMED_PATH},
        {"no last kind byte", {0, 1, 1, 2, 3, 0x40}, TYPERESULT_MALFORMED_PATH},
        {"vertex total too small", {0, 2, 1, 2, 3, 4, 5, 6, 0xC0}, TYPERESULT_MALFORMED_PATH},
        {"vertex total too large", {0, 1, 1, 2, 3, 0xE1}, TYPERESULT_MALFORMED_PATH},
        {"zero run without move", {0, 1, 1, 2, 3, 0x40, 0x80}, TYPERESULT_MALFORMED_PATH},
        {"run before any move", {0, 1, 1, 2, 3, 0xA1}, TYPERESULT_MALFORMED_PATH},
        {"too many vertices", {0x07, 0x09}, TYPERESULT_TOO_MANY_VERTICES},
    };
    for (const Case& c : cases) {
        BuildPathStart(&path);
        EXPECT_EQ(BuildPathDapTo(&path, c.bytes), c.result) << c.what;
        EXPECT_EQ(path.count, 0) << c.what;
    }
}

} // namespace
