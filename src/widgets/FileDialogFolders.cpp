#include "widgets/FileDialogFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/SpecialFolders.h"
#include "platform/UserDefaults.h"

namespace pf::FileDialogFolders {

namespace {

QString key(Kind kind)
{
    return kind == Kind::Pictures ? QStringLiteral("LastPicturesFolder")
                                  : QStringLiteral("LastDocumentsFolder");
}

UserDefaults& defaultsOrStandard(UserDefaults* defaults)
{
    return defaults ? *defaults : UserDefaults::standard();
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool isWritableFolder(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isWritable();
}

// The kind's folder; with `forSaving`, one the person can write in: a save refused in the remembered
// folder does not send the next save dialog back there.
QString folderFor(Kind kind, UserDefaults* defaults, bool forSaving)
{
    const auto usable = forSaving ? isWritableFolder : isFolder;
    const QString last = defaultsOrStandard(defaults).string(key(kind));
    if (usable(last))
        return last;
    // A fresh home may lack a Pictures folder; a dialog asked for a missing folder opens in the
    // working folder instead.
    const QString pictures = SpecialFolders::pictures();
    if (kind == Kind::Pictures && usable(pictures))
        return pictures;
    const QString documents = SpecialFolders::documents();
    return usable(documents) ? documents : QDir::homePath();
}

} // namespace

QString folder(Kind kind, UserDefaults* defaults)
{
    return folderFor(kind, defaults, false);
}

QString saveFolder(Kind kind, UserDefaults* defaults)
{
    return folderFor(kind, defaults, true);
}

QString saveFolderFor(const QString& candidate, Kind kind)
{
    return isWritableFolder(candidate) ? candidate : saveFolder(kind);
}

void remember(Kind kind, const QString& path, UserDefaults* defaults)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    const QString chosen = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (isFolder(chosen))
        defaultsOrStandard(defaults).setValue(key(kind), chosen);
}

QString chooseSaveFile(QWidget* owner, const QString& title, Kind kind, const QString& filter,
                       const QString& suffix, const QString& suggestedName)
{
    const QString start = saveFolder(kind);
    QFileDialog chooser(owner, title, start, filter);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix(suffix);
    if (!suggestedName.isEmpty())
        chooser.selectFile(QDir(start).filePath(suggestedName));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    const QString path = chooser.selectedFiles().front();
    remember(kind, path);
    return path;
}

} // namespace pf::FileDialogFolders
