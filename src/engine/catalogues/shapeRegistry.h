#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QHash>
#include <QImage>
#include <QString>

namespace pf {
class Bundle;
}

// The shape catalogue: which of the engine's canned shapes (0..32) the interface offers, in which
// order, with names and thumbnails. Read once from the bundle's "MWShapes" property list, whose entries
// carry their thumbnails as image-file bytes; the images are made while loading. Main thread only;
// every failed lookup reports to the error log and answers a neutral value.
class shapeRegistry
{
public:
    static constexpr uint8_t kNoShapeID = 255;

    explicit shapeRegistry(const pf::Bundle& bundle);

    // The process's catalogue, created from the main bundle on first use.
    static shapeRegistry* sharedInstance();

    int shapesCount() const;
    // The index of the (last) entry offering the shape; CatalogueResource::kNotFound when none does.
    unsigned indexOfShapeID(uint8_t shapeID) const;
    uint8_t shapeIDAtIndex(int index) const;
    QString shapeNameAtIndex(int index) const;
    // Null for an entry whose thumbnail could not be made.
    QImage shapeThumbnailAtIndex(int index) const;

    // Developer tool: the picture of a canned shape, drawn by the engine as a plain rectangle bent by
    // the shape, kThumbnailSize pixels square on a transparent background.
    static QImage renderThumbnail(uint8_t shapeID);
    static constexpr int kThumbnailSize = 64;

private:
    struct Entry
    {
        std::optional<qint64> shapeID;
        QString name; // null when the entry has none
        QImage thumbnail;
    };

    void loadShapes(const pf::Bundle& bundle);
    const Entry& entryAt(int index) const;

    std::optional<std::vector<Entry>> _shapes;
    std::optional<QHash<uint8_t, unsigned>> mLookupTable;
};
