/*
 * Resolves graphic paths against one collection folder, held as an override in a static string or
 * else asked of the bundle. graphicsPath() makes that choice for both the joining and the relative
 * lookup, so setGraphicsPath() changes their answers from then on. The two marker functions only
 * cut strings, and isSupportedGraphic() goes by the file's type without regard to the folder.
 */
#include "document/mw_GraphicPaths.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/CReportError.h"
#include "foundation/cf_GraphicCollectionsInfo.h"
#include "foundation/cf_UniformTypeId.h"
#include "foundation/col_SupportedGraphicFormats.h"
#include "platform/Bundle.h"

namespace mw_GraphicPaths {

namespace {

QString& overridingPath()
{
    static QString path;
    return path;
}

} // namespace

QString graphicsPath()
{
    if (!overridingPath().isNull())
        return overridingPath();
    return cf_GraphicCollectionsInfo::GraphicsPath(pf::Bundle::main());
}

void setGraphicsPath(const QString& path)
{
    overridingPath() = path.isNull() ? QString() : QDir::cleanPath(path);
}

QString graphicsPathForContentFolder(const QString& relativePath)
{
    const QString folder = graphicsPath();
    if (relativePath.isEmpty() || folder.isNull())
        return folder;
    return QDir::cleanPath(folder + u'/' + relativePath);
}

QString relativeToGraphicPathOfPath(const QString& path)
{
    const QString folder = graphicsPath();
    if (folder.isEmpty() || path.isEmpty())
        return {};
    const QString cleaned = QDir::cleanPath(path);
    // The closing slash keeps a sibling folder out: for "/art/clips", the path "/art/clips2/a.eps"
    // does not match, while "/art/clips/a.eps" gives "a.eps".
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!cleaned.startsWith(prefix, Qt::CaseInsensitive))
        return {};
    return cleaned.mid(prefix.size());
}

bool isSupportedGraphic(const QString& path)
{
    const cf_AutoRef<QString> type = cf_UniformTypeId::GetFileUTI(path);
    if (!type) {
        CReportError::ReportError(__FILE__, __LINE__);
        return false;
    }
    return col_SupportedGraphicFormats::IsSupportedUTI(*type);
}

QString pathWithoutResourceID(const QString& path)
{
    const qsizetype marker = path.indexOf(QLatin1StringView(kResourceIdMarker));
    return marker < 0 ? path : path.left(marker);
}

QString pathWithoutRelativePrefix(const QString& path)
{
    const qsizetype marker = path.indexOf(QLatin1StringView(kRelativePrefix));
    // sizeof counts the closing zero byte, hence the - 1. Text before the marker is dropped along
    // with it.
    return marker < 0 ? path : path.mid(marker + qsizetype(sizeof(kRelativePrefix) - 1));
}

} // namespace mw_GraphicPaths
