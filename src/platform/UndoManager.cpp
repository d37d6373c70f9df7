/*
 * Collects inverse closures into groups and replays them for undo and redo. Registrations fill
 * mBuilding while mOpen tracks the nesting; when the outermost group closes, mBuilding becomes a
 * step on the undo stack or joins the one on top. While a step runs, mRunning diverts
 * registrations to mCollecting, which becomes the step for the opposite stack. Begin and end calls
 * must pair up, and a group opened by a registration is closed by a zero-length timer or by undo.
 */
#include "platform/UndoManager.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QDebug>

namespace pf {

UndoManager::UndoManager(QObject* parent) : QObject(parent)
{
    mEventEnd.setSingleShot(true);
    mEventEnd.setInterval(0);
    connect(&mEventEnd, &QTimer::timeout, this, &UndoManager::closeEventGroup);
}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(const void* target, Action action, const char* mergeKey)
{
    // Counted before the checks below, so changeCount also sees changes made while registration is
    // disabled.
    if (action)
        ++mChanges;
    if (mDisabled > 0 || !action)
        return;
    // Inverses registered during a run skip merging and leave the redo stack alone; clearing it
    // here would lose the remaining redo steps.
    if (mRunning != Running::None) {
        mCollecting.entries.push_back({target, mergeKey, std::move(action)});
        return;
    }
    if (mOpen.empty()) {
        if (!mGroupsByEvent) {
            qWarning("UndoManager: registration outside an undo group");
            return;
        }
        openGroup(true, false);
    }
    // A new change makes the redo steps invalid. The flag limits the signal to the case where
    // there were any.
    const bool hadRedo = !mRedoStack.empty();
    mRedoStack.clear();
    // Setting a value from 1 to 2 to 3 keeps only the inverse "set 1", so one undo goes back to
    // the start.
    if (mergeKey && merges()) {
        const bool known =
            std::any_of(mBuilding.entries.begin(), mBuilding.entries.end(), [&](const Entry& e) {
                // Compared by content, as equal literals may have different addresses. Entries
                // store only the pointer, so the key must outlive them.
                return e.target == target && e.mergeKey && std::strcmp(e.mergeKey, mergeKey) == 0;
            });
        if (known) {
            if (hadRedo)
                emit stateChanged();
            return;
        }
    }
    mBuilding.entries.push_back({target, mergeKey, std::move(action)});
    if (hadRedo)
        emit stateChanged();
}

void UndoManager::openGroup(bool event, bool merging)
{
    mOpen.push_back({event, merging});
    if (event)
        mEventEnd.start();
}

// One merging group anywhere in the nesting is enough, so a plain group inside a gesture merges
// too.
bool UndoManager::merges() const
{
    return std::any_of(mOpen.begin(), mOpen.end(), [](const OpenGroup& g) { return g.merging; });
}

void UndoManager::beginUndoGrouping(bool merging)
{
    // Groups opened by running closures are only counted; the whole run forms one inverse step,
    // and mOpen stays untouched.
    if (mRunning != Running::None) {
        ++mRunningDepth;
        return;
    }
    openGroup(false, merging);
}

void UndoManager::endUndoGrouping()
{
    if (mRunning != Running::None) {
        if (mRunningDepth > 0)
            --mRunningDepth;
        return;
    }
    if (mOpen.empty()) {
        qWarning("UndoManager: no undo group to end");
        return;
    }
    // Inner groups share mBuilding, so ending one only lowers the nesting; the outermost makes the
    // step.
    mOpen.pop_back();
    if (mOpen.empty())
        closeTopLevelGroup();
    else if (mOpen.size() == 1 && mOpen.front().event)
        mEventEnd.start();
}

void UndoManager::closeEventGroup()
{
    if (mOpen.size() != 1 || !mOpen.front().event)
        return;
    mEventEnd.stop();
    mOpen.clear();
    closeTopLevelGroup();
}

void UndoManager::closeTopLevelGroup()
{
    // Emptied before any signal goes out, so a slot that registers a change starts a fresh group.
    Group group = std::move(mBuilding);
    mBuilding = Group();
    if (group.entries.empty())
        return;
    // The key must be non-empty, or all steps without one would join together.
    if (!group.continuation.isEmpty() && !mUndoStack.empty() &&
        mUndoStack.back().continuation == group.continuation) {
        // The older inverse of each merged property stays: the step undoes to where the run began.
        Group& top = mUndoStack.back();
        // Nudging 0 to 1 to 2 leaves "set 0" in the top step; "set 1" has the same target and key
        // and is dropped. Entries without a merge key are always added.
        for (Entry& entry : group.entries) {
            const bool known =
                entry.mergeKey && std::any_of(top.entries.begin(), top.entries.end(), [&](const Entry& e) {
                    return e.target == entry.target && e.mergeKey &&
                           std::strcmp(e.mergeKey, entry.mergeKey) == 0;
                });
            if (!known)
                top.entries.push_back(std::move(entry));
        }
        top.name = group.name;
        emit stateChanged();
        return;
    }
    mUndoStack.push_back(std::move(group));
    emit didCloseGroup();
    emit stateChanged();
}

void UndoManager::setActionName(const QString& name)
{
    // During a run the step keeps the name it was recorded with, though the signals still go out.
    if (mRunning == Running::None) {
        if (!mOpen.empty())
            mBuilding.name = name;
        else if (!mUndoStack.empty())
            mUndoStack.back().name = name;
    }
    emit actionNameChanged(name);
    emit stateChanged();
}

void UndoManager::setContinuationKey(const QString& key)
{
    if (mRunning != Running::None)
        return;
    if (!mOpen.empty())
        mBuilding.continuation = key;
    else if (!mUndoStack.empty())
        mUndoStack.back().continuation = key;
}

void UndoManager::endContinuation()
{
    // An empty key matches nothing in closeTopLevelGroup, so the next step stays separate.
    if (!mUndoStack.empty())
        mUndoStack.back().continuation.clear();
}

QString UndoManager::undoActionName() const
{
    if (!mOpen.empty() && !mBuilding.entries.empty())
        return mBuilding.name;
    return mUndoStack.empty() ? QString() : mUndoStack.back().name;
}

QString UndoManager::redoActionName() const
{
    return mRedoStack.empty() ? QString() : mRedoStack.back().name;
}

QString UndoManager::undoMenuItemTitle() const
{
    const QString name = undoActionName();
    return name.isEmpty() ? QCoreApplication::translate("CommandNames", "Undo")
                          : QCoreApplication::translate("CommandNames", "Undo %1").arg(name);
}

QString UndoManager::redoMenuItemTitle() const
{
    const QString name = redoActionName();
    return name.isEmpty() ? QCoreApplication::translate("CommandNames", "Redo")
                          : QCoreApplication::translate("CommandNames", "Redo %1").arg(name);
}

bool UndoManager::canUndo() const
{
    // An event group counts as undoable before it closes, because undo closes it first.
    return !mUndoStack.empty() || (mOpen.size() == 1 && mOpen.front().event && !mBuilding.entries.empty());
}

bool UndoManager::canRedo() const
{
    return !mRedoStack.empty();
}

void UndoManager::undo()
{
    if (mRunning != Running::None)
        return;
    if (!mOpen.empty()) {
        if (mOpen.size() > 1 || !mOpen.front().event) {
            qWarning("UndoManager: undo inside an open undo group");
            return;
        }
        closeEventGroup();
    }
    if (mUndoStack.empty())
        return;
    Group group = std::move(mUndoStack.back());
    mUndoStack.pop_back();
    // The undone step is already popped, so this clears the key of the step below it: a later
    // nudge must not join that one.
    endContinuation();
    ++mChanges;
    run(std::move(group), Running::Undo, mRedoStack);
    emit didUndo();
    emit stateChanged();
}

void UndoManager::redo()
{
    // Unlike undo, this does not close an open event group; it simply returns.
    if (mRunning != Running::None || !mOpen.empty() || mRedoStack.empty())
        return;
    Group group = std::move(mRedoStack.back());
    mRedoStack.pop_back();
    ++mChanges;
    run(std::move(group), Running::Redo, mUndoStack);
    emit didRedo();
    emit stateChanged();
}

// Takes the group by value, so a closure that clears the stacks cannot destroy the entries being
// run.
void UndoManager::run(Group group, Running mode, std::vector<Group>& into)
{
    mRunning = mode;
    mRunningDepth = 0;
    // The name carries over to the opposite step, but the continuation key does not, so a redone
    // step is not joined by the next one.
    mCollecting = Group{group.name, {}, {}};
    // Changes A then B are undone B first. Their inverses are collected in that order and reversed
    // again on redo, which runs A, then B.
    for (auto it = group.entries.rbegin(); it != group.entries.rend(); ++it) {
        // A throwing closure must not skip the rest or leave mRunning set, which would block later
        // undos.
        try {
            it->action();
        } catch (...) {
            qWarning("UndoManager: an undo action failed");
        }
    }
    mRunning = Running::None;
    Group inverse = std::move(mCollecting);
    mCollecting = Group();
    if (!inverse.entries.empty())
        into.push_back(std::move(inverse));
}

void UndoManager::enableUndoRegistration()
{
    if (mDisabled == 0) {
        qWarning("UndoManager: undo registration was not disabled");
        return;
    }
    --mDisabled;
}

void UndoManager::removeAllActions()
{
    mUndoStack.clear();
    mRedoStack.clear();
    // Only the entries go; mOpen stays, so pending endUndoGrouping calls still pair up and an
    // emptied group closes without a step.
    mBuilding.entries.clear();
    mCollecting.entries.clear();
    emit stateChanged();
}

void UndoManager::removeAllActionsWithTarget(const void* target)
{
    const auto strip = [target](Group& group) {
        std::erase_if(group.entries, [target](const Entry& e) { return e.target == target; });
    };
    const auto stripStack = [&](std::vector<Group>& stack) {
        for (Group& group : stack)
            strip(group);
        // A step left without entries would be an undo that does nothing.
        std::erase_if(stack, [](const Group& g) { return g.entries.empty(); });
    };
    stripStack(mUndoStack);
    stripStack(mRedoStack);
    strip(mBuilding);
    strip(mCollecting);
    emit stateChanged();
}

} // namespace pf
