#include "platform/PostScriptStore.h"

#include <algorithm>

#include <QColorSpace>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

namespace pf {

namespace {

constexpr char kMagic[] = "PWPSSTORE1";
constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;
constexpr qsizetype kHashSize = 32;
constexpr char kCaptureKind = 'c';
constexpr char kBoundsKind = 'b';
// A bitmap is at most kRasterPixelLimit pixels; anything past this is not an entry of ours.
constexpr qint64 kEntryLimit = qint64(512) << 20;

QByteArray hashOf(QByteArrayView data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

void writePath(QDataStream& out, const PostScript::Path& path)
{
    out << quint8(path.paint) << path.red << path.green << path.blue << path.lineWidth << qint32(path.clip)
        << path.points << path.commands;
}

bool readPath(QDataStream& in, PostScript::Path* path)
{
    quint8 paint = 0;
    qint32 clip = 0;
    in >> paint >> path->red >> path->green >> path->blue >> path->lineWidth >> clip >> path->points >>
        path->commands;
    if (in.status() != QDataStream::Ok || paint > quint8(PostScript::Path::Paint::Stroke) ||
        path->points.size() != path->commands.size())
        return false;
    path->paint = PostScript::Path::Paint(paint);
    path->clip = clip;
    return true;
}

QByteArray encodeCapture(const PostScript::Capture& capture)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint8(capture.status) << qint32(capture.paths.size());
    for (const PostScript::Path& path : capture.paths)
        writePath(out, path);
    out << qint32(capture.clips.size());
    for (auto it = capture.clips.cbegin(); it != capture.clips.cend(); ++it) {
        out << qint32(it.key());
        writePath(out, it.value());
    }
    const QImage raster = capture.raster.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out << qint32(raster.width()) << qint32(raster.height()) << capture.rasterBox;
    if (!raster.isNull()) {
        QByteArray pixels;
        pixels.reserve(raster.width() * raster.height() * 4);
        for (int y = 0; y < raster.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(raster.constScanLine(y)), raster.width() * 4);
        // Level 1: most bitmaps are mostly transparent, and reading must stay much faster than drawing.
        out << qCompress(pixels, 1) << raster.colorSpace().iccProfile();
    }
    return payload;
}

std::optional<PostScript::Capture> decodeCapture(const QByteArray& payload)
{
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    PostScript::Capture capture;
    quint8 status = 0;
    qint32 count = 0;
    in >> status >> count;
    if (in.status() != QDataStream::Ok || status > quint8(PostScript::Status::ProcessorLimit) || count < 0)
        return std::nullopt;
    capture.status = PostScript::Status(status);
    for (qint32 i = 0; i < count; ++i) {
        PostScript::Path path;
        if (!readPath(in, &path))
            return std::nullopt;
        capture.paths.append(std::move(path));
    }
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return std::nullopt;
    for (qint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        PostScript::Path path;
        in >> id;
        if (!readPath(in, &path))
            return std::nullopt;
        capture.clips.insert(id, std::move(path));
    }
    qint32 width = 0;
    qint32 height = 0;
    in >> width >> height >> capture.rasterBox;
    if (in.status() != QDataStream::Ok || width < 0 || height < 0 ||
        qint64(width) * height > PostScript::kRasterPixelLimit)
        return std::nullopt;
    if (width > 0 && height > 0) {
        QByteArray compressed;
        QByteArray profile;
        in >> compressed >> profile;
        const QByteArray pixels = qUncompress(compressed);
        if (in.status() != QDataStream::Ok || pixels.size() != qsizetype(width) * height * 4)
            return std::nullopt;
        QImage raster(width, height, QImage::Format_ARGB32_Premultiplied);
        if (raster.isNull())
            return std::nullopt;
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels.constData() + qsizetype(y) * width * 4, width * 4,
                        reinterpret_cast<char*>(raster.scanLine(y)));
        if (!profile.isEmpty())
            raster.setColorSpace(QColorSpace::fromIccProfile(profile));
        capture.raster = std::move(raster);
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return capture;
}

} // namespace

PostScriptStore::PostScriptStore(QString folder, QByteArray stamp, qint64 budget)
    : mFolder(std::move(folder)), mStamp(hashOf(stamp)), mBudget(budget)
{}

QString PostScriptStore::entryPath(const QByteArray& key, char kind) const
{
    if (mFolder.isEmpty() || key.size() != kHashSize)
        return {};
    return QDir(mFolder).filePath(QString::fromLatin1(key.toHex()) + QLatin1Char('.') + QLatin1Char(kind));
}

// An entry: magic, stamp, key, hash of the payload, payload.
QByteArray PostScriptStore::read(const QByteArray& key, char kind) const
{
    const QString path = entryPath(key, kind);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kEntryLimit)
        return {};
    const QByteArray entry = file.readAll();
    file.close();
    const qsizetype headerSize = kMagicSize + 3 * kHashSize;
    if (entry.size() < headerSize || !entry.startsWith(QByteArrayView(kMagic, kMagicSize)))
        return {};
    const QByteArrayView view(entry);
    if (view.sliced(kMagicSize, kHashSize) != mStamp || view.sliced(kMagicSize + kHashSize, kHashSize) != key)
        return {};
    const QByteArrayView payload = view.sliced(headerSize);
    if (view.sliced(kMagicSize + 2 * kHashSize, kHashSize) != hashOf(payload))
        return {};
    // A read is a use: the budget keeps the entries used last.
    QFile touched(path);
    if (touched.open(QIODevice::Append))
        touched.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return payload.toByteArray();
}

void PostScriptStore::write(const QByteArray& key, char kind, const QByteArray& payload) const
{
    const QString path = entryPath(key, kind);
    if (path.isEmpty() || !QDir().mkpath(mFolder))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(kMagic, kMagicSize);
    file.write(mStamp);
    file.write(key);
    file.write(hashOf(payload));
    file.write(payload);
    if (file.commit())
        trim();
}

void PostScriptStore::trim() const
{
    QDir folder(mFolder);
    QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo& entry : entries)
        total += entry.size();
    // Newest first: the oldest go until the rest fits.
    while (total > mBudget && !entries.isEmpty()) {
        const QFileInfo oldest = entries.takeLast();
        if (QFile::remove(oldest.filePath()))
            total -= oldest.size();
    }
}

std::optional<PostScript::Capture> PostScriptStore::readCapture(const QByteArray& key) const
{
    const QByteArray payload = read(key, kCaptureKind);
    if (payload.isEmpty())
        return std::nullopt;
    return decodeCapture(payload);
}

void PostScriptStore::writeCapture(const QByteArray& key, const PostScript::Capture& capture) const
{
    write(key, kCaptureKind, encodeCapture(capture));
}

std::optional<std::optional<QRectF>> PostScriptStore::readBounds(const QByteArray& key) const
{
    const QByteArray payload = read(key, kBoundsKind);
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    bool found = false;
    QRectF box;
    in >> found >> box;
    if (payload.isEmpty() || in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return found ? std::optional<QRectF>(box) : std::optional<QRectF>();
}

void PostScriptStore::writeBounds(const QByteArray& key, const std::optional<QRectF>& bounds) const
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << bounds.has_value() << bounds.value_or(QRectF());
    write(key, kBoundsKind, payload);
}

void PostScriptStore::clear() const
{
    if (!mFolder.isEmpty())
        QDir(mFolder).removeRecursively();
}

} // namespace pf
