#include "widgets/RulerMarker.h"

#include "widgets/RulerWidget.h"

namespace pf {

RulerMarker::RulerMarker(double location, QImage image, QPointF imageOrigin)
    : mLocation(location), mImage(std::move(image)), mImageOrigin(imageOrigin)
{}

void RulerMarker::setMarkerLocation(double location)
{
    if (location == mLocation)
        return;
    mLocation = location;
    if (mRuler)
        mRuler->update();
    emit markerLocationChanged(location);
}

} // namespace pf
