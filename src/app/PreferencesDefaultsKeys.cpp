/*
 * Reads and writes the application's settings through two sources: the user defaults, which can be
 * changed, and the bundle's settings, which are read only here. Most accessors pair one key with
 * one typed call. Designer mode and the background colours draw on both sources.
 * registerDefaults() supplies the values for settings the user has not saved, so it should run
 * before the getters are relied on.
 */
#include "app/PreferencesDefaultsKeys.h"

#include <QFontDatabase>

#include "foundation/PreferencesDefaultsKeysCPP.h"
#include "foundation/cf_Failure.h"
#include "foundation/cf_Utilities.h"
#include "platform/Bundle.h"
#include "platform/Fonts.h"
#include "platform/UserDefaults.h"

PreferencesDefaultsKeys::PreferencesDefaultsKeys(pf::UserDefaults& defaults, const QVariantMap& bundleInfo)
    : mDefaults(defaults), mInfo(bundleInfo)
{}

PreferencesDefaultsKeys& PreferencesDefaultsKeys::standard()
{
    static PreferencesDefaultsKeys keys(pf::UserDefaults::standard(), pf::Bundle::main().infoDictionary());
    return keys;
}

// Qt needs the QGuiApplication to exist before it can tell the system font, and so
// registerDefaults(), which calls this, needs it too.
QString PreferencesDefaultsKeys::systemFontName()
{
    const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return CF_GUARDED(QString(QStringLiteral("Geneva")), [&] {
        CF_FAIL_IF(family.isEmpty());
        return family;
    });
}

void PreferencesDefaultsKeys::registerDefaults() const
{
    QVariantMap defaults;
    defaults.insert(kMeasurementUnitKey, 0);
    defaults.insert(kDefaultFontNameKey, systemFontName());
    defaults.insert(kDocumentSignatureKey, QString());
    defaults.insert(kDisplayWelcomeKey, true);
    defaults.insert(kDisplayInspectorKey, false);
    defaults.insert(kPreferenceAutoCheckUpdateKey, true);
    defaults.insert(kShowCardPrintTipKey, true);
    mDefaults.registerDefaults(defaults);
}

// The stored number is passed on without a range check, here and in the setter, so callers keep to
// the two units.
int PreferencesDefaultsKeys::measurementUnit() const
{
    return int(mDefaults.integer(kMeasurementUnitKey));
}

void PreferencesDefaultsKeys::setMeasurementUnit(int unit) const
{
    mDefaults.setValue(kMeasurementUnitKey, unit);
}

QString PreferencesDefaultsKeys::defaultFontName() const
{
    return mDefaults.string(kDefaultFontNameKey);
}

// Saves the name and then applies it to the running application. No change notification is sent
// from here.
void PreferencesDefaultsKeys::setDefaultFontName(const QString& name) const
{
    mDefaults.setValue(kDefaultFontNameKey, name);
    pf::Fonts::setUserFontFamily(name);
}

QString PreferencesDefaultsKeys::documentSignature() const
{
    return mDefaults.string(kDocumentSignatureKey);
}

void PreferencesDefaultsKeys::setDocumentSignature(const QString& signature) const
{
    mDefaults.setValue(kDocumentSignatureKey, signature);
}

bool PreferencesDefaultsKeys::shouldDisplayWelcome() const
{
    return mDefaults.boolValue(kDisplayWelcomeKey);
}

void PreferencesDefaultsKeys::setShouldDisplayWelcome(bool display) const
{
    mDefaults.setValue(kDisplayWelcomeKey, display);
}

bool PreferencesDefaultsKeys::shouldDisplayInspector() const
{
    return mDefaults.boolValue(kDisplayInspectorKey);
}

void PreferencesDefaultsKeys::setShouldDisplayInspector(bool display) const
{
    mDefaults.setValue(kDisplayInspectorKey, display);
}

