#pragma once

#include <chrono>
#include <optional>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

class QPainter;

namespace pf {

// PostScript documents run by Ghostscript in a child process. Every run is sandboxed (-dSAFER, the
// document arrives on standard input so no file of the user is readable, and the only writable folder is an
// empty one of its own), limited in time (the process is killed when the limit passes) and in output (no
// file it writes, its standard output and error included, grows past the output limit) and serialised: one
// interpreter process at a time in the whole program, but for a run that outlasts a second, which no
// longer holds the next one back. A capture prologue (a bundle resource) makes the
// interpreter report every painted path instead of painting it; captures and measured bounds are cached per
// document content, in memory and in the user's caches folder, so a document is interpreted once however
// often it is drawn, and not again in a later launch.
class PostScript
{
public:
    // One painted path in the document's default user space (points, y up).
    struct Path
    {
        enum class Paint
        {
            Fill,
            EvenOddFill,
            Stroke
        };
        enum Command : quint8
        {
            kMoveTo = 0,
            kLineTo = 1,
            kCurveTo = 2, // this point and the next two
        };
        Paint paint = Paint::Fill;
        double red = 0; // 0..1
        double green = 0;
        double blue = 0;
        double lineWidth = 0; // strokes only
        // Painted paths: the clip they are painted in; clip paths: the clip they were intersected with.
        // 0 is none, else a key of Capture::clips.
        int clip = 0;
        QList<QPointF> points;
        QList<quint8> commands; // one per point; the two control points that follow a curve carry kCurveTo
    };

    enum class Status
    {
        Done,
        Failed,   // no interpreter, a PostScript error, a refused file access, or output past the limit
        TimedOut, // killed at the wall-clock deadline (a busy machine); never kept, so the next call runs
                  // again
        // Killed when its processor time passed the time limit: the document's own doing, so it is kept
        // for the content like a failure and later calls answer at once.
        ProcessorLimit,
    };

    struct Capture
    {
        Status status = Status::Failed;
        QList<Path> paths;
        // The clip regions by number: each a path (filled by its rule) within the region it names.
        QMap<int, Path> clips;
        // A document that paints images, shadings or patterns is drawn by the interpreter as a whole
        // into this bitmap, which covers rasterBox (the document's points, y up); it has no paths then.
        QImage raster;
        QRectF rasterBox;
        // The document called quit (which an EPS may not).
        bool quit = false;
        bool ok() const { return status == Status::Done; }
        // From the bitmap's pixels (y down) to the document's user space.
        QTransform rasterTransform() const;
    };

    // The painted paths of a document and the clips they are painted in, or, when it paints images,
    // shadings or patterns, the document drawn as a bitmap at print resolution. A capture of the same
    // document under way on another thread is waited for, not run again.
    static Capture capture(const QByteArray& document);
    // What the document paints, measured by the interpreter's bounding-box device; none when it paints
    // nothing or fails. A measurement under way is waited for like a capture.
    static std::optional<QRectF> measureBounds(const QByteArray& document);
    // Whether capture() and measureBounds() answer from what is kept (in memory or on disk) without
    // running the interpreter.
    static bool hasCapture(const QByteArray& document);
    static bool hasBounds(const QByteArray& document);
    // The document as a one-page PDF whose page is the box (in the document's points); empty on failure.
    static QByteArray convertToPdf(const QByteArray& document, const QRectF& box);

    // Bitmaps of documents with raster content are drawn at this resolution (dots per inch), lowered
    // for a document so large that its bitmap would pass kRasterPixelLimit pixels.
    static constexpr double kRasterResolution = 300;
    static constexpr qint64 kRasterPixelLimit = 12'000'000;

    // Paints a capture straight onto a painter, mapped from the document's user space by the transform.
    static void paint(const Capture& capture, QPainter& painter, const QTransform& transform);
    // The clip paths a clip number stands for, outermost first; none for 0. They point into the capture.
    static QList<const Path*> clipChain(const Capture& capture, int clip);

    // The processor time one interpreter run may take (whole seconds, rounded up; its wall-clock time
    // may be twelve times as long); from the bundle setting "PostScriptTimeLimit" (seconds) when
    // present, else 10 seconds.
    static std::chrono::milliseconds timeLimit();
    static void setTimeLimit(std::chrono::milliseconds limit);

    // The most bytes one interpreter run may write into any one file, standard output and error included;
    // a run that goes past it is stopped and fails.
    static qint64 outputLimit();
    static void setOutputLimit(qint64 bytes);
    static constexpr qint64 kDefaultOutputLimit = qint64(64) << 20;

    // Interpreter processes started so far, and those of them started on the main thread.
    static int runCount();
    static int mainThreadRunCount();
    // Forgets every capture and measured bounds, in memory and on disk.
    static void clearCache();
    // Forgets what is kept in memory; what is kept on disk stays.
    static void clearMemoryCache();
    // Where captures and measured bounds are kept between launches; empty when there is no caches folder.
    static QString storeFolder();

    static constexpr const char* kTimeLimitKey = "PostScriptTimeLimit";
    static constexpr const char* kPrologueResource = "PostScriptCapture";
};

} // namespace pf
