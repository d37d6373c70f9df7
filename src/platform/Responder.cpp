#include "platform/Responder.h"

#include <unordered_set>

namespace pf {

void Responder::addAction(const ActionId& id, Perform perform, Validate validate)
{
    mActions[id] = Entry{std::move(perform), std::move(validate)};
}

Responder* Responder::targetFor(const ActionId& id)
{
    // A chain that loops back on itself is a wiring fault; stop instead of spinning.
    std::unordered_set<const Responder*> seen;
    for (Responder* link = this; link && seen.insert(link).second; link = link->mNext) {
        if (link->respondsTo(id))
            return link;
    }
    return nullptr;
}

ActionState Responder::validate(const ActionId& id)
{
    ActionState state;
    Responder* target = targetFor(id);
    if (!target)
        return state;
    state.enabled = true;
    const Entry& entry = target->mActions.at(id);
    if (entry.validate)
        entry.validate(state);
    return state;
}

bool Responder::tryToPerform(const ActionId& id, const QVariant& argument)
{
    Responder* target = targetFor(id);
    if (!target || !validate(id).enabled)
        return false;
    // Copy: the command may remove itself or its responder's entries while it runs.
    const Perform perform = target->mActions.at(id).perform;
    if (perform)
        perform(argument);
    return true;
}

} // namespace pf
