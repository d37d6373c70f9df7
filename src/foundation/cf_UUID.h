#pragma once

#include <string>

#include <QString>
#include <QUuid>

#include "foundation/cf_AutoRef.h"

// New UUIDs and their text: 36 characters, upper-case hexadecimal groups 8-4-4-4-12 with hyphens.
// A null (nil) UUID argument stands for "make a fresh one".
class cf_UUID
{
public:
    static QUuid CreateUUID();
    static cf_AutoRef<QString> CreateUUIDString(const QUuid& uuid = QUuid());
    // Text with or without braces; a null or unreadable text is reported and gives an empty holder.
    static cf_AutoRef<QUuid> CreateUUIDFromUUIDString(const QString& text);
    static std::string CreateUUIDCString(const QUuid& uuid = QUuid());
};
