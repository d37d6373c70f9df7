/*
 * Holds the arithmetic, transform setters and inversion of a 3 × 3 matrix stored in one array of
 * nine. The arithmetic operators build on one another: the binary forms of sum and scaling copy
 * and then use the compound form, subtraction adds the negation, and the compound matrix product
 * goes through the binary one. The setters overwrite elements instead of composing, so transforms
 * are combined by multiplying separate matrices.
 */
#include "foundation/mat_Matrix2d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

#include "foundation/mat_TVector.h"

namespace {

constexpr std::size_t kSize = 3;
// A pivot this small against the largest element means the rows are dependent.
constexpr double kSingularTolerance = 16 * std::numeric_limits<double>::epsilon();

} // namespace

mat_Matrix2d::mat_Matrix2d() : mM{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

mat_Matrix2d::mat_Matrix2d(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
                           double m7, double m8)
    : mM{m0, m1, m2, m3, m4, m5, m6, m7, m8}
{}

// Comparing bits makes 0.0 and -0.0 differ and lets a NaN equal a NaN of the same bits. Negation
// multiplies by -1, so a matrix with zeros can differ from its negation's sum-free counterpart
// only in such signs.
bool mat_Matrix2d::operator==(const mat_Matrix2d& other) const
{
    return std::equal(mM.begin(), mM.end(), other.mM.begin(), [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    });
}

mat_Matrix2d& mat_Matrix2d::operator*=(double factor)
{
    for (double& element : mM)
        element *= factor;
    return *this;
}

mat_Matrix2d mat_Matrix2d::operator*(double factor) const
{
    mat_Matrix2d result(*this);
    return result *= factor;
}

mat_Matrix2d mat_Matrix2d::operator-() const
{
    return *this * -1.0;
}

mat_Matrix2d& mat_Matrix2d::operator+=(const mat_Matrix2d& other)
{
    for (std::size_t i = 0; i < mM.size(); ++i)
        mM[i] += other.mM[i];
    return *this;
}

mat_Matrix2d& mat_Matrix2d::operator-=(const mat_Matrix2d& other)
{
    return *this += -other;
}

mat_Matrix2d mat_Matrix2d::operator+(const mat_Matrix2d& other) const
{
    mat_Matrix2d result(*this);
    return result += other;
}

mat_Matrix2d mat_Matrix2d::operator-(const mat_Matrix2d& other) const
{
    mat_Matrix2d result(*this);
    return result -= other;
}

mat_Matrix2d& mat_Matrix2d::operator*=(const mat_Matrix2d& other)
{
    // The product is complete before it is assigned, so multiplying a matrix by itself works.
    return *this = *this * other;
}

// Since points are columns, the product applies other first and this matrix second.
mat_Matrix2d mat_Matrix2d::operator*(const mat_Matrix2d& other) const
{
    mat_Matrix2d product;
    for (std::size_t row = 0; row < kSize; ++row) {
        for (std::size_t column = 0; column < kSize; ++column) {
            double sum = 0;
            for (std::size_t k = 0; k < kSize; ++k)
                sum += mM[row * kSize + k] * other.mM[k * kSize + column];
            product.mM[row * kSize + column] = sum;
        }
    }
    return product;
}

// A positive angle takes the x axis towards the y axis: at 90 degrees (1, 0) goes to (0, 1),
// within rounding. Any translation already set stays.
void mat_Matrix2d::Rotation(double degrees)
{
    const double theta = degrees / 180.0 * std::numbers::pi;
    mM[0] = mM[4] = std::cos(theta);
    mM[1] = -std::sin(theta);
    mM[3] = std::sin(theta);
}

void mat_Matrix2d::Rotation(double degrees, float centerX, float centerY)
{
    // Must come first, because the cosine and sine are read back from the elements it sets. For 90
    // degrees about (10, 0) the translation becomes (10, -10), which brings (10, 0) back to
    // itself.
    Rotation(degrees);
    const double cosine = mM[0];
    const double sine = mM[3];
    mM[2] = -centerX * cosine + centerY * sine + centerX;
    mM[5] = centerY - (centerX * sine + centerY * cosine);
}

void mat_Matrix2d::Skew(double radians)
{
    // Adding a quarter turn makes -cos(phi) the sine of the angle and sin(phi) its cosine. For
    // π/6, m1 is 0.5 and m4 about 0.866, so heights shrink as well as slant.
    const double phi = radians + std::numbers::pi / 2;
    mM[0] = 1;
    mM[1] = -std::cos(phi);
    mM[3] = 0;
    mM[4] = std::sin(phi);
}

// On a matrix that holds a rotation this replaces the cosines and leaves the sines, so the result
// is not a scaled rotation.
void mat_Matrix2d::Scalar(double sx, double sy)
{
    mM[0] = sx;
    mM[4] = sy;
}

void mat_Matrix2d::Translation(double tx, double ty)
{
    mM[2] = tx;
    mM[5] = ty;
}

void mat_Matrix2d::Apply(std::span<std::array<float, 2>> points) const
{
    for (std::array<float, 2>& point : points) {
        // Both coordinates are copied first because point[0] is overwritten before y' is computed.
        // The third row takes no part, so there is no perspective division.
        const double x = point[0];
        const double y = point[1];
        point[0] = static_cast<float>(mM[0] * x + mM[1] * y + mM[2]);
        point[1] = static_cast<float>(mM[3] * x + mM[4] * y + mM[5]);
    }
}

// Reduces the left half of a 3 × 6 array to the identity with row operations; the same operations
// turn the identity on the right into the inverse.
bool mat_Matrix2d::GetInverse(mat_Matrix2d& out) const
{
    // out may be this matrix itself: it is written only at the end.
    double scale = 0;
    for (const double element : mM) {
        if (!std::isfinite(element)) {
            out = mat_Matrix2d();
            return false;
        }
        scale = std::max(scale, std::fabs(element));
    }

    // Each row followed by the matching row of the identity.
    std::array<mat_TVector<double>, kSize> rows{
        mat_TVector<double>(2 * kSize), mat_TVector<double>(2 * kSize), mat_TVector<double>(2 * kSize)};
    for (std::size_t row = 0; row < kSize; ++row) {
        for (std::size_t column = 0; column < kSize; ++column)
            rows[row][column] = mM[row * kSize + column];
        rows[row][kSize + row] = 1;
    }

    for (std::size_t column = 0; column < kSize; ++column) {
        // Taking the largest remaining element of the column as pivot avoids dividing by zero when
        // a usable row lies further down, and limits rounding error.
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < kSize; ++row) {
            if (std::fabs(rows[row][column]) > std::fabs(rows[pivot][column]))
                pivot = row;
        }
        // The limit is relative to the largest element, so a uniformly tiny matrix can still be
        // inverted. Translations count too: with an element of 1e6 as the largest, pivots up to
        // about 3.6e-9 are taken as zero.
        if (scale == 0 || std::fabs(rows[pivot][column]) <= kSingularTolerance * scale) {
            out = mat_Matrix2d();
            return false;
        }
        std::swap(rows[column], rows[pivot]);
        rows[column] *= 1 / rows[column][column];
        // Clearing the column above the pivot as well as below it makes back substitution
        // unnecessary.
        for (std::size_t row = 0; row < kSize; ++row) {
            if (row != column)
                rows[row] -= rows[column] * rows[row][column];
        }
    }

    for (std::size_t row = 0; row < kSize; ++row) {
        for (std::size_t column = 0; column < kSize; ++column)
            out.mM[row * kSize + column] = rows[row][kSize + column];
    }
    return true;
}
