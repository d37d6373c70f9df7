#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>

#include "foundation/HORef.h"

class SSite;

// What the sites that show a graphic file (graphic, basic shape, photo frame) share: the graphic
// record written when the model site is made, the path answers, and the picture's bytes loaded on
// first use.
namespace mw_GraphicRecord {

// Content types of graphic content.
inline constexpr int kBitmapContent = 1;
inline constexpr int kEpsContent = 2;

struct Values
{
    QString name;
    // What the record keeps: a path inside the collection, or the cached copy of a user graphic.
    QString file;
    // The file whose type decides category and format.
    QString inspectedFile;
    // Wins over the file's category when given.
    std::optional<uint16_t> category;
    uint8_t alignment = 255;
};

// Writes name, file, reference type, category, alignment and the rectangular-format bit into the
// model site, then brings its derived state in line. A file whose type is not one of the placeable
// graphic formats (and no category given) is refused with a message: false, nothing written.
[[nodiscard]] bool write(SSite& site, const Values& values);
// Marks the site's graphic as a user's file that came from `originalPath`.
void markUserGraphic(SSite& site, const QString& originalPath);

// The path inside the collection; "" for a user graphic, and "" (reported) when there is none.
[[nodiscard]] QString relativePath(const HORef<SSite>& site);
// The file the graphic came from; "" (reported) when there is none.
[[nodiscard]] QString originalPath(const HORef<SSite>& site);
// False (reported) without a model site.
[[nodiscard]] bool isUserGraphic(const HORef<SSite>& site);

} // namespace mw_GraphicRecord

// The picture of a graphic site, loaded from the graphic cache on first use and kept; a failed load
// is tried again on the next call.
class mw_GraphicContent
{
public:
    explicit mw_GraphicContent(int initialType) : mType(initialType) {}

    [[nodiscard]] const QByteArray& content(const HORef<SSite>& site);
    // Loads the content when none is kept: 2 for an interpreted EPS, 1 for a bitmap, 0 otherwise.
    [[nodiscard]] int contentType(const HORef<SSite>& site);

private:
    QByteArray mData;
    int mType;
};
