#pragma once

#include <memory>
#include <type_traits>

#include <QObject>

#include "platform/StringTable.h"
#include "platform/UndoManager.h"

// Observable properties of the document objects, each declared once. Inside a Q_OBJECT class:
//
//     PF_UNDOABLE_PROPERTY(bool, hidden, setHidden)
//
// declares Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged), the getter
// `bool hidden() const`, the signal `hiddenChanged()` and the setter, and leaves two functions for the
// class to define where its data lives:
//
//     bool mw_Site::hidden() const;                // reads the value
//     void mw_Site::store_hidden(const bool& v);   // writes it, nothing else
//
// The setter compares, stores, registers the inverse (the setter with the old value) on the object's
// undoManager() under the property's name, and emits the signal. Registering with the old value
// through the setter is what makes undo register redo. An optional fourth argument, a
// pf::PropertyUndo, registers unchanged values too and names the action.
//
// The class provides `pf::UndoManager* undoManager() const` (null: nothing registers). Objects owned
// through std::shared_ptr (std::enable_shared_from_this) are kept alive by their undo steps.
//
// Keep a property's type free of commas (use an alias), as the macros take it as one argument.

namespace pf {

struct PropertyUndo
{
    // Register even when the new value equals the old one.
    bool registerUnchanged = false;
    // Key in "CommandNames" naming the undo step, or null.
    const char* actionName = nullptr;
};

// What an undo closure holds to keep its object alive: the object's shared owner where it has one.
template <class T> std::shared_ptr<const void> undoKeeper(T* object)
{
    if constexpr (requires { object->weak_from_this(); })
        return object->weak_from_this().lock();
    else
        return {};
}

template <class Owner, class Value>
void setUndoable(Owner* owner, const char* key, Value (Owner::*get)() const,
                 void (Owner::*store)(const Value&), void (Owner::*set)(const Value&),
                 void (Owner::*notify)(), const Value& value, const PropertyUndo& policy = {})
{
    const Value old = (owner->*get)();
    if (!policy.registerUnchanged && old == value)
        return;
    (owner->*store)(value);
    if (UndoManager* undo = owner->undoManager()) {
        undo->registerUndo(
            owner, [keeper = undoKeeper(owner), owner, set, old] { (owner->*set)(old); }, key);
        if (policy.actionName)
            undo->setActionName(StringTable::commandName(policy.actionName));
    }
    emit(owner->*notify)();
}

template <class Owner, class Value>
void setStored(Owner* owner, Value& member, void (Owner::*notify)(), const Value& value)
{
    if (member == value)
        return;
    member = value;
    emit(owner->*notify)();
}

} // namespace pf

#define PF_UNDOABLE_PROPERTY(Type, name, setter, ...)                                                        \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                                        \
public:                                                                                                      \
    [[nodiscard]] Type name() const;                                                                         \
    void setter(const Type& value)                                                                           \
    {                                                                                                        \
        using Self = std::remove_cvref_t<decltype(*this)>;                                                   \
        ::pf::setUndoable(this, #name, &Self::name, &Self::store_##name, &Self::setter,                      \
                          &Self::name##Changed, value __VA_OPT__(, ) __VA_ARGS__);                           \
    }                                                                                                        \
    Q_SIGNAL void name##Changed();                                                                           \
                                                                                                             \
private:                                                                                                     \
    void store_##name(const Type& value);                                                                    \
                                                                                                             \
public:

// A value stored elsewhere (the model), observable and not undoable: the class defines the getter and
// store_<name>, as for PF_UNDOABLE_PROPERTY.
#define PF_PROPERTY(Type, name, setter)                                                                      \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                                        \
public:                                                                                                      \
    [[nodiscard]] Type name() const;                                                                         \
    void setter(const Type& value)                                                                           \
    {                                                                                                        \
        if (name() == value)                                                                                 \
            return;                                                                                          \
        store_##name(value);                                                                                 \
        emit name##Changed();                                                                                \
    }                                                                                                        \
    Q_SIGNAL void name##Changed();                                                                           \
                                                                                                             \
private:                                                                                                     \
    void store_##name(const Type& value);                                                                    \
                                                                                                             \
public:

// A value kept in the object itself, observable and not undoable (display state: names, thumbnails).
#define PF_STORED_PROPERTY(Type, name, setter, member)                                                       \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                                        \
public:                                                                                                      \
    [[nodiscard]] Type name() const                                                                          \
    {                                                                                                        \
        return member;                                                                                       \
    }                                                                                                        \
    void setter(const Type& value)                                                                           \
    {                                                                                                        \
        ::pf::setStored(this, member, &std::remove_cvref_t<decltype(*this)>::name##Changed, value);          \
    }                                                                                                        \
    Q_SIGNAL void name##Changed();                                                                           \
                                                                                                             \
public:

// A value others observe but only the object changes; the class defines the getter and emits the signal.
#define PF_READONLY_PROPERTY(Type, name)                                                                     \
    Q_PROPERTY(Type name READ name NOTIFY name##Changed)                                                     \
public:                                                                                                      \
    [[nodiscard]] Type name() const;                                                                         \
    Q_SIGNAL void name##Changed();                                                                           \
                                                                                                             \
public:

// A value computed from other state (a field of a record): the class defines the getter and the setter;
// `notify` is the signal of the state it is computed from.
#define PF_DERIVED_PROPERTY(Type, name, setter, notify)                                                      \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY notify)                                               \
public:                                                                                                      \
    [[nodiscard]] Type name() const;                                                                         \
    void setter(Type value);                                                                                 \
                                                                                                             \
public:

#define PF_DERIVED_READONLY_PROPERTY(Type, name, notify)                                                     \
    Q_PROPERTY(Type name READ name NOTIFY notify)                                                            \
public:                                                                                                      \
    [[nodiscard]] Type name() const;                                                                         \
                                                                                                             \
public:
