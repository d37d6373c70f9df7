#include "platform/GifCheck.h"

#include <QCoreApplication>

namespace pf::GifCheck {

namespace {

constexpr int kMaxCodeSize = 12;
constexpr int kTableSize = 1 << kMaxCodeSize;

QString damaged()
{
    return QCoreApplication::translate("GifCheck", "The GIF picture is damaged: its pixels cannot be read.");
}

// Reads the bytes in order; false once a read would pass their end.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : mBytes(bytes) {}

    bool take(qsizetype count, QByteArrayView* taken = nullptr)
    {
        if (count < 0 || mBytes.size() - mAt < count)
            return false;
        if (taken)
            *taken = mBytes.sliced(mAt, count);
        mAt += count;
        return true;
    }
    bool byte(int* value)
    {
        QByteArrayView one;
        if (!take(1, &one))
            return false;
        *value = uchar(one[0]);
        return true;
    }
    // The data of a run of sub-blocks, appended; false when the run passes the end.
    bool subBlocks(QByteArray* data = nullptr)
    {
        for (int size = 0;;) {
            if (!byte(&size))
                return false;
            if (size == 0)
                return true;
            QByteArrayView block;
            if (!take(size, &block))
                return false;
            if (data)
                data->append(block);
        }
    }

private:
    QByteArrayView mBytes;
    qsizetype mAt = 0;
};

// Whether the compressed codes of a picture name only entries that exist and colours of the palette.
bool ValidCodes(const QByteArray& data, int minimumSize, int colours)
{
    const int clear = 1 << minimumSize;
    const int end = clear + 1;
    int codeSize = minimumSize + 1;
    int next = clear + 2;
    bool first = true;
    qsizetype bit = 0;
    const qsizetype bits = data.size() * 8;
    while (bit + codeSize <= bits) {
        int code = 0;
        for (int i = 0; i < codeSize; ++i, ++bit)
            code |= ((uchar(data[bit / 8]) >> (bit % 8)) & 1) << i;
        if (code == clear) {
            codeSize = minimumSize + 1;
            next = clear + 2;
            first = true;
            continue;
        }
        if (code == end)
            return true;
        // Every pixel comes from a literal code: those are the colours the picture names.
        if (code < clear && colours > 0 && code >= colours)
            return false;
        if (first) {
            if (code > clear)
                return false;
            first = false;
            continue;
        }
        if (code > next)
            return false;
        if (next < kTableSize) {
            ++next;
            if (next == (1 << codeSize) && codeSize < kMaxCodeSize)
                ++codeSize;
        }
    }
    // Data that stops without its end code is cut short; decoders show what came.
    return true;
}

} // namespace

bool isGif(QByteArrayView head)
{
    return head.startsWith("GIF87a") || head.startsWith("GIF89a");
}

QString problem(QByteArrayView bytes)
{
    if (!isGif(bytes))
        return {};
    Reader reader(bytes);
    QByteArrayView screen;
    if (!reader.take(6 + 7, &screen))
        return damaged();
    const int flags = uchar(screen[10]);
    const int globalColours = (flags & 0x80) ? 2 << (flags & 0x07) : 0;
    if (!reader.take(3 * qsizetype(globalColours)))
        return damaged();
    for (int introducer = 0; reader.byte(&introducer);) {
        if (introducer == 0x3B)
            return {}; // the trailer, before any picture
        if (introducer == 0x21) {
            if (!reader.take(1) || !reader.subBlocks())
                return damaged();
            continue;
        }
        if (introducer != 0x2C)
            return damaged();
        QByteArrayView descriptor;
        if (!reader.take(9, &descriptor))
            return damaged();
        const int local = uchar(descriptor[8]);
        const int localColours = (local & 0x80) ? 2 << (local & 0x07) : 0;
        if (!reader.take(3 * qsizetype(localColours)))
            return damaged();
        int minimumSize = 0;
        QByteArray codes;
        if (!reader.byte(&minimumSize) || minimumSize < 1 || minimumSize > 8 || !reader.subBlocks(&codes))
            return damaged();
        const int colours = localColours > 0 ? localColours : globalColours;
        return ValidCodes(codes, minimumSize, colours) ? QString() : damaged();
    }
    // Bytes that stop before the first picture ends are a file cut short, which decoders refuse anyway.
    return {};
}

} // namespace pf::GifCheck
