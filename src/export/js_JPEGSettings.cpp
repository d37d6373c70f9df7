#include "export/js_JPEGSettings.h"

#include "foundation/CReportError.h"

js_JPEGSettings::js_JPEGSettings(const QVariantMap& settings)
    : format(settings.value(QLatin1String(kJPEGSettingsFormatKey), -1).toInt()),
      quality(settings.value(QLatin1String(kJPEGSettingsQualityKey), -1).toInt()),
      depth(settings.value(QLatin1String(kJPEGSettingsDepthKey), 32).toInt()),
      pixWidth(settings.value(QLatin1String(kJPEGSettingsPixWidthKey), 0.0f).toFloat()),
      pixHeight(settings.value(QLatin1String(kJPEGSettingsPixHeightKey), 0.0f).toFloat()),
      enResolution(settings.value(QLatin1String(kJPEGSettingsResolutionENKey), 72.0f).toFloat()),
      saveAllFaces(settings.value(QLatin1String(kJPEGSettingsSaveAllFaceskey), true).toBool())
{}

js_JPEGSettings js_JPEGSettings::settingsWithScreenSize(int index)
{
    static constexpr float kSizes[kScreenSizeCount][2] = {{640, 480}, {800, 600}, {1024, 768}};
    js_JPEGSettings settings;
    settings.format = 0;
    settings.quality = 2;
    settings.depth = 32;
    settings.saveAllFaces = true;
    settings.enResolution = 72;
    if (index < 0 || index >= kScreenSizeCount) {
        CReportError::ReportError(__FILE__, __LINE__);
        return settings;
    }
    settings.pixWidth = kSizes[index][0];
    settings.pixHeight = kSizes[index][1];
    return settings;
}

QVariantMap js_JPEGSettings::archive() const
{
    return {{QLatin1String(kJPEGSettingsFormatKey), format},
            {QLatin1String(kJPEGSettingsQualityKey), quality},
            {QLatin1String(kJPEGSettingsDepthKey), depth},
            {QLatin1String(kJPEGSettingsSaveAllFaceskey), saveAllFaces},
            {QLatin1String(kJPEGSettingsPixWidthKey), pixWidth},
            {QLatin1String(kJPEGSettingsPixHeightKey), pixHeight},
            {QLatin1String(kJPEGSettingsResolutionENKey), enResolution}};
}

QString js_JPEGSettings::description() const
{
    return QString::asprintf(
        "JPEG Settings: format:%d  quality:%d  depth:%d save all faces:%d  pixWidth:%.2f "
        "pixHeight:%.2f en resolution:%.2f ",
        format, quality, depth, int(saveAllFaces), double(pixWidth), double(pixHeight), double(enResolution));
}

float js_JPEGSettings::compressionFactor() const
{
    return float((double(quality) + 1.0) * 0.2);
}