bool PreferencesDefaultsKeys::shouldAutoCheckUpdate() const
{
    return mDefaults.boolValue(kPreferenceAutoCheckUpdateKey);
}

void PreferencesDefaultsKeys::setShouldAutoCheckUpdate(bool check) const
{
    mDefaults.setValue(kPreferenceAutoCheckUpdateKey, check);
}

bool PreferencesDefaultsKeys::shouldShowCardPrintTip() const
{
    return mDefaults.boolValue(kShowCardPrintTipKey);
}

void PreferencesDefaultsKeys::setShouldShowCardPrintTip(bool show) const
{
    mDefaults.setValue(kShowCardPrintTipKey, show);
}

// The bundle setting can turn the mode on by itself, so setDesignerMode(false) does not guarantee
// that this returns false.
bool PreferencesDefaultsKeys::isDesignerMode() const
{
    return PreferencesDefaultsKeysCPP::GetDesignerMode(mDefaults, mInfo);
}

// Equal values are not enough to skip the write. With nothing saved, an absent value reads as
// false and would match on = false, so hasSavedValue() makes sure that the first false is stored
// as well.
void PreferencesDefaultsKeys::setDesignerMode(bool on) const
{
    const QString key = QString::fromLatin1(PreferencesDefaultsKeysCPP::kResDesignerMode);
    // Set at every launch: the settings file is rewritten (and flushed to disk) only for a change.
    if (mDefaults.hasSavedValue(key) && mDefaults.value(key).toBool() == on)
        return;
    mDefaults.setValue(key, on);
}

QVariantMap PreferencesDefaultsKeys::backgroundColorsInfo() const
{
    return CF_GUARDED(QVariantMap(), [&] {
        QVariant colors = mDefaults.value(PreferencesDefaultsKeysCPP::kBackgroundColorInfoKey);
        // The test is for a missing value, not an empty one: a saved map that is empty still wins
        // over the bundle's.
        if (!colors.isValid())
            colors = mInfo.value(PreferencesDefaultsKeysCPP::kBackgroundColorInfoKey);
        CF_FAIL_IF(!colors.isValid());
        return colors.toMap();
    });
}

void PreferencesDefaultsKeys::setBackgroundColorsInfo(const QVariantMap& colors) const
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(colors.isEmpty());
        mDefaults.setValue(PreferencesDefaultsKeysCPP::kBackgroundColorInfoKey, colors);
    });
}

// Reads the whole map, changes one entry and saves the whole map. If the bundle has colours A and
// B and nothing is saved, setting A stores the new A with a copy of B, and from then on the saved
// map hides the bundle's. With no map in either place the result is a map of one entry.
void PreferencesDefaultsKeys::setBackgroundColor(const QColor& color, const QString& key) const
{
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(!color.isValid() || key.isEmpty());
        const cf_AutoRef<QVariantMap> entry = cf_Utilities::CreateDictionaryWithColor(color);
        CF_FAIL_IF(entry.isEmpty());
        QVariantMap colors = backgroundColorsInfo();
        colors.insert(key, entry.get());
        setBackgroundColorsInfo(colors);
    });
}

QColor PreferencesDefaultsKeys::backgroundColorForKey(const QString& key) const
{
    return PreferencesDefaultsKeysCPP::GetBackgroundColorForKey(key, mDefaults, mInfo).get();
}

QString PreferencesDefaultsKeys::purchasePremiumPaperURL() const
{
    return mInfo.value(kPurchasePremiumPaperURLKey).toString();
}

// A missing setting would convert to false anyway; the separate test is there so that it gets
// reported, unlike the missing address above.
bool PreferencesDefaultsKeys::shouldUpdateSearchTextOnSave() const
{
    return CF_GUARDED(false, [&] {
        const QVariant value = mInfo.value(kUpdateSearchTextOnSaveKey);
        CF_FAIL_IF(!value.isValid());
        return value.toBool();
    });
}
