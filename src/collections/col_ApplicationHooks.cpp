#include "collections/col_ApplicationHooks.h"

#include "foundation/CReportError.h"

namespace {

col_ApplicationHooks::ConfigurationReader& reader()
{
    static col_ApplicationHooks::ConfigurationReader installed;
    return installed;
}

col_ApplicationHooks::HelpPresenter& presenter()
{
    static col_ApplicationHooks::HelpPresenter installed;
    return installed;
}

} // namespace

void col_ApplicationHooks::setConfigurationReader(ConfigurationReader installed)
{
    reader() = std::move(installed);
}

void col_ApplicationHooks::setHelpPresenter(HelpPresenter installed)
{
    presenter() = std::move(installed);
}

QVariant col_ApplicationHooks::configurationValue(const QString& keyPath)
{
    return reader() ? reader()(keyPath) : QVariant();
}

void col_ApplicationHooks::showHelpForAnchor(const QString& anchor)
{
    if (!presenter()) {
        CReportError::ReportError(__FILE__, __LINE__);
        return;
    }
    presenter()(anchor);
}
