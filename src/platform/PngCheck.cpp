#include "platform/PngCheck.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>

namespace pf::PngCheck {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 kSignatureLength = 8;
// Length and type before a chunk's data, its check value after it.
constexpr qint64 kChunkHeader = 8;
constexpr qint64 kChunkTrailer = 4;
// The format's own bound on a chunk's length.
constexpr quint32 kMaxChunkLength = 0x7FFFFFFFu;

QString damaged()
{
    return QCoreApplication::translate(
        "PngCheck", "The PNG picture is damaged: a part of it claims more bytes than the file holds.");
}

// Walks the chunks through read(offset, 8 bytes) up to the file's size; the problem or empty.
template <class ReadHeader> QString walk(qint64 size, ReadHeader&& readHeader)
{
    qint64 at = kSignatureLength;
    while (size - at >= kChunkHeader) {
        char header[kChunkHeader];
        if (!readHeader(at, header))
            return {};
        const quint32 length = qFromBigEndian<quint32>(header);
        if (length > kMaxChunkLength || qint64(length) > size - at - kChunkHeader - kChunkTrailer)
            return damaged();
        if (QByteArrayView(header + 4, 4) == "IEND")
            return {};
        at += kChunkHeader + qint64(length) + kChunkTrailer;
    }
    // A file cut between two chunks ends early; the decoder finds that out at once.
    return {};
}

} // namespace

bool isPng(QByteArrayView head)
{
    return head.size() >= kSignatureLength && head.first(kSignatureLength) == QByteArrayView(kSignature, 8);
}

QString problem(QByteArrayView bytes)
{
    if (!isPng(bytes))
        return {};
    return walk(bytes.size(), [&](qint64 at, char* header) {
        std::copy_n(bytes.data() + at, kChunkHeader, header);
        return true;
    });
}

QString problem(QIODevice& device)
{
    if (device.isSequential() || !device.isReadable() || !isPng(device.peek(kSignatureLength)))
        return {};
    const qint64 start = device.pos();
    const qint64 size = device.size() - start;
    QString found = walk(size, [&](qint64 at, char* header) {
        return device.seek(start + at) && device.read(header, kChunkHeader) == kChunkHeader;
    });
    device.seek(start);
    return found;
}

} // namespace pf::PngCheck
