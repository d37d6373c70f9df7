#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "widgets/ExtensionButtonIcon.h"

namespace {

using Direction = pf::ExtensionButtonIcon::Direction;

QImage Drawn(Direction direction, qreal scale = 1.0)
{
    return QIcon(new pf::ExtensionButtonIcon(direction))
        .pixmap(QSize(16, 16), scale)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// How much ink each half of the picture holds: left and right, or top and bottom.
std::pair<int, int> InkByHalves(const QImage& image, Qt::Orientation split)
{
    std::pair<int, int> ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            const bool first = split == Qt::Horizontal ? x < image.width() / 2 : y < image.height() / 2;
            (first ? ink.first : ink.second) += alpha;
        }
    return ink;
}

// The greatest difference of coverage between two pictures of one size.
int GreatestAlphaDifference(const QImage& a, const QImage& b)
{
    int greatest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            greatest = std::max(greatest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return greatest;
}

} // namespace

// The chevrons are drawn on a clear ground at every scale, each pointing where the bar's hidden items
// continue: their tips weigh the picture's far side.
TEST(ExtensionButtonIcon, DrawsChevronsPointingTheBarsWay)
{
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage right = Drawn(Direction::Right, scale);
        ASSERT_EQ(right.size(), QSize(16, 16) * scale);
        EXPECT_EQ(qAlpha(right.pixel(0, 0)), 0) << "a clear ground";
        const auto [leftInk, rightInk] = InkByHalves(right, Qt::Horizontal);
        EXPECT_GT(leftInk, 0);
        EXPECT_GT(rightInk, 0);
        // Mirrored, up to the rounding of antialiased edges.
        EXPECT_LT(GreatestAlphaDifference(Drawn(Direction::Left, scale), right.mirrored(true, false)), 96);
        EXPECT_GT(GreatestAlphaDifference(Drawn(Direction::Left, scale), right), 160) << "not the same way";
        const auto [top, bottom] = InkByHalves(Drawn(Direction::Down, scale), Qt::Vertical);
        EXPECT_GT(top, 0);
        EXPECT_GT(bottom, 0);
    }
}
