#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;

// An editing tool of the document window: it works and draws in the coordinates of its parent view (a
// transparent overlay over the page area) and redraws only that view. The parent view is not owned.
class uit_Tool : public QObject
{
    Q_OBJECT

public:
    explicit uit_Tool(QWidget* parentView = nullptr, QObject* parent = nullptr)
        : QObject(parent), mParentView(parentView)
    {}

    [[nodiscard]] QWidget* parentView() const { return mParentView; }
    virtual void setParentView(QWidget* view) { mParentView = view; }

    // Draws into the parent view; `exposed` is in its coordinates.
    virtual void draw(QPainter& painter, const QRectF& exposed)
    {
        Q_UNUSED(painter);
        Q_UNUSED(exposed);
    }

    // Sets the pointer's shape over the parent view: on the widget that takes its mouse input (an
    // overlay that lets input through shows the cursor of the widget under it).
    void setCursor(const QCursor& cursor) const
    {
        QWidget* view = mParentView;
        while (view && view->testAttribute(Qt::WA_TransparentForMouseEvents))
            view = view->parentWidget();
        if (view)
            view->setCursor(cursor);
    }

    void setNeedsDisplay() const
    {
        if (mParentView)
            mParentView->update();
    }

private:
    QPointer<QWidget> mParentView;
};
