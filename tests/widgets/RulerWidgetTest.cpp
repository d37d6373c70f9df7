#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include "widgets/RulerMarker.h"
#include "widgets/RulerWidget.h"

namespace {

struct PressRecorder : pf::RulerWidget::Client
{
    void handleMouseDown(pf::RulerWidget& ruler, double location, QMouseEvent&) override
    {
        pressedRuler = &ruler;
        pressedAt = location;
    }

    pf::RulerWidget* pressedRuler = nullptr;
    double pressedAt = -1;
};

TEST(RulerWidgetTest, ClientLocationsMapOntoTheRulersPixels)
{
    pf::RulerWidget ruler(Qt::Horizontal);
    // The page's corner at client x 9 shows at pixel 30; two pixels a point.
    ruler.setMapping(30, 2);
    ruler.setOriginOffset(9);
    EXPECT_DOUBLE_EQ(ruler.rulerPixelFromLocation(9), 30);
    EXPECT_DOUBLE_EQ(ruler.rulerPixelFromLocation(81), 30 + 144);
    EXPECT_DOUBLE_EQ(ruler.locationFromRulerPixel(174), 81);

    PressRecorder client;
    ruler.setClient(&client);
    ruler.resize(400, ruler.height());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(174, 5), QPointF(174, 5), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(&ruler, &press);
    EXPECT_EQ(client.pressedRuler, &ruler);
    EXPECT_DOUBLE_EQ(client.pressedAt, 81);
}

TEST(RulerWidgetTest, AMarkerIsOnOneRulerAtATime)
{
    pf::RulerWidget horizontal(Qt::Horizontal);
    pf::RulerWidget vertical(Qt::Vertical);
    auto marker = std::make_shared<pf::RulerMarker>(12, QImage(), QPointF());
    EXPECT_TRUE(horizontal.addMarker(marker));
    EXPECT_EQ(marker->ruler(), &horizontal);
    EXPECT_FALSE(vertical.addMarker(marker)) << "already on a ruler";
    EXPECT_FALSE(horizontal.addMarker(marker));
    EXPECT_EQ(horizontal.markers().size(), 1u);
    EXPECT_FALSE(vertical.removeMarker(marker.get()));
    EXPECT_TRUE(horizontal.removeMarker(marker.get()));
    EXPECT_EQ(marker->ruler(), nullptr);
    EXPECT_TRUE(vertical.addMarker(marker));
}

} // namespace
