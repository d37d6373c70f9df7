#include "platform/ui/FileDialogFolders.h"

#include <QDir>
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

} // namespace pf::FileDialogFolders
