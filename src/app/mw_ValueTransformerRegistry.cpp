#include "app/mw_ValueTransformerRegistry.h"

#include <memory>

#include "app/PreferencesDefaultsKeys.h"
#include "app/vt_ColorPropertyListTransformer.h"
#include "app/vt_LayoutToPhysicalUnits.h"
#include "app/vt_PointToInchTransformer.h"
#include "app/vt_SiteToStatusText.h"
#include "app/vt_ZoomSliderTrans.h"

void mw_ValueTransformerRegistry::registerValueTransformers()
{
    using pf::ValueTransformer;
    ValueTransformer::setValueTransformer(std::make_shared<vt_SiteToStatusText>(),
                                          QLatin1String(kSiteToStatusTextTransformer));
    ValueTransformer::setValueTransformer(
        std::make_shared<vt_LayoutToPhysicalUnits>(PreferencesDefaultsKeys::standard()),
        QLatin1String(kLayoutToPhysicalUnitsTransformer));
    ValueTransformer::setValueTransformer(std::make_shared<vt_PointToInchTransformer>(),
                                          QLatin1String(kPointToInchTransformer));
    ValueTransformer::setValueTransformer(std::make_shared<vt_ZoomSliderTrans>(),
                                          QLatin1String(kZoomToSlideTransformer));
    ValueTransformer::setValueTransformer(std::make_shared<vt_ColorPropertyListTransformer>(),
                                          QLatin1String(kColorPropertyListTransformer));
}
