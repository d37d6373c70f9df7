#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace pf {
class Bundle;
}

// What the catalogues share for reading their property lists from the bundle.
namespace CatalogueResource {

// The index every catalogue lookup answers when it finds nothing.
inline constexpr unsigned kNotFound = 0x7FFFFFFF;

// The dictionary in Resources/<name>.plist. A missing file, a file that is not a well-formed property
// list and a property list that is not a dictionary are reported (with the reader's own message) and
// give nothing.
std::optional<QVariantMap> readDictionary(const pf::Bundle& bundle, const QString& name);

// An image from the bytes of an image file in any format the platform reads; null when none.
QImage imageFromData(const QByteArray& bytes);
// The image as PNG bytes (empty for a null image).
QByteArray pngData(const QImage& image);

// A property-list integer read as the catalogues store it; nothing when the value is not a number.
std::optional<qint64> integer(const QVariant& value);

} // namespace CatalogueResource
