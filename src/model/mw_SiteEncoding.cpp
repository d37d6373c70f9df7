#include "model/mw_SiteEncoding.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>
#include <QDateTime>
#include <QMetaType>

#include "foundation/cf_Failure.h"
#include "model/SSiteBodyText.h"

namespace mw_SiteEncoding {

namespace {

std::optional<int64_t> IntegerOf(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        if (unsignedValue > qulonglong(INT64_MAX))
            return std::nullopt;
        return int64_t(unsignedValue);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QCborValue> CborOf(const QVariant& value, int depth)
{
    if (value.metaType() == QMetaType::fromType<pf::AttributedString>())
        return QCborValue(SSiteBodyText::KeyedDataFromAttributedString(value.value<pf::AttributedString>()));
    if (const std::optional<int64_t> integer = IntegerOf(value))
        return QCborValue(qint64(*integer));
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QCborValue(value.toBool());
    case QMetaType::Float:
    case QMetaType::Double:
        return QCborValue(value.toDouble());
    case QMetaType::QString:
        return QCborValue(value.toString());
    case QMetaType::QByteArray:
        return QCborValue(value.toByteArray());
    case QMetaType::QDateTime:
        return QCborValue(value.toDateTime());
    case QMetaType::QVariantList: {
        if (depth > kMaxNesting)
            return std::nullopt;
        QCborArray array;
        for (const QVariant& item : value.toList()) {
            std::optional<QCborValue> cbor = CborOf(item, depth + 1);
            if (!cbor)
                return std::nullopt;
            array.append(*cbor);
        }
        return QCborValue(array);
    }
    case QMetaType::QVariantMap: {
        if (depth > kMaxNesting)
            return std::nullopt;
        QCborMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            std::optional<QCborValue> cbor = CborOf(it.value(), depth + 1);
            if (!cbor)
                return std::nullopt;
            map.insert(it.key(), *cbor);
        }
        return QCborValue(map);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> VariantOf(const QCborValue& value, int depth)
{
    switch (value.type()) {
    case QCborValue::Integer:
        return QVariant(qlonglong(value.toInteger()));
    case QCborValue::False:
    case QCborValue::True:
        return QVariant(value.toBool());
    case QCborValue::Double:
        return QVariant(value.toDouble());
    case QCborValue::String:
        return QVariant(value.toString());
    case QCborValue::ByteArray:
        return QVariant(value.toByteArray());
    case QCborValue::DateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return std::nullopt;
        return QVariant(date);
    }
    case QCborValue::Array: {
        if (depth > kMaxNesting)
            return std::nullopt;
        QVariantList list;
        for (const QCborValue& item : value.toArray()) {
            std::optional<QVariant> variant = VariantOf(item, depth + 1);
            if (!variant)
                return std::nullopt;
            list.append(*variant);
        }
        return QVariant(list);
    }
    case QCborValue::Map: {
        if (depth > kMaxNesting)
            return std::nullopt;
        QVariantMap map;
        const QCborMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            if (!it.key().isString())
                return std::nullopt;
            std::optional<QVariant> variant = VariantOf(it.value(), depth + 1);
            if (!variant)
                return std::nullopt;
            map.insert(it.key().toString(), *variant);
        }
        return QVariant(map);
    }
    default:
        // Undefined, null, simple values, other tags, URLs, UUIDs and regular expressions.
        return std::nullopt;
    }
}

} // namespace

std::optional<int64_t> Integer(const QVariantMap& encoding, const char* key, int64_t min, int64_t max)
{
    const std::optional<int64_t> value = IntegerOf(encoding.value(QString::fromLatin1(key)));
    if (!value || *value < min || *value > max)
        return std::nullopt;
    return value;
}

std::optional<QByteArray> Data(const QVariantMap& encoding, const char* key, qsizetype length)
{
    const QVariant value = encoding.value(QString::fromLatin1(key));
    if (value.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    QByteArray bytes = value.toByteArray();
    if (bytes.size() != length)
        return std::nullopt;
    return bytes;
}

std::optional<QString> Text(const QVariantMap& encoding, const char* key)
{
    const QVariant value = encoding.value(QString::fromLatin1(key));
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

bool Has(const QVariantMap& encoding, const char* key)
{
    return encoding.contains(QString::fromLatin1(key));
}

QByteArray ToCbor(const QVariantMap& encoding)
{
    return CF_GUARDED(QByteArray(), [&] {
        const std::optional<QCborValue> cbor = CborOf(QVariant(encoding), 1);
        CF_FAIL_IF(!cbor);
        return cbor->toCbor();
    });
}

std::optional<QVariantMap> FromCbor(const QByteArray& bytes)
{
    return CF_GUARDED(std::optional<QVariantMap>(), [&]() -> std::optional<QVariantMap> {
        QCborStreamReader reader(bytes);
        CF_FAIL_IF(!reader.isMap());
        const QCborValue value = QCborValue::fromCbor(reader);
        CF_FAIL_IF(reader.lastError() != QCborError::NoError);
        CF_FAIL_IF(reader.currentOffset() != bytes.size());
        const std::optional<QVariant> variant = VariantOf(value, 1);
        CF_FAIL_IF(!variant);
        return variant->toMap();
    });
}

} // namespace mw_SiteEncoding
