#pragma once

#include <functional>

#include <QString>
#include <QVariant>

// What the browse windows need of the application shell, installed by it at start-up: the interface
// configuration's values and the help book. Tests install their own. Main thread only.
class col_ApplicationHooks
{
public:
    using ConfigurationReader = std::function<QVariant(const QString& keyPath)>;
    using HelpPresenter = std::function<void(const QString& anchor)>;

    static void setConfigurationReader(ConfigurationReader reader);
    static void setHelpPresenter(HelpPresenter presenter);

    // The interface configuration's value at the key path; invalid when absent or without a reader.
    [[nodiscard]] static QVariant configurationValue(const QString& keyPath);
    // Opens the help at the anchor; reported without a presenter.
    static void showHelpForAnchor(const QString& anchor);
};
