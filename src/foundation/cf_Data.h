#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "foundation/cf_AutoRef.h"

// A file's contents, and digests of data as lower-case hexadecimal text (40 digits for SHA-1, 32 for
// MD5). Failures are reported and give an empty holder.
class cf_Data
{
public:
    // The whole file; an empty file gives empty (not null) data.
    static cf_AutoRef<QByteArray> GetContentOfFile(const QUrl& url);
    // Null or empty data is an error, not the digest of nothing.
    static cf_AutoRef<QString> GenerateSHA1(const QByteArray& data);
    static cf_AutoRef<QString> GenerateMD5(const QByteArray& data);
};
