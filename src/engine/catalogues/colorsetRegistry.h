#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariantList>

#include "platform/Bundle.h"

// The colour-set catalogue: the colour sets the interface offers, with their identifiers (the engine's
// set numbers), names and thumbnails, read once from the bundle's "MWColorsets" property list.
// Thumbnails are loaded on first request and kept. Main thread only; every failed lookup reports to
// the error log and answers a neutral value.
class colorsetRegistry
{
public:
    // Identifier 255 names the preset colours of vector graphics; it needs no entry.
    static constexpr uint16_t kPresetColorsetID = 255;
    static constexpr uint16_t kNoColorsetID = 0xFFFF;

    explicit colorsetRegistry(const pf::Bundle& bundle);

    // The process's catalogue, created from the main bundle on first use.
    static colorsetRegistry* sharedInstance();

    int colorsetsCount() const;
    // The index of the (last) entry carrying the identifier; CatalogueResource::kNotFound when none does.
    unsigned indexOfColorsetID(uint16_t colorsetID) const;
    uint16_t colorsetIDAtIndex(int index) const;
    QString colorsetNameAtIndex(int index) const;
    // The bundle image "<Thumbnail>.png" of the entry; null when it has none.
    QImage colorsetThumbnailAtIndex(int index);
    // The name of the first entry carrying the identifier.
    QString nameForColorSetID(uint16_t colorsetID) const;

    // Developer tool: the picture of a numbered colour set drawn by the engine, a chip of its face and
    // outline beside a swatch of its strata, kThumbnailSize pixels square on a transparent background.
    static QImage renderThumbnail(uint16_t colorsetID);
    static constexpr int kThumbnailSize = 64;

private:
    void loadColorsets();
    // The entry's dictionary; a reported failure outside the list.
    QVariantMap entryAt(int index) const;

    pf::Bundle mBundle;
    std::optional<QVariantList> _colorsets;
    std::vector<QImage> _thumbCache; // a null image until the thumbnail is first asked for
    std::optional<QHash<uint16_t, unsigned>> mLookupTable;
};
