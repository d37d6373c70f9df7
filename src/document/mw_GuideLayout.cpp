/*
 * Converts the disc guides to and from the document settings map, using the same four keys in both
 * directions.
 */
#include "document/mw_GuideLayout.h"

namespace {

constexpr char kOuterDiameter[] = "outerDiameter";
constexpr char kInnerDiameter[] = "innerDiameter";
constexpr char kShowGuides[] = "showGuides";
constexpr char kGuideColor[] = "guideColor";

} // namespace

mw_GuideLayout mw_GuideLayout::fromDocumentSettings(const QVariantMap& settings)
{
    // A missing key reads as 0 or false, so empty settings give black, hidden guides of zero
    // diameter.
    const bool white = settings.value(QLatin1String(kGuideColor)).toInt() != 0;
    return mw_GuideLayout(settings.value(QLatin1String(kInnerDiameter)).toFloat(),
                          settings.value(QLatin1String(kOuterDiameter)).toFloat(),
                          white ? QColor(Qt::white) : QColor(Qt::black),
                          settings.value(QLatin1String(kShowGuides)).toBool());
}

QVariantMap mw_GuideLayout::dictionaryForDocumentSettings() const
{
    // Only white and black survive saving: a red guide is stored as 0 and comes back black.
    const bool white = mColor.rgba() == QColor(Qt::white).rgba();
    return {
        {QLatin1String(kOuterDiameter), mOuterDiameter},
        {QLatin1String(kInnerDiameter), mInnerDiameter},
        {QLatin1String(kShowGuides), mShowGuides},
        {QLatin1String(kGuideColor), white ? 1 : 0},
    };
}
