/*
 * Loads the shape list once, in the constructor, and answers lookups by index or by shape ID from
 * memory. loadShapes fills the entry list and then a table from ID to index, so the two must be
 * rebuilt together. Lookups by index go through entryAt, which fails on a bad index or an unloaded
 * catalogue, and each caller's guard turns that into its neutral value. renderThumbnail uses none
 * of this state.
 */
#include "engine/catalogues/shapeRegistry.h"

#include <memory>

#include "engine/catalogues/CatalogueResource.h"
#include "engine/catalogues/EffectPresentation.h"
#include "foundation/cf_Failure.h"
#include "platform/Bundle.h"

namespace {

const QString kShapesResource = QStringLiteral("MWShapes");
const QString kShapesKey = QStringLiteral("Shapes");
const QString kShapeIDKey = QStringLiteral("ShapeID");
const QString kNameKey = QStringLiteral("Name");
const QString kThumbnailKey = QStringLiteral("Thumbnail");

} // namespace

shapeRegistry::shapeRegistry(const pf::Bundle& bundle)
{
    loadShapes(bundle);
}

shapeRegistry* shapeRegistry::sharedInstance()
{
    // The static is built on the first call only, so a load that fails is not tried again in this
    // process.
    static const std::unique_ptr<shapeRegistry> registry =
        std::make_unique<shapeRegistry>(pf::Bundle::main());
    return registry.get();
}

void shapeRegistry::loadShapes(const pf::Bundle& bundle)
{
    // Both are emptied outside the guard, so a failed load leaves them without a value. Lookups
    // report that state, while a loaded but empty list simply counts 0.
    _shapes.reset();
    mLookupTable.reset();
    CF_GUARDED_VOID([&] {
        const std::optional<QVariantMap> catalogue =
            CatalogueResource::readDictionary(bundle, kShapesResource);
        CF_FAIL_IF(!catalogue);
        const QVariant list = catalogue->value(kShapesKey);
        CF_FAIL_IF(list.typeId() != QMetaType::QVariantList);
        // Entries are collected in a local vector and moved into the member at the end, so a
        // failure on the way leaves no half-filled catalogue.
        std::vector<Entry> shapes;
        for (const QVariant& value : list.toList()) {
            const QVariantMap fields = value.toMap();
            Entry& entry = shapes.emplace_back();
            entry.shapeID = CatalogueResource::integer(fields.value(kShapeIDKey));
            if (fields.value(kNameKey).typeId() == QMetaType::QString)
                entry.name = fields.value(kNameKey).toString();
            // An entry whose picture cannot be made stays in the list without one.
            CF_GUARDED_VOID([&] {
                CF_FAIL_IF(!fields.contains(kThumbnailKey));
                entry.thumbnail = CatalogueResource::imageFromData(fields.value(kThumbnailKey).toByteArray());
                CF_FAIL_IF(entry.thumbnail.isNull());
            });
        }
        _shapes = std::move(shapes);
        mLookupTable.emplace();
        // Inserting replaces an earlier index, so the last entry with an ID wins. Entries without
        // an ID are skipped but keep their place: for the IDs 4, none, 4 the table maps 4 to 2.
        for (size_t i = 0; i < _shapes->size(); ++i)
            if (const std::optional<qint64> id = (*_shapes)[i].shapeID)
                mLookupTable->insert(uint8_t(*id), unsigned(i));
    });
}

const shapeRegistry::Entry& shapeRegistry::entryAt(int index) const
{
    // The checks have no guard of their own, so call this inside CF_GUARDED. The reference points
    // into _shapes and is valid only while that list stays unchanged.
    CF_FAIL_IF(!_shapes);
    CF_FAIL_IF(index < 0 || size_t(index) >= _shapes->size());
    return (*_shapes)[size_t(index)];
}

int shapeRegistry::shapesCount() const
{
    return CF_GUARDED(0, [&] {
        CF_FAIL_IF(!_shapes);
        return int(_shapes->size());
    });
}

unsigned shapeRegistry::indexOfShapeID(uint8_t shapeID) const
{
    return CF_GUARDED(CatalogueResource::kNotFound, [&] {
        CF_FAIL_IF(!mLookupTable);
        // An ID that no entry offers is an ordinary answer here and is not reported; only a
        // missing table is.
        return mLookupTable->value(shapeID, CatalogueResource::kNotFound);
    });
}

uint8_t shapeRegistry::shapeIDAtIndex(int index) const
{
    return CF_GUARDED(kNoShapeID, [&] {
        const std::optional<qint64> id = entryAt(index).shapeID;
        CF_FAIL_IF(!id);
        // Keeps the low byte, which is also the table's key: an entry with ID 258 answers 2 here
        // and is found under 2.
        return uint8_t(int16_t(*id) & 0xFF);
    });
}

QString shapeRegistry::shapeNameAtIndex(int index) const
{
    return CF_GUARDED(QString(), [&] { return entryAt(index).name; });
}

QImage shapeRegistry::shapeThumbnailAtIndex(int index) const
{
    return CF_GUARDED(QImage(), [&] { return entryAt(index).thumbnail; });
}

QImage shapeRegistry::renderThumbnail(uint8_t shapeID)
{
    constexpr uint16_t kShapeLength = 384;
    constexpr uint16_t kShapeBreadth = 256;
    // A light face in a dark outline (colour codes of the catalogue).
    constexpr uint8_t kFace = 31;
    constexpr uint8_t kOutline = 30;
    EffectPresentation::Look look;
    look.shapeId = shapeID;
    look.colors[2] = kFace;
    look.colors[3] = kOutline;
    return EffectPresentation::Shape(look, kShapeLength, kShapeBreadth)
        .Render(QSize(kThumbnailSize, kThumbnailSize), Qt::transparent);
}
