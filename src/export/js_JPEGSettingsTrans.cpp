#include "export/js_JPEGSettingsTrans.h"

#include "foundation/CReportError.h"

js_JPEGSettingsTrans::js_JPEGSettingsTrans(const js_JPEGSettings& settings, QObject* parent)
    : QObject(parent), mSettings(settings)
{}

void js_JPEGSettingsTrans::setSettings(const js_JPEGSettings& settings)
{
    mSettings = settings;
    emit settingsChanged();
}

void js_JPEGSettingsTrans::setFormat(int format)
{
    mSettings.format = format;
    emit settingsChanged();
}

void js_JPEGSettingsTrans::setQuality(int quality)
{
    mSettings.quality = quality;
    emit settingsChanged();
}

void js_JPEGSettingsTrans::setSaveAllFaces(bool all)
{
    mSettings.saveAllFaces = all;
    emit settingsChanged();
}

double js_JPEGSettingsTrans::width() const
{
    return transformFromPixels(mSettings.pixWidth, mUnitWidth);
}

void js_JPEGSettingsTrans::setWidth(double width)
{
    const double pixels = transformToPixels(width, mUnitWidth);
    if (mMaintainAspectRatio && mSettings.pixWidth != 0)
        mSettings.pixHeight = float(mSettings.pixHeight * pixels / mSettings.pixWidth);
    mSettings.pixWidth = float(pixels);
    emit settingsChanged();
}

double js_JPEGSettingsTrans::height() const
{
    return transformFromPixels(mSettings.pixHeight, mUnitHeight);
}

void js_JPEGSettingsTrans::setHeight(double height)
{
    const double pixels = transformToPixels(height, mUnitHeight);
    if (mMaintainAspectRatio && mSettings.pixHeight != 0)
        mSettings.pixWidth = float(mSettings.pixWidth * pixels / mSettings.pixHeight);
    mSettings.pixHeight = float(pixels);
    emit settingsChanged();
}

double js_JPEGSettingsTrans::resolution() const
{
    return transformFromEnResolution(mSettings.enResolution, mUnitRes);
}

void js_JPEGSettingsTrans::setResolution(double resolution)
{
    mSettings.enResolution = float(transformToEnResolution(resolution, mUnitRes));
    emit settingsChanged();
}

void js_JPEGSettingsTrans::setUnitWidth(int unit)
{
    mUnitWidth = unit;
    emit unitsChanged();
}

void js_JPEGSettingsTrans::setUnitHeight(int unit)
{
    mUnitHeight = unit;
    emit unitsChanged();
}

void js_JPEGSettingsTrans::setResolutionUnit(int unit)
{
    mUnitRes = unit;
    emit unitsChanged();
}

double js_JPEGSettingsTrans::minResolution() const
{
    switch (mUnitRes) {
    case PerInch:
        return 72;
    case PerCentimetre:
        return 28;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return 72;
    }
}

double js_JPEGSettingsTrans::maxResolution() const
{
    switch (mUnitRes) {
    case PerInch:
        return 2400;
    case PerCentimetre:
        return 945;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return 945;
    }
}

double js_JPEGSettingsTrans::transformToPixels(double value, int unit) const
{
    const double d = mSettings.enResolution;
    if (d == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return value;
    }
    switch (unit) {
    case Inches:
        return value * d;
    case Centimetres:
        return value * d / kCentimetresPerInch;
    case Pixels:
        return value;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return value;
    }
}

double js_JPEGSettingsTrans::transformFromPixels(double pixels, int unit) const
{
    const double d = mSettings.enResolution;
    if (d == 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return pixels;
    }
    switch (unit) {
    case Inches:
        return pixels / d;
    case Centimetres:
        return pixels / (d / kCentimetresPerInch);
    case Pixels:
        return pixels;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return pixels;
    }
}

double js_JPEGSettingsTrans::transformToEnResolution(double value, int unit)
{
    switch (unit) {
    case PerInch:
        return value;
    case PerCentimetre:
        return value * kCentimetresPerInch;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return value;
    }
}

double js_JPEGSettingsTrans::transformFromEnResolution(double perInch, int unit)
{
    switch (unit) {
    case PerInch:
        return perInch;
    case PerCentimetre:
        return perInch / kCentimetresPerInch;
    default:
        CReportError::ReportError(__FILE__, __LINE__);
        return perInch;
    }
}
