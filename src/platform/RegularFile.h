#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace pf {

// The one way a file a person names is opened for reading. Only regular files (after links) are
// read: a FIFO would block the reader until some writer came, and a device such as /dev/zero never
// ends, so each is refused with a reason the person can act on. Opening never blocks.
namespace RegularFile {

// Opens file (its name already set) read-only when it is a regular file; false and why otherwise.
[[nodiscard]] bool open(QFile& file, QString* reason = nullptr);

// Why the path cannot be read as a regular file, in words for the person; empty when it can. For
// paths handed to a library that opens them itself.
[[nodiscard]] QString problem(const QString& path);

struct Contents
{
    QByteArray bytes;
    // The file held more than the bytes asked for; only that many were read.
    bool cut = false;
    // Why nothing was read; empty when the bytes are the file's (or its first maxBytes).
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// At most maxBytes of the file from its start.
[[nodiscard]] Contents read(const QString& path, qint64 maxBytes);

// At most maxBytes (all when negative) of an open file from its position, in a buffer the size of what
// was read: QIODevice::read and readAll keep room to grow, up to twice a large file. Null after a read
// error.
[[nodiscard]] QByteArray readFrom(QFile& file, qint64 maxBytes = -1);

} // namespace RegularFile

} // namespace pf
