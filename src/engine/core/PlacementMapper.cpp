/*
 * Maps arrays of unit-square pairs onto a placement in place, as a rectangle, a quad or an arc.
 * SetUp reduces the placement to a few coefficients and picks the map, so it has to run before Map
 * and again whenever the placement changes. Map sends rectangles and quads whose coefficients fit
 * 16 bits through the word loops, where SIMD code takes whole groups and a scalar loop finishes
 * the tail. Arcs and larger shapes go point by point through wider arithmetic.
 */
#include "engine/core/PlacementMapper.h"

#include <cstdlib>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/core/CalclibPlacement.h"

using namespace Calclib;

namespace {

// The range is symmetric: -32768 is refused although an int16_t could hold it.
bool FitsWord(int32_t v)
{
    return v >= -INT16_MAX && v <= INT16_MAX;
}

} // namespace

void PlacementMapper::SetUp(const Placement& placement)
{
    mCounterclockwise = placement.IsCounterclockwise();
    if (placement.IsArc()) {
        mFunction = Function::Arc;
        const uint16_t outer = ArcPlacementOutsideRadius(placement);
        // A counterclockwise arc starts at its inner edge and grows with v, the other kind starts
        // at its outer edge and shrinks. ArcRadiusAt picks the matching sign, so the two must
        // change together.
        mRadius = mCounterclockwise ? DecrementUnsigned(outer, placement.breadth) : outer;
        // One less than the breadth, and 0 rather than -1 for a breadth of 0.
        mRadialExtent = std::max<int32_t>(int32_t(placement.breadth) - 1, 0);
        mCentre = placement.pivot;
        // The sweep is centred a quarter turn from the baseline angle. ArcAngleAt counts down from
        // the far end of the range when counterclockwise and up from the near end otherwise.
        const Angle half = Angle(placement.angleRange / 2 + kQuarterTurn);
        mStartAngle =
            mCounterclockwise ? Angle(placement.baselineAngle + half) : Angle(placement.baselineAngle - half);
        // A range of 0 wraps to 65535 here, which sweeps practically the whole circle.
        mAngleExtent = uint16_t(placement.angleRange - 1);
        // mWordSized keeps whatever an earlier SetUp left in it; Map reads it only together with
        // Rectangle or Quad, so arcs are not affected.
        return;
    }
    APoint corners[4];
    QuadPlacement(corners, placement);
    mX0 = corners[0].x;
    mY0 = corners[0].y;
    mTopDx = int32_t(corners[1].x) - corners[0].x;
    mX2 = corners[2].x;
    // The rectangle map treats x and y independently, so any turn or skew needs the quad map, and
    // a negative stretch is sent there too.
    if (placement.xStretch < 0 || placement.baselineAngle != 0 || placement.skew != 0) {
        mFunction = Function::Quad;
        mTopDy = int32_t(corners[1].y) - corners[0].y;
        mY2 = corners[2].y;
        mBottomDx = int32_t(corners[3].x) - corners[2].x;
        mBottomDy = int32_t(corners[3].y) - corners[2].y;
        // Between the top and the bottom edge a point moves by at most the longer side, plus rounding.
        const int32_t leftDx = int32_t(corners[2].x) - corners[0].x;
        const int32_t leftDy = int32_t(corners[2].y) - corners[0].y;
        const int32_t rightDx = int32_t(corners[3].x) - corners[1].x;
        const int32_t rightDy = int32_t(corners[3].y) - corners[1].y;
        // The side lengths matter as well as the edges, because the word loops hold the
        // top-to-bottom difference in 16 bits before multiplying it by v.
        mWordSized = FitsWord(mTopDx) && FitsWord(mTopDy) && FitsWord(mBottomDx) && FitsWord(mBottomDy) &&
                     FitsWord(std::abs(leftDx) + 1) && FitsWord(std::abs(leftDy) + 1) &&
                     FitsWord(std::abs(rightDx) + 1) && FitsWord(std::abs(rightDy) + 1);
    } else {
        // The rectangle map keeps the height where the quad map keeps corner 2's y.
        mFunction = Function::Rectangle;
        mTopDy = 0;
        mY2 = int32_t(corners[2].y) - corners[0].y;
        mBottomDx = mBottomDy = 0;
        // Negative sizes are refused because the word loops take width and height as unsigned.
        mWordSized = mTopDx >= 0 && mTopDx <= INT16_MAX && mY2 >= 0 && mY2 <= INT16_MAX;
    }
}

