/*
 * Moves bytes between the caller and a file through a single page held in memory. Reads and writes
 * work at mMark: LoadPage makes the page cover it, the bytes are copied, and the mark advances.
 * Written bytes stay in the page until FlushPage puts them in the file, which happens before
 * another page is loaded, before the length is set and on destruction. The file's own position
 * moves with page traffic, so mMark alone holds the logical position.
 */
#include "foundation/ds_BufferedFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/CReportError.h"
#include "platform/RegularFile.h"

namespace {

constexpr quint64 kMaxOffset = quint64(std::numeric_limits<qint64>::max());

} // namespace

ds_BufferedFile::ds_BufferedFile(const QUrl& url, quint32 pageSize)
{
    // A URL that is not a local file becomes an empty path, which Open refuses by throwing.
    Open(url.isLocalFile() ? url.toLocalFile() : QString(), pageSize, __LINE__);
}

ds_BufferedFile::ds_BufferedFile(const QString& path, quint32 pageSize)
{
    Open(path, pageSize, __LINE__);
}

void ds_BufferedFile::Open(const QString& path, quint32 pageSize, int failureLine)
{
    mFile.setFileName(path);
    // The page is the only buffer; opening for update must never create the file. Only regular files:
    // reading a FIFO or a device would block or never end.
    if (path.isEmpty() || !pf::RegularFile::problem(path).isEmpty()) {
        CReportError::ReportError(__FILE__, failureLine);
        throw OpenFailure("cannot open " + path.toStdString());
    }
    if (!mFile.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        mReadOnly = true;
        if (!pf::RegularFile::open(mFile)) {
            CReportError::ReportError(__FILE__, failureLine);
            throw OpenFailure("cannot open " + path.toStdString());
        }
    }
    // With a page of 0 bytes no load could bring anything in, so the smallest page is 1 byte.
    mPageSize = std::max<quint32>(pageSize, 1);
    mPage.resize(mPageSize);
}

ds_BufferedFile::~ds_BufferedFile()
{
    FlushPage();
}

// When the position is out of range or the seek fails, the mark stays where it was.
void ds_BufferedFile::SetMark(quint64 position)
{
    if (position <= kMaxOffset && mFile.seek(qint64(position)))
        mMark = quint64(mFile.pos());
}

quint64 ds_BufferedFile::GetLength() const
{
    return quint64(std::max<qint64>(mFile.size(), 0));
}

void ds_BufferedFile::SetLength(quint64 length)
{
    if (mReadOnly || length > kMaxOffset)
        return;
    // Changed bytes must go out first, because emptying the page below would drop them.
    FlushPage();
    mFile.resize(qint64(length));
    mPageLength = 0; // the page may hold bytes that were cut off
}

void ds_BufferedFile::LoadPage(quint64 position)
{
    // The first comparison keeps the unsigned subtraction from wrapping. A full page of 4096 bytes
    // loaded at 100 serves positions 100 to 4195; 4196, or 99, loads a new page starting exactly
    // there.
    if (position >= mPageStart && position - mPageStart < mPageLength)
        return;
    FlushPage();
    mMark = position;
    mPageStart = position;
    mPageLength = 0;
    if (position <= kMaxOffset && mFile.seek(qint64(position))) {
        const qint64 got = mFile.read(mPage.data(), mPageSize);
        mPageLength = got > 0 ? quint32(got) : 0;
    }
}

void ds_BufferedFile::FlushPage()
{
    if (mReadOnly || mPageLength == 0 || !mDirty)
        return;
    // Only the valid part of the page is written, so a short page at the end of the file does not
    // lengthen it.
    if (!mFile.seek(qint64(mPageStart)) || mFile.write(mPage.data(), mPageLength) != qint64(mPageLength))
        CReportError::ReportError(__FILE__, __LINE__);
    mDirty = false;
}

bool ds_BufferedFile::ReadBytes(void* destination, quint64 count, quint64& countRead)
{
    countRead = 0;
    const quint64 length = GetLength();
    // With 100 bytes in the file, a read of 20 at mark 90 is cut to 10, and at mark 100 to 0,
    // which succeeds. Beyond 100 the count stays as asked, so the loop comes up short and the read
    // fails.
    if (mMark <= length && length - mMark <= count)
        count = length - mMark;
    auto* out = static_cast<char*>(destination);
    while (countRead < count) {
        LoadPage(mMark);
        const quint64 offset = mMark - mPageStart;
        const quint64 available = offset < mPageLength ? mPageLength - offset : 0;
        const quint64 take = std::min(available, count - countRead);
        if (take == 0)
            break;
        std::memcpy(out + countRead, mPage.data() + offset, size_t(take));
        mMark += take;
        countRead += take;
    }
    if (countRead != count) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return true;
}

bool ds_BufferedFile::Read(void* buffer, quint32 count)
{
    quint64 countRead = 0;
    return ReadBytes(buffer, count, countRead);
}

QByteArray ds_BufferedFile::Read(quint32 count)
{
    const quint64 length = GetLength();
    // Tested here because the size computed below would be 0 for a mark past the end, and reading
    // 0 bytes succeeds.
    if (mMark > length && count > 0) {
        CReportError::ReportError(__FILE__, __LINE__);
        return QByteArray();
    }
    // Sized to what the file still holds, never to what the caller asks for.
    QByteArray data(qsizetype(std::min<quint64>(count, length - std::min(mMark, length))), Qt::Uninitialized);
    quint64 countRead = 0;
    if (!ReadBytes(data.data(), quint64(data.size()), countRead))
        return QByteArray();
    data.truncate(qsizetype(countRead));
    // Null stands for failure, so a successful read of nothing has to come back empty but not
    // null.
    return data.isNull() ? QByteArray("") : data;
}

bool ds_BufferedFile::WriteBytes(const void* source, quint64 count, quint64& countWritten)
{
    countWritten = 0;
    const auto* in = static_cast<const char*>(source);
    while (countWritten < count) {
        LoadPage(mMark);
        const quint64 offset = mMark - mPageStart;
        // The limit is the page size, not the bytes loaded, so a write can run on past the loaded
        // part. In a 110-byte file with a 4096-byte page loaded at 100, writing 20 bytes at 105
        // fits in one step: the file grows to 125 and mPageLength from 10 to 25.
        const quint64 n = std::min<quint64>(mPageSize - offset, count - countWritten);
        if (n == 0)
            break;
        // Growing the file before the copy makes GetLength count bytes that are still in the page,
        // and a refused growth stops the write before the page is changed.
        if (!mReadOnly && mMark + n > GetLength() && !mFile.resize(qint64(mMark + n)))
            break;
        std::memcpy(mPage.data() + offset, in + countWritten, size_t(n));
        mDirty = true;
        // Overwriting the middle of a page must not shorten its valid part.
        mPageLength = std::max<quint32>(mPageLength, quint32(offset + n));
        mMark += n;
        countWritten += n;
    }
    return countWritten == count;
}

bool ds_BufferedFile::WriteChecked(const void* source, quint64 count)
{
    quint64 countWritten = 0;
    if (WriteBytes(source, count, countWritten))
        return true;
    CReportError::ReportError(__FILE__, __LINE__);
    return false;
}

bool ds_BufferedFile::Write(const void* buffer, quint32 count)
{
    return WriteChecked(buffer, count);
}

bool ds_BufferedFile::Write(const QByteArray& data)
{
    return WriteChecked(data.constData(), quint64(data.size()));
}
