#pragma once

#include <atomic>
#include <mutex>
#include <optional>

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QSize>
#include <QSizeF>

// The photos that frames draw, decoded once per content and kept at each size they are drawn at, so
// that a redraw neither decodes nor rescales. Contents are told apart by a digest of their bytes; the
// same buffer handed in again is known without hashing it. Drawing asks on the main thread; photos a
// screen awaits are decoded on the drawing threads (PhotoSoon), so what is kept is locked.
class SPhotoCache
{
public:
    static SPhotoCache& Shared();

    // The photo of encoded bitmap bytes scaled smoothly to cover box (device pixels, aspect kept), as a
    // frame shows it; the whole photo when the box is empty or no smaller. Null when the bytes do not decode.
    // A source given (where the bytes came from: a photo path and the document it is read in) is remembered
    // as showing them.
    QImage Photo(const QByteArray& encoded, const QSizeF& box, const QString& source = QString());
    // The same for a remembered source, without its bytes: null when that photo at that size is not
    // kept (then ask with the bytes).
    QImage KnownPhoto(const QString& source, const QSizeF& box);
    // What Photo(encoded, box) would answer without decoding or scaling; none when it would.
    std::optional<QImage> KeptPhoto(const QByteArray& encoded, const QSizeF& box);
    // For a screen, which never decodes outside pictures itself: makes that photo on the drawing threads,
    // the notifier telling when it is kept (cf_PdfDrawing::DrawSoon). False when making it failed
    // lately: the screen draws it as failed.
    bool PhotoSoon(const QByteArray& encoded, const QSizeF& box, const QString& source);

    // How often the work was actually done (not answered from the cache).
    int Decodes() const { return mDecodes; }
    int Scalings() const { return mScalings; }
    void Clear();

private:
    struct Content
    {
        QByteArray encoded; // keeps the buffer, so that its address names these bytes
        QByteArray digest;
    };
    struct RenditionKey
    {
        QByteArray digest;
        QSize size;
        friend bool operator==(const RenditionKey&, const RenditionKey&) = default;
        friend size_t qHash(const RenditionKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.digest, key.size.width(), key.size.height());
        }
    };

    static constexpr qsizetype kMaxKeptEncodedBytes = 256 * 1024 * 1024;
    static constexpr qsizetype kMaxDecodedBytes = 256 * 1024 * 1024;
    static constexpr qsizetype kMaxRenditionBytes = 128 * 1024 * 1024;
    static constexpr qsizetype kMaxSizes = 4096;

    // The size the whole photo of the size is drawn at to cover the box.
    static QSize FittedSize(const QSize& size, const QSizeF& box);
    QByteArray DigestOf(const QByteArray& encoded);
    // The whole photo, decoded when it is not kept; null when it does not decode.
    QImage Decoded(const QByteArray& digest, const QByteArray& encoded);

    QCache<quintptr, Content> mContents{kMaxKeptEncodedBytes};
    QCache<QByteArray, QImage> mDecoded{kMaxDecodedBytes};
    QCache<QByteArray, QSize> mSizes{kMaxSizes}; // invalid for bytes that do not decode
    QCache<QString, QByteArray> mSources{kMaxSizes};
    QCache<RenditionKey, QImage> mRenditions{kMaxRenditionBytes};
    // Held while what is kept is looked at or changed, never while decoding or scaling.
    std::mutex mLock;
    std::atomic<int> mDecodes = 0;
    std::atomic<int> mScalings = 0;
};
