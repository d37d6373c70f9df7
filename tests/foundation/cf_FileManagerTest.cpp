/*
 * Exercises the file manager on real files below a temporary folder that is removed after each
 * test. The fixture writes a small bundle whose property list steers where temporary files and
 * clip art are looked for, then builds the manager on it. Tests compare the disk before and after
 * a call, and count error reports to tell silent refusals from reported ones. Paths with spaces,
 * accents and links run through many cases, because URLs, Qt paths and system calls must agree on
 * them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "ErrorLogCapture.h"
#include "support/TestSupport.h"
#include "foundation/cf_FileManager.h"
#include "foundation/cf_GraphicCollectionsInfo.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/SpecialFolders.h"

namespace {

// Goes into the property list and reappears in the names of the temporary and caches folders, so
// the expectations are built from it.
constexpr const char* kIdentifier = "test.plumewick";

// Creates missing parent folders first; if that fails, the open fails too and the result is false.
// The file is closed on return, so the next step sees all the bytes.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    return pwtest::readFile(path);
}

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// The trailing slash marks the URL as a folder. CreateDir depends on it: the same path from
// fileUrl is refused.
QUrl folderUrl(const QString& path)
{
    return QUrl::fromLocalFile(path + QLatin1Char('/'));
}

// Uses lstat, so a link is described itself and not its target. The mask keeps the permission bits
// alone, and -1 cannot be mistaken for a mode.
int modeOf(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// A bundle of our own in a private folder: identifier, developer temporary folder, clip-art setting.
class FileManagerTest : public ::testing::Test
{
protected:
    FileManagerTest()
    {
        // Makes the bundle folder and SharedSupport on the way to Clip Art. The temporary root is
        // just named in the settings below, not created, so the manager has to make it.
        QDir(root.path()).mkpath("bundle/SharedSupport/Clip Art");
        QVariantMap info{
            {"CFBundleIdentifier", kIdentifier},
            {cf_FileManager::kDeveloperTemporaryFolderKey, tempRoot()},
            {cf_GraphicCollectionsInfo::kGraphicCollectionsInfoKey,
             QVariantMap{{cf_GraphicCollectionsInfo::kGraphicsKey, "Clip Art"}}},
        };
        // The list has to be on disk before the bundle is built on this folder.
        pf::PropertyList::writeFile(info, path("bundle/Info.plist"));
        bundle = std::make_unique<pf::Bundle>(path("bundle"));
        manager = std::make_unique<cf_FileManager>(*bundle);
    }

    QString path(const QString& relative) const { return QDir(root.path()).filePath(relative); }
    // Holds a space and accented letters, so that every temporary path in these tests goes through
    // URL and file name encoding.
    QString tempRoot() const { return path(QString::fromUtf8("temp \xC3\xA9t\xC3\xA9")); }
    // One folder per application and user: for effective user 1000 it is "test.plumewick-1000"
    // under the temporary root.
    QString userTempFolder() const
    {
        return QDir(tempRoot()).filePath(QStringLiteral("%1-%2").arg(kIdentifier).arg(::geteuid()));
    }

    // Declaration order matters: members are destroyed in reverse, so the manager goes before its
    // bundle, and the folder on disk goes last.
    QTemporaryDir root;
    std::unique_ptr<pf::Bundle> bundle;
    std::unique_ptr<cf_FileManager> manager;
};

} // namespace

TEST_F(FileManagerTest, AppDirectories)
{
    ErrorLogCapture log;
    // Blanks, psi and Graphics do not exist here, as the fixture made Clip Art alone. The path is
    // still returned without a report.
    EXPECT_EQ(manager->GetAppDirectoryString(cf_FileManager::kBlanksDirectory),
              path("bundle/SharedSupport/Blanks"));
    EXPECT_EQ(manager->GetAppDirectoryString(0), path("bundle/SharedSupport/psi"));
    EXPECT_EQ(manager->GetAppDirectory(1), folderUrl(path("bundle/SharedSupport/Graphics")));
    // take() gives the number of reports since the previous take(), so each group of calls is
    // counted by itself.
    EXPECT_EQ(log.take(), 0u);

    // Numbers outside the known directories, above or below, give a null string and one report
    // apiece.
    EXPECT_TRUE(manager->GetAppDirectoryString(4).isNull());
    EXPECT_TRUE(manager->GetAppDirectoryString(-1).isNull());
    EXPECT_EQ(log.take(), 2u);

    // With SharedSupport itself gone, even the valid number 1 fails. The check asks for at least
    // one report and leaves the exact number open.
    QDir(path("bundle/SharedSupport")).removeRecursively();
    EXPECT_TRUE(manager->GetAppDirectoryString(1).isNull());
    EXPECT_GE(log.take(), 1u);
}

TEST_F(FileManagerTest, TemporaryFolderIsPrivateToUserAndProcess)
{
    const QUrl folder = manager->GetTemporaryDirectoryURL();
    ASSERT_FALSE(folder.isEmpty());
    // cleanPath drops the closing slash, which would otherwise spoil the comparison with a path
    // built by filePath.
    const QString processFolder = QDir::cleanPath(folder.toLocalFile());
    EXPECT_TRUE(folder.toLocalFile().endsWith('/'));
    EXPECT_EQ(processFolder,
              QDir(userTempFolder()).filePath(QString::number(QCoreApplication::applicationPid())));
    // Both levels are closed to other users, not just the inner one.
    EXPECT_EQ(modeOf(userTempFolder()), 0700);
    EXPECT_EQ(modeOf(processFolder), 0700);

    // Quitting deletes only this process's folder: another instance's files survive.
    const QString otherInstanceFile = QDir(userTempFolder()).filePath("999999/saving.plwx");
    // Lies beside this process's folder under the same user folder, so a delete that reached one
    // level too high would take it along.
    ASSERT_TRUE(writeFile(otherInstanceFile, "keep"));
    EXPECT_TRUE(manager->Delete(folder));
    EXPECT_EQ(readFile(otherInstanceFile), "keep");
    // ...and the folder comes back when asked for again.
    EXPECT_EQ(manager->GetTemporaryDirectoryURL(), folder);
}

// The folders of runs that ended without cleaning up go; those of running instances, other names and
// links stay.
TEST_F(FileManagerTest, TemporaryFoldersOfEndedRunsGo)
{
    // Gives a process number that belonged to a real process and is free again. Waiting for the
    // end matters, since until then the number still counts as running.
    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("0")});
    ASSERT_TRUE(ended.waitForStarted());
    // Has to be read before the process finishes, because QProcess reports 0 once nothing is
    // running.
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QProcess running;
    // Sleeps far longer than the checks take, so its number stays in use until the kill at the
    // end.
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    // Asking for the folder also creates it, and with it the user folder that the other run
    // folders are put into.
    const QString own = QDir::cleanPath(manager->GetTemporaryDirectoryURL().toLocalFile());
    const auto folder = [&](const QString& name) { return QDir(userTempFolder()).filePath(name); };
    const QString crashed = folder(QString::number(endedPid));
    ASSERT_TRUE(writeFile(crashed + QStringLiteral("/photo.png"), "left behind"));
    ASSERT_TRUE(
        writeFile(folder(QString::number(running.processId())) + QStringLiteral("/open.plwx"), "in use"));
    ASSERT_TRUE(writeFile(folder(QStringLiteral("notes")) + QStringLiteral("/a"), "not a run"));
    ASSERT_TRUE(writeFile(own + QStringLiteral("/mine"), "ours"));

    // Of four folders one goes: the number of the ended process. The live number, the name that is
    // no number and this process's own folder are passed over.
    EXPECT_EQ(manager->DeleteTemporaryFoldersOfEndedRuns(), 1);
    EXPECT_FALSE(QFileInfo::exists(crashed));
    EXPECT_TRUE(QFileInfo::exists(folder(QString::number(running.processId()))));
    EXPECT_TRUE(QFileInfo::exists(folder(QStringLiteral("notes"))));
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("/mine")));
    // Ends the helper now and collects it, rather than leaving a running process to the QProcess
    // destructor.
    running.kill();
    running.waitForFinished();
}

TEST_F(FileManagerTest, TemporaryFolderRefusesPlantedOrOpenFolders)
{
    ErrorLogCapture log;
    QDir().mkpath(tempRoot());
    QDir().mkpath(path("elsewhere"));
    // Puts a link where the user's folder belongs. Following it would place private files wherever
    // the link points, so the call gives an empty URL and one report.
    ASSERT_TRUE(QFile::link(path("elsewhere"), userTempFolder()));
    EXPECT_TRUE(manager->GetTemporaryDirectoryURL().isEmpty());
    EXPECT_EQ(log.take(), 1u);

    // A folder of ours that others may enter is closed before use.
    QFile::remove(userTempFolder());
    // Replaces the link with a real folder owned by this user. The mode is then set with chmod,
    // because the mode mkpath gives depends on the umask.
    QDir().mkpath(userTempFolder());
    ::chmod(QFile::encodeName(userTempFolder()).constData(), 0777);
    // Ownership is right and the mode alone is too wide, so the folder is narrowed from 0777 to
    // 0700 and used instead of being refused.
    EXPECT_FALSE(manager->GetTemporaryDirectoryURL().isEmpty());
    EXPECT_EQ(modeOf(userTempFolder()), 0700);
}

TEST_F(FileManagerTest, TemporaryFileNames)
{
    ErrorLogCapture log;
    const QString folder = manager->GetTemporaryDirectoryURL().toLocalFile();

    const QUrl unique = manager->GetTemporaryFileURL("tmp");
    const QFileInfo uniqueInfo(unique.toLocalFile());
    // QFileInfo::path() leaves off the closing slash that the folder text has.
    EXPECT_EQ(uniqueInfo.path() + '/', folder);
    // A unique name of 36 characters and the four of ".tmp", 40 in all.
    EXPECT_EQ(uniqueInfo.fileName().size(), 36 + 4);
    EXPECT_TRUE(uniqueInfo.fileName().endsWith(".tmp"));
    // The call hands out a name and creates nothing. The next call still gives another name, so
    // uniqueness does not rest on the file being there.
    EXPECT_FALSE(uniqueInfo.exists());
    EXPECT_NE(manager->GetTemporaryFileURL("tmp"), unique);

    // A named file is cleared for the caller; a link of that name goes, not what it points at.
    ASSERT_TRUE(writeFile(folder + "mail.pdf", "old"));
    const QUrl named = manager->GetTemporaryPathWithFilename("mail.pdf");
    EXPECT_EQ(named, fileUrl(folder + "mail.pdf"));
    EXPECT_FALSE(QFileInfo::exists(folder + "mail.pdf"));
    ASSERT_TRUE(writeFile(path("precious.txt"), "keep"));
    ASSERT_TRUE(QFile::link(path("precious.txt"), folder + "link.txt"));
    EXPECT_FALSE(manager->GetTemporaryPathWithFilename("link.txt").isEmpty());
    EXPECT_FALSE(QFileInfo(folder + "link.txt").isSymLink());
    EXPECT_EQ(readFile(path("precious.txt")), "keep");

    ASSERT_TRUE(writeFile(folder + "draft.xml", "left alone"));
    // Unlike GetTemporaryPathWithFilename, this call leaves an existing file of that name as it
    // is, so a caller may get the path of a file with old contents.
    EXPECT_EQ(manager->GetTempFilePath("draft", "xml"), fileUrl(folder + "draft.xml"));
    EXPECT_EQ(readFile(folder + "draft.xml"), "left alone");
    EXPECT_EQ(log.take(), 0u);

    // Eight refusals with one report each: missing or empty name or extension, a name with bytes
    // outside ASCII, and names that lead out of the folder. The last kind matters most, since
    // GetTemporaryPathWithFilename deletes what it finds under the name.
    EXPECT_TRUE(manager->GetTemporaryFileURL(QString()).isEmpty());
    EXPECT_TRUE(manager->GetTemporaryPathWithFilename(nullptr).isEmpty());
    EXPECT_TRUE(manager->GetTemporaryPathWithFilename("caf\xC3\xA9.pdf").isEmpty());
    EXPECT_TRUE(manager->GetTemporaryPathWithFilename("..").isEmpty());
    EXPECT_TRUE(manager->GetTemporaryPathWithFilename("../escape.pdf").isEmpty());
    EXPECT_TRUE(manager->GetTempFilePath("", "xml").isEmpty());
    EXPECT_TRUE(manager->GetTempFilePath("draft", "").isEmpty());
    EXPECT_TRUE(manager->GetTempFilePath(nullptr, "xml").isEmpty());
    EXPECT_EQ(log.take(), 8u);
    // The folder survived the refused "..", which would have named its parent.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(FileManagerTest, ResolvesLinksAlsoForItemsNotYetThere)
{
    ErrorLogCapture log;
    QDir().mkpath(path("real/inner"));
    ASSERT_TRUE(QFile::link(path("real"), path("alias")));
    // The existing part, alias/inner, is resolved to real/inner. The missing new/file.txt is then
    // added unchanged, so the target of a file still to be created can be worked out.
    EXPECT_EQ(manager->ResolveSymlinksInFileURL(fileUrl(path("alias/inner/new/file.txt"))),
              fileUrl(path("real/inner/new/file.txt")));
    // The closing slash is kept, so a folder URL stays a folder URL.
    EXPECT_EQ(manager->ResolveSymlinksInFileURL(folderUrl(path("alias/inner"))),
              folderUrl(path("real/inner")));
    EXPECT_EQ(manager->ResolveSymlinksInFileURL(fileUrl(path("real"))), fileUrl(path("real")));
    EXPECT_TRUE(manager->IsExist(folderUrl(path("alias/inner"))));
    // A missing item is an ordinary answer and not an error, so nothing is logged.
    EXPECT_FALSE(manager->IsExist(fileUrl(path("alias/missing"))));
    EXPECT_EQ(log.take(), 0u);

    // Neither a web address nor an empty URL names a local file; both are reported.
    EXPECT_TRUE(manager->ResolveSymlinksInFileURL(QUrl("https://example.org/a")).isEmpty());
    EXPECT_TRUE(manager->ResolveSymlinksInFileURL(QUrl()).isEmpty());
    EXPECT_EQ(log.take(), 2u);
}

TEST_F(FileManagerTest, CreateFileNeverOverwrites)
{
    ErrorLogCapture log;
    // Chinese characters, a check mark and a space make sure the name reaches the disk unchanged.
    const QString target = path(QString::fromUtf8("\xE5\x86\x99\xE7\x9C\x9F/\xE2\x9C\x93 notes.txt"));
    QDir().mkpath(QFileInfo(target).path());
    EXPECT_TRUE(manager->CreateFile(fileUrl(target), "first"));
    EXPECT_EQ(readFile(target), "first");
    EXPECT_EQ(log.take(), 0u);

    // An existing file is refused with a report and keeps its first contents.
    EXPECT_FALSE(manager->CreateFile(fileUrl(target), "second"));
    EXPECT_EQ(readFile(target), "first");
    // A dangling link is an item too: nothing is written through it.
    ASSERT_TRUE(QFile::link(path("nowhere.txt"), path("dangling.txt")));
    EXPECT_FALSE(manager->CreateFile(fileUrl(path("dangling.txt")), "x"));
    EXPECT_FALSE(QFileInfo::exists(path("nowhere.txt")));
    EXPECT_EQ(log.take(), 2u);
    // The resolver reports the URL it cannot use, then the caller its own failure.
    EXPECT_FALSE(manager->CreateFile(QUrl(), "x"));
    EXPECT_EQ(log.take(), 2u);
    // Counts hidden files too, so a helper file left beside the target by either attempt would
    // show up as a second entry.
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(FileManagerTest, MoveAndCopy)
{
    ErrorLogCapture log;
    const QString source = path(QString::fromUtf8("from/\xC3\xA9t\xC3\xA9.png"));
    ASSERT_TRUE(writeFile(source, "png"));
    ASSERT_TRUE(writeFile(path("to/existing.png"), "other"));

    // Refusals, all silent.
    EXPECT_FALSE(manager->Move(fileUrl(source), fileUrl(source)));
    // A missing source fails for both calls, and so does a taken destination below. Callers must
    // go by the return value, as the log stays empty.
    EXPECT_FALSE(manager->Move(fileUrl(path("from/missing.png")), fileUrl(path("to/x.png"))));
    EXPECT_FALSE(manager->Copy(fileUrl(path("from/missing.png")), fileUrl(path("to/x.png"))));
    EXPECT_FALSE(manager->Move(fileUrl(source), fileUrl(path("to/existing.png"))));
    EXPECT_FALSE(manager->Copy(fileUrl(source), fileUrl(path("to/existing.png"))));
    EXPECT_EQ(readFile(path("to/existing.png")), "other");
    EXPECT_EQ(log.take(), 0u);

    EXPECT_TRUE(manager->Copy(fileUrl(source), fileUrl(path("to/copy.png"))));
    EXPECT_EQ(readFile(source), "png");
    EXPECT_EQ(readFile(path("to/copy.png")), "png");
    // The copy above left the source in place; the move takes it away, which is why it runs
    // second.
    EXPECT_TRUE(manager->Move(fileUrl(source), fileUrl(path("to/moved.png"))));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(readFile(path("to/moved.png")), "png");

    // Folders go whole.
    ASSERT_TRUE(writeFile(path("tree/a/b.txt"), "b"));
    EXPECT_TRUE(manager->Copy(folderUrl(path("tree")), folderUrl(path("tree copy"))));
    EXPECT_EQ(readFile(path("tree copy/a/b.txt")), "b");
    EXPECT_TRUE(manager->Move(folderUrl(path("tree copy")), folderUrl(path("tree moved"))));
    EXPECT_EQ(readFile(path("tree moved/a/b.txt")), "b");

    // One call, two reports, the same number that CreateFile gives for an empty URL.
    EXPECT_FALSE(manager->Move(QUrl(), fileUrl(path("x"))));
    EXPECT_EQ(log.take(), 2u);
}

TEST_F(FileManagerTest, DeleteRemovesLinksNotTheirTargets)
{
    ErrorLogCapture log;
    ASSERT_TRUE(writeFile(path("precious/data.txt"), "keep"));
    ASSERT_TRUE(QFile::link(path("precious"), path("link")));
    // The URL ends in a slash, which in a system path would mean the folder behind the link. The
    // link itself is removed all the same.
    EXPECT_TRUE(manager->Delete(folderUrl(path("link"))));
    EXPECT_FALSE(QFileInfo(path("link")).isSymLink());
    EXPECT_EQ(readFile(path("precious/data.txt")), "keep");

    // A folder holding a link loses the link only.
    ASSERT_TRUE(writeFile(path("doomed/own.txt"), "x"));
    // Deleting a folder walks its contents; stepping through this link would empty the precious
    // folder.
    ASSERT_TRUE(QFile::link(path("precious"), path("doomed/inner")));
    EXPECT_TRUE(manager->Delete(folderUrl(path("doomed"))));
    EXPECT_FALSE(QFileInfo::exists(path("doomed")));
    EXPECT_EQ(readFile(path("precious/data.txt")), "keep");

    // Links in the folders above are followed to find the item.
    ASSERT_TRUE(QFile::link(path("precious"), path("via")));
    // Just the last part of a path is protected from being followed. Here the link is a parent, so
    // the real file goes, and the step must come last because the earlier ones check that file.
    EXPECT_TRUE(manager->Delete(fileUrl(path("via/data.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path("precious/data.txt")));

    // A missing item fails silently, while an unusable URL is reported, here once.
    EXPECT_FALSE(manager->Delete(fileUrl(path("missing"))));
    EXPECT_EQ(log.take(), 0u);
    EXPECT_FALSE(manager->Delete(QUrl()));
    EXPECT_EQ(log.take(), 1u);
}

TEST_F(FileManagerTest, CreateDir)
{
    ErrorLogCapture log;
    EXPECT_TRUE(manager->CreateDir(folderUrl(path("one/two/three"))));
    EXPECT_TRUE(QFileInfo(path("one/two/three")).isDir());
    // A folder that is already there counts as success, so callers need not look first.
    EXPECT_TRUE(manager->CreateDir(folderUrl(path("one/two"))));
    // Without the closing slash the URL is not taken for a folder. The call fails silently and
    // does not even create the parent.
    EXPECT_FALSE(manager->CreateDir(fileUrl(path("no/separator"))));
    EXPECT_FALSE(QFileInfo::exists(path("no")));
    EXPECT_EQ(log.take(), 0u);
}

TEST_F(FileManagerTest, PicturesFolderComparesPathComponents)
{
    ErrorLogCapture log;
    const QString pictures = pf::SpecialFolders::pictures(true);
    ASSERT_FALSE(pictures.isEmpty());
    const QString parent = QFileInfo(pictures).path();
    // The folder itself does not count as inside, with or without a slash. For a folder named
    // Pictures, PICTURES/beach.jpg is inside because case is ignored, but PicturesOld/beach.jpg is
    // not, though its text starts the same way.
    const struct
    {
        QString path;
        bool inside;
    } cases[] = {
        {pictures, false},
        {pictures + "/", false},
        {pictures + "/trip/beach.jpg", true},
        {parent + "/" + QFileInfo(pictures).fileName().toUpper() + "/beach.jpg", true},
        {pictures + "Old/beach.jpg", false},
        {parent + "/Documents/beach.jpg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager->IsUrlOfUserPictureFolder(fileUrl(c.path)), c.inside) << qPrintable(c.path);
    EXPECT_EQ(log.take(), 0u);

    // Creates trip but not "day 1", so the search climbs from the missing file past the missing
    // folder and stops at trip.
    QDir().mkpath(pictures + "/trip");
    EXPECT_EQ(manager->GetExsitPathOfUserPictureFolder(fileUrl(pictures + "/trip/day 1/beach.jpg")),
              pictures + "/trip");
    EXPECT_EQ(manager->GetExsitPathOfUserPictureFolder(fileUrl(pictures + "/beach.jpg")), pictures);
    EXPECT_EQ(log.take(), 0u);
    // An outside path was a silent false above, but here there is no folder to return. Together
    // with the empty URL that makes two reports.
    EXPECT_TRUE(manager->GetExsitPathOfUserPictureFolder(fileUrl(pictures + "Old/beach.jpg")).isNull());
    EXPECT_FALSE(manager->IsUrlOfUserPictureFolder(QUrl()));
    EXPECT_EQ(log.take(), 2u);
}

TEST_F(FileManagerTest, CollectionGraphicsFolder)
{
    ErrorLogCapture log;
    const QString graphics = path("bundle/SharedSupport/Clip Art");
    // The setting holds just "Clip Art"; the path is completed from the bundle's SharedSupport
    // folder.
    EXPECT_EQ(cf_GraphicCollectionsInfo::GraphicsPath(*bundle), graphics);
    EXPECT_TRUE(manager->IsUrlOfCollectionGraphicType(fileUrl(graphics + "/Birds/Eagle.eps")));
    // "Clip Art 2" begins with the same text but is a different folder, so whole path components
    // have to match.
    EXPECT_FALSE(manager->IsUrlOfCollectionGraphicType(fileUrl(graphics + " 2/Eagle.eps")));
    // Birds does not exist on disk, so the nearest existing folder is the graphics folder itself.
    EXPECT_EQ(manager->GetExsitPathOfCollectionGraphicFolder(fileUrl(graphics + "/Birds/Eagle.eps")),
              graphics);
    EXPECT_EQ(log.take(), 0u);

    // Bundles without the setting, or without its "Graphics" entry.
    for (const QVariantMap& info : {QVariantMap{{"CFBundleIdentifier", kIdentifier}},
                                    QVariantMap{{cf_GraphicCollectionsInfo::kGraphicCollectionsInfoKey,
                                                 QVariantMap{{"Frames", "Frames"}}}}}) {
        QTemporaryDir other;
        // SharedSupport is present, so the missing setting is the reason for the failure and not a
        // missing folder.
        QDir(other.path()).mkpath("SharedSupport");
        pf::PropertyList::writeFile(info, other.filePath("Info.plist"));
        const pf::Bundle otherBundle(other.path());
        EXPECT_TRUE(cf_GraphicCollectionsInfo::GraphicsPath(otherBundle).isNull());
        EXPECT_FALSE(cf_FileManager(otherBundle).IsUrlOfCollectionGraphicType(fileUrl(graphics + "/a.eps")));
        // Two calls, two reports: the direct request for the path and the question put to the
        // manager.
        EXPECT_EQ(log.take(), 2u);
    }
}

TEST_F(FileManagerTest, CachesFolderIsFoundOnce)
{
    const QString caches = manager->GetAppCachesFolderForCurrentUser();
    EXPECT_EQ(caches, QDir(pf::SpecialFolders::caches()).filePath(kIdentifier));
    ASSERT_TRUE(QFileInfo(caches).isDir());
    // Removing the folder shows that the second call answers from memory: the same path comes
    // back, but the folder is not made again.
    QDir(caches).removeRecursively();
    EXPECT_EQ(manager->GetAppCachesFolderForCurrentUser(), caches);
    EXPECT_FALSE(QFileInfo::exists(caches));

    ErrorLogCapture log;
    QTemporaryDir other;
    // A name but no identifier, so there is nothing to name the caches folder after.
    pf::PropertyList::writeFile(QVariantMap{{"CFBundleName", "x"}}, other.filePath("Info.plist"));
    const pf::Bundle anonymous(other.path());
    EXPECT_TRUE(cf_FileManager(anonymous).GetAppCachesFolderForCurrentUser().isNull());
    EXPECT_EQ(log.take(), 1u);
}

TEST_F(FileManagerTest, SystemDirectory)
{
    const QUrl documents =
        manager->GetSystemDirectory(QStandardPaths::DocumentsLocation, cf_FileManager::kUserDomainMask, true);
    // Both sides are cleaned because the URL carries a closing slash that the plain path may lack.
    EXPECT_EQ(QDir::cleanPath(documents.toLocalFile()), QDir::cleanPath(pf::SpecialFolders::documents()));
    EXPECT_TRUE(documents.toLocalFile().endsWith('/'));
}

// Does without the fixture, whose property list sets a developer temporary folder; leaving that
// key out is the point here.
TEST(cf_FileManager, TemporaryFolderDefaultsToTheSystemTemporaryFolder)
{
    QTemporaryDir dir;
    // An identifier of its own keeps this folder apart from those of other tests, as it lies in
    // the shared system folder.
    pf::PropertyList::writeFile(QVariantMap{{"CFBundleIdentifier", "test.plumewick.default-temp"}},
                                dir.filePath("Info.plist"));
    const pf::Bundle bundle(dir.path());
    cf_FileManager manager(bundle);
    const QUrl folder = manager.GetTemporaryDirectoryURL();
    ASSERT_FALSE(folder.isEmpty());
    const QString userFolder = QFileInfo(QDir::cleanPath(folder.toLocalFile())).path();
    // The system folder is compared with its links resolved, since the manager returns the
    // resolved path.
    EXPECT_EQ(userFolder, QDir(QFileInfo(pf::SpecialFolders::temporary()).canonicalFilePath())
                              .filePath(QStringLiteral("test.plumewick.default-temp-%1").arg(::geteuid())));
    // Nothing else removes this folder: it lies outside the QTemporaryDir, so the whole user level
    // is deleted by hand.
    EXPECT_TRUE(manager.Delete(QUrl::fromLocalFile(userFolder)));
}
