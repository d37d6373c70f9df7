/*
 * Makes UUIDs and converts them to and from text, with both text forms sharing one helper.
 */
#include "foundation/cf_UUID.h"

#include "foundation/cf_Failure.h"

namespace {

QString textOf(const QUuid& uuid)
{
    // With the default null argument, each call returns the text of a different UUID.
    return (uuid.isNull() ? QUuid::createUuid() : uuid).toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

QUuid cf_UUID::CreateUUID()
{
    return QUuid::createUuid();
}

cf_AutoRef<QString> cf_UUID::CreateUUIDString(const QUuid& uuid)
{
    return cf_AutoRef<QString>(textOf(uuid));
}

cf_AutoRef<QUuid> cf_UUID::CreateUUIDFromUUIDString(const QString& text)
{
    return CF_GUARDED(cf_AutoRef<QUuid>(), [&] {
        CF_FAIL_IF(text.isNull());
        const QUuid uuid = QUuid::fromString(text);
        // QUuid::fromString signals failure with a null UUID, so all-zero text is refused too.
        CF_FAIL_IF(uuid.isNull());
        return cf_AutoRef<QUuid>(uuid);
    });
}

std::string cf_UUID::CreateUUIDCString(const QUuid& uuid)
{
    return textOf(uuid).toStdString();
}
