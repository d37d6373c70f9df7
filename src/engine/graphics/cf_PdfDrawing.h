#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QImage>
#include <QPicture>
#include <QSizeF>
#include <QString>

#include "engine/graphics/cf_PdfDrawingFormat.h"

class cf_PdfDrawingNotifier;

// The first page of a PDF drawn by the PDF drawing program, in a process of its own with a time and a
// memory limit: a hostile PDF (an image of billions of pixels, a compression bomb) crashes or stalls
// that process, never the program. A page is drawn as a recorded picture for output that keeps every
// resolution (print, PDF), or as pixels of the size a bitmap shows it at. Drawings, and failures, are
// kept per PDF content and size, so a page is drawn once however often it is shown.
//
// Screens ask without waiting (inside a ScreenDrawing scope): the drawing is made on a thread of its
// own while the screen shows a placeholder, and the notifier tells when it has arrived. Everything else
// waits for the drawing. Other graphics made elsewhere for a screen (EPS conversions) use the same
// threads and notifier through DrawSoon.
class cf_PdfDrawing
{
public:
    struct Page
    {
        QSizeF size;
        std::shared_ptr<const QPicture> picture;
        // Why there is no picture, for the error log.
        QString failure;
        [[nodiscard]] bool ok() const { return picture != nullptr; }
    };

    struct Pixels
    {
        // The page's size in points; empty for a page without a visible box.
        QSizeF size;
        // The page on a transparent background, in cf_PdfDrawingFormat::kPixelFormat.
        QImage image;
        QString failure;
        // Asked for and not there yet.
        bool pending = false;
        [[nodiscard]] bool ok() const { return !image.isNull(); }
    };

    // Marks drawing for a screen on the calling thread for the life of the scope.
    class ScreenDrawing
    {
    public:
        ScreenDrawing();
        ~ScreenDrawing();
        ScreenDrawing(const ScreenDrawing&) = delete;
        ScreenDrawing& operator=(const ScreenDrawing&) = delete;

        // Whether something drawn in the scope awaits its drawing: draw again when the notifier tells.
        [[nodiscard]] bool awaitsDrawings() const { return mAwaits; }
        // Whether something drawn in the scope drew as failed because it failed lately, without being
        // tried again as a drawing that waits would try it.
        [[nodiscard]] bool drewLateFailures() const { return mLateFailures; }

    private:
        friend class cf_PdfDrawing;
        ScreenDrawing* mOuter;
        bool mAwaits = false;
        bool mLateFailures = false;
    };

    // Far above an ordinary page (a large map draws in a few seconds and a few hundred megabytes). The
    // time limit bounds the drawing program's processor time, which a busy machine does not stretch: a
    // PDF that outruns it is the PDF's doing and fails for good. Its wall-clock time is bounded too, as a
    // last resort; a drawing stopped there (a machine too busy to give it its time) is no lasting failure:
    // a screen asks again once kRestSeconds have passed, a drawing that waits at once.
    static constexpr int kTimeLimitSeconds = 20;
    static constexpr int kWallLimitSeconds = 120;
    static constexpr qint64 kMemoryLimitBytes = qint64(3) << 30;
    static constexpr int kRestSeconds = 30;
    // What the kept drawings may weigh together.
    static constexpr qsizetype kCacheBytes = 256 * 1024 * 1024;
    // Pixels are drawn up to this longer side; larger output takes the recorded picture.
    static constexpr int kMaxPixelSide = cf_PdfDrawingFormat::kMaxPixelSide;

    // The first page as a recorded picture; waits for it.
    [[nodiscard]] static Page FirstPage(const QByteArray& pdf);
    // The first page as pixels, its longer side `side` pixels (1 to kMaxPixelSide); waits for them.
    [[nodiscard]] static Pixels FirstPagePixels(const QByteArray& pdf, int side);
    // The same without waiting: pixels of that size when kept or made from larger ones that are kept;
    // otherwise they are asked for (the notifier tells when they arrive) and the largest smaller pixels
    // kept stand in, or none (pending).
    [[nodiscard]] static Pixels FirstPagePixelsSoon(const QByteArray& pdf, int side);
    // The page's size once a drawing of it has arrived; empty before.
    [[nodiscard]] static QSizeF KnownPageSize(const QByteArray& pdf);
    // The first page on white, its longer side largestSide pixels; null when it cannot be drawn.
    [[nodiscard]] static QImage FirstPageImage(const QByteArray& pdf, int largestSide);

    // For a screen that draws a placeholder now: runs work (which must not touch the engine or widgets)
    // on the drawing threads, unless work of the same key is under way, and marks the calling
    // ScreenDrawing scope as awaiting drawings; the notifier tells when the work is done. The work
    // answers whether it left what the screen draws. Nothing is started once the program is ending.
    // False, with nothing started, when work of the key left nothing (it failed or was stopped) less
    // than kRestSeconds ago: the screen draws the graphic as failed until then.
    static bool DrawSoon(const QByteArray& key, std::function<bool()> work);

    // Lives on the main thread; created on first use.
    [[nodiscard]] static cf_PdfDrawingNotifier& Notifier();
    // Whether the calling thread draws inside a ScreenDrawing scope.
    [[nodiscard]] static bool DrawingForScreen();

    // Sets the drawing program's processor-time limit (kTimeLimitSeconds unless set); its wall-clock limit
    // stays the same multiple of it. Fuzzing lowers it, so that every input is drawn in a moment.
    static void SetTimeLimit(int seconds);

    // Waits until no drawing is under way; false when msecs passed first (tests, benchmarks).
    static bool WaitForPending(int msecs);
    // Forgets every kept drawing (tests, benchmarks).
    static void Clear();
    // How often the drawing program was started (tests).
    [[nodiscard]] static int DrawingsMade();
};
