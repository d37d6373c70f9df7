#pragma once

#include <functional>

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include "workspace/uit_Tool.h"

// The rubber band of a drag on empty page area: a rectangle between the anchor and the pointer, kept in
// document coordinates (so scrolling during the drag keeps it in place) and drawn as a one-pixel frame
// in the overlay.
class uit_MarqueeTool : public uit_Tool
{
    Q_OBJECT

public:
    explicit uit_MarqueeTool(const QPointF& anchor, QWidget* parentView = nullptr, QObject* parent = nullptr);

    [[nodiscard]] QPointF anchorPoint() const { return mAnchorPoint; }
    // Empty until the first update.
    [[nodiscard]] QRectF rectangle() const { return mRectangle; }
    // The band from the anchor to the point; positive size whichever way the pointer went.
    void updateRectangle(const QPointF& point);
    [[nodiscard]] bool isTracking() const { return mIsTracking; }
    void setIsTracking(bool tracking) { mIsTracking = tracking; }

    // Document coordinates to the parent view's.
    void setViewTransform(const QTransform& transform);

    void draw(QPainter& painter, const QRectF& exposed) override;

private:
    QPointF mAnchorPoint;
    QRectF mRectangle;
    QTransform mViewTransform;
    bool mIsTracking = false;
};
