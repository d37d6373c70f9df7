#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

#include "foundation/cf_AutoRef.h"

namespace pf {
class UserDefaults;
}

// The preferences that the model, persistence and thumbnail code read: designer mode and the named
// background colours. Each call reads the current value; nothing is cached. Main thread only.
class PreferencesDefaultsKeysCPP
{
public:
    static constexpr char kResDesignerMode[] = "Designer Mode";
    static constexpr char kBackgroundColorInfoKey[] = "backgroundColors";
    static constexpr char kBlankDocumentThumbnailBackgroundColorKey[] = "blankDocumentThumbnail";
    static constexpr char kDefaultDocumentThumbnailBackgroundColorKey[] = "defaultDocumentThumbnail";

    // On when the bundle setting is true; otherwise the user default; off when neither exists.
    [[nodiscard]] static bool GetDesignerMode();
    [[nodiscard]] static bool GetDesignerMode(const pf::UserDefaults& defaults, const QVariantMap& info);

    // The named colour of the "backgroundColors" dictionary of the user defaults, else of the bundle
    // settings. Opaque white when the key is null or missing, when neither place holds the
    // dictionary, or when the entry is no colour; all but the missing key are reported.
    [[nodiscard]] static cf_AutoRef<QColor> GetBackgroundColorForKey(const QString& key);
    [[nodiscard]] static cf_AutoRef<QColor>
    GetBackgroundColorForKey(const QString& key, const pf::UserDefaults& defaults, const QVariantMap& info);
};
