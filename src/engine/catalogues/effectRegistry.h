#pragma once

#include <optional>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "engine/catalogues/presetEffectSpec.h"
#include "engine/effects/EffectCode.h"
#include "platform/Bundle.h"

// The effect catalogue: the titles and entry names of the custom-effect lists, a name for every colour
// surface of every effect, and the preset effects with their names and pictures. Read once from the
// bundle's "MWEffectNames" and "MWEffectSpec" property lists. Main thread only; every failed lookup
// reports to the error log and answers a neutral value.
class effectRegistry
{
public:
    // One preset as listed.
    struct PresetEntry
    {
        std::optional<presetEffectSpec> spec; // none when the file's entry is not a preset dictionary
        QString name;                         // empty when the file has none
        QImage textThumbnail;                 // null when the file has none or it is not an image
        QImage shapeThumbnail;
    };

    // The text the preset pictures on text show.
    static const QString kTextThumbnailMessage;

    explicit effectRegistry(const pf::Bundle& bundle);

    // The process's catalogue, created from the main bundle on first use.
    static effectRegistry* sharedInstance();

    // The entry names of a custom-effect list (empty on failure) and the list's title.
    QStringList nameListForCustEffectCode(int listCode) const;
    QString nameForCustEffectList(int listCode) const;
    // The name of an effect's colour surface; null when it has none.
    QString nameOfSurface(int surface, EffectCode code) const;

    const std::vector<PresetEntry>& presetEffectSpecs() const { return _presetEffectSpecs; }
    int countOfPresetEffectSpecs() const { return int(_presetEffectSpecs.size()); }
    // Null for an entry without a preset.
    const presetEffectSpec* objectInPresetEffectSpecsAtIndex(int index) const;
    QString objectInPresetEffectNamesAtIndex(int index) const;
    QImage objectInPresetEffectTextThumbsAtIndex(int index) const;
    QImage objectInPresetEffectShapeThumbsAtIndex(int index) const;
    // The first preset equal to the given one (the catalogue's preset is asked); CatalogueResource::kNotFound
    // when none is.
    unsigned indexOfPresetEffect(const presetEffectSpec& spec) const;

    // Presets the user saved: none are kept yet, so the list is always empty.
    const QVariantList& savedPresetEffectSpecs() const { return _savedPresetEffectSpecs; }
    uint16_t savedPresetEffectSpecsCount() const { return uint16_t(_savedPresetEffectSpecs.size()); }
    QVariant savedPresetEffectSpecAtIndex(uint16_t index) const;

    // Maintenance of the preset file: the bundle's presets with their pictures rendered afresh, written
    // as a property list to the path (the installed bundle is read-only, so never over it).
    bool reRenderPresetSpecsThumbnails(const QString& path) const;

private:
    void LoadNames();
    void loadPresetSpecs();
    void loadSavedPresetSpecs();
    const PresetEntry& entryAt(int index) const;

    pf::Bundle mBundle;
    std::vector<QStringList> _cusEffectCodeNames;
    QStringList _cusEffectListNames;
    QVariantList _surfaceNames;
    QVariantList _gradientSurfaceNames;
    std::vector<PresetEntry> _presetEffectSpecs;
    bool mPresetsLoaded = false;
    QVariantList _savedPresetEffectSpecs;
};
