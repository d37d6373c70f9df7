#pragma once

#include <QString>
#include <QVariantMap>

// What a JPEG export makes: image size in pixels, resolution, quality, baseline or progressive, all
// panels or the current one. A plain value.
class js_JPEGSettings
{
public:
    static constexpr char kJPEGSettingsFormatKey[] = "format";
    static constexpr char kJPEGSettingsQualityKey[] = "quality";
    static constexpr char kJPEGSettingsDepthKey[] = "depth";
    static constexpr char kJPEGSettingsSaveAllFaceskey[] = "saveAllFaces";
    static constexpr char kJPEGSettingsPixWidthKey[] = "pixWidth";
    static constexpr char kJPEGSettingsPixHeightKey[] = "pixHeight";
    static constexpr char kJPEGSettingsResolutionENKey[] = "enResolution";

    // Formats 0 and 1 are baseline JPEG, 2 progressive.
    static constexpr int kProgressiveFormat = 2;
    static constexpr int kScreenSizeCount = 3;

    // Every field zero (what a dialog without initial settings starts from).
    js_JPEGSettings() = default;
    // Missing keys take the defaults: format and quality -1, depth 32, 0 x 0 pixels, 72 per inch, all
    // panels.
    explicit js_JPEGSettings(const QVariantMap& settings);

    // 800 x 600 pixels at 72 per inch, quality 2, baseline, all panels.
    [[nodiscard]] static js_JPEGSettings settings() { return settingsWithScreenSize(1); }
    // Presets 0 to 2: 640 x 480, 800 x 600, 1024 x 768; any other index is 0 x 0 (reported).
    [[nodiscard]] static js_JPEGSettings settingsWithScreenSize(int index);

    // The keyed form ("format", "quality", ...).
    [[nodiscard]] QVariantMap archive() const;
    [[nodiscard]] QString description() const;

    // (quality + 1) x 0.2: 0.2 to 1.0.
    [[nodiscard]] float compressionFactor() const;
    [[nodiscard]] bool progressive() const { return format == kProgressiveFormat; }

    bool operator==(const js_JPEGSettings&) const = default;

    int format = 0;
    int quality = 0;
    int depth = 0; // kept, not used by the writer
    float pixWidth = 0;
    float pixHeight = 0;
    float enResolution = 0; // pixels per inch
    bool saveAllFaces = false;
};
