#include "engine/graphics/cf_PdfDrawing.h"

#include <algorithm>
#include <cmath>

#include <sys/resource.h>

#include <QBuffer>
#include <QCache>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPainter>
#include <QProcess>

#include "engine/graphics/cf_PdfDrawingFormat.h"

namespace {

QMutex sMutex;
int sDrawingsMade = 0;

QCache<QByteArray, cf_PdfDrawing::Page>& Cache()
{
    static QCache<QByteArray, cf_PdfDrawing::Page> cache(cf_PdfDrawing::kCacheBytes);
    return cache;
}

// Beside the program's modules when installed, else the build tree's copy.
QString DrawingProgram()
{
    if (QCoreApplication::instance()) {
        const QString installed =
            QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral("../lib/plumewick/") + QStringLiteral(PW_PDF_DRAW_PROGRAM_NAME));
        if (QFileInfo(installed).isExecutable())
            return installed;
    }
    return QStringLiteral(PW_PDF_DRAW_PROGRAM_PATH);
}

cf_PdfDrawing::Page Failure(const QString& why)
{
    cf_PdfDrawing::Page page;
    page.failure = why;
    return page;
}

cf_PdfDrawing::Page Draw(const QByteArray& pdf)
{
    if (pdf.size() > cf_PdfDrawingFormat::kMaxPdfBytes)
        return Failure(QStringLiteral("The PDF is larger than a placed PDF may be."));
    QProcess process;
    process.setProgram(DrawingProgram());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([] {
        const rlimit memory{rlim_t(cf_PdfDrawing::kMemoryLimitBytes),
                            rlim_t(cf_PdfDrawing::kMemoryLimitBytes)};
        const rlimit time{rlim_t(cf_PdfDrawing::kTimeLimitSeconds),
                          rlim_t(cf_PdfDrawing::kTimeLimitSeconds + 1)};
        ::setrlimit(RLIMIT_AS, &memory);
        ::setrlimit(RLIMIT_CPU, &time);
    });
    process.start();
    if (!process.waitForStarted())
        return Failure(
            QStringLiteral("The PDF drawing program cannot be started: %1").arg(process.errorString()));
    process.write(pdf);
    process.closeWriteChannel();
    if (!process.waitForFinished(cf_PdfDrawing::kTimeLimitSeconds * 1000)) {
        process.kill();
        process.waitForFinished();
        return Failure(QStringLiteral("The PDF took longer than %1 seconds to draw.")
                           .arg(cf_PdfDrawing::kTimeLimitSeconds));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return Failure(QStringLiteral("Drawing the PDF failed (it may be damaged or too large to draw)."));
    if (process.exitCode() != 0)
        return Failure(QStringLiteral("The PDF has no page that can be drawn."));
    QDataStream stream(process.readAllStandardOutput());
    stream.setVersion(cf_PdfDrawingFormat::kStreamVersion);
    quint32 magic = 0;
    QSizeF size;
    QByteArray recorded;
    stream >> magic >> size >> recorded;
    auto picture = std::make_shared<QPicture>();
    QBuffer buffer(&recorded);
    buffer.open(QIODevice::ReadOnly);
    if (stream.status() != QDataStream::Ok || magic != cf_PdfDrawingFormat::kMagic || !picture->load(&buffer))
        return Failure(QStringLiteral("The PDF drawing program answered something unreadable."));
    cf_PdfDrawing::Page page;
    page.size = size;
    page.picture = std::move(picture);
    return page;
}

} // namespace

cf_PdfDrawing::Page cf_PdfDrawing::FirstPage(const QByteArray& pdf)
{
    const QByteArray key = QCryptographicHash::hash(pdf, QCryptographicHash::Sha256);
    {
        const QMutexLocker lock(&sMutex);
        if (const Page* kept = Cache().object(key))
            return *kept;
        ++sDrawingsMade;
    }
    Page page = Draw(pdf);
    const QMutexLocker lock(&sMutex);
    const qsizetype cost = page.picture ? qsizetype(page.picture->size()) : 1;
    Cache().insert(key, new Page(page), std::min(cost, kCacheBytes));
    return page;
}

QImage cf_PdfDrawing::FirstPageImage(const QByteArray& pdf, int largestSide)
{
    const Page page = FirstPage(pdf);
    const double longer = std::max(page.size.width(), page.size.height());
    if (!page.ok() || longer <= 0 || largestSide < 1)
        return {};
    const double scale = largestSide / longer;
    QImage image(std::max(1, int(std::lround(page.size.width() * scale))),
                 std::max(1, int(std::lround(page.size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    painter.drawPicture(0, 0, *page.picture);
    return image;
}

void cf_PdfDrawing::Clear()
{
    const QMutexLocker lock(&sMutex);
    Cache().clear();
}

int cf_PdfDrawing::DrawingsMade()
{
    const QMutexLocker lock(&sMutex);
    return sDrawingsMade;
}
