#pragma once

#include "platform/UndoManager.h"

namespace pf {

// Undo registration off for the scope (building content that is not a user's change).
class UndoRegistrationDisabled
{
public:
    explicit UndoRegistrationDisabled(UndoManager* manager) : mManager(manager)
    {
        if (mManager)
            mManager->disableUndoRegistration();
    }
    ~UndoRegistrationDisabled()
    {
        if (mManager)
            mManager->enableUndoRegistration();
    }
    UndoRegistrationDisabled(const UndoRegistrationDisabled&) = delete;
    UndoRegistrationDisabled& operator=(const UndoRegistrationDisabled&) = delete;

private:
    UndoManager* mManager;
};

} // namespace pf
