#include "app/vt_SiteToStatusText.h"

#include "document/mw_Site.h"
#include "foundation/cf_Failure.h"
#include "platform/StringTable.h"

QVariant vt_SiteToStatusText::transformedValue(const QVariant& value) const
{
    if (value.isNull() || pf::isSelectionMarker(value))
        return value;
    return CF_GUARDED(QVariant(), [&] {
        const auto* site = qobject_cast<const mw_Site*>(value.value<QObject*>());
        CF_FAIL_IF(!site);
        const QString format = pf::StringTable::string(
            pf::StringTable::kDefault, QStringLiteral("vt_SiteToStatusText Format"), QString());
        if (format.isEmpty())
            return QVariant(QString());
        return QVariant(format.arg(site->siteTypeDescription(), site->siteValueDescription()));
    });
}
