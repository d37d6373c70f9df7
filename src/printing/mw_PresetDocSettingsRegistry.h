#pragma once

#include <QVariantList>
#include <QVariantMap>

// The preset document settings shipped in the bundle ("MWPresetDocumentSettings"), by project type.
// Loaded on first use; a list that cannot be read leaves every type without presets and is tried
// again on the next call. Main thread only.
class mw_PresetDocSettingsRegistry
{
public:
    [[nodiscard]] static mw_PresetDocSettingsRegistry& sharedRegistry();

    [[nodiscard]] QVariantMap presetPropertyList();
    void setPresetPropertyList(const QVariantMap& list);
    bool loadPresetPropertyList();
    // The presets of a project type; an "sA" type code shares the presets of its "MW" code.
    [[nodiscard]] QVariantList presetForOSFileType(const QString& type);
    [[nodiscard]] bool typeHasPresets(const QString& type) { return !presetForOSFileType(type).isEmpty(); }
    // The type code presets are listed under.
    [[nodiscard]] static QString normalizedFileType(const QString& type);

    // Makes the document's settings carry the presets of its type.
    static void installAsPresetSource();

private:
    mw_PresetDocSettingsRegistry() = default;

    QVariantMap mPresetDocSettings;
    bool mLoaded = false;
};
