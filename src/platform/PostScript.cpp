#include "platform/PostScript.h"

#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <sys/resource.h>
#include <tuple>

#include <QCache>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "platform/Bundle.h"
#include "platform/CmykConversion.h"
#include "platform/PostScriptStore.h"
#include "platform/SpecialFolders.h"
#include "platform/ThreadHandOver.h"

namespace pf {

namespace {

using namespace std::chrono_literals;

constexpr auto kDefaultTimeLimit = 10s;
// The time limit bounds the interpreter's processor time, so that a busy machine does not stop ordinary
// work. Its wall-clock time is bounded too, far above, as a last resort for a run that waits instead.
constexpr int kWallTimeFactor = 12;
// Paths are drawn in 1/256 inch, so coordinates beyond this many points cannot be placed anyway.
constexpr double kCoordinateLimit = 1.0e6;
// The bounding-box device clips to its page: a large page with the origin in its middle.
constexpr int kMeasurePage = 20000;
constexpr int kMeasureOrigin = kMeasurePage / 2;
// Captured points kept in the cache before the least recently used captures go.
constexpr qsizetype kCacheBudget = 4 * 1024 * 1024;

std::atomic<qint64> sTimeLimitMs{-1};
std::atomic<qint64> sOutputLimit{PostScript::kDefaultOutputLimit};
std::atomic<int> sRunCount{0};
std::atomic<int> sMainThreadRunCount{0};
// Set when the program is ending: runs under way stop and none start.
std::atomic<bool> sEnding{false};
// How often a run looks whether the program is ending.
constexpr int kEndingPollMs = 100;

// One interpreter process at a time in the whole program, but for runs that outlast kLongRunMs (a
// hostile document, a busy machine): they stop holding the rest back and run on beside them.
constexpr int kLongRunMs = 1000;
std::mutex& runLock()
{
    static std::mutex lock;
    return lock;
}

struct Caches
{
    std::mutex lock;
    QCache<QByteArray, PostScript::Capture> captures{kCacheBudget};
    QCache<QByteArray, std::optional<QRectF>> bounds{4096};
    // Documents being captured or measured, by content; wakes those waiting when one ends.
    QSet<QByteArray> capturing;
    QSet<QByteArray> measuring;
    std::condition_variable settled;
};

// Never destroyed: a capture still running on a worker when the program ends finds it.
Caches& caches()
{
    static Caches& instance = *new Caches;
    return instance;
}

QByteArray contentKey(const QByteArray& document)
{
    return QCryptographicHash::hash(document, QCryptographicHash::Sha256);
}

const QByteArray& capturePrologue()
{
    static const QByteArray prologue = [] {
        QFile file(Bundle::main().pathForResource(QString::fromLatin1(PostScript::kPrologueResource),
                                                  QStringLiteral("ps")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return prologue;
}

// Raise when what a capture or a measurement holds, or how it is made, changes.
constexpr int kStoreVersion = 2;

const PostScriptStore& store()
{
    static const PostScriptStore instance = [] {
        const QString caches = SpecialFolders::caches();
        const QString identifier = Bundle::main().identifier();
        const QString folder = caches.isEmpty() || identifier.isEmpty()
                                   ? QString()
                                   : caches + QLatin1Char('/') + identifier + QStringLiteral("/PostScript");
        const QByteArray stamp = QByteArray::number(kStoreVersion) + ' ' +
                                 QByteArray::number(PostScript::kRasterResolution) + ' ' +
                                 QByteArray::number(PostScript::kRasterPixelLimit) + '\n' + capturePrologue();
        return PostScriptStore(folder, stamp);
    }();
    return instance;
}

struct RunResult
{
    PostScript::Status status = PostScript::Status::Failed;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs under way stop when the program ends, rather than hold its exit up to the time limit.
void stopRunsAtQuit()
{
    static const bool watching = [] {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return true;
        // Connected on the application's thread, which also ends the connection.
        const auto watch = [application] {
            QObject::connect(application, &QCoreApplication::aboutToQuit, [] { sEnding = true; });
        };
        if (QThread::currentThread() == application->thread())
            watch();
        else
            queueCall(application, watch);
        return true;
    }();
    Q_UNUSED(watching);
}

// Runs the interpreter on input fed through standard input, under the run lock and the time limit.
RunResult runInterpreter(QStringList arguments, const QByteArray& input)
{
    stopRunsAtQuit();
    RunResult result;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (program.isEmpty())
        return result;

    // The interpreter may write into its temporary folder, which would otherwise be the shared one. Its
    // standard output and error go to files in a second folder it is not told of.
    const QTemporaryDir scratch;
    const QTemporaryDir streams;
    if (!scratch.isValid() || !streams.isValid())
        return result;
    const QString outputPath = streams.filePath(QStringLiteral("output"));
    const QString errorPath = streams.filePath(QStringLiteral("error"));

    std::unique_lock locker(runLock());
    if (sEnding)
        return result;
    ++sRunCount;
    if (const QCoreApplication* application = QCoreApplication::instance();
        application && QThread::currentThread() == application->thread())
        ++sMainThreadRunCount;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Options from the environment could lift the sandbox or widen the search path.
    for (const QString& name : environment.keys())
        if (name.startsWith(QLatin1String("GS_")))
            environment.remove(name);
    environment.insert(QStringLiteral("TMPDIR"), scratch.path());
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(outputPath);
    process.setStandardErrorFile(errorPath);
    // The kernel stops every file, the two streams included, at the limit: a document that floods its
    // output is killed there (SIGXFSZ), without a core file. Past its processor time it is killed too
    // (SIGXCPU, then SIGKILL a second later).
    const rlim_t outputLimit = rlim_t(PostScript::outputLimit());
    const auto limit = PostScript::timeLimit();
    const rlim_t cpuSeconds = rlim_t(std::max<qint64>(1, (limit.count() + 999) / 1000));
    process.setChildProcessModifier([outputLimit, cpuSeconds] {
        const rlimit size{outputLimit, outputLimit};
        const rlimit noCore{0, 0};
        const rlimit processorTime{cpuSeconds, cpuSeconds + 1};
        setrlimit(RLIMIT_FSIZE, &size);
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_CPU, &processorTime);
    });
    arguments.prepend(QStringLiteral("-dSAFER"));
    arguments << QStringLiteral("-q") << QStringLiteral("-dBATCH")
              << QStringLiteral("-dNOPAUSE")
              // "-_" reads standard input as a file, in blocks; "-" would read it a byte at a time.
              << QStringLiteral("-P-") << QStringLiteral("-_");
    process.start(program, arguments);

    const QDeadlineTimer deadline(limit * kWallTimeFactor);
    if (!process.waitForStarted(int(deadline.remainingTime())))
        return result;
    process.write(input);
    process.closeWriteChannel();
    QElapsedTimer running;
    running.start();
    while (!process.waitForFinished(int(std::clamp<qint64>(deadline.remainingTime(), 1, kEndingPollMs)))) {
        if (locker.owns_lock() && running.hasExpired(kLongRunMs)) {
            locker.unlock();
            taskWaitsLong();
        }
        if (!sEnding && !deadline.hasExpired() && process.state() != QProcess::NotRunning)
            continue;
        if (process.state() == QProcess::NotRunning)
            break;
        process.kill();
        process.waitForFinished(-1);
        if (!sEnding)
            result.status = PostScript::Status::TimedOut;
        return result;
    }
    // A crashed process's exit code is the signal that ended it.
    if (process.exitStatus() != QProcess::NormalExit) {
        if (process.exitCode() == SIGXCPU || process.exitCode() == SIGKILL)
            result.status = PostScript::Status::ProcessorLimit;
        return result;
    }
    if (process.exitCode() != 0)
        return result;
    QFile output(outputPath);
    QFile error(errorPath);
    if (!output.open(QIODevice::ReadOnly) || !error.open(QIODevice::ReadOnly))
        return result;
    result.standardOutput = output.readAll();
    result.standardError = error.readAll();
    result.status = PostScript::Status::Done;
    return result;
}

QByteArray documentInput(const QByteArray& head, const QByteArray& document, const QByteArray& tail)
{
    QByteArray input;
    input.reserve(head.size() + document.size() + tail.size() + 2);
    input += head;
    input += '\n';
    input += document;
    input += '\n';
    input += tail;
    return input;
}

bool parseNumbers(QByteArrayView text, double* out, int count)
{
    int found = 0;
    qsizetype at = 0;
    while (found < count) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        qsizetype end = at;
        while (end < text.size() && text[end] != ' ')
            ++end;
        if (end == at)
            return false;
        bool ok = false;
        const double value = text.sliced(at, end - at).toDouble(&ok);
        if (!ok || !std::isfinite(value) || std::abs(value) > kCoordinateLimit)
            return false;
        out[found++] = value;
        at = end;
    }
    return true;
}

// The record a header line starts: a painted path, or a clip (*clipId set); none for other lines.
std::optional<PostScript::Path> parseHeader(QByteArrayView line, int* clipId)
{
    if (line.size() < 2 || line[1] != ' ')
        return std::nullopt;
    const char tag = line[0];
    const QByteArrayView rest = line.sliced(1);
    double n[5];
    PostScript::Path path;
    if (tag == 'C' || tag == 'D') {
        // Clips are numbered in order, each within an earlier one.
        if (!parseNumbers(rest, n, 2) || n[0] < 1 || n[1] < 0 || n[1] >= n[0] || n[0] > INT_MAX)
            return std::nullopt;
        *clipId = int(n[0]);
        path.clip = int(n[1]);
        path.paint = tag == 'D' ? PostScript::Path::Paint::EvenOddFill : PostScript::Path::Paint::Fill;
        return path;
    }
    const bool stroke = tag == 'S';
    const int count = stroke ? 5 : 4;
    if ((tag != 'F' && tag != 'O' && !stroke) || !parseNumbers(rest, n, count) || n[count - 1] < 0 ||
        n[count - 1] > INT_MAX)
        return std::nullopt;
    *clipId = 0;
    path.paint = stroke       ? PostScript::Path::Paint::Stroke
                 : tag == 'O' ? PostScript::Path::Paint::EvenOddFill
                              : PostScript::Path::Paint::Fill;
    path.red = std::clamp(n[0], 0.0, 1.0);
    path.green = std::clamp(n[1], 0.0, 1.0);
    path.blue = std::clamp(n[2], 0.0, 1.0);
    path.lineWidth = stroke ? std::abs(n[3]) : 0.0;
    path.clip = int(n[count - 1]);
    return path;
}

// Reads the records the capture prologue writes; lines that belong to no record are the document's
// own output and are skipped.
void parseCapture(const QByteArray& output, PostScript::Capture* capture, bool* raster)
{
    std::optional<PostScript::Path> path;
    // The CMYK colour the next header was painted with.
    std::optional<std::array<double, 4>> cmyk;
    int clipId = 0;
    qsizetype lineStart = 0;
    while (lineStart < output.size()) {
        qsizetype lineEnd = output.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = output.size();
        const QByteArrayView line = QByteArrayView(output).sliced(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.isEmpty())
            continue;
        double n[6];
        if (!path) {
            if (line == "R") {
                *raster = true;
            } else if (line == "Q") {
                capture->quit = true;
            } else if (line.startsWith("K ") && parseNumbers(line.sliced(1), n, 4)) {
                cmyk = std::array<double, 4>{n[0], n[1], n[2], n[3]};
            } else {
                path = parseHeader(line, &clipId);
                if (path && cmyk && clipId == 0) {
                    const std::array<double, 3> rgb =
                        CmykConversion::toRgb((*cmyk)[0], (*cmyk)[1], (*cmyk)[2], (*cmyk)[3]);
                    path->red = rgb[0];
                    path->green = rgb[1];
                    path->blue = rgb[2];
                }
                cmyk.reset();
            }
            continue;
        }
        if (line == "E") {
            // A trailing moveto (charpath leaves one at the advance) paints nothing.
            while (!path->commands.isEmpty() && path->commands.last() == PostScript::Path::kMoveTo) {
                path->commands.removeLast();
                path->points.removeLast();
            }
            // An empty clip is kept: nothing shows through it.
            if (clipId != 0)
                capture->clips.insert(clipId, std::move(*path));
            else if (!path->points.isEmpty())
                capture->paths.append(std::move(*path));
            path.reset();
            continue;
        }
        const char last = line[line.size() - 1];
        const QByteArrayView numbers = line.first(line.size() - 1);
        if (last == 'h' && line.size() == 1) {
            // Closing returns to the subpath's start, which the replay draws as a line.
            qsizetype start = path->commands.lastIndexOf(PostScript::Path::kMoveTo);
            if (start >= 0) {
                path->points.append(path->points.at(start));
                path->commands.append(PostScript::Path::kLineTo);
            }
        } else if ((last == 'm' || last == 'l') && parseNumbers(numbers, n, 2)) {
            path->points.append(QPointF(n[0], n[1]));
            path->commands.append(last == 'm' ? PostScript::Path::kMoveTo : PostScript::Path::kLineTo);
        } else if (last == 'c' && parseNumbers(numbers, n, 6)) {
            for (int i = 0; i < 6; i += 2) {
                path->points.append(QPointF(n[i], n[i + 1]));
                path->commands.append(PostScript::Path::kCurveTo);
            }
        } else {
            // Something else interrupted the record: drop it.
            path.reset();
        }
    }
}

// The document drawn by the interpreter into a bitmap with a transparent background, covering the box
// (points, y up) at print resolution or less; the bitmap's box is returned beside it.
std::pair<QImage, QRectF> renderRaster(const QByteArray& document, const QRectF& box)
{
    const double area = box.width() * box.height();
    if (!(area > 0))
        return {};
    double resolution = PostScript::kRasterResolution;
    const double pixelsPerPoint2 = (resolution / 72.0) * (resolution / 72.0);
    if (area * pixelsPerPoint2 > double(PostScript::kRasterPixelLimit))
        resolution = 72.0 * std::sqrt(double(PostScript::kRasterPixelLimit) / area);
    const int width = std::max(1, int(std::ceil(box.width() * resolution / 72.0)));
    const int height = std::max(1, int(std::ceil(box.height() * resolution / 72.0)));

    const QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString output = folder.filePath(QStringLiteral("raster.png"));
    const auto number = [](double v) { return QByteArray::number(v, 'f', 4); };
    // The document's own showpage is a no-op; one page is printed at the end whatever it does.
    const QByteArray head =
        "userdict /showpage {} put " + number(-box.left()) + ' ' + number(-box.top()) + " translate";
    const RunResult run = runInterpreter(
        {QStringLiteral("-sDEVICE=pngalpha"), QStringLiteral("-dFIXEDMEDIA"),
         QStringLiteral("-r") + QString::number(resolution, 'f', 4),
         QStringLiteral("-g%1x%2").arg(width).arg(height), QStringLiteral("-dGraphicsAlphaBits=4"),
         QStringLiteral("-dTextAlphaBits=4"), QStringLiteral("-sOutputFile=") + output},
        documentInput(head, document, "systemdict /showpage get exec\n"));
    if (run.status != PostScript::Status::Done)
        return {};
    QImage image(output, "PNG");
    if (image.isNull() || image.width() != width || image.height() != height)
        return {};
    const QRectF covered(box.topLeft(), QSizeF(width * 72.0 / resolution, height * 72.0 / resolution));
    return {image.convertToFormat(QImage::Format_ARGB32_Premultiplied), covered};
}

qsizetype captureCost(const PostScript::Capture& capture)
{
    // A captured point takes about as much memory as 16 bytes of a bitmap.
    qsizetype points = 1 + capture.raster.sizeInBytes() / 16;
    for (const PostScript::Path& path : capture.paths)
        points += path.points.size();
    for (const PostScript::Path& path : capture.clips)
        points += path.points.size();
    return std::min(points, kCacheBudget);
}

// The kept capture of a content key, from memory or else from disk (then kept in memory too).
std::optional<PostScript::Capture> keptCapture(const QByteArray& key)
{
    Caches& cache = caches();
    {
        const std::lock_guard locker(cache.lock);
        if (const PostScript::Capture* known = cache.captures.object(key))
            return *known;
    }
    std::optional<PostScript::Capture> stored = store().readCapture(key);
    if (stored) {
        const std::lock_guard locker(cache.lock);
        cache.captures.insert(key, new PostScript::Capture(*stored), captureCost(*stored));
    }
    return stored;
}

std::optional<std::optional<QRectF>> keptBounds(const QByteArray& key)
{
    Caches& cache = caches();
    {
        const std::lock_guard locker(cache.lock);
        if (const std::optional<QRectF>* known = cache.bounds.object(key))
            return *known;
    }
    std::optional<std::optional<QRectF>> stored = store().readBounds(key);
    if (stored) {
        const std::lock_guard locker(cache.lock);
        cache.bounds.insert(key, new std::optional<QRectF>(*stored));
    }
    return stored;
}

// Claims the key for this thread's run. A run of the key under way elsewhere is waited for first; false
// when it left its result kept (look it up again).
bool claim(QSet<QByteArray>& working, const QByteArray& key, const std::function<bool()>& kept)
{
    Caches& cache = caches();
    std::unique_lock locker(cache.lock);
    bool waited = false;
    while (working.contains(key)) {
        cache.settled.wait(locker);
        waited = true;
    }
    if (waited && kept())
        return false;
    working.insert(key);
    return true;
}

void release(QSet<QByteArray>& working, const QByteArray& key)
{
    Caches& cache = caches();
    const std::lock_guard locker(cache.lock);
    working.remove(key);
    cache.settled.notify_all();
}

} // namespace

PostScript::Capture PostScript::capture(const QByteArray& document)
{
    const QByteArray key = contentKey(document);
    Caches& cache = caches();
    for (;;) {
        if (std::optional<Capture> kept = keptCapture(key))
            return *std::move(kept);
        if (claim(cache.capturing, key, [&] { return cache.captures.contains(key); }))
            break;
    }
    const auto done = qScopeGuard([&] { release(cache.capturing, key); });

    Capture result;
    const QByteArray& prologue = capturePrologue();
    if (!prologue.isEmpty()) {
        const RunResult run = runInterpreter({QStringLiteral("-sDEVICE=nullpage")},
                                             documentInput(prologue, document, QByteArray()));
        result.status = run.status;
        bool raster = false;
        if (run.status == Status::Done)
            parseCapture(run.standardOutput, &result, &raster);
        // A document that quit before painting anything has nothing to show: it failed.
        if (result.quit && !raster && result.paths.isEmpty())
            result.status = Status::Failed;
        if (raster) {
            // Images, shadings and patterns are drawn by the interpreter, and with them the whole
            // document, so that what lies above and below them keeps its order.
            result.paths.clear();
            result.clips.clear();
            const std::optional<QRectF> box = measureBounds(document);
            if (box)
                std::tie(result.raster, result.rasterBox) = renderRaster(document, *box);
            if (result.raster.isNull() && result.status == Status::Done)
                result.status = Status::Failed;
        }
    }

    // Failures may come from the limits or a missing interpreter: only what succeeded is kept on disk. A
    // run stopped at the wall-clock deadline is not kept at all: the next drawing tries again.
    if (result.ok())
        store().writeCapture(key, result);
    if (result.status != Status::TimedOut) {
        const std::lock_guard locker(cache.lock);
        cache.captures.insert(key, new Capture(result), captureCost(result));
    }
    return result;
}

std::optional<QRectF> PostScript::measureBounds(const QByteArray& document)
{
    const QByteArray key = contentKey(document);
    Caches& cache = caches();
    for (;;) {
        if (const std::optional<std::optional<QRectF>> kept = keptBounds(key))
            return *kept;
        if (claim(cache.measuring, key, [&] { return cache.bounds.contains(key); }))
            break;
    }
    const auto done = qScopeGuard([&] { release(cache.measuring, key); });

    const QByteArray origin = QByteArray::number(kMeasureOrigin);
    const QByteArray page = QByteArray::number(kMeasurePage);
    const RunResult run = runInterpreter(
        {QStringLiteral("-sDEVICE=bbox"), QStringLiteral("-dFIXEDMEDIA"),
         QStringLiteral("-dDEVICEWIDTHPOINTS=") + QString::fromLatin1(page),
         QStringLiteral("-dDEVICEHEIGHTPOINTS=") + QString::fromLatin1(page)},
        // A document that ends without showpage is still measured; a second, empty page adds nothing.
        documentInput(origin + ' ' + origin + " translate", document, "showpage\n"));

    std::optional<QRectF> bounds;
    if (run.status == Status::Done) {
        static const QByteArray kHiResTag = "%%HiResBoundingBox:";
        for (const QByteArray& line : run.standardError.split('\n')) {
            double n[4];
            if (!line.startsWith(kHiResTag) ||
                !parseNumbers(QByteArrayView(line).sliced(kHiResTag.size()), n, 4))
                continue;
            const QRectF box(QPointF(n[0] - kMeasureOrigin, n[1] - kMeasureOrigin),
                             QPointF(n[2] - kMeasureOrigin, n[3] - kMeasureOrigin));
            if (box.width() > 0 && box.height() > 0)
                bounds = bounds ? bounds->united(box) : box;
        }
    }

    if (run.status == Status::Done)
        store().writeBounds(key, bounds);
    if (run.status != Status::TimedOut) {
        const std::lock_guard locker(cache.lock);
        cache.bounds.insert(key, new std::optional<QRectF>(bounds));
    }
    return bounds;
}

bool PostScript::hasCapture(const QByteArray& document)
{
    return keptCapture(contentKey(document)).has_value();
}

bool PostScript::hasBounds(const QByteArray& document)
{
    return keptBounds(contentKey(document)).has_value();
}

QByteArray PostScript::convertToPdf(const QByteArray& document, const QRectF& box)
{
    const QTemporaryDir folder;
    if (!folder.isValid() || box.isEmpty())
        return {};
    const auto number = [](double v) { return QByteArray::number(v, 'f', 4); };
    const QByteArray page = "<< /PageSize [" + number(box.width()) + ' ' + number(box.height()) +
                            "] >> setpagedevice " + number(-box.left()) + ' ' + number(-box.top()) +
                            " translate";
    const QString output = folder.filePath(QStringLiteral("converted.pdf"));
    const RunResult run =
        runInterpreter({QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + output},
                       documentInput(page, document, QByteArray()));
    if (run.status != Status::Done)
        return {};
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<const PostScript::Path*> PostScript::clipChain(const Capture& capture, int clip)
{
    QList<const Path*> chain;
    // Clips are only ever made within earlier ones, so the walk ends.
    for (int at = clip; at != 0;) {
        const auto found = capture.clips.constFind(at);
        if (found == capture.clips.cend())
            break;
        chain.prepend(&found.value());
        at = found->clip < at ? found->clip : 0;
    }
    return chain;
}

namespace {

QPainterPath outlineOf(const PostScript::Path& path, const QTransform& transform)
{
    QPainterPath outline;
    for (qsizetype i = 0; i < path.points.size(); ++i) {
        const QPointF point = transform.map(path.points[i]);
        if (path.commands[i] == PostScript::Path::kMoveTo) {
            outline.moveTo(point);
        } else if (path.commands[i] == PostScript::Path::kCurveTo && i + 2 < path.points.size()) {
            outline.cubicTo(point, transform.map(path.points[i + 1]), transform.map(path.points[i + 2]));
            i += 2;
        } else {
            outline.lineTo(point);
        }
    }
    outline.setFillRule(path.paint == PostScript::Path::Paint::EvenOddFill ? Qt::OddEvenFill
                                                                           : Qt::WindingFill);
    return outline;
}

} // namespace

QTransform PostScript::Capture::rasterTransform() const
{
    if (raster.isNull())
        return {};
    return QTransform(rasterBox.width() / raster.width(), 0, 0, -rasterBox.height() / raster.height(),
                      rasterBox.left(), rasterBox.bottom());
}

void PostScript::paint(const Capture& capture, QPainter& painter, const QTransform& transform)
{
    const double widthScale = std::sqrt(std::abs(transform.determinant()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!capture.raster.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(capture.rasterTransform() * transform, true);
        painter.drawImage(QPointF(0, 0), capture.raster);
    }
    int clip = 0;
    for (const Path& path : capture.paths) {
        if (path.clip != clip) {
            if (clip != 0)
                painter.restore();
            clip = path.clip;
            if (clip != 0) {
                painter.save();
                for (const Path* region : clipChain(capture, clip))
                    painter.setClipPath(outlineOf(*region, transform),
                                        painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            }
        }
        const QPainterPath outline = outlineOf(path, transform);
        const QColor colour = QColor::fromRgbF(float(path.red), float(path.green), float(path.blue));
        if (path.paint == Path::Paint::Stroke)
            painter.strokePath(outline, QPen(colour, path.lineWidth * widthScale, Qt::SolidLine, Qt::FlatCap,
                                             Qt::MiterJoin));
        else
            painter.fillPath(outline, colour);
    }
    if (clip != 0)
        painter.restore();
    painter.restore();
}

std::chrono::milliseconds PostScript::timeLimit()
{
    const qint64 stored = sTimeLimitMs.load();
    if (stored >= 0)
        return std::chrono::milliseconds(stored);
    bool ok = false;
    const double seconds = Bundle::main().infoValue(QString::fromLatin1(kTimeLimitKey)).toDouble(&ok);
    return ok && seconds > 0 ? std::chrono::milliseconds(qint64(seconds * 1000)) : kDefaultTimeLimit;
}

void PostScript::setTimeLimit(std::chrono::milliseconds limit)
{
    sTimeLimitMs = std::max<qint64>(limit.count(), 0);
}

qint64 PostScript::outputLimit()
{
    return sOutputLimit.load();
}

void PostScript::setOutputLimit(qint64 bytes)
{
    sOutputLimit = std::max<qint64>(bytes, 1);
}

int PostScript::runCount()
{
    return sRunCount.load();
}

int PostScript::mainThreadRunCount()
{
    return sMainThreadRunCount.load();
}

void PostScript::clearCache()
{
    clearMemoryCache();
    store().clear();
}

void PostScript::clearMemoryCache()
{
    Caches& cache = caches();
    const std::lock_guard locker(cache.lock);
    cache.captures.clear();
    cache.bounds.clear();
}

QString PostScript::storeFolder()
{
    return store().folder();
}

} // namespace pf
