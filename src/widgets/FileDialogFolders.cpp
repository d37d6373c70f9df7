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

} // namespace

QString folder(Kind kind, UserDefaults* defaults)
{
    const QString last = defaultsOrStandard(defaults).string(key(kind));
    if (isFolder(last))
        return last;
    // A fresh home may lack a Pictures folder; a dialog asked for a missing folder opens in the
    // working folder instead.
    const QString pictures = SpecialFolders::pictures();
    if (kind == Kind::Pictures && isFolder(pictures))
        return pictures;
    const QString documents = SpecialFolders::documents();
    return isFolder(documents) ? documents : QDir::homePath();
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
    QFileDialog chooser(owner, title, folder(kind), filter);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix(suffix);
    if (!suggestedName.isEmpty())
        chooser.selectFile(QDir(folder(kind)).filePath(suggestedName));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    const QString path = chooser.selectedFiles().front();
    remember(kind, path);
    return path;
}

} // namespace pf::FileDialogFolders
