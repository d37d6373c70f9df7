#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace pwtest {

QString homeFolder()
{
    return qEnvironmentVariable("HOME");
}

QString fixturePath(const QString& relative)
{
    return QDir(QStringLiteral(PW_TEST_FIXTURES_DIR)).filePath(relative);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace pwtest
