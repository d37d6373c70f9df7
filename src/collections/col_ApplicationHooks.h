#pragma once

#include <functional>

#include <QString>
#include <QVariant>

#include "platform/Services.h"

// What the browse windows need of the application shell, installed by it at start-up: the interface
// configuration's values. Tests override it. Main thread only.
class col_ApplicationHooks
{
public:
    PF_FUNCTION_SERVICE(col_ApplicationHooks, ConfigurationReader, QVariant(const QString& keyPath));

    // The interface configuration's value at the key path; invalid when absent or without a reader.
    [[nodiscard]] static QVariant configurationValue(const QString& keyPath);
};
