#include "app/vt_ZoomSliderTrans.h"

#include "workspace/mw_ZoomGeometry.h"

QVariant vt_ZoomSliderTrans::forward(double zoom) const
{
    return mw_ZoomGeometry::zoomToSlider(zoom);
}

QVariant vt_ZoomSliderTrans::reverse(double position) const
{
    return mw_ZoomGeometry::sliderToZoom(position);
}