Angle PlacementMapper::ArcAngleAt(Uncoordinate u) const
{
    // The product can exceed 32 bits, hence int64_t. With u = 0x8000 and an extent of 16383 the
    // exact value 8191.5 rounds to a sweep of 8192.
    const int32_t sweep = RoundHigh(int64_t(u) * mAngleExtent);
    return mCounterclockwise ? Angle(mStartAngle - sweep) : Angle(mStartAngle + sweep);
}

uint16_t PlacementMapper::ArcRadiusAt(Uncoordinate v) const
{
    // The sum or difference is formed in 32 bits, as it may leave the unsigned 16-bit range before
    // SaturateUnsigned narrows it.
    const int32_t across = RoundHigh(int64_t(v) * mRadialExtent);
    return SaturateUnsigned(mCounterclockwise ? mRadius + across : mRadius - across);
}

APoint PlacementMapper::MapArc(Uncoordinate u, Uncoordinate v) const
{
    const Angle angle = ArcAngleAt(u);
    uint16_t radius = ArcRadiusAt(v);
    uint16_t divisor = uint16_t(kOne14);
    // The radius is passed on as int16_t, so one of 0x8000 or more is halved together with the
    // divisor, which keeps the quotient. A radius of 40000 goes in as 20000, at the cost of its
    // lowest bit.
    if (radius >= 0x8000) {
        radius >>= 1;
        divisor >>= 1;
    }
    return {CrementSigned(mCentre.x, ScaleSignedRounded(int16_t(radius), Cos(angle), divisor)),
            CrementSigned(mCentre.y, ScaleSignedRounded(int16_t(radius), Sin(angle), divisor))};
}

// The word-sized maps give the same results as MapRectangle and MapQuad: with h = u >> 1,
// R(2h·d) = (h·d + 0x4000) >> 15, every such product fits 16 bits, and the sums are taken modulo
// 2^16 as the words that hold them are. So eight or sixteen points go through one instruction.
namespace {

// The quad coefficients narrowed to words. Only valid when mWordSized holds, since otherwise the
// edge vectors could lose their high bits.
struct QuadWords
{
    int16_t x0, y0, x2, y2;
    int16_t topDx, topDy, bottomDx, bottomDy;
};

// Expects h in 0..32767, a fraction of 32768. Halves round upwards: h = 16384 gives 51 for d = 101
// and -50 for d = -101.
int16_t RoundedProduct(int16_t h, int16_t d)
{
    return int16_t((int32_t(h) * d + 0x4000) >> 15);
}

// Finds the point at u on the top and bottom edges, then goes from the first towards the second by
// v. With x0 = 100, x2 = 140, both edge dx 200 and u = v = 0x8000, topX is 200, downX is 40 and x
// becomes 220.
void MapQuadScalar(const QuadWords& q, int16_t* x, int16_t* y, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        // Halving makes the unsigned input fit a signed word, 65535 becoming 32767. MapQuad drops
        // the same low bit, which keeps the results equal.
        const int16_t h = int16_t(uint16_t(x[i]) >> 1);
        const int16_t k = int16_t(uint16_t(y[i]) >> 1);
        const int16_t topX = int16_t(q.x0 + RoundedProduct(h, q.topDx));
        const int16_t topY = int16_t(q.y0 + RoundedProduct(h, q.topDy));
        const int16_t downX = int16_t(q.x2 + RoundedProduct(h, q.bottomDx) - topX);
        const int16_t downY = int16_t(q.y2 + RoundedProduct(h, q.bottomDy) - topY);
        x[i] = int16_t(topX + RoundedProduct(k, downX));
        y[i] = int16_t(topY + RoundedProduct(k, downY));
    }
}

void MapRectangleScalar(int16_t x0, int16_t y0, uint16_t width, uint16_t height, int16_t* x, int16_t* y,
                        std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t u = uint16_t(x[i]);
        const uint32_t v = uint16_t(y[i]);
        // The product is unsigned and fits 32 bits even with 65535 for both factors and the
        // rounding term added.
        x[i] = int16_t(x0 + int32_t((u * width + 0x8000) >> 16));
        y[i] = int16_t(y0 + int32_t((v * height + 0x8000) >> 16));
    }
}

