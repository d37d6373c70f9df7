#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>

#include "platform/IdleSignal.h"
#include "platform/Responder.h"

class QAction;

namespace pf {

// Keeps a window's menu and toolbar actions in step with the responder chain: each action carries its
// command id, fires the command along the chain from the current first responder, and is enabled,
// checked and titled by validation. States must be current before a key press (a disabled action's
// shortcut never fires), so owners call scheduleValidation() on every state change; it coalesces until
// the event loop is idle.
class ActionValidator : public QObject
{
    Q_OBJECT

public:
    explicit ActionValidator(std::function<Responder*()> firstResponder, QObject* parent = nullptr);

    // The action's command id is stored in its data().
    void addAction(QAction* action, const ActionId& id);
    // A toolbar item: validation enables or disables it and leaves its label and check state alone.
    void addToolbarAction(QAction* action, const ActionId& id);
    [[nodiscard]] QAction* action(const ActionId& id) const;

    // Menus call this from aboutToShow.
    void validateNow();
    void scheduleValidation() { mPending.post(); }

private:
    void perform(QAction* action);

    std::function<Responder*()> mFirstResponder;
    std::vector<QPointer<QAction>> mActions;
    std::vector<QPointer<QAction>> mToolbarActions;
    IdleSignal mPending;
};

} // namespace pf
