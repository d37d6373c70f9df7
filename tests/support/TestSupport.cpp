#include "support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Sanitizers.h"

#ifdef PW_ADDRESS_SANITIZER
// The sanitizer runtime's allocator interface (GCC ships the runtime without its header).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace pwtest {

namespace {

struct Comparison
{
    QString problem; // empty when the images match
    int differing = 0;
};

Comparison compare(const QImage& actual, const QImage& golden, int tolerance, int allowedPixels)
{
    if (golden.isNull())
        return {QStringLiteral("no golden image"), 0};
    if (golden.size() != actual.size())
        return {QStringLiteral("the golden image is %1 x %2, the actual one %3 x %4")
                    .arg(golden.width())
                    .arg(golden.height())
                    .arg(actual.width())
                    .arg(actual.height()),
                0};
    Comparison result;
    QString first;
    for (int y = 0; y < golden.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(golden.constScanLine(y));
        for (int x = 0; x < golden.width(); ++x) {
            const int difference =
                std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                          std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
            if (difference <= tolerance)
                continue;
            if (result.differing++ == 0)
                first = QStringLiteral("first at (%1, %2) by %3").arg(x).arg(y).arg(difference);
        }
    }
    if (result.differing > allowedPixels)
        result.problem = QStringLiteral("%1 pixels differ by more than %2 (%3 allowed), %4")
                             .arg(result.differing)
                             .arg(tolerance)
                             .arg(allowedPixels)
                             .arg(first);
    return result;
}

} // namespace

QString homeFolder()
{
    return qEnvironmentVariable("HOME");
}

QString fixturePath(const QString& relative)
{
    return QDir(QStringLiteral(PW_TEST_FIXTURES_DIR)).filePath(relative);
}

QString outputPath(const QString& relative)
{
    const QString path = QDir(QStringLiteral(PW_TEST_OUTPUT_DIR)).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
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

::testing::AssertionResult matchesGoldenImage(const QImage& image, const QString& relative, int tolerance,
                                              int allowedPixels)
{
    const QString goldenPath = fixturePath(relative);
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    const Comparison comparison =
        compare(actual, QImage(goldenPath).convertToFormat(QImage::Format_ARGB32), tolerance, allowedPixels);
    if (comparison.problem.isEmpty())
        return ::testing::AssertionSuccess();
    if (qEnvironmentVariableIntValue("PW_WRITE_GOLDENS") == 1) {
        QDir().mkpath(QFileInfo(goldenPath).absolutePath());
        if (!actual.save(goldenPath))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath.toStdString();
        return ::testing::AssertionSuccess() << "rewrote " << goldenPath.toStdString();
    }
    const QString actualPath = outputPath(relative);
    actual.save(actualPath);
    return ::testing::AssertionFailure()
           << goldenPath.toStdString() << ": " << comparison.problem.toStdString()
           << "; actual image written to " << actualPath.toStdString();
}

QByteArray pdfOfObjects(const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    return pdf + "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
}

QByteArray slowPdf(int fills)
{
    QByteArray content = "1 0 0 rg 0 0 200 100 re f\n";
    content.reserve(fills * 24);
    for (int i = 0; i < fills; ++i)
        content += QByteArray::number(i % 199) + ' ' + QByteArray::number((i / 199) % 99) + " 1 1 re f\n";
    // A zlib stream, as FlateDecode reads it: qCompress puts the length in front.
    const QByteArray stream = qCompress(content).mid(4);
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(stream.size()) + " /Filter /FlateDecode >>\nstream\n" + stream +
            "\nendstream",
    };
    return pdfOfObjects(objects);
}

namespace {

#ifdef PW_ADDRESS_SANITIZER
// The address sanitizer keeps what is freed in a quarantine, so the process's resident peak grows with every
// block let go; under it the child counts the bytes allocated and not yet freed instead.
std::atomic<long> heapLive{0};
std::atomic<long> heapPeak{0};

void countMalloc(const volatile void*, size_t size)
{
    const long now = heapLive += long(size);
    long peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

void countFree(const volatile void* block)
{
    heapLive -= long(__sanitizer_get_allocated_size(block));
}
#endif

} // namespace

PeakGrowth peakGrowthOf(const std::function<bool()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {};
    }
    if (child == 0) {
        ::close(channel[0]);
#ifdef PW_ADDRESS_SANITIZER
        __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree);
        const bool done = work();
        const long result[2] = {done ? 1L : 0L, heapPeak / 1024};
#elif defined(PW_THREAD_SANITIZER)
        // Its shadow memory fills the resident size, and its allocator tells no hooks: not measured.
        const long result[2] = {work() ? 1L : 0L, -1L};
#else
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const auto status = [](const char* key) {
            std::ifstream in("/proc/self/status");
            std::string line;
            while (std::getline(in, line))
                if (line.rfind(key, 0) == 0)
                    return std::stol(line.substr(std::string(key).size()));
            return -1L;
        };
        const long before = status("VmRSS:");
        const long result[2] = {work() ? 1L : 0L, status("VmHWM:") - before};
#endif
        (void)!::write(channel[1], result, sizeof result);
        ::_exit(0);
    }
    ::close(channel[1]);
    long result[2] = {0, -1};
    const bool read = ::read(channel[0], result, sizeof result) == sizeof result;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return {read && result[0] == 1, read ? result[1] : -1};
}

} // namespace pwtest
