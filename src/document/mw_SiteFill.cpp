/*
 * Makes model sites for fills and names their type; a wrong type is refused before the base
 * creates anything, and the handling of the effect is inherited from mw_SiteStipplex.
 */
#include "document/mw_SiteFill.h"

#include "foundation/CReportError.h"
#include "platform/StringTable.h"

mw_SiteFill::~mw_SiteFill() = default;

HORef<SSite> mw_SiteFill::createSSiteWithParameters(const mw_SiteParameters& parameters)
{
    if (parameters.siteType != kFill) {
        CReportError::ReportError(__FILE__, __LINE__);
        return {};
    }
    return mw_Site::createSSiteWithParameters(parameters);
}

QString mw_SiteFill::siteTypeDescription() const
{
    static constexpr char kKey[] = "mw_SiteFill Type Description";
    return pf::StringTable::string(pf::StringTable::kDefault, QLatin1StringView(kKey),
                                   QLatin1StringView(kKey));
}
