#pragma once

#include <array>
#include <span>

// A 3 × 3 matrix of doubles for affine transforms, read row by row (m0 m1 m2 / m3 m4 m5 / m6 m7 m8).
// A point (x, y) is transformed as the column (x, y, 1): x' = m0·x + m1·y + m2, y' = m3·x + m4·y + m5.
class mat_Matrix2d
{
public:
    // The identity.
    mat_Matrix2d();
    mat_Matrix2d(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                 double m8);
    virtual ~mat_Matrix2d() = default;
    mat_Matrix2d(const mat_Matrix2d&) = default;
    mat_Matrix2d& operator=(const mat_Matrix2d&) = default;

    double At(int row, int column) const { return mM[row * 3 + column]; }

    // True when all nine values are bitwise equal.
    bool operator==(const mat_Matrix2d& other) const;

    mat_Matrix2d& operator*=(double factor);
    mat_Matrix2d operator*(double factor) const;
    mat_Matrix2d operator-() const;
    mat_Matrix2d& operator+=(const mat_Matrix2d& other);
    mat_Matrix2d& operator-=(const mat_Matrix2d& other);
    mat_Matrix2d operator+(const mat_Matrix2d& other) const;
    mat_Matrix2d operator-(const mat_Matrix2d& other) const;
    // The product this × other.
    mat_Matrix2d& operator*=(const mat_Matrix2d& other);
    mat_Matrix2d operator*(const mat_Matrix2d& other) const;

    // These set only the elements they name; the rest keep their values.
    void Rotation(double degrees);
    // Rotation about the centre, which stays fixed.
    void Rotation(double degrees, float centerX, float centerY);
    // A shear by the angle in radians: m1 = sin(angle), m4 = cos(angle), m0 = 1, m3 = 0.
    void Skew(double radians);
    void Scalar(double sx, double sy);
    void Translation(double tx, double ty);

    // Transforms the points in place.
    void Apply(std::span<std::array<float, 2>> points) const;
    // The inverse, by Gauss-Jordan elimination with partial pivoting. False, with out set to the
    // identity, when the matrix is singular or holds non-finite values.
    bool GetInverse(mat_Matrix2d& out) const;

private:
    std::array<double, 9> mM;
};
