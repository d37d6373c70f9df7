#include "collections/col_ApplicationHooks.h"

namespace {

col_ApplicationHooks::ConfigurationReader& reader()
{
    static col_ApplicationHooks::ConfigurationReader installed;
    return installed;
}

} // namespace

void col_ApplicationHooks::setConfigurationReader(ConfigurationReader installed)
{
    reader() = std::move(installed);
}

QVariant col_ApplicationHooks::configurationValue(const QString& keyPath)
{
    return reader() ? reader()(keyPath) : QVariant();
}
