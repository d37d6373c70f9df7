/*
 * Checks a 3 by 3 matrix for plane transforms: applying it to points, setting parts of it,
 * arithmetic and inversion. A default matrix is the identity, and the setters write into whatever
 * the matrix already holds. Results that pass through trigonometry or division are compared with a
 * tolerance, because the class's own equality compares bits.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/mat_Matrix2d.h"

namespace {

// Needed where rounding leaves tiny remains, such as a cosine of 90 degrees that is not quite
// zero. The row and column are printed with a failure.
void expectNear(const mat_Matrix2d& actual, const mat_Matrix2d& expected)
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(actual.At(row, column), expected.At(row, column), 1e-12) << row << "," << column;
    }
}

} // namespace

TEST(mat_Matrix2d, TransformsPoints)
{
    mat_Matrix2d rotation;
    // The angle is in degrees, and a positive one turns the x axis towards the y axis: (1, 0) goes
    // to (0, 1) and (0, 2) to (-2, 0). Points are changed in place.
    rotation.Rotation(90);
    std::array<std::array<float, 2>, 2> points{{{1, 0}, {0, 2}}};
    rotation.Apply(points);
    EXPECT_NEAR(points[0][0], 0, 1e-6);
    EXPECT_NEAR(points[0][1], 1, 1e-6);
    EXPECT_NEAR(points[1][0], -2, 1e-6);
    EXPECT_NEAR(points[1][1], 0, 1e-6);

    // About a centre, the centre stays put.
    mat_Matrix2d about;
    // The point (11, 20) lies (1, 0) from the centre. Turned, that offset is (0, 1), so the point
    // ends at (10, 21).
    about.Rotation(90, 10, 20);
    std::array<std::array<float, 2>, 2> around{{{10, 20}, {11, 20}}};
    about.Apply(around);
    EXPECT_NEAR(around[0][0], 10, 1e-5);
    EXPECT_NEAR(around[0][1], 20, 1e-5);
    EXPECT_NEAR(around[1][0], 10, 1e-5);
    EXPECT_NEAR(around[1][1], 21, 1e-5);

    // Each setter touches only its own elements.
    mat_Matrix2d m(9, 9, 9, 9, 9, 9, 9, 9, 9);
    // The nines show what a setter leaves alone: Scalar writes the first two diagonal elements,
    // Translation the last column of the first two rows.
    m.Scalar(2, 3);
    m.Translation(4, 5);
    EXPECT_EQ(m, mat_Matrix2d(2, 9, 4, 9, 3, 5, 9, 9, 9));
    // Skew takes radians, unlike Rotation, and replaces the whole upper left 2 by 2 block. The
    // scales 2 and 3 are therefore lost, while the translation 4 and 5 remains.
    m.Skew(0.5);
    expectNear(m, mat_Matrix2d(1, std::sin(0.5), 4, 0, std::cos(0.5), 5, 9, 9, 9));
}

TEST(mat_Matrix2d, Arithmetic)
{
    const mat_Matrix2d a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const mat_Matrix2d b(9, 8, 7, 6, 5, 4, 3, 2, 1);
    // Rows of the left matrix meet columns of the right one: the first element is 1 * 9 + 2 * 6 +
    // 3 * 3 = 30.
    EXPECT_EQ(a * b, mat_Matrix2d(30, 24, 18, 84, 69, 54, 138, 114, 90));
    EXPECT_EQ(a * mat_Matrix2d(), a);
    EXPECT_EQ(a + b, mat_Matrix2d(10, 10, 10, 10, 10, 10, 10, 10, 10));
    EXPECT_EQ(a - a, mat_Matrix2d(0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(-a, a * -1.0);
    EXPECT_EQ(a * 2.0, a + a);
    mat_Matrix2d c = a;
    c *= b;
    EXPECT_EQ(c, a * b);

    // Equality is bitwise: signed zeros differ, identical NaNs match.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(mat_Matrix2d(0, 0, 0, 0, 0, 0, 0, 0, 0) == mat_Matrix2d(-0.0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(mat_Matrix2d(nan, 0, 0, 0, 0, 0, 0, 0, 0) == mat_Matrix2d(nan, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(mat_Matrix2d, InverseWithPivotingAndSingularMatrices)
{
    const mat_Matrix2d general(2, 1, 5, 1, 3, -2, 0, 0, 1);
    // Starts with sevens so that an element the inversion fails to write would show up in the
    // product.
    mat_Matrix2d inverse(7, 7, 7, 7, 7, 7, 7, 7, 7);
    ASSERT_TRUE(general.GetInverse(inverse));
    expectNear(general * inverse, mat_Matrix2d());

    // A quarter turn has a zero first element: pivoting still finds the inverse, a turn back.
    mat_Matrix2d quarter;
    quarter.Rotation(90);
    mat_Matrix2d back;
    back.Rotation(-90);
    ASSERT_TRUE(quarter.GetInverse(inverse));
    expectNear(inverse, back);

    // The output may be the matrix itself, so the inversion must not overwrite elements that it
    // still has to read. The product uses the untouched original.
    mat_Matrix2d self = general;
    ASSERT_TRUE(self.GetInverse(self));
    expectNear(general * self, mat_Matrix2d());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first has a second row that is twice its first, the second is all zeros, and the third
    // holds a NaN, which has to be refused like a zero pivot.
    for (const mat_Matrix2d& singular :
         {mat_Matrix2d(1, 2, 0, 2, 4, 0, 0, 0, 1), mat_Matrix2d(0, 0, 0, 0, 0, 0, 0, 0, 0),
          mat_Matrix2d(nan, 0, 0, 0, 1, 0, 0, 0, 1)}) {
        EXPECT_FALSE(singular.GetInverse(inverse));
        // A refused inversion also resets the output to the identity, so whatever the caller had
        // stored there is gone.
        EXPECT_EQ(inverse, mat_Matrix2d());
    }
}
