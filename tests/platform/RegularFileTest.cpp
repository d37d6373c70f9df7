#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/RegularFile.h"

namespace {

class RegularFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        QFile file(path("card.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Dear Ann,\n");
        file.close();
        QDir(mDir.path()).mkdir(QStringLiteral("folder"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(path("card.txt")).constData(),
                            QFile::encodeName(path("link.txt")).constData()),
                  0);
        // A socket in the file system, as a program that listens leaves one.
        mSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(mSocket, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(path("socket"));
        ASSERT_LT(std::size_t(socketPath.size()), sizeof(address.sun_path));
        std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()));
        ASSERT_EQ(::bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    }
    void TearDown() override
    {
        if (mSocket >= 0)
            ::close(mSocket);
    }

    QString path(const char* name) const { return QDir(mDir.path()).filePath(QString::fromLatin1(name)); }

    QTemporaryDir mDir;
    int mSocket = -1;
};

} // namespace

// Only regular files (after links) open, and opening never waits: a pipe without a writer would block
// an ordinary open for ever.
TEST_F(RegularFileTest, OnlyRegularFilesOpenAndNothingBlocks)
{
    const struct
    {
        QString path;
        const char* problem; // nullptr: it opens
    } cases[] = {
        {path("card.txt"), nullptr},
        {path("link.txt"), nullptr},
        {path("missing.txt"), "does not exist"},
        {path("folder"), "folder"},
        {path("pipe"), "not an ordinary file"},
        {path("socket"), "not an ordinary file"},
        {QStringLiteral("/dev/zero"), "not an ordinary file"},
        {QStringLiteral("/dev/null"), "not an ordinary file"},
        {QString(), "No file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile file(c.path);
        QString reason;
        const bool opened = pf::RegularFile::open(file, &reason);
        EXPECT_EQ(pf::RegularFile::problem(c.path), reason);
        if (!c.problem) {
            ASSERT_TRUE(opened) << reason.toStdString();
            EXPECT_EQ(file.readAll(), QByteArray("Dear Ann,\n"));
            continue;
        }
        EXPECT_FALSE(opened);
        EXPECT_FALSE(file.isOpen());
        EXPECT_TRUE(reason.contains(QLatin1String(c.problem))) << reason.toStdString();
    }
}

TEST_F(RegularFileTest, ReadStopsAtTheLimitAndSaysSo)
{
    const pf::RegularFile::Contents whole = pf::RegularFile::read(path("card.txt"), 100);
    EXPECT_TRUE(whole.ok());
    EXPECT_FALSE(whole.cut);
    EXPECT_EQ(whole.bytes, QByteArray("Dear Ann,\n"));

    const pf::RegularFile::Contents head = pf::RegularFile::read(path("card.txt"), 4);
    EXPECT_TRUE(head.ok());
    EXPECT_TRUE(head.cut);
    EXPECT_EQ(head.bytes, QByteArray("Dear"));

    const pf::RegularFile::Contents pipe = pf::RegularFile::read(path("pipe"), 100);
    EXPECT_FALSE(pipe.ok());
    EXPECT_TRUE(pipe.bytes.isEmpty());
}

// Run as another user than root, a file without read permission is refused with the reason.
TEST_F(RegularFileTest, UnreadableFilesSayWhy)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    ASSERT_TRUE(QFile::setPermissions(path("card.txt"), QFileDevice::WriteOwner));
    EXPECT_TRUE(pf::RegularFile::problem(path("card.txt")).contains(QLatin1String("permission")));
}
