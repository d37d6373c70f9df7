#pragma once

#include <QString>

// The receiver of application-level actions named after their selectors ("showTutorial:",
// "openDocument:" ...), standing in for the responder chain of the application's windows.
class mw_ActionTarget
{
public:
    virtual ~mw_ActionTarget() = default;

    // Whether some receiver answers the action (and it is enabled now).
    [[nodiscard]] virtual bool canPerform(const QString& action) const = 0;
    // Performs the action; false when nothing answers it.
    virtual bool tryToPerform(const QString& action) = 0;
};
