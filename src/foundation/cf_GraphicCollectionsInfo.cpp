/*
 * Finds the clip-art folder in one guarded pass, testing the shared-support folder and then each
 * level of the setting, so the log shows which step failed. The joined path is not tested for
 * existence.
 */
#include "foundation/cf_GraphicCollectionsInfo.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/cf_Failure.h"
#include "platform/Bundle.h"

namespace cf_GraphicCollectionsInfo {

QString GraphicsPath(const pf::Bundle& bundle)
{
    return CF_GUARDED(QString(), [&] {
        const QString sharedSupport = bundle.sharedSupportPath();
        CF_FAIL_IF(sharedSupport.isEmpty() || !QFileInfo(sharedSupport).isDir());
        const QVariant info = bundle.infoValue(QLatin1StringView(kGraphicCollectionsInfoKey));
        // toMap() on another type gives an empty map, which would look like a missing entry.
        CF_FAIL_IF(info.typeId() != QMetaType::QVariantMap);
        const QString graphics = info.toMap().value(QLatin1StringView(kGraphicsKey)).toString();
        CF_FAIL_IF(graphics.isEmpty());
        return QDir::cleanPath(QDir(sharedSupport).filePath(graphics));
    });
}

} // namespace cf_GraphicCollectionsInfo
