#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

// Keeps a copy of every document a test reads in the folder PW_FUZZ_CORPUS names, under the given
// subfolder: the fuzzers' seeds are the tests' fixtures. Does nothing without the variable.
inline void keepAsFuzzSeed(const QString& subfolder, const QByteArray& bytes)
{
    const QString root = qEnvironmentVariable("PW_FUZZ_CORPUS");
    if (root.isEmpty())
        return;
    const QString folder = root + u'/' + subfolder;
    QDir().mkpath(folder);
    QFile file(
        folder + u'/' +
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16)));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
