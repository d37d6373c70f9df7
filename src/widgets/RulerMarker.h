#pragma once

#include <memory>

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>

namespace pf {

class RulerWidget;

// A mark on a ruler at a location in the ruler's client coordinates, drawn with an image whose origin
// (the point of the image on the location) is given. Shared by the ruler and whoever keeps it.
class RulerMarker : public QObject
{
    Q_OBJECT

public:
    RulerMarker(double location, QImage image, QPointF imageOrigin);

    // The ruler the marker is on; null when on none.
    [[nodiscard]] RulerWidget* ruler() const { return mRuler; }
    [[nodiscard]] double markerLocation() const { return mLocation; }
    void setMarkerLocation(double location);
    [[nodiscard]] const QImage& image() const { return mImage; }
    [[nodiscard]] QPointF imageOrigin() const { return mImageOrigin; }
    [[nodiscard]] bool isMovable() const { return mMovable; }
    void setMovable(bool movable) { mMovable = movable; }
    [[nodiscard]] bool isRemovable() const { return mRemovable; }
    void setRemovable(bool removable) { mRemovable = removable; }

signals:
    void markerLocationChanged(double location);

private:
    friend class RulerWidget;

    QPointer<RulerWidget> mRuler;
    double mLocation = 0;
    QImage mImage;
    QPointF mImageOrigin;
    bool mMovable = true;
    bool mRemovable = true;
};

} // namespace pf

Q_DECLARE_METATYPE(std::shared_ptr<pf::RulerMarker>)
