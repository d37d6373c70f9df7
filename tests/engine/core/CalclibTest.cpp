/*
 * Checks the fixed-point arithmetic, lookup tables, trigonometry, vertex transforms and Bezier
 * plotting of the core library. The tables are first compared with the formulas they follow, and
 * the later tests rely on their entries when they give exact results. Angles count 65536 units to
 * a turn, and sines count 16384 as 1.0. Many cases sit on the limits of 16-bit words, where
 * results saturate, truncate or round in ways that callers can observe.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/core/Calclib.h"

using namespace Calclib;

namespace {

// 64-bit fields hold signed and unsigned results of the 16-bit and 32-bit helpers alike, so they
// compare by value without a sign conversion.
struct Case
{
    const char* what;
    int64_t actual;
    int64_t expected;
};

void ExpectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Halves go up: 2.5 gives 3 and -2.5 gives -2, unlike llround alone, which would give -3.
int64_t Rounded(double v)
{
    return std::llround(std::floor(v + 0.5));
}

} // namespace

TEST(CalclibTables, EveryEntryFollowsItsRule)
{
    const double pi = std::numbers::pi;
    // The sine table covers a quarter turn in 256 steps, both ends included. The arctangent table
    // covers slopes from 0 to 1 in quarters of an angle unit, hence 262144 = 4 · 65536.
    for (int i = 0; i <= 256; ++i) {
        EXPECT_EQ(sinTable[i], Rounded(16384 * std::sin(i * pi / 2 / 256))) << i;
        EXPECT_EQ(arctanTable[i], Rounded(262144 * std::atan(i / 256.0) / (2 * pi))) << i;
    }
    // The pairs are the first two cubic Bezier weights, (1 - t)³ and 3t(1 - t)². The entry for t =
    // 0 is not stored, so step i sits at index i - 1.
    const auto checkPairs = [](const auto& table, int steps) {
        for (int i = 1; i <= steps; ++i) {
            const double t = double(i) / steps;
            EXPECT_EQ(table[i - 1][0], Rounded(65536 * std::pow(1 - t, 3))) << i;
            EXPECT_EQ(table[i - 1][1], Rounded(65536 * 3 * t * (1 - t) * (1 - t))) << i;
        }
    };
    checkPairs(blendingFunctionTable, 360);
    checkPairs(bezierPointBlendingTable, 256);
    // n points leave n - 1 intervals, which must divide the 360 table steps evenly: 9 points give
    // 8 intervals of 45 steps.
    for (uint16_t n : pointCountTable)
        EXPECT_EQ(360 % (n - 1), 0) << n;
}

TEST(CalclibTables, SampleEntries)
{
    ExpectCases({
        {"sin 0", sinTable[0], 0},
        {"sin 1", sinTable[1], 101},
        {"sin 2", sinTable[2], 201},
        {"sin 255", sinTable[255], 16384},
        {"sin 256", sinTable[256], 16384},
        {"atan 0", arctanTable[0], 0},
        {"atan 1", arctanTable[1], 163},
        {"atan 256", arctanTable[256], 32768},
        {"blend 1 first", blendingFunctionTable[0][0], 64991},
        {"blend 1 second", blendingFunctionTable[0][1], 543},
        {"blend 360", blendingFunctionTable[359][0] + blendingFunctionTable[359][1], 0},
        {"point blend 1 first", bezierPointBlendingTable[0][0], 64771},
        {"point blend 1 second", bezierPointBlendingTable[0][1], 762},
        {"point blend 256", bezierPointBlendingTable[255][0] + bezierPointBlendingTable[255][1], 0},
    });
}

TEST(CalclibArithmetic, DivisionAndScaling)
{
    // In these cases a zero divisor gives 0xFFFF from the unsigned word helpers and 0 from the
    // signed and the long ones. DivideSigned keeps the low word of a large quotient, while
    // ScaleSigned clamps it. The suffix 14 takes 16384 as one, so 3/4 is 12288, and the suffix 8
    // takes 256, so 3/4 is 192.
    ExpectCases({
        {"DivideUnsigned by 0", DivideUnsigned(5, 0), 0xFFFF},
        {"DivideUnsigned high word too big", DivideUnsigned(0x30000, 3), 0xFFFF},
        {"DivideUnsigned", DivideUnsigned(0x2FFFF, 3), 0xFFFF},
        {"DivideUnsigned fits", DivideUnsigned(100000, 3), 33333},
        {"DivideSigned by 0", DivideSigned(1234, 0), 0},
        {"DivideSigned truncates toward zero", DivideSigned(-7, 2), -3},
        {"DivideSigned keeps the low word", DivideSigned(0x12345, 1), 0x2345},
        {"DivideSignedLong by 0", DivideSignedLong(-5, 0), 0},
        {"DivideUnsignedLong", DivideUnsignedLong(0x123456, 0x10), 0x12345},
        {"DivideUnsignedRoundedLong", DivideUnsignedRoundedLong(7, 2), 4},
        {"DivideUnsignedRoundedLong by 0", DivideUnsignedRoundedLong(7, 0), 0},
        {"DivideSignedRoundedLong half away", DivideSignedRoundedLong(-7, 2), -4},
        {"DivideSignedRoundedLong negative divisor", DivideSignedRoundedLong(7, -2), -4},
        {"ScaleUnsigned by 0", ScaleUnsigned(3, 4, 0), 0xFFFF},
        {"ScaleUnsigned", ScaleUnsigned(1000, 1000, 3), 0xFFFF},
        {"ScaleUnsigned fits", ScaleUnsigned(300, 1000, 7), 42857},
        {"ScaleUnsignedRounded", ScaleUnsignedRounded(300, 1000, 7), 42857},
        {"ScaleUnsignedRounded up", ScaleUnsignedRounded(5, 1, 2), 3},
        {"ScaleUnsignedRoundedLong", ScaleUnsignedRoundedLong(100000, 3, 2), 150000},
        {"ScaleUnsignedRoundedLong by 0", ScaleUnsignedRoundedLong(100000, 3, 0), 0},
        {"ScaleSignedRounded half away", ScaleSignedRounded(-3, 1, 2), -2},
        {"ScaleSigned toward zero", ScaleSigned(-3, 1, 2), -1},
        {"ScaleSigned saturates up", ScaleSigned(20000, 20000, 100), 0x7FFF},
        {"ScaleSigned saturates down", ScaleSigned(-20000, 20000, 100), -0x8000},
        {"Scale14Unsigned", Scale14Unsigned(16384, 3), 3},
        {"Scale14Unsigned saturates", Scale14Unsigned(0x8000, 0x8000), 0xFFFF},
        {"Scale14Signed toward zero", Scale14Signed(-3, 8192), -1},
        {"Normalize14Unsigned", Normalize14Unsigned(3, 4), 12288},
        {"Normalize14Unsigned saturates", Normalize14Unsigned(8, 2), 0xFFFF},
        {"Normalize14Signed by 0", Normalize14Signed(5, 0), 0},
        {"Normalize14Signed", Normalize14Signed(-3, 4), -12288},
        {"Normalize8Unsigned by 0", Normalize8Unsigned(5, 0), 0xFFFF},
        {"Normalize8Unsigned", Normalize8Unsigned(3, 4), 192},
        {"Normalize8Signed by 0", Normalize8Signed(5, 0), 0},
        {"Normalize8Signed", Normalize8Signed(-3, 4), -192},
        {"AverageSigned shifts arithmetically", AverageSigned(-3, 0), -2},
        {"AverageUnsigned", AverageUnsigned(0xFFFF, 0xFFFF), 0xFFFF},
    });
}

// Results that used to wrap around to the far end of the word now stop at its edge.
TEST(CalclibArithmetic, ScalingSaturatesInsteadOfWrapping)
{
    // The rounding cases pass the limit only through rounding: 3 · 21845 / 2 is 32767.5, and 9 ·
    // 29127 / 4 is 65535.75. The last case differs, because the true quotient 2147483648 does not
    // fit 32 bits. C++ leaves that division undefined, and the helper is expected to return
    // INT32_MIN.
    ExpectCases({
        {"ScaleSigned quotient above 0x7FFF", ScaleSigned(200, 200, 1), 0x7FFF},
        {"ScaleSigned quotient below -0x8000", ScaleSigned(-200, 200, 1), -0x8000},
        {"ScaleSignedRounded rounding past 0x7FFF", ScaleSignedRounded(3, 21845, 2), 0x7FFF},
        {"ScaleUnsignedRounded rounding past 0xFFFF", ScaleUnsignedRounded(9, 29127, 4), 0xFFFF},
        {"Scale14Signed of two negative extremes", Scale14Signed(-32768, -32768), 0x7FFF},
        {"Scale14Signed below -0x8000", Scale14Signed(-32768, 32767), -0x8000},
        {"Normalize14Signed too big", Normalize14Signed(100, 1), 0x7FFF},
        {"Normalize8Signed too small", Normalize8Signed(-1000, 1), -0x8000},
        {"DivideSignedLong of the extreme by -1", DivideSignedLong(INT32_MIN, -1), INT32_MIN},
    });
}

TEST(CalclibArithmetic, SmallHelpers)
{
    uint8_t p[3] = {1, 2, 3};
    uint8_t q[3] = {7, 8, 9};
    // Only the first two bytes trade places. The cases below pack three bytes into one decimal
    // number, so p = {7, 8, 3} reads as 783.
    Exchange(p, q, 2);
    // Zero counts as positive for SignOf but makes ChangeSign return 0. The grid helpers return
    // the middle of a cell: 7 lies in 0 to 10 and gives 5, and 15 lies in 10 to 20 and stays 15.
    // QuantizeUnsigned does not fall to 0 for small input: 2 with step 10 gives 10.
    ExpectCases({
        {"Abs of -32768", Abs(-32768), 32768},
        {"SignOf 0", SignOf(0), 1},
        {"SignOf -5", SignOf(-5), -1},
        {"ChangeSign", ChangeSign(5, -2), -5},
        {"ChangeSign by 0", ChangeSign(5, 0), 0},
        {"ChangeSign of -32768 to positive", ChangeSign(-32768, 1), 0x7FFF},
        {"CrementSigned clamps", CrementSigned(32000, 1000), 0x7FFF},
        {"CrementSigned clamps down", CrementSigned(-32000, -1000), -0x8000},
        {"IncrementUnsigned", IncrementUnsigned(0xFFF0, 0x20), 0xFFFF},
        {"DecrementUnsigned", DecrementUnsigned(3, 5), 0},
        {"CrementUnsigned below 0", CrementUnsigned(3, -5), 0},
        {"CrementUnsigned above 0xFFFF", CrementUnsigned(0xFFFE, 5), 0xFFFF},
        {"TruncateToWord negative", TruncateToWord(-1), 0},
        {"TruncateToWord large", TruncateToWord(0x12345), 0xFFFF},
        {"GridSigned 7", GridSigned(7, 10), 5},
        {"GridSigned 15", GridSigned(15, 10), 15},
        {"GridSigned -7", GridSigned(-7, 10), -5},
        {"GridSigned grid 1", GridSigned(-1234, 1), -1234},
        {"GridUnsigned", GridUnsigned(7, 10), 5},
        {"QuantizeUnsigned 7", QuantizeUnsigned(7, 10), 5},
        {"QuantizeUnsigned 0", QuantizeUnsigned(0, 1), 1},
        {"QuantizeUnsigned below one step", QuantizeUnsigned(2, 10), 10},
        {"QuantizeSigned", QuantizeSigned(-7, 10), -5},
        {"Exchange", p[0] * 100 + p[1] * 10 + p[2], 783},
        {"Exchange other", q[0] * 100 + q[1] * 10 + q[2], 129},
    });
}

TEST(CalclibTrigonometry, SinCosAndTheirQuadrants)
{
    // A table step is 64 angle units. Sin(1) interpolates to 101 / 64, about 1.6, and is expected
    // as 1. The last two table entries are both 16384, so the values just beside the quarter turn
    // are already at the maximum.
    ExpectCases({
        {"Sin 0", Sin(0), 0},
        {"Sin quarter", Sin(0x4000), 16384},
        {"Sin half", Sin(0x8000), 0},
        {"Sin three quarters", Sin(0xC000), -16384},
        {"Cos 0", Cos(0), 16384},
        {"Cos half", Cos(0x8000), -16384},
        {"Sin 1 interpolates", Sin(1), 1},
        {"Sin of one step", Sin(64), 101},
        {"Sin 45 degrees", Sin(0x2000), sinTable[128]},
        {"Sin just before the quarter", Sin(0x3FFF), 16384},
        {"Sin just after the quarter", Sin(0x4001), 16384},
        {"Sin mirrored", Sin(0x10000 - 0x1234), -Sin(0x1234)},
    });
    // 97 shares no factor with the table step of 64, so the samples fall at varying places between
    // entries and exercise the interpolation.
    for (int angle = 0; angle < 0x10000; angle += 97) {
        const double exact = 16384 * std::sin(angle * 2 * std::numbers::pi / 65536);
        EXPECT_NEAR(Sin(Angle(angle)), exact, 2.0) << angle;
    }
}

TEST(CalclibTrigonometry, ArctangentOnAxesDiagonalsAndBetween)
{
    // The arguments are x and then y, the reverse of std::atan2. The slope 1/256 reads table entry
    // 1, which is 163 quarter units, or 40 whole ones. The origin has no direction and gives 0.
    ExpectCases({
        {"+x", Arctan(1, 0), 0},
        {"+y", Arctan(0, 1), 0x4000},
        {"-x", Arctan(-1, 0), 0x8000},
        {"-y", Arctan(0, -1), 0xC000},
        {"origin", Arctan(0, 0), 0},
        {"diagonal 1", Arctan(5, 5), 0x2000},
        {"diagonal 2", Arctan(-5, 5), 0x6000},
        {"diagonal 3", Arctan(-5, -5), 0xA000},
        {"diagonal 4", Arctan(5, -5), 0xE000},
        {"one in 256", Arctan(256, 1), 163 / 4},
        {"extremes", Arctan(-32768, -32768), 0xA000},
    });
    for (int x = -300; x <= 300; x += 37)
        for (int y = -300; y <= 300; y += 41) {
            if (x == 0 && y == 0)
                continue;
            // std::atan2 returns negative angles for the lower half of its range, so they are
            // moved up by one turn to match the unsigned angle.
            double exact = std::atan2(y, x) * 65536 / (2 * std::numbers::pi);
            if (exact < 0)
                exact += 65536;
            // Subtracting in 16 bits and reading the result as signed measures the short way
            // round, so 0 and 65535 differ by 1 and not by a whole turn.
            const int difference =
                int16_t(uint16_t(Arctan(int16_t(x), int16_t(y)) - uint16_t(std::lround(exact))));
            EXPECT_LE(std::abs(difference), 2) << x << "," << y;
        }
}

TEST(CalclibTrigonometry, ArcsineArccosineAndPolar)
{
    Angle angle = 0;
    const uint16_t radius = XYtoPolar(&angle, 300, 400);
    // A 3-4-5 triangle gives a length known exactly. The tolerances cover the rounding of the
    // tables.
    EXPECT_NEAR(radius, 500, 1);
    EXPECT_NEAR(angle, std::atan2(400, 300) * 65536 / (2 * std::numbers::pi), 2);
    EXPECT_EQ(XYtoPolar(&angle, 0, 0), 0);
    EXPECT_NEAR(XYtoPolar(&angle, -1000, 10), 1000, 1);
    // Input beyond ±16384 is treated as ±1, so 20000 still gives a quarter turn. Negative arcsines
    // come back as wrapped angles, with -0x4000 appearing as 0xC000.
    ExpectCases({
        {"Arcsin 0", Arcsin(0), 0},
        {"Arcsin 1", Arcsin(16384), 0x4000},
        {"Arcsin -1", Arcsin(-16384), 0xC000},
        {"Arcsin beyond 1", Arcsin(20000), 0x4000},
        {"Arcsin of one table step", Arcsin(101), 64},
        {"Arccos 1", Arccos(16384), 0},
        {"Arccos 0", Arccos(0), 0x4000},
        {"Arccos of the extreme", Arccos(-32768), 0x8000},
    });
    // Away from the flat top of the sine, where one unit of sine spans many angle units.
    for (int angle = -0x3000; angle <= 0x3000; angle += 0x101)
        EXPECT_NEAR(int16_t(Arcsin(Sin(Angle(angle)))), angle, 4) << angle;
}

TEST(CalclibVertices, ArrayTransforms)
{
    uint16_t u[3] = {0, 0x4000, 0xFFFF};
    uint16_t v[3] = {0, 0x8000, 0xFFFF};
    // A clockwise flip takes (u, v) to (0xFFFF - v, u), so (0x4000, 0x8000) becomes (0x7FFF,
    // 0x4000). The counter-clockwise flip must restore the original words exactly.
    FlipVerticesClockwise(u, v, 3);
    EXPECT_EQ((std::vector<uint16_t>{u[0], u[1], u[2], v[0], v[1], v[2]}),
              (std::vector<uint16_t>{0xFFFF, 0x7FFF, 0, 0, 0x4000, 0xFFFF}));
    FlipVerticesCounterclockwise(u, v, 3);
    EXPECT_EQ((std::vector<uint16_t>{u[0], u[1], u[2], v[0], v[1], v[2]}),
              (std::vector<uint16_t>{0, 0x4000, 0xFFFF, 0, 0x8000, 0xFFFF}));

    uint16_t words[4] = {4, 100, 0xFFFF, 0x8000};
    // The factor is a fraction of 0x10000, so 0xC000 is three quarters: 100 becomes 75 and 0xFFFF
    // becomes 0xBFFF after truncation.
    Scale16Uncoordinates(words, 4, 0xC000);
    EXPECT_EQ((std::vector<uint16_t>(words, words + 4)), (std::vector<uint16_t>{3, 75, 0xBFFF, 0x6000}));
    // Only the first word is treated: it is 3 by now, and 3 of 6 is one half, or 0x8000.
    Normalize16Uncoordinates(words, 1, 6);
    EXPECT_EQ(words[0], 0x8000);
    uint16_t low = 0;
    // With no words the maximum is 0 and the minimum 0xFFFF. This inverted pair tells an empty
    // array from a bounded one.
    EXPECT_EQ(BoundUncoordinates(&low, words, 0), 0);
    EXPECT_EQ(low, 0xFFFF);
    int16_t signedWords[3] = {5, -7, 3};
    int16_t min = 0;
    EXPECT_EQ(BoundCoordinates(&min, signedWords, 3), 5);
    EXPECT_EQ(min, -7);

    // A quarter turn clockwise (y down) about (10, 10).
    int16_t x[2] = {20, 10};
    int16_t y[2] = {10, 0};
    // The offset (10, 0) turns into (0, 10) and the offset (0, -10) into (10, 0), both added back
    // to the centre.
    RotateVertices(x, y, 2, 0x4000, 10, 10);
    EXPECT_EQ((std::vector<int16_t>{x[0], y[0], x[1], y[1]}), (std::vector<int16_t>{10, 20, 20, 10}));

    // Stretched content turns as if unstretched: with stretch 2, (20, 0) about the origin is (10, 0).
    int16_t sx[1] = {20};
    int16_t sy[1] = {0};
    RotateStretchedVertices(sx, sy, 1, 0x4000, 0, 0, 8192, 4096);
    EXPECT_EQ(sx[0], 0);
    EXPECT_EQ(sy[0], 10);

    int16_t scaled[2] = {110, 90};
    // Offsets from the origin 100 grow by 3/2, so 10 becomes 15 and -10 becomes -15.
    ScaleCoordinates(scaled, 2, 3, 2, 100);
    EXPECT_EQ(scaled[0], 115);
    EXPECT_EQ(scaled[1], 85);

    int16_t ix[1] = {0};
    const int16_t iy[1] = {-256};
    // A point 256 above the baseline 0 moves right by 256 · 0x4000 / 0x10000 = 64.
    ItalicizeVertices(ix, iy, 1, 0, 0x4000);
    EXPECT_EQ(ix[0], 64);

    const uint8_t packed[3] = {0x12, 0x34, 0x56};
    uint16_t px = 0;
    uint16_t py = 0;
    // Three bytes hold two 12-bit values. The first two bytes are the high bytes of x and y, and
    // the third gives x its upper half, 5, and y its lower half, 6. The missing low four bits are
    // filled with 8, the middle of their range.
    ExpandPathVertices(&px, &py, 1, packed);
    EXPECT_EQ(px, 0x1258);
    EXPECT_EQ(py, 0x3468);
}

TEST(CalclibBezier, PointsAndCurves)
{
    const APoint curve[4] = {{0, 0}, {0, 256}, {256, 256}, {256, 0}};
    APoint point;
    // The parameter runs from 0 to 256, so 128 is t = 1/2 with the weights 1/8, 3/8, 3/8, 1/8.
    // That gives y = (3 · 256 + 3 · 256) / 8 = 192. Values above 256 stop at the last control
    // point.
    PlotBezierPoint(&point, 128, curve);
    EXPECT_EQ(point, (APoint{128, 192}));
    PlotBezierPoint(&point, 0, curve);
    EXPECT_EQ(point, curve[0]);
    PlotBezierPoint(&point, 300, curve);
    EXPECT_EQ(point, curve[3]);

    // The count stays between 2, enough for both end points, and 361, one more than the 360 table
    // steps.
    ExpectCases({
        {"points for 8", CalculateBezierPoints(8), 9},
        {"points for 361", CalculateBezierPoints(361), 361},
        {"points for 0", CalculateBezierPoints(0), 2},
        {"points beyond the table", CalculateBezierPoints(1000), 361},
    });

    int16_t x[3] = {};
    int16_t y[3] = {};
    // Three points fall at t = 0, 1/2 and 1, so the middle one matches the single point plotted
    // above.
    PlotBezierCurve(x, y, 3, 0, 0, 0, 256, 256, 256, 256, 0);
    EXPECT_EQ((std::vector<int16_t>{x[0], y[0], x[1], y[1], x[2], y[2]}),
              (std::vector<int16_t>{0, 0, 128, 192, 256, 0}));

    // More points than the table has steps stay within their arrays and end on the last point.
    std::vector<int16_t> manyX(400, -1);
    std::vector<int16_t> manyY(400, -1);
    PlotBezierCurve(manyX.data(), manyY.data(), manyX.size(), 0, 0, 0, 256, 256, 256, 256, 0);
    for (std::size_t i = 1; i < manyX.size(); ++i) {
        EXPECT_GE(manyX[i], manyX[i - 1]) << i;
        EXPECT_GE(manyY[i], 0) << i;
    }
    // Index 370 lies past the 361 points the table can supply, so the tail has to repeat the end
    // point.
    EXPECT_EQ(manyX[370], 256);
    EXPECT_EQ(manyX.back(), 256);
}
