/*
 * Loads the colour-set list from the bundle and answers lookups by index or identifier. Loading
 * fills three parallel structures: the entries, a thumbnail slot for each entry, and a table from
 * identifier to index. Lookups go through entryAt, whose bounds check also protects the thumbnail
 * slots. The static thumbnail renderer is separate: it draws through the engine and uses none of
 * the loaded data.
 */
#include "engine/catalogues/colorsetRegistry.h"

#include <memory>

#include <QPainter>

#include "engine/catalogues/CatalogueResource.h"
#include "engine/catalogues/EffectPresentation.h"
#include "engine/device/ColorArrays.h"
#include "engine/effects/DaptypeEffects.h"
#include "foundation/cf_Failure.h"

namespace {

const QString kColorsetsResource = QStringLiteral("MWColorsets");
const QString kColorsetsKey = QStringLiteral("Colorsets");
const QString kColorsetIDKey = QStringLiteral("ColorsetID");
const QString kNameKey = QStringLiteral("Name");
const QString kThumbnailKey = QStringLiteral("Thumbnail");
const QString kPresetName = QStringLiteral("Preset");
constexpr int16_t kBasicShapeKind = 1;

} // namespace

colorsetRegistry::colorsetRegistry(const pf::Bundle& bundle) : mBundle(bundle)
{
    loadColorsets();
}

colorsetRegistry* colorsetRegistry::sharedInstance()
{
    // Built once, on the first call. A catalogue that could not be read still yields an object,
    // whose lookups then fail one by one.
    static const std::unique_ptr<colorsetRegistry> registry =
        std::make_unique<colorsetRegistry>(pf::Bundle::main());
    return registry.get();
}

void colorsetRegistry::loadColorsets()
{
    // Everything is cleared first, so a failed read leaves no list and no table, and later lookups
    // report a failure instead of using old data.
    _colorsets.reset();
    _thumbCache.clear();
    mLookupTable.reset();
    CF_GUARDED_VOID([&] {
        const std::optional<QVariantMap> catalogue =
            CatalogueResource::readDictionary(mBundle, kColorsetsResource);
        CF_FAIL_IF(!catalogue);
        const QVariant entries = catalogue->value(kColorsetsKey);
        CF_FAIL_IF(entries.typeId() != QMetaType::QVariantList);
        _colorsets = entries.toList();
        _thumbCache.resize(size_t(_colorsets->size()));
        mLookupTable.emplace();
        for (qsizetype i = 0; i < _colorsets->size(); ++i) {
            const std::optional<qint64> id =
                CatalogueResource::integer(_colorsets->at(i).toMap().value(kColorsetIDKey));
            // An entry without an integer identifier gets no table row but keeps its place in the
            // list, so indexes still match the file. A repeated identifier overwrites the earlier
            // row.
            if (id)
                mLookupTable->insert(uint16_t(*id), unsigned(i));
        }
    });
}

int colorsetRegistry::colorsetsCount() const
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!_colorsets);
        return int(_colorsets->size());
    });
}

unsigned colorsetRegistry::indexOfColorsetID(uint16_t colorsetID) const
{
    return CF_GUARDED(CatalogueResource::kNotFound, [&] {
        CF_FAIL_IF(!mLookupTable);
        return mLookupTable->value(colorsetID, CatalogueResource::kNotFound);
    });
}

// Fails through CF_FAIL_IF without a guard of its own, so call it only inside a caller's
// CF_GUARDED, which supplies the neutral value.
QVariantMap colorsetRegistry::entryAt(int index) const
{
    CF_FAIL_IF(!_colorsets);
    CF_FAIL_IF(index < 0 || index >= _colorsets->size());
    return _colorsets->at(index).toMap();
}

uint16_t colorsetRegistry::colorsetIDAtIndex(int index) const
{
    return CF_GUARDED(kNoColorsetID, [&] {
        const std::optional<qint64> id = CatalogueResource::integer(entryAt(index).value(kColorsetIDKey));
        CF_FAIL_IF(!id);
        return uint16_t(*id);
    });
}

QString colorsetRegistry::colorsetNameAtIndex(int index) const
{
    return CF_GUARDED(QString(), [&] {
        const QVariant name = entryAt(index).value(kNameKey);
        CF_FAIL_IF(name.typeId() != QMetaType::QString);
        return name.toString();
    });
}

QImage colorsetRegistry::colorsetThumbnailAtIndex(int index)
{
    return CF_GUARDED(QImage(), [&] {
        const QVariantMap entry = entryAt(index);
        // A reference, so that the assignment below fills the cache. A failed load leaves the slot
        // null, and the next request tries the bundle again.
        QImage& cached = _thumbCache[size_t(index)];
        if (!cached.isNull())
            return cached;
        const QString name = entry.value(kThumbnailKey).toString();
        CF_FAIL_IF(name.isEmpty());
        const QString path = mBundle.pathForResource(name, QStringLiteral("png"));
        CF_FAIL_IF(path.isEmpty());
        const QImage image(path);
        CF_FAIL_IF(image.isNull());
        cached = image;
        return cached;
    });
}

QString colorsetRegistry::nameForColorSetID(uint16_t colorsetID) const
{
    if (colorsetID == kPresetColorsetID)
        return kPresetName;
    return CF_GUARDED(QString(), [&] {
        CF_FAIL_IF(!_colorsets);
        // Scans forward instead of using mLookupTable, which holds the last entry of a repeated
        // identifier where this wants the first.
        for (int i = 0; i < int(_colorsets->size()); ++i) {
            if (colorsetIDAtIndex(i) != colorsetID)
                continue;
            const QString name = colorsetNameAtIndex(i);
            // A null name is how colorsetNameAtIndex signals failure. The search ends here and
            // does not go on to a later entry with the same identifier.
            CF_FAIL_IF(name.isNull());
            return name;
        }
        CF_FAIL();
    });
}

QImage colorsetRegistry::renderThumbnail(uint16_t colorsetID)
{
    // A chip of the set's face and outline beside a swatch of its strata colours.
    constexpr uint16_t kPlain = 0x0000;
    constexpr uint16_t kSixStrata = 0x1080;
    const auto part = [&](uint16_t code, uint16_t length, QSize size) {
        EffectPresentation::Look look;
        look.effectCode = code;
        int16_t colourClass = 0;
        // The class must be found first, because loading the colour set depends on it.
        DaptypeGetClass(&colourClass, code, kBasicShapeKind, {}, 0);
        DaptypeLoadColorset(&look.colors, colourClass, colorsetID, nullptr, kNumberedColorsetId);
        return EffectPresentation::Shape(look, length, 256).Render(size, Qt::transparent);
    };
    // With 64 pixels, 64 / 3 gives a chip 21 wide and leaves 43 for the strata, so the two fill
    // the square without a gap.
    const QImage chip = part(kPlain, 96, QSize(kThumbnailSize / 3, kThumbnailSize));
    const QImage strata = part(kSixStrata, 256, QSize(kThumbnailSize - chip.width(), kThumbnailSize));
    if (chip.isNull() || strata.isNull())
        return {};
    QImage image(kThumbnailSize, kThumbnailSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(0, 0, chip);
    painter.drawImage(chip.width(), 0, strata);
    // Ends painting before the image is handed to the caller.
    painter.end();
    return image;
}
