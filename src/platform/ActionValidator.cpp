/*
 * Ties each QAction to a command of the responder chain: the id stored in its data is what both a
 * trigger and a validation pass hand to the first responder, which is asked for afresh each time.
 * Registering or performing an action schedules a pass, which the idle signal or a direct call
 * runs. Both lists hold QPointers, so an action deleted elsewhere is skipped.
 */
#include "platform/ActionValidator.h"

#include <QAction>

#include "platform/CommandRow.h"

namespace pf {

ActionValidator::ActionValidator(std::function<Responder*()> firstResponder, QObject* parent)
    : QObject(parent), mFirstResponder(std::move(firstResponder))
{
    connect(&mPending, &IdleSignal::fired, this, &ActionValidator::validateNow);
}

void ActionValidator::addAction(QAction* action, const ActionId& id)
{
    action->setData(id);
    mActions.emplace_back(action);
    connect(action, &QAction::triggered, this, [this, action] { perform(action); });
    scheduleValidation();
}

void ActionValidator::addToolbarAction(QAction* action, const ActionId& id)
{
    action->setData(id);
    mToolbarActions.emplace_back(action);
    connect(action, &QAction::triggered, this, [this, action] { perform(action); });
    scheduleValidation();
}

QAction* ActionValidator::action(const ActionId& id) const
{
    for (const QPointer<QAction>& action : mActions) {
        if (action && action->data().toString() == id)
            return action;
    }
    return nullptr;
}

void ActionValidator::validateNow()
{
    mPending.cancel();
    const ValidationPass pass;
    Responder* first = mFirstResponder();
    for (const QPointer<QAction>& action : mActions) {
        if (!action)
            continue;
        const ActionState state = first ? first->validate(action->data().toString()) : ActionState{};
        action->setEnabled(state.enabled);
        // An action once made checkable stays so, and later passes still set its check mark.
        // setChecked emits toggled but not triggered, so this does not perform the command.
        if (state.checkable || action->isCheckable()) {
            action->setCheckable(true);
            action->setChecked(state.checked);
        }
        if (!state.title.isEmpty())
            action->setText(state.title);
    }
    for (const QPointer<QAction>& action : mToolbarActions) {
        if (action)
            action->setEnabled(first && first->validate(action->data().toString()).enabled);
    }
}

void ActionValidator::perform(QAction* action)
{
    Responder* first = mFirstResponder();
    // Qt flips a checkable action before emitting triggered, so the value passed is the new check
    // state; other actions pass an invalid QVariant.
    if (first)
        first->tryToPerform(action->data().toString(),
                            action->isCheckable() ? QVariant(action->isChecked()) : QVariant());
    // Performing a command usually changes what else is possible.
    scheduleValidation();
}

} // namespace pf
