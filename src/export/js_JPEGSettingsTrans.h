#pragma once

#include <QObject>

#include "export/js_JPEGSettings.h"

// The JPEG settings as the options dialog shows them: width and height in inches, centimetres or
// pixels, the resolution per inch or per centimetre, the aspect ratio kept on request, and the
// ranges the fields allow. Owns its own settings record. Main thread only.
class js_JPEGSettingsTrans : public QObject
{
    Q_OBJECT

public:
    enum SizeUnit
    {
        Inches = 0,
        Centimetres = 1,
        Pixels = 2
    };
    enum ResolutionUnit
    {
        PerInch = 0,
        PerCentimetre = 1
    };
    static constexpr double kCentimetresPerInch = 2.54;

    explicit js_JPEGSettingsTrans(QObject* parent = nullptr)
        : js_JPEGSettingsTrans(js_JPEGSettings::settings(), parent)
    {}
    explicit js_JPEGSettingsTrans(const js_JPEGSettings& settings, QObject* parent = nullptr);

    [[nodiscard]] const js_JPEGSettings& settings() const { return mSettings; }
    // Takes the record's values into its own record.
    void setSettings(const js_JPEGSettings& settings);

    [[nodiscard]] int format() const { return mSettings.format; }
    void setFormat(int format);
    [[nodiscard]] int quality() const { return mSettings.quality; }
    void setQuality(int quality);
    [[nodiscard]] bool saveAllFaces() const { return mSettings.saveAllFaces; }
    void setSaveAllFaces(bool all);

    // The size in the width and height units, the resolution in its unit.
    [[nodiscard]] double width() const;
    void setWidth(double width);
    [[nodiscard]] double height() const;
    void setHeight(double height);
    [[nodiscard]] double resolution() const;
    // The pixel size stays; the size in inches or centimetres changes.
    void setResolution(double resolution);

    [[nodiscard]] int unitWidth() const { return mUnitWidth; }
    void setUnitWidth(int unit);
    [[nodiscard]] int unitHeight() const { return mUnitHeight; }
    void setUnitHeight(int unit);
    [[nodiscard]] int resolutionUnit() const { return mUnitRes; }
    void setResolutionUnit(int unit);
    [[nodiscard]] bool maintainAspectRatio() const { return mMaintainAspectRatio; }
    void setMaintainAspectRatio(bool keep) { mMaintainAspectRatio = keep; }

    // 1 inch to 100 inches in the width and height units; 72 to 2400 per inch (28 to 945 per
    // centimetre) in the resolution unit.
    [[nodiscard]] double minWidth() const { return transformFromPixels(mSettings.enResolution, mUnitWidth); }
    [[nodiscard]] double maxWidth() const
    {
        return transformFromPixels(100 * mSettings.enResolution, mUnitWidth);
    }
    [[nodiscard]] double minHeight() const
    {
        return transformFromPixels(mSettings.enResolution, mUnitHeight);
    }
    [[nodiscard]] double maxHeight() const
    {
        return transformFromPixels(100 * mSettings.enResolution, mUnitHeight);
    }
    [[nodiscard]] double minResolution() const;
    [[nodiscard]] double maxResolution() const;

    // Conversions at the record's resolution; a resolution of 0 or an unknown unit is reported and
    // answers the value unchanged.
    [[nodiscard]] double transformToPixels(double value, int unit) const;
    [[nodiscard]] double transformFromPixels(double pixels, int unit) const;
    [[nodiscard]] static double transformToEnResolution(double value, int unit);
    [[nodiscard]] static double transformFromEnResolution(double perInch, int unit);

signals:
    // A value of the record changed (and with it what the size fields show).
    void settingsChanged();
    // A unit changed: the values shown and the ranges follow.
    void unitsChanged();

private:
    js_JPEGSettings mSettings;
    int mUnitWidth = Inches;
    int mUnitHeight = Inches;
    int mUnitRes = PerInch;
    bool mMaintainAspectRatio = false;
};
