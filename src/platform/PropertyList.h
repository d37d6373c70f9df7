#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace pf {

// XML property lists to and from QVariant.
//   dict -> QVariantMap, array -> QVariantList, string -> QString, integer -> qint64,
//   real -> double, true/false -> bool, date -> QDateTime (UTC), data -> QByteArray.
// Reading is all or nothing: malformed input gives no value and an error text, never a partial tree.
class PropertyList
{
public:
    static std::optional<QVariant> read(const QByteArray& xml, QString* error = nullptr);
    static std::optional<QVariant> readFile(const QString& path, QString* error = nullptr);

    // Empty result (and the error text) when the value holds a type a property list cannot carry.
    static QByteArray write(const QVariant& value, QString* error = nullptr);
    // Written atomically; false (and the error text) on failure, leaving an existing file intact.
    static bool writeFile(const QVariant& value, const QString& path, QString* error = nullptr);
};

} // namespace pf
