#include "support/TestSupport.h"

#include <cstdlib>
#include <sys/stat.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

int fileMode(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

::testing::AssertionResult matchesGoldenImage(const QImage& image, const QString& relative,
                                              int channelSumTolerance, int allowedPixels)
{
    const QString path = fixturePath(relative);
    if (qEnvironmentVariableIsSet("PW_WRITE_GOLDENS")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        image.save(path);
    }
    const QImage golden = QImage(path).convertToFormat(image.format());
    if (golden.isNull() || golden.size() != image.size())
        return ::testing::AssertionFailure() << "no golden image of that size at " << path.toStdString();
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor a = image.pixelColor(x, y), b = golden.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) >
                channelSumTolerance)
                ++differing;
        }
    if (differing <= allowedPixels)
        return ::testing::AssertionSuccess();
    const QString actual =
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QFileInfo(relative).completeBaseName() + QStringLiteral("-actual.png"));
    image.save(actual);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << path.toStdString()
                                         << "; actual image written to " << actual.toStdString();
}

} // namespace pwtest
