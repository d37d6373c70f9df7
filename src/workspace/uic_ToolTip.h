#pragma once

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QString>

// A small floating label that follows the pointer during a drag (a guide's position). It lives inside the
// given window, above its other children, and goes away with the tip.
class uic_ToolTip
{
public:
    explicit uic_ToolTip(QWidget* window);
    ~uic_ToolTip();
    uic_ToolTip(const uic_ToolTip&) = delete;
    uic_ToolTip& operator=(const uic_ToolTip&) = delete;

    [[nodiscard]] QString text() const;
    // Sizes the tip to the text.
    void setText(const QString& text);
    // The top-left corner in the window's coordinates.
    [[nodiscard]] QPoint location() const;
    void setLocation(const QPoint& location);
    [[nodiscard]] QLabel* label() const { return mLabel; }

private:
    QPointer<QLabel> mLabel;
};
