#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

namespace pf {
class UserDefaults;
}

// Typed access to the application's preferences (user defaults) and bundle settings; the one place
// that names the preference keys. Each getter reads the current value, nothing is cached. Failures go
// to the troubleshooting log and end with the stated fallback. Main thread only.
class PreferencesDefaultsKeys
{
public:
    static constexpr char kMeasurementUnitKey[] = "MeasurementUnit";
    static constexpr char kDefaultFontNameKey[] = "DefaultFontName";
    static constexpr char kDocumentSignatureKey[] = "DocumentSignature";
    static constexpr char kDisplayWelcomeKey[] = "DisplayWelcome";
    static constexpr char kDisplayInspectorKey[] = "DisplayInspector";
    static constexpr char kPreferenceAutoCheckUpdateKey[] = "PreferenceAutoCheckUpdate";
    static constexpr char kShowCardPrintTipKey[] = "showCardPrintTip";
    static constexpr char kPurchasePremiumPaperURLKey[] = "PurchasePremiumPaperURL";
    static constexpr char kUpdateSearchTextOnSaveKey[] = "kUpdateSearchTextOnSave";
    static constexpr char kErrorLogFilenameKey[] = "ErrorLogFilename";
    static constexpr char kHelpBookNameKey[] = "CFBundleHelpBookName";

    // Posted (by the General preference pane) after the unit or the default font changed.
    static constexpr char kMeasurementUnitDidChangeNotification[] = "VOSMeasurementUnitDidChangeNotification";
    static constexpr char kDefaultFontNameDidChangeNotification[] = "VOSDefaultFontNameDidChangeNotification";

    // Over the given defaults and bundle settings; both must outlive the facade.
    PreferencesDefaultsKeys(pf::UserDefaults& defaults, const QVariantMap& bundleInfo);

    // The application's standard defaults and main bundle.
    static PreferencesDefaultsKeys& standard();

    pf::UserDefaults& userDefaults() const { return mDefaults; }

    // Registers the seven defaults (not saved, so this runs at every launch).
    void registerDefaults() const;

    // 0 inches, 1 centimetres.
    [[nodiscard]] int measurementUnit() const;
    void setMeasurementUnit(int unit) const;
    [[nodiscard]] QString defaultFontName() const;
    // Also makes the family the user font of new text.
    void setDefaultFontName(const QString& name) const;
    [[nodiscard]] QString documentSignature() const;
    void setDocumentSignature(const QString& signature) const;
    [[nodiscard]] bool shouldDisplayWelcome() const;
    void setShouldDisplayWelcome(bool display) const;
    [[nodiscard]] bool shouldDisplayInspector() const;
    void setShouldDisplayInspector(bool display) const;
    [[nodiscard]] bool shouldAutoCheckUpdate() const;
    void setShouldAutoCheckUpdate(bool check) const;
    [[nodiscard]] bool shouldShowCardPrintTip() const;
    void setShouldShowCardPrintTip(bool show) const;

    // On when the bundle setting is true, otherwise the user default of this launch.
    [[nodiscard]] bool isDesignerMode() const;
    void setDesignerMode(bool on) const;

    // The user default "backgroundColors", else the bundle setting; empty (reported) without either.
    [[nodiscard]] QVariantMap backgroundColorsInfo() const;
    // An empty map is reported and ignored.
    void setBackgroundColorsInfo(const QVariantMap& colors) const;
    // Replaces one named colour and keeps the others; an invalid colour or empty key is reported.
    void setBackgroundColor(const QColor& color, const QString& key) const;
    [[nodiscard]] QColor backgroundColorForKey(const QString& key) const;

    // Empty when the bundle has no such setting.
    [[nodiscard]] QString purchasePremiumPaperURL() const;
    // NO (reported) when the bundle has no such setting.
    [[nodiscard]] bool shouldUpdateSearchTextOnSave() const;

    // The family of the system font, or "Geneva" when it cannot be had.
    [[nodiscard]] static QString systemFontName();

private:
    pf::UserDefaults& mDefaults;
    const QVariantMap& mInfo;
};
