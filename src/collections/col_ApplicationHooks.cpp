/*
 * Passes a configuration key path to whichever reader is installed when called.
 */
#include "collections/col_ApplicationHooks.h"

QVariant col_ApplicationHooks::configurationValue(const QString& keyPath)
{
    const auto& reader = pf::service<ConfigurationReader>();
    return reader ? reader(keyPath) : QVariant();
}
