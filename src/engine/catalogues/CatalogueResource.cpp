/*
 * Reads a bundled property list into a dictionary and converts images and numbers to and from
 * their stored form. Each check in the dictionary reader reports its own failure and returns at
 * once, so a caller has only the optional to test.
 */
#include "engine/catalogues/CatalogueResource.h"

#include <QBuffer>

#include "foundation/CReportError.h"
#include "platform/Bundle.h"
#include "platform/NumberValue.h"
#include "platform/PropertyList.h"

namespace CatalogueResource {

std::optional<QVariantMap> readDictionary(const pf::Bundle& bundle, const QString& name)
{
    const QString path = bundle.pathForResource(name, QStringLiteral("plist"));
    if (path.isEmpty()) {
        CReportError::ReportError(QStringLiteral("Missing catalogue %1.plist").arg(name), __FILE__, __LINE__);
        return std::nullopt;
    }
    QString error;
    const std::optional<QVariant> plist = pf::PropertyList::readFile(path, &error);
    if (!plist) {
        CReportError::ReportError(QStringLiteral("Unreadable catalogue %1: %2").arg(path, error), __FILE__,
                                  __LINE__);
        return std::nullopt;
    }
    // The type is checked first because toMap turns a value it cannot convert into an empty map,
    // which would look like an empty catalogue.
    if (plist->typeId() != QMetaType::QVariantMap) {
        CReportError::ReportError(QStringLiteral("Catalogue %1 holds no dictionary").arg(path), __FILE__,
                                  __LINE__);
        return std::nullopt;
    }
    return plist->toMap();
}

QImage imageFromData(const QByteArray& bytes)
{
    QImage image;
    if (!bytes.isEmpty())
        image.loadFromData(bytes);
    return image;
}

QByteArray pngData(const QImage& image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    // The buffer writes straight into bytes, which holds the whole PNG once save returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::optional<qint64> integer(const QVariant& value)
{
    // Without this test a value that cannot be converted would come back as 0, a valid number.
    if (!pf::NumberValue::isNumber(value))
        return std::nullopt;
    return value.toLongLong();
}

} // namespace CatalogueResource
