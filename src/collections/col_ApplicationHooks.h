#pragma once

#include <functional>

#include <QString>
#include <QVariant>

// What the browse windows need of the application shell, installed by it at start-up: the interface
// configuration's values. Tests install their own. Main thread only.
class col_ApplicationHooks
{
public:
    using ConfigurationReader = std::function<QVariant(const QString& keyPath)>;

    static void setConfigurationReader(ConfigurationReader reader);

    // The interface configuration's value at the key path; invalid when absent or without a reader.
    [[nodiscard]] static QVariant configurationValue(const QString& keyPath);
};
