#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>

#include "widgets/ViewGeometry.h"

namespace {

// Two windows side by side, each with a child view.
struct TwoWindows
{
    TwoWindows()
    {
        left.setGeometry(100, 100, 200, 200);
        right.setGeometry(400, 50, 200, 200);
        leftView->setGeometry(10, 20, 50, 50);
        rightView->setGeometry(5, 5, 50, 50);
        left.show();
        right.show();
    }

    QWidget left, right;
    QWidget* leftView = new QWidget(&left);
    QWidget* rightView = new QWidget(&right);
};

TEST(ViewGeometry, ConvertsBetweenViewsOfDifferentWindows)
{
    TwoWindows w;
    const QPointF leftGlobal = w.leftView->mapToGlobal(QPointF(1, 2));
    const QPointF expected = leftGlobal - w.rightView->mapToGlobal(QPointF(0, 0));

    EXPECT_EQ(pf::convertPoint(QPointF(1, 2), w.leftView, w.rightView), expected);
    EXPECT_EQ(pf::convertRect(QRectF(1, 2, 30, 40), w.leftView, w.rightView),
              QRectF(expected, QSizeF(30, 40)));
    EXPECT_EQ(
        pf::convertPoint(pf::convertPoint(QPointF(7, 8), w.leftView, w.rightView), w.rightView, w.leftView),
        QPointF(7, 8));
    EXPECT_EQ(pf::frameInScreenCoordinates(w.leftView),
              QRect(w.leftView->mapToGlobal(QPoint()), QSize(50, 50)));
    EXPECT_EQ(pf::convertToScreen(w.leftView, QRectF(1, 2, 3, 4)), QRectF(leftGlobal, QSizeF(3, 4)));

    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 2), leftGlobal, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_EQ(pf::locationInView(click, w.rightView), expected);

    EXPECT_EQ(pf::rootSuperView(w.leftView), &w.left);
    EXPECT_EQ(pf::rootSuperView(&w.right), &w.right);
}

TEST(ViewGeometry, MissingViewsLeaveTheInputAlone)
{
    TwoWindows w;
    EXPECT_EQ(pf::convertPoint(QPointF(3, 4), nullptr, w.rightView), QPointF(3, 4));
    EXPECT_EQ(pf::convertRect(QRectF(3, 4, 5, 6), w.leftView, nullptr), QRectF(3, 4, 5, 6));
    EXPECT_EQ(pf::rootSuperView(nullptr), nullptr);
    EXPECT_TRUE(pf::snapshotView(nullptr).isNull());

    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 2), QPointF(1, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_EQ(pf::locationInView(click, nullptr), QPointF());
}

TEST(ViewGeometry, SnapshotHasTheViewsSize)
{
    QWidget hidden;
    hidden.resize(64, 32);
    hidden.setStyleSheet("background: red");
    const QImage image = pf::snapshotView(&hidden);
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(64, 32));
}

} // namespace
