#pragma once

#include <stdexcept>
#include <type_traits>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUrl>

// A random-access file with one page of buffering and little-endian integer reads and writes. A page
// starts wherever the mark was when it was loaded. Reads are clamped to the end of the file: a read at
// the end transfers nothing and succeeds, a read that starts beyond the end fails.
class ds_BufferedFile
{
public:
    // Raised by the constructors, after the failure was logged, when the file cannot be opened.
    class OpenFailure : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Opens the file for update, or read-only when that is refused; the mark is 0, the page empty.
    ds_BufferedFile(const QUrl& url, quint32 pageSize);
    ds_BufferedFile(const QString& path, quint32 pageSize);
    ds_BufferedFile(const ds_BufferedFile&) = delete;
    ds_BufferedFile& operator=(const ds_BufferedFile&) = delete;
    // Writes a changed page back.
    ~ds_BufferedFile();

    void SetMark(quint64 position);
    quint64 GetMark() const { return mMark; }
    quint64 GetLength() const;
    // Cuts or extends a writable file; a read-only file is left as it is.
    void SetLength(quint64 length);
    bool IsReadOnly() const { return mReadOnly; }

    bool Read(void* buffer, quint32 count);
    // The bytes read (fewer at the end of the file); null when the read fails.
    QByteArray Read(quint32 count);
    bool ReadBytes(void* destination, quint64 count, quint64& countRead);

    // Reads a little-endian 8-, 16- or 32-bit integer; bytes missing at the end of the file read as 0.
    // The variable is only written on success.
    template <class T> bool ReadInt(T& value)
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
        unsigned char bytes[sizeof(T)] = {};
        if (!Read(bytes, sizeof(T)))
            return false;
        quint32 result = 0;
        for (size_t i = sizeof(T); i-- > 0;)
            result = (result << 8) | bytes[i];
        value = static_cast<T>(result);
        return true;
    }

    bool Write(const void* buffer, quint32 count);
    bool Write(const QByteArray& data);
    bool WriteBytes(const void* source, quint64 count, quint64& countWritten);

    template <class T> bool WriteInt(T value)
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
        unsigned char bytes[sizeof(T)];
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i, bits = static_cast<decltype(bits)>(quint32(bits) >> 8))
            bytes[i] = static_cast<unsigned char>(bits & 0xFF);
        return WriteChecked(bytes, sizeof(T));
    }

private:
    void Open(const QString& path, quint32 pageSize, int failureLine);
    bool WriteChecked(const void* source, quint64 count);
    void FlushPage();
    void LoadPage(quint64 position);

    QFile mFile;
    bool mReadOnly = false;
    quint64 mMark = 0;
    std::vector<char> mPage;
    quint32 mPageSize = 0;
    quint64 mPageStart = 0;
    quint32 mPageLength = 0;
    bool mDirty = false;
};
