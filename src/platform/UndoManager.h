#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

namespace pf {

// The undo stack of a document. Changes register their inverse as a closure; registrations are
// collected into groups, and Undo runs the top group's closures, newest first. What those closures
// register while undoing becomes the redo group (and the other way round), so an object undoes by
// calling its own setter with the old value.
//
// Grouping: the first registration outside any group opens an event group, closed at the end of the
// current pass of the event loop (or by closeEventGroup()), so one user action is one undo step. Explicit
// groups (UndoGroup) nest; a group with merging on keeps only the first inverse per target and key, so
// a gesture that sets the same property many times undoes in one step to where it started.
//
// Registration nests disable/enable, and is ignored while disabled. Main thread only.
class UndoManager : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void()>;

    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Registers the inverse of a change just made. `target` is what removeAllActionsWithTarget()
    // matches (usually the changed object); `mergeKey`, when given, names the changed property for
    // merging. The closure must own what it touches (shared pointers), not point at it.
    void registerUndo(const void* target, Action action, const char* mergeKey = nullptr);

    // Explicit groups; prefer the UndoGroup guard. A merging group merges what is registered inside it.
    void beginUndoGrouping(bool merging = false);
    void endUndoGrouping();
    [[nodiscard]] int groupingLevel() const { return int(mOpen.size()); }
    [[nodiscard]] bool groupsByEvent() const { return mGroupsByEvent; }
    void setGroupsByEvent(bool on) { mGroupsByEvent = on; }
    // The end of the current event: closes the event group unless an explicit group is still open
    // inside it (a nested event loop under a drag must not end the step early).
    void closeEventGroup();

    // Names the open group, else the top undo step. Every call emits actionNameChanged.
    void setActionName(const QString& name);
    // Marks the open group, else the top step, as one of a run (a run of nudges of one selection): a step
    // closed with the key of the step under it joins that step, which then undoes to where the run
    // began. Any other step, an undo or a redo ends the run, and so does endContinuation (a save).
    void setContinuationKey(const QString& key);
    void endContinuation();
    [[nodiscard]] QString undoActionName() const;
    [[nodiscard]] QString redoActionName() const;
    // "Undo <name>" / "Redo <name>", or just "Undo" / "Redo".
    [[nodiscard]] QString undoMenuItemTitle() const;
    [[nodiscard]] QString redoMenuItemTitle() const;

    [[nodiscard]] bool canUndo() const;
    [[nodiscard]] bool canRedo() const;
    // Closes an open event group first. Refused (with a warning) while an explicit group is open.
    void undo();
    void redo();
    [[nodiscard]] bool isUndoing() const { return mRunning == Running::Undo; }
    [[nodiscard]] bool isRedoing() const { return mRunning == Running::Redo; }

    void disableUndoRegistration() { ++mDisabled; }
    void enableUndoRegistration();
    [[nodiscard]] bool isUndoRegistrationEnabled() const { return mDisabled == 0; }

    // Forgets every step, open groups included.
    void removeAllActions();
    void removeAllActionsWithTarget(const void* target);

    [[nodiscard]] int undoCount() const { return int(mUndoStack.size()); }
    [[nodiscard]] int redoCount() const { return int(mRedoStack.size()); }
    // Grows with every change told to this manager: each registration (kept or not) and each run of
    // undo or redo. Equal counts mean no undoable change came between.
    [[nodiscard]] quint64 changeCount() const { return mChanges; }

signals:
    // A non-empty top-level group was closed (one more step to undo).
    void didCloseGroup();
    void didUndo();
    void didRedo();
    void actionNameChanged(const QString& name);
    // canUndo, canRedo or the action names may have changed.
    void stateChanged();

private:
    struct Entry
    {
        const void* target;
        const char* mergeKey;
        Action action;
    };
    struct Group
    {
        QString name;
        std::vector<Entry> entries;
        QString continuation;
    };
    struct OpenGroup
    {
        bool event = false; // opened by a registration, closed at the end of the event
        bool merging = false;
    };
    enum class Running
    {
        None,
        Undo,
        Redo
    };

    void openGroup(bool event, bool merging);
    void closeTopLevelGroup();
    bool merges() const;
    // Runs the group's closures newest first; what they register goes to `into`.
    void run(Group group, Running mode, std::vector<Group>& into);

    std::vector<Group> mUndoStack;
    std::vector<Group> mRedoStack;
    std::vector<OpenGroup> mOpen; // open groups, outermost first
    Group mBuilding;              // what the open groups collected so far
    Group mCollecting;            // what an undo or redo registers: its inverse
    int mRunningDepth = 0;        // groups opened by closures while undoing or redoing
    bool mGroupsByEvent = true;
    int mDisabled = 0;
    quint64 mChanges = 0;
    Running mRunning = Running::None;
    QTimer mEventEnd;
};

} // namespace pf