#if defined(__x86_64__)

// (a·b + 0x4000) >> 15 in each lane from the high and low halves of the products.
__m128i RoundedProducts(__m128i a, __m128i b)
{
    const __m128i high = _mm_mulhi_epi16(a, b);
    const __m128i low = _mm_mullo_epi16(a, b);
    // Bits 14 and 15 of the low half decide the last bit and the rounding. For 16384 · 3 = 0xC000
    // the high half is 0 and the low half gives (3 + 1) >> 1 = 2, which is 1.5 rounded up.
    const __m128i carry = _mm_srli_epi16(_mm_add_epi16(_mm_srli_epi16(low, 14), _mm_set1_epi16(1)), 1);
    return _mm_add_epi16(_mm_slli_epi16(high, 1), carry);
}

std::size_t MapQuadSse2(const QuadWords& q, int16_t* x, int16_t* y, std::size_t n)
{
    const __m128i x0 = _mm_set1_epi16(q.x0), y0 = _mm_set1_epi16(q.y0);
    const __m128i x2 = _mm_set1_epi16(q.x2), y2 = _mm_set1_epi16(q.y2);
    const __m128i topDx = _mm_set1_epi16(q.topDx), topDy = _mm_set1_epi16(q.topDy);
    const __m128i bottomDx = _mm_set1_epi16(q.bottomDx), bottomDy = _mm_set1_epi16(q.bottomDy);
    std::size_t i = 0;
    // Takes whole groups of eight only and returns how many points were mapped; the caller must
    // handle the rest. Unaligned loads and stores let x and y start anywhere.
    for (; i + 8 <= n; i += 8) {
        // The shift must be logical: an arithmetic one would turn inputs from 0x8000 upwards
        // negative.
        const __m128i h = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)), 1);
        const __m128i k = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y + i)), 1);
        const __m128i topX = _mm_add_epi16(x0, RoundedProducts(h, topDx));
        const __m128i topY = _mm_add_epi16(y0, RoundedProducts(h, topDy));
        const __m128i downX = _mm_sub_epi16(_mm_add_epi16(x2, RoundedProducts(h, bottomDx)), topX);
        const __m128i downY = _mm_sub_epi16(_mm_add_epi16(y2, RoundedProducts(h, bottomDy)), topY);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(x + i), _mm_add_epi16(topX, RoundedProducts(k, downX)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y + i), _mm_add_epi16(topY, RoundedProducts(k, downY)));
    }
    return i;
}

// The attribute lets this function use AVX2 in a build that does not assume it, so it may be
// called only after HasAvx2 returned true.
__attribute__((target("avx2"))) std::size_t MapQuadAvx2(const QuadWords& q, int16_t* x, int16_t* y,
                                                        std::size_t n)
{
    const __m256i x0 = _mm256_set1_epi16(q.x0), y0 = _mm256_set1_epi16(q.y0);
    const __m256i x2 = _mm256_set1_epi16(q.x2), y2 = _mm256_set1_epi16(q.y2);
    const __m256i topDx = _mm256_set1_epi16(q.topDx), topDy = _mm256_set1_epi16(q.topDy);
    const __m256i bottomDx = _mm256_set1_epi16(q.bottomDx), bottomDy = _mm256_set1_epi16(q.bottomDy);
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i h = _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i)), 1);
        const __m256i k = _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + i)), 1);
        // _mm256_mulhrs_epi16 does in one instruction the rounding that RoundedProducts assembles
        // from two halves.
        const __m256i topX = _mm256_add_epi16(x0, _mm256_mulhrs_epi16(h, topDx));
        const __m256i topY = _mm256_add_epi16(y0, _mm256_mulhrs_epi16(h, topDy));
        const __m256i downX = _mm256_sub_epi16(_mm256_add_epi16(x2, _mm256_mulhrs_epi16(h, bottomDx)), topX);
        const __m256i downY = _mm256_sub_epi16(_mm256_add_epi16(y2, _mm256_mulhrs_epi16(h, bottomDy)), topY);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(x + i),
                            _mm256_add_epi16(topX, _mm256_mulhrs_epi16(k, downX)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(y + i),
                            _mm256_add_epi16(topY, _mm256_mulhrs_epi16(k, downY)));
    }
    return i;
}

