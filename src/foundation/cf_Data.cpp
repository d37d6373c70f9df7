/*
 * Reads whole local files and hashes byte arrays, each public method running under CF_GUARDED.
 * Both digests share digestOf, which raises without catching and so needs its caller's guard.
 */
#include "foundation/cf_Data.h"

#include <QCryptographicHash>
#include <QFile>

#include "foundation/cf_Failure.h"
#include "platform/RegularFile.h"

namespace {

cf_AutoRef<QString> digestOf(const QByteArray& data, QCryptographicHash::Algorithm algorithm)
{
    CF_FAIL_IF(data.isEmpty());
    return cf_AutoRef<QString>(QString::fromLatin1(QCryptographicHash::hash(data, algorithm).toHex()));
}

} // namespace

cf_AutoRef<QByteArray> cf_Data::GetContentOfFile(const QUrl& url)
{
    return CF_GUARDED(cf_AutoRef<QByteArray>(), [&] {
        CF_FAIL_IF(!url.isLocalFile());
        QFile file(url.toLocalFile());
        CF_FAIL_IF(!pf::RegularFile::open(file));
        QByteArray contents = file.readAll();
        // readAll returns whatever it got and cannot signal an error itself, so a read cut short
        // shows only in error().
        CF_FAIL_IF(file.error() != QFileDevice::NoError);
        // An empty file may read as a null array, which callers could not tell from missing data.
        if (contents.isNull())
            contents = QByteArray("", 0);
        return cf_AutoRef<QByteArray>(contents);
    });
}

cf_AutoRef<QString> cf_Data::GenerateSHA1(const QByteArray& data)
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] { return digestOf(data, QCryptographicHash::Sha1); });
}

cf_AutoRef<QString> cf_Data::GenerateMD5(const QByteArray& data)
{
    return CF_GUARDED(cf_AutoRef<QString>(), [&] { return digestOf(data, QCryptographicHash::Md5); });
}
