#pragma once

#include <QString>

#include "platform/UndoManager.h"

namespace pf {

// One undo step for the scope: opens a group on construction and closes it on every path out.
// A name given here names the step. With kGesture, repeated changes of one property of one object
// inside the scope undo in one go to the value the gesture started from (a drag).
//
//     pf::UndoGroup group(document.undoManager(), tr("Move"));
//
// A null manager makes the guard do nothing, for objects outside a document.
class UndoGroup
{
public:
    enum Mode
    {
        kPlain,
        kGesture
    };

    explicit UndoGroup(UndoManager* manager, const QString& actionName = QString(), Mode mode = kPlain)
        : mManager(manager)
    {
        if (!mManager)
            return;
        mManager->beginUndoGrouping(mode == kGesture);
        if (!actionName.isEmpty())
            mManager->setActionName(actionName);
    }
    ~UndoGroup()
    {
        if (mManager)
            mManager->endUndoGrouping();
    }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    UndoManager* mManager;
};

} // namespace pf
