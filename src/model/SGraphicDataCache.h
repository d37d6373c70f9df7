#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QSize>
#include <QString>

#include "engine/graphics/mw_Graphic.h"

// What drawing elements would otherwise redo on every draw: a graphic file's picture data, the Dap
// form of an EPS and the decoded form of bitmap data. Keyed by content (or file path), bounded by
// bytes. Used by the drawing elements on the main thread; bitmaps that a screen awaits are decoded on
// the drawing threads (DecodeSoon), so what is kept is locked.
class SGraphicDataCache
{
public:
    static constexpr qsizetype kMaxBytes = 128 * 1024 * 1024;

    // Each of the caches holds at most maxBytes.
    explicit SGraphicDataCache(qsizetype maxBytes = kMaxBytes);
    static SGraphicDataCache& Shared();

    // The picture of a graphic file, read once; empty when the file is no graphic.
    mw_Graphic::ImageData ImageForPath(const QString& path);
    // The Dap graphic converted from EPS bytes; empty when the EPS does not convert.
    QByteArray DapForEPS(const QByteArray& eps);
    // The image decoded from encoded bitmap bytes; null when they do not decode.
    QImage ImageForData(const QByteArray& encoded);
    // The same image for a bitmap device that shows it with at least minimum pixels: a JPEG decoded at a
    // fraction of its size, another picture decoded whole and averaged down (cf_Image::ReductionFor). An
    // invalid minimum asks for the whole image. A whole decode keeps an eighth-size copy, which answers
    // for the eighth once the whole image has left the cache.
    QImage ImageForData(const QByteArray& encoded, const QSize& minimum);
    // What ImageForData(encoded, minimum) would answer without decoding; none when it would decode.
    std::optional<QImage> KeptImageForData(const QByteArray& encoded, const QSize& minimum);
    // For a screen, which never decodes outside pictures itself: decodes that image on the drawing
    // threads, the notifier telling when it is kept (cf_PdfDrawing::DrawSoon). False when a decode of
    // it failed lately: the screen draws it as failed.
    bool DecodeSoon(const QByteArray& encoded, const QSize& minimum);

    // How often the work was actually done (not answered from the cache).
    int Conversions() const { return mConversions; }
    int Decodes() const { return mDecodes; }
    void Clear();

private:
    static constexpr int kKeptReduction = 8;

    void KeepReducedCopy(const QByteArray& encoded, const QImage& whole);
    // The whole decoded image or one decoded at the reduction, when kept; the lock is held.
    std::optional<QImage> Kept(const QByteArray& encoded, int reduction) const;

    QCache<QString, mw_Graphic::ImageData> mFiles;
    QCache<QByteArray, QByteArray> mConverted;
    QCache<QByteArray, QImage> mDecoded;
    // Keyed by the bytes and the reduction.
    QCache<std::pair<QByteArray, int>, QImage> mReduced;
    mutable std::mutex mLock;
    std::atomic<int> mConversions = 0;
    std::atomic<int> mDecodes = 0;
};
