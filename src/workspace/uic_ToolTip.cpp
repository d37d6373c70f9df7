/*
 * Wraps a label that is a child of the given window and is shown as soon as it is made. Window and
 * tip can each delete the label, so it is held by a QPointer, which turns null when the window
 * goes first; the accessors then return empty values and the setters do nothing.
 */
#include "workspace/uic_ToolTip.h"

#include <QLabel>
#include <QToolTip>

uic_ToolTip::uic_ToolTip(QWidget* window) : mLabel(new QLabel(window))
{
    mLabel->setObjectName(QStringLiteral("uic_ToolTip"));
    // Otherwise the label could take the mouse events of the drag it follows.
    mLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    mLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    mLabel->setFrameShape(QFrame::Box);
    mLabel->setLineWidth(1);
    mLabel->setMargin(2);
    mLabel->setAutoFillBackground(true);
    QPalette palette = mLabel->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.93f, 0.9f, 0.8f));
    palette.setColor(QPalette::WindowText, Qt::black);
    mLabel->setPalette(palette);
    QFont font = QToolTip::font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    mLabel->setFont(font);
    mLabel->adjustSize();
    mLabel->show();
    mLabel->raise();
}

uic_ToolTip::~uic_ToolTip()
{
    // Deleting null is harmless if the window has already deleted the label.
    delete mLabel.data();
}

QString uic_ToolTip::text() const
{
    return mLabel ? mLabel->text() : QString();
}

void uic_ToolTip::setText(const QString& text)
{
    if (!mLabel)
        return;
    mLabel->setText(text);
    // A label outside a layout keeps its old size when its text changes.
    mLabel->adjustSize();
}

QPoint uic_ToolTip::location() const
{
    return mLabel ? mLabel->pos() : QPoint();
}

void uic_ToolTip::setLocation(const QPoint& location)
{
    if (mLabel)
        mLabel->move(location);
}
