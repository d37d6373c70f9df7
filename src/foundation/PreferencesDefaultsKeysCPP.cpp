/*
 * Reads a mode flag and background colours from the user defaults and the bundle's info
 * dictionary. The short overloads supply the standard defaults and main bundle to the full ones,
 * which hold the logic and can be run on other sources.
 */
#include "foundation/PreferencesDefaultsKeysCPP.h"

#include "foundation/cf_Failure.h"
#include "foundation/cf_Utilities.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"

namespace {

QColor OpaqueWhite()
{
    return QColor::fromRgbF(1, 1, 1, 1);
}

} // namespace

bool PreferencesDefaultsKeysCPP::GetDesignerMode()
{
    return GetDesignerMode(pf::UserDefaults::standard(), pf::Bundle::main().infoDictionary());
}

bool PreferencesDefaultsKeysCPP::GetDesignerMode(const pf::UserDefaults& defaults, const QVariantMap& info)
{
    // A bundle setting of false leaves the decision to the user default of this launch.
    if (info.value(kResDesignerMode).toBool())
        return true;
    return defaults.boolValue(kResDesignerMode);
}

cf_AutoRef<QColor> PreferencesDefaultsKeysCPP::GetBackgroundColorForKey(const QString& key)
{
    return GetBackgroundColorForKey(key, pf::UserDefaults::standard(), pf::Bundle::main().infoDictionary());
}

cf_AutoRef<QColor> PreferencesDefaultsKeysCPP::GetBackgroundColorForKey(const QString& key,
                                                                        const pf::UserDefaults& defaults,
                                                                        const QVariantMap& info)
{
    // Replaced only in the last guarded step, so a key without an entry gives opaque white.
    QColor color = OpaqueWhite();
    CF_GUARDED_VOID([&] {
        CF_FAIL_IF(key.isNull());
        QVariant colors = defaults.value(kBackgroundColorInfoKey);
        // The bundle is consulted only when the defaults hold no colour map at all. A key missing
        // from the defaults' map is not looked up in the bundle's.
        if (!colors.isValid())
            colors = info.value(kBackgroundColorInfoKey);
        CF_FAIL_IF(!colors.isValid());
        const QVariant entry = colors.toMap().value(key);
        // Leaves only the lambda; having no entry for a key is treated as normal, unlike a null
        // key or an entry that cannot be converted.
        if (!entry.isValid())
            return;
        const cf_AutoRef<QColor> converted = cf_Utilities::CreateColorWithDictionary(entry);
        CF_FAIL_IF(converted.isEmpty());
        color = converted.get();
    });
    return cf_AutoRef<QColor>(color);
}
