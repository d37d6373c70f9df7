#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QSize>
#include <QString>

#include <utility>

#include "engine/graphics/mw_Graphic.h"

// What drawing elements would otherwise redo on every draw: a graphic file's picture data, the Dap
// form of an EPS and the decoded form of bitmap data. Keyed by content (or file path), bounded by
// bytes. Main thread only, like the drawing elements.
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
    // The same image for a bitmap device that shows it with at least minimum pixels: decoded at a
    // fraction of its size where the reader can (JPEG), unless it is decoded whole already. An
    // invalid minimum asks for the whole image. A whole decode keeps an eighth-size copy, which answers
    // for the reader's eighth once the whole image has left the cache.
    QImage ImageForData(const QByteArray& encoded, const QSize& minimum);

    // How often the work was actually done (not answered from the cache).
    int Conversions() const { return mConversions; }
    int Decodes() const { return mDecodes; }
    void Clear();

private:
    static constexpr int kKeptReduction = 8;

    void KeepReducedCopy(const QByteArray& encoded, const QImage& whole);

    QCache<QString, mw_Graphic::ImageData> mFiles;
    QCache<QByteArray, QByteArray> mConverted;
    QCache<QByteArray, QImage> mDecoded;
    // Keyed by the bytes and the reduction.
    QCache<std::pair<QByteArray, int>, QImage> mReduced;
    int mConversions = 0;
    int mDecodes = 0;
};