// (u·size + 0x8000) >> 16 for unsigned words: the high half, plus one where the low half reaches 0x8000.
std::size_t MapRectangleSse2(int16_t x0, int16_t y0, uint16_t width, uint16_t height, int16_t* x, int16_t* y,
                             std::size_t n)
{
    const auto map = [](__m128i words, __m128i origin, __m128i size) {
        const __m128i high = _mm_mulhi_epu16(words, size);
        const __m128i low = _mm_mullo_epi16(words, size);
        // For u = 0x8000 and size 101 the high half is 50 and the low half 0x8000, so the shift
        // adds one and gives 51.
        return _mm_add_epi16(origin, _mm_add_epi16(high, _mm_srli_epi16(low, 15)));
    };
    const __m128i left = _mm_set1_epi16(x0), top = _mm_set1_epi16(y0);
    const __m128i across = _mm_set1_epi16(int16_t(width)), down = _mm_set1_epi16(int16_t(height));
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* px = reinterpret_cast<__m128i*>(x + i);
        auto* py = reinterpret_cast<__m128i*>(y + i);
        _mm_storeu_si128(px, map(_mm_loadu_si128(px), left, across));
        _mm_storeu_si128(py, map(_mm_loadu_si128(py), top, down));
    }
    return i;
}

bool HasAvx2()
{
    // The processor is asked once, on the first call, and the answer is kept.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

} // namespace

void PlacementMapper::MapRectangleWords(int16_t* x, int16_t* y, std::size_t n) const
{
    const auto x0 = int16_t(mX0);
    const auto y0 = int16_t(mY0);
    const auto width = uint16_t(mTopDx);
    const auto height = uint16_t(mY2);
    std::size_t done = 0;
#if defined(__x86_64__)
    done = MapRectangleSse2(x0, y0, width, height, x, y, n);
#endif
    // Mapping is in place, so the tail must start exactly at done; a point mapped twice would have
    // its page coordinates read as input.
    MapRectangleScalar(x0, y0, width, height, x + done, y + done, n - done);
}

void PlacementMapper::MapQuadWords(int16_t* x, int16_t* y, std::size_t n) const
{
    const QuadWords q{int16_t(mX0),    int16_t(mY0),    int16_t(mX2),       int16_t(mY2),
                      int16_t(mTopDx), int16_t(mTopDy), int16_t(mBottomDx), int16_t(mBottomDy)};
    std::size_t done = 0;
#if defined(__x86_64__)
    // Each stage starts where the previous one stopped. With AVX2, 29 points split into 16, then
    // 8, then 5 for the scalar loop.
    done = HasAvx2() ? MapQuadAvx2(q, x, y, n) : 0;
    done += MapQuadSse2(q, x + done, y + done, n - done);
#endif
    MapQuadScalar(q, x + done, y + done, n - done);
}

void PlacementMapper::Map(int16_t* x, int16_t* y, std::size_t n) const
{
    if (mWordSized && mFunction == Function::Rectangle) {
        MapRectangleWords(x, y, n);
        return;
    }
    if (mWordSized && mFunction == Function::Quad) {
        MapQuadWords(x, y, n);
        return;
    }
    // Reached by arcs and by shapes too large for words. These maps saturate their results instead
    // of wrapping.
    switch (mFunction) {
    case Function::Rectangle:
        for (std::size_t i = 0; i < n; ++i) {
            const APoint p = MapRectangle(uint16_t(x[i]), uint16_t(y[i]));
            x[i] = p.x;
            y[i] = p.y;
        }
        return;
    case Function::Quad:
        for (std::size_t i = 0; i < n; ++i) {
            const APoint p = MapQuad(uint16_t(x[i]), uint16_t(y[i]));
            x[i] = p.x;
            y[i] = p.y;
        }
        return;
    case Function::Arc:
        for (std::size_t i = 0; i < n; ++i) {
            const APoint p = MapArc(uint16_t(x[i]), uint16_t(y[i]));
            x[i] = p.x;
            y[i] = p.y;
        }
        return;
    }
}
