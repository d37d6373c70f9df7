/*
 * Opens files by path and reads them, turning down whatever is not a regular file. open does the
 * checking and leaves a QFile ready to read; problem runs it only for its reason, and read runs it
 * before handing the file to readFrom. The path is checked by name, opened without blocking, then
 * checked again through the descriptor, since the name may lead elsewhere by then.
 */
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

namespace pf::RegularFile {

namespace {

QString text(const char* message)
{
    return QCoreApplication::translate("RegularFile", message);
}

QString openFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return text("The file does not exist.");
    case EACCES:
    case EPERM:
        return text("You do not have permission to read it.");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace

bool open(QFile& file, QString* reason)
{
    const auto refuse = [&](QString why) {
        if (reason)
            *reason = std::move(why);
        return false;
    };
    // QFile does not open twice, so a file still open is closed first.
    if (file.isOpen())
        file.close();
    const QString path = file.fileName();
    if (path.isEmpty())
        return refuse(text("No file is named."));
    const auto notRegular = [&](const struct stat& status) {
        if (S_ISDIR(status.st_mode))
            return refuse(text("It is a folder, not a file."));
        return refuse(text(
            "It is not an ordinary file (it may be a pipe, a socket or a device), so it cannot be read."));
    };
    // What the path names is looked at before it is opened: opening a device can act on it, and a socket
    // cannot be opened at all.
    const QByteArray name = QFile::encodeName(path);
    struct stat named = {};
    if (::stat(name.constData(), &named) != 0)
        return refuse(openFailure(errno));
    if (!S_ISREG(named.st_mode))
        return notRegular(named);
    // Without O_NONBLOCK, opening a FIFO for reading waits for a writer: the path may have become one
    // since it was looked at.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refuse(openFailure(errno));
    struct stat opened = {};
    const bool statted = ::fstat(fd, &opened) == 0;
    // Copied at once, because the close below can overwrite errno.
    const int statError = errno;
    if (!statted || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return statted ? notRegular(opened) : refuse(openFailure(statError));
    }
    // The flag served only the opening; reads get their usual blocking behaviour back.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        const int error = errno;
        ::close(fd);
        return refuse(openFailure(error));
    }
    // Once this succeeds the QFile owns the descriptor and closes it; until then each failure
    // closes it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    return true;
}

QString problem(const QString& path)
{
    QFile file(path);
    QString reason;
    return open(file, &reason) ? QString() : reason;
}

Contents read(const QString& path, qint64 maxBytes)
{
    Contents contents;
    QFile file(path);
    if (!open(file, &contents.error))
        return contents;
    // A regular file's size is known: no buffer larger than the file is allocated.
    const qint64 size = file.size();
    // To readFrom a negative limit means no limit, so here it is raised to 0 and asks for nothing.
    contents.bytes = readFrom(file, std::max<qint64>(maxBytes, 0));
    // Null marks a failed read; an empty file gives an empty array that is not null.
    if (contents.bytes.isNull() || file.error() != QFileDevice::NoError) {
        contents.bytes.clear();
        contents.error = file.errorString();
        return contents;
    }
    // A file of 10 bytes read with maxBytes 4 gives 4 bytes, and 10 > 4 sets cut.
    contents.cut = size > contents.bytes.size();
    return contents;
}

QByteArray readFrom(QFile& file, qint64 maxBytes)
{
    qint64 length = std::max<qint64>(file.size() - file.pos(), 0);
    if (maxBytes >= 0)
        length = std::min(length, maxBytes);
    QByteArray bytes(length, Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), length);
    if (read < 0)
        return {};
    // After a short read this drops the uninitialized tail.
    bytes.truncate(read);
    return bytes;
}

} // namespace pf::RegularFile
