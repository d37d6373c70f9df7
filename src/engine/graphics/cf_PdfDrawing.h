#pragma once

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QPicture>
#include <QSizeF>
#include <QString>

// The first page of a PDF drawn as a recorded picture by the PDF drawing program, in a process of its
// own with a time and a memory limit: a hostile PDF (an image of billions of pixels, a compression
// bomb) crashes or stalls that process, never the program. Drawings, and failures, are kept per PDF
// content, so a page is drawn once however often it is shown.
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

    // Far above an ordinary page (a large map draws in a few seconds and a few hundred megabytes).
    static constexpr int kTimeLimitSeconds = 20;
    static constexpr qint64 kMemoryLimitBytes = qint64(3) << 30;
    // What the kept drawings may weigh together.
    static constexpr qsizetype kCacheBytes = 64 * 1024 * 1024;

    [[nodiscard]] static Page FirstPage(const QByteArray& pdf);
    // The first page on white, its longer side largestSide pixels; null when it cannot be drawn.
    [[nodiscard]] static QImage FirstPageImage(const QByteArray& pdf, int largestSide);
    // Forgets every kept drawing (tests).
    static void Clear();
    // How often the drawing program was started (tests).
    [[nodiscard]] static int DrawingsMade();
};
