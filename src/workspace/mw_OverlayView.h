#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

#include "workspace/uit_Tool.h"

// A transparent layer over a target widget (the scroll view's viewport) in which the tools draw, in
// unscaled view pixels whatever the zoom, so that redrawing a tool never redraws the page under it.
// Mouse input passes through to the target, which routes it to the tools.
class mw_OverlayView : public QWidget
{
    Q_OBJECT

public:
    explicit mw_OverlayView(QWidget* target);

    [[nodiscard]] QWidget* targetView() const { return mTarget; }
    // Tools in the order they were added; they draw in that order.
    [[nodiscard]] const std::vector<QPointer<uit_Tool>>& items() const { return mItems; }
    void addItem(uit_Tool* tool);
    void removeItem(uit_Tool* tool);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> mTarget;
    std::vector<QPointer<uit_Tool>> mItems;
};
