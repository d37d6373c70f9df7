#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
class QPalette;
class QFont;

// The title strip of a collapsible box: the title text with a 9 x 9 disclosure triangle at its right
// end. Its state follows the box: 1 expanded, 0 collapsed, -1 while a click toggles it (the triangle
// between the two); a pressed mouse darkens the triangle.
class ui_TitleCell
{
public:
    enum State
    {
        Transition = -1,
        Collapsed = 0,
        Expanded = 1,
    };
    enum class Triangle
    {
        Right,
        RightPressed,
        Down,
        DownPressed,
        RightDown,
    };
    static constexpr int kTriangleSide = 9;

    [[nodiscard]] QString title() const { return mTitle; }
    void setTitle(const QString& title) { mTitle = title; }
    [[nodiscard]] int state() const { return mState; }
    void setState(int state) { mState = state; }
    [[nodiscard]] bool mouseIsDown() const { return mMouseIsDown; }
    void startTracking() { mMouseIsDown = true; }
    void stopTracking() { mMouseIsDown = false; }

    // The 9 x 9 square 5 from the right end of the bounds, centred vertically.
    [[nodiscard]] static QRectF disclosureRectForBounds(const QRectF& bounds);
    // The triangle drawn for the state and the mouse; none for a state the cell does not know.
    [[nodiscard]] static const QImage* triangleFor(int state, bool mouseIsDown);
    [[nodiscard]] static const QImage& triangle(Triangle kind);

    // The title at the left, the triangle at the right.
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const QFont& font,
                               const QPalette& palette, bool enabled) const;

private:
    QString mTitle;
    int mState = Expanded;
    bool mMouseIsDown = false;
};
