#include "engine/graphics/cf_PdfDrawing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>

#include <sys/resource.h>

#include <QBuffer>
#include <QCache>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QThreadPool>

#include "engine/graphics/cf_PdfDeclaredImages.h"
#include "engine/graphics/cf_PdfDrawingFormat.h"
#include "engine/graphics/cf_PdfDrawingNotifier.h"
#include "platform/ThreadHandOver.h"

namespace {

namespace format = cf_PdfDrawingFormat;

// A page drawn for one request: a recorded picture, or pixels of one size; or why it failed.
struct Drawn
{
    QSizeF size;
    std::shared_ptr<const QPicture> picture;
    QImage pixels;
    QString failure;
    // The drawing was stopped at the wall-clock deadline (a busy machine) rather than failing for the
    // PDF's own sake: a later drawing may well succeed.
    bool stopped = false;

    [[nodiscard]] qsizetype Cost() const
    {
        const qsizetype bytes = picture ? qsizetype(picture->size()) : pixels.sizeInBytes();
        return std::clamp<qsizetype>(bytes, 1, cf_PdfDrawing::kCacheBytes);
    }
};
using DrawnPtr = std::shared_ptr<const Drawn>;

// Side 0 asks for the recorded picture.
constexpr int kPictureSide = 0;
// How often a drawing that is under way looks whether the program is ending.
constexpr int kStopPollMs = 100;
// Drawings made at once, beside the main thread; a drawing that runs past kLongDrawMs no longer counts.
constexpr int kDrawingThreads = 2;
constexpr int kLongDrawMs = 1000;
// PDF contents whose digest is remembered (they stay in memory while remembered).
constexpr int kDigestsKept = 32;

std::atomic<bool> sStopping = false;
std::atomic<int> sTimeLimitSeconds = cf_PdfDrawing::kTimeLimitSeconds;
thread_local cf_PdfDrawing::ScreenDrawing* sScreen = nullptr;

struct Store
{
    std::mutex mutex;
    std::condition_variable settled;
    // Content digest and side -> drawing.
    QCache<QByteArray, DrawnPtr> drawings{cf_PdfDrawing::kCacheBytes};
    // Content digest -> why it cannot be drawn; no size of it is asked for again, except after a stopped
    // drawing: then a screen asks again once the rest has passed, and a drawing that waits at once.
    struct Failed
    {
        QString why;
        bool stopped = false;
        QDeadlineTimer rest;
    };
    QHash<QByteArray, Failed> failures;
    QHash<QByteArray, QSizeF> pageSizes;
    QHash<QByteArray, std::shared_future<DrawnPtr>> pending;
    // Keys of the work given to DrawSoon that is under way, and of work that failed lately, which a
    // screen does not ask for again before the rest has passed.
    QSet<QByteArray> working;
    QHash<QByteArray, QDeadlineTimer> resting;
    // The digest of the contents drawn last, by their data: a redraw does not digest the PDF again.
    // The entries hold their bytes, so an address cannot be reused for other contents while it is here.
    QList<std::pair<QByteArray, QByteArray>> digests;
    int drawingsMade = 0;
};

Store& TheStore()
{
    static Store store;
    return store;
}

// Draws for requests that do not wait. Running drawings stop when the program ends.
QThreadPool& Pool()
{
    struct Owner
    {
        QThreadPool pool;
        Owner()
        {
            pool.setMaxThreadCount(kDrawingThreads);
            if (QCoreApplication* application = QCoreApplication::instance())
                QObject::connect(application, &QCoreApplication::aboutToQuit, [] { sStopping = true; });
        }
        ~Owner()
        {
            sStopping = true;
            pool.waitForDone();
        }
    };
    static Owner owner;
    return owner.pool;
}

QByteArray Digest(const QByteArray& pdf)
{
    Store& store = TheStore();
    {
        const std::lock_guard lock(store.mutex);
        for (const auto& [bytes, digest] : std::as_const(store.digests))
            if (bytes.constData() == pdf.constData() && bytes.size() == pdf.size())
                return digest;
    }
    QByteArray digest = QCryptographicHash::hash(pdf, QCryptographicHash::Sha256);
    const std::lock_guard lock(store.mutex);
    store.digests.prepend({pdf, digest});
    if (store.digests.size() > kDigestsKept)
        store.digests.removeLast();
    return digest;
}

QByteArray RequestKey(const QByteArray& content, int side)
{
    return content + ':' + QByteArray::number(side);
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

DrawnPtr Failure(const QString& why, bool stopped = false)
{
    auto drawn = std::make_shared<Drawn>();
    drawn->failure = why;
    drawn->stopped = stopped;
    return drawn;
}

QDeadlineTimer Rest()
{
    return QDeadlineTimer(std::chrono::seconds(cf_PdfDrawing::kRestSeconds));
}

// The failure kept for the content, unless the request may try again; the store's mutex is held.
const Store::Failed* KeptFailure(Store& store, const QByteArray& content, bool wait)
{
    const auto failed = store.failures.constFind(content);
    if (failed == store.failures.cend())
        return nullptr;
    if (failed->stopped && (wait || failed->rest.hasExpired())) {
        store.failures.erase(failed);
        return nullptr;
    }
    return &failed.value();
}

DrawnPtr ReadPicture(QDataStream& stream, const QSizeF& size)
{
    QByteArray recorded;
    stream >> recorded;
    auto picture = std::make_shared<QPicture>();
    QBuffer buffer(&recorded);
    buffer.open(QIODevice::ReadOnly);
    if (stream.status() != QDataStream::Ok || !picture->load(&buffer))
        return nullptr;
    auto drawn = std::make_shared<Drawn>();
    drawn->size = size;
    drawn->picture = std::move(picture);
    return drawn;
}

// The pixels stay in the program's answer, which the image keeps alive: no copy of a large page.
DrawnPtr ReadPixels(const QByteArray& answer, QDataStream& stream, const QSizeF& size, int side)
{
    QSize pixels;
    quint32 length = 0;
    stream >> pixels >> length;
    if (stream.status() != QDataStream::Ok || pixels.width() < 0 || pixels.height() < 0 ||
        std::max(pixels.width(), pixels.height()) > side + 1)
        return nullptr;
    auto drawn = std::make_shared<Drawn>();
    drawn->size = size;
    if (pixels.isEmpty())
        return length == 0 || length == 0xffffffff ? drawn : nullptr;
    const qint64 offset = stream.device()->pos();
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    if (qint64(length) != bytes || answer.size() - offset != bytes)
        return nullptr;
    const uchar* first = reinterpret_cast<const uchar*>(answer.constData()) + offset;
    if (reinterpret_cast<quintptr>(first) % alignof(quint32) != 0) {
        drawn->pixels = QImage(pixels, format::kPixelFormat);
        if (!drawn->pixels.isNull())
            std::memcpy(drawn->pixels.bits(), first, std::size_t(bytes));
        return drawn->pixels.isNull() ? nullptr : drawn;
    }
    auto* kept = new QByteArray(answer);
    drawn->pixels = QImage(
        first, pixels.width(), pixels.height(), pixels.width() * 4, format::kPixelFormat,
        [](void* data) { delete static_cast<QByteArray*>(data); }, kept);
    return drawn->pixels.isNull() ? nullptr : drawn;
}

// Runs the drawing program on the calling thread; null when it was stoppable and the program is ending.
DrawnPtr Draw(const QByteArray& pdf, int side, bool stoppable)
{
    if (pdf.size() > format::kMaxPdfBytes)
        return Failure(QStringLiteral("The PDF is larger than a placed PDF may be."));
    // Refused before the drawing program decodes what it cannot hold.
    if (const cf_PdfDeclaredImages::Size image = cf_PdfDeclaredImages::Largest(pdf);
        image.pixels() > cf_PdfDeclaredImages::kMaxImagePixels)
        return Failure(QStringLiteral("The PDF holds an image of %1 x %2 pixels, more than the %3 million a "
                                      "placed PDF's image may have.")
                           .arg(image.width)
                           .arg(image.height)
                           .arg(cf_PdfDeclaredImages::kMaxImagePixels / 1'000'000));
    const int timeLimit = sTimeLimitSeconds;
    const int wallLimit = timeLimit * (cf_PdfDrawing::kWallLimitSeconds / cf_PdfDrawing::kTimeLimitSeconds);
    QProcess process;
    process.setProgram(DrawingProgram());
    if (side != kPictureSide)
        process.setArguments({QString::fromLatin1(format::kPixelsArgument), QString::number(side)});
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([timeLimit] {
        const rlimit memory{rlim_t(cf_PdfDrawing::kMemoryLimitBytes),
                            rlim_t(cf_PdfDrawing::kMemoryLimitBytes)};
        const rlimit time{rlim_t(timeLimit), rlim_t(timeLimit + 1)};
        ::setrlimit(RLIMIT_AS, &memory);
        ::setrlimit(RLIMIT_CPU, &time);
    });
    process.start();
    if (!process.waitForStarted())
        return Failure(
            QStringLiteral("The PDF drawing program cannot be started: %1").arg(process.errorString()));
    process.write(pdf);
    process.closeWriteChannel();
    // The program's processor time is bounded by its limit; the wall clock only as a last resort.
    const QDeadlineTimer deadline{std::chrono::seconds(wallLimit)};
    const QDeadlineTimer longDraw{kLongDrawMs};
    while (!process.waitForFinished(kStopPollMs)) {
        // A long drawing does not keep the drawings behind it waiting for its thread.
        if (longDraw.hasExpired())
            pf::taskWaitsLong();
        const bool stopping = stoppable && sStopping;
        if (stopping || deadline.hasExpired() || process.state() == QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            if (stopping)
                return nullptr;
            if (deadline.hasExpired())
                return Failure(QStringLiteral("The PDF took longer than %1 seconds to draw.").arg(wallLimit),
                               true);
            break;
        }
    }
    // A crashed program's exit code is the signal that ended it: its time limit ends it with SIGXCPU,
    // then SIGKILL. That, and what else makes it crash (the memory limit, damage), would happen again.
    if (process.exitStatus() != QProcess::NormalExit) {
        const bool outOfTime = process.exitCode() == SIGXCPU || process.exitCode() == SIGKILL;
        return Failure(
            outOfTime ? QStringLiteral("The PDF took longer than %1 seconds of processor time to draw.")
                            .arg(timeLimit)
                      : QStringLiteral("Drawing the PDF failed (it may be damaged or too large to draw)."));
    }
    if (process.exitCode() != 0)
        return Failure(QStringLiteral("The PDF has no page that can be drawn."));
    const QByteArray answer = process.readAllStandardOutput();
    QDataStream stream(answer);
    stream.setVersion(format::kStreamVersion);
    quint32 magic = 0;
    QSizeF size;
    stream >> magic >> size;
    DrawnPtr drawn;
    if (stream.status() == QDataStream::Ok && side == kPictureSide && magic == format::kMagic)
        drawn = ReadPicture(stream, size);
    else if (stream.status() == QDataStream::Ok && side != kPictureSide && magic == format::kPixelsMagic)
        drawn = ReadPixels(answer, stream, size, side);
    return drawn ? drawn : Failure(QStringLiteral("The PDF drawing program answered something unreadable."));
}

void Notify()
{
    pf::queueCall(QCoreApplication::instance(), [] { emit cf_PdfDrawing::Notifier().drawingArrived(); });
}

// Keeps what a drawing gave (a failure for the content as a whole) and ends its request.
DrawnPtr Complete(const QByteArray& content, const QByteArray& key, DrawnPtr drawn,
                  std::promise<DrawnPtr>& promise)
{
    Store& store = TheStore();
    {
        const std::lock_guard lock(store.mutex);
        if (!drawn) {
            drawn = Failure(QStringLiteral("The program is ending."));
        } else if (!drawn->failure.isEmpty()) {
            store.failures.insert(content, {drawn->failure, drawn->stopped, Rest()});
        } else {
            store.pageSizes.insert(content, drawn->size);
            store.drawings.insert(key, new DrawnPtr(drawn), drawn->Cost());
        }
        store.pending.remove(key);
        store.settled.notify_all();
    }
    promise.set_value(drawn);
    return drawn;
}

// The kept drawing for the request, or one drawn now (waiting) or asked for (not waiting: none).
std::optional<DrawnPtr> Obtain(const QByteArray& pdf, const QByteArray& content, int side, bool wait)
{
    Store& store = TheStore();
    const QByteArray key = RequestKey(content, side);
    // Set when this call starts the drawing.
    std::shared_ptr<std::promise<DrawnPtr>> promise;
    std::shared_future<DrawnPtr> future;
    {
        const std::lock_guard lock(store.mutex);
        if (const Store::Failed* failed = KeptFailure(store, content, wait))
            return Failure(failed->why, failed->stopped);
        if (const DrawnPtr* kept = store.drawings.object(key))
            return *kept;
        if (const auto running = store.pending.constFind(key); running != store.pending.cend()) {
            if (!wait)
                return std::nullopt;
            future = *running;
        } else {
            if (!wait && sStopping)
                return std::nullopt;
            promise = std::make_shared<std::promise<DrawnPtr>>();
            future = promise->get_future().share();
            store.pending.insert(key, future);
            ++store.drawingsMade;
        }
    }
    if (promise && !wait) {
        pf::startTask(Pool(), [pdf, content, key, side, promise] {
            Complete(content, key, Draw(pdf, side, true), *promise);
            Notify();
        });
        return std::nullopt;
    }
    if (promise)
        return Complete(content, key, Draw(pdf, side, false), *promise);
    return future.get();
}

cf_PdfDrawing::Pixels ToPixels(const Drawn& drawn)
{
    cf_PdfDrawing::Pixels pixels;
    pixels.size = drawn.size;
    pixels.image = drawn.pixels;
    pixels.failure = drawn.failure;
    return pixels;
}

// Pixels of the side from what is kept: the same side, or made from the nearest larger side (and kept).
// Without either, the largest smaller pixels kept go to standIn.
std::optional<cf_PdfDrawing::Pixels> FromKept(const QByteArray& content, int side, bool wait,
                                              DrawnPtr* standIn)
{
    Store& store = TheStore();
    DrawnPtr larger;
    {
        const std::lock_guard lock(store.mutex);
        if (const Store::Failed* failed = KeptFailure(store, content, wait))
            return ToPixels(*Failure(failed->why, failed->stopped));
        if (const DrawnPtr* kept = store.drawings.object(RequestKey(content, side)))
            return ToPixels(**kept);
        const QByteArray prefix = content + ':';
        int largerSide = 0;
        int smallerSide = 0;
        for (const QByteArray& key : store.drawings.keys()) {
            if (!key.startsWith(prefix))
                continue;
            const int keptSide = key.mid(prefix.size()).toInt();
            if (keptSide > side && (largerSide == 0 || keptSide < largerSide)) {
                largerSide = keptSide;
                larger = *store.drawings.object(key);
            } else if (keptSide != kPictureSide && keptSide < side && keptSide > smallerSide) {
                smallerSide = keptSide;
                *standIn = *store.drawings.object(key);
            }
        }
    }
    if (!larger || larger->pixels.isNull())
        return std::nullopt;
    const QImage& source = larger->pixels;
    const double scale = double(side) / std::max(source.width(), source.height());
    auto derived = std::make_shared<Drawn>(*larger);
    derived->pixels = source.scaled(std::max(1, int(std::lround(source.width() * scale))),
                                    std::max(1, int(std::lround(source.height() * scale))),
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::lock_guard lock(store.mutex);
    store.drawings.insert(RequestKey(content, side), new DrawnPtr(derived), derived->Cost());
    return ToPixels(*derived);
}

int PixelSide(int side)
{
    return std::clamp(side, 1, cf_PdfDrawing::kMaxPixelSide);
}

} // namespace

cf_PdfDrawing::ScreenDrawing::ScreenDrawing() : mOuter(sScreen)
{
    sScreen = this;
}

cf_PdfDrawing::ScreenDrawing::~ScreenDrawing()
{
    sScreen = mOuter;
    if (mOuter) {
        mOuter->mAwaits = mOuter->mAwaits || mAwaits;
        mOuter->mLateFailures = mOuter->mLateFailures || mLateFailures;
    }
}

cf_PdfDrawing::Page cf_PdfDrawing::FirstPage(const QByteArray& pdf)
{
    const DrawnPtr drawn = *Obtain(pdf, Digest(pdf), kPictureSide, true);
    Page page;
    page.size = drawn->size;
    page.picture = drawn->picture;
    page.failure = drawn->failure;
    return page;
}

cf_PdfDrawing::Pixels cf_PdfDrawing::FirstPagePixels(const QByteArray& pdf, int side)
{
    side = PixelSide(side);
    const QByteArray content = Digest(pdf);
    DrawnPtr standIn;
    if (std::optional<Pixels> kept = FromKept(content, side, true, &standIn))
        return *kept;
    return ToPixels(**Obtain(pdf, content, side, true));
}

cf_PdfDrawing::Pixels cf_PdfDrawing::FirstPagePixelsSoon(const QByteArray& pdf, int side)
{
    side = PixelSide(side);
    const QByteArray content = Digest(pdf);
    DrawnPtr standIn;
    if (std::optional<Pixels> kept = FromKept(content, side, false, &standIn))
        return *kept;
    if (const std::optional<DrawnPtr> drawn = Obtain(pdf, content, side, false))
        return ToPixels(**drawn);
    Pixels pixels = standIn ? ToPixels(*standIn) : Pixels();
    pixels.pending = true;
    if (sScreen)
        sScreen->mAwaits = true;
    return pixels;
}

QSizeF cf_PdfDrawing::KnownPageSize(const QByteArray& pdf)
{
    const QByteArray content = Digest(pdf);
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    return store.pageSizes.value(content);
}

QImage cf_PdfDrawing::FirstPageImage(const QByteArray& pdf, int largestSide)
{
    if (largestSide < 1)
        return {};
    const Pixels pixels = FirstPagePixels(pdf, largestSide);
    const double longer = std::max(pixels.size.width(), pixels.size.height());
    if (!pixels.ok() || longer <= 0)
        return {};
    const double scale = largestSide / longer;
    QImage image(std::max(1, int(std::lround(pixels.size.width() * scale))),
                 std::max(1, int(std::lround(pixels.size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), image.size()), pixels.image);
    return image;
}

bool cf_PdfDrawing::DrawSoon(const QByteArray& key, std::function<bool()> work)
{
    Store& store = TheStore();
    {
        const std::lock_guard lock(store.mutex);
        if (const auto rested = store.resting.constFind(key); rested != store.resting.cend()) {
            if (!rested->hasExpired()) {
                if (sScreen)
                    sScreen->mLateFailures = true;
                return false;
            }
            store.resting.erase(rested);
        }
        if (sScreen)
            sScreen->mAwaits = true;
        if (sStopping || store.working.contains(key))
            return true;
        store.working.insert(key);
    }
    pf::startTask(Pool(), [key, work = std::move(work)] {
        const bool made = !sStopping && work();
        Store& store = TheStore();
        {
            const std::lock_guard lock(store.mutex);
            store.working.remove(key);
            if (!made && !sStopping)
                store.resting.insert(key, Rest());
            store.settled.notify_all();
        }
        Notify();
    });
    return true;
}

cf_PdfDrawingNotifier& cf_PdfDrawing::Notifier()
{
    static cf_PdfDrawingNotifier notifier;
    static const bool onMainThread = [] {
        if (const QCoreApplication* application = QCoreApplication::instance())
            notifier.moveToThread(application->thread());
        return true;
    }();
    Q_UNUSED(onMainThread);
    return notifier;
}

bool cf_PdfDrawing::DrawingForScreen()
{
    return sScreen != nullptr;
}

void cf_PdfDrawing::SetTimeLimit(int seconds)
{
    sTimeLimitSeconds = std::max(1, seconds);
}

bool cf_PdfDrawing::WaitForPending(int msecs)
{
    Store& store = TheStore();
    const QDeadlineTimer deadline(msecs);
    std::unique_lock lock(store.mutex);
    while (!store.pending.isEmpty() || !store.working.isEmpty())
        if (store.settled.wait_until(lock, deadline.deadline<std::chrono::steady_clock>()) ==
            std::cv_status::timeout)
            return false;
    return true;
}

void cf_PdfDrawing::Clear()
{
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    store.drawings.clear();
    store.failures.clear();
    store.pageSizes.clear();
    store.digests.clear();
    store.resting.clear();
}

int cf_PdfDrawing::DrawingsMade()
{
    Store& store = TheStore();
    const std::lock_guard lock(store.mutex);
    return store.drawingsMade;
}
