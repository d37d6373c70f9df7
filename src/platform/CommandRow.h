#pragma once

#include <functional>
#include <memory>
#include <span>

#include <QFlags>
#include <QVariant>

#include "platform/Responder.h"

namespace pf {

// The common conditions a command waits for before it is enabled.
enum class Need : quint32
{
    Document = 1U << 0,
    // At least one site selected.
    Selection = 1U << 1,
    // The last selected site takes text.
    TextSite = 1U << 2,
    Calendar = 1U << 3,
    // The project takes merge data.
    MergeData = 1U << 4,
    // The edited text has a selection.
    TextSelection = 1U << 5,
};
Q_DECLARE_FLAGS(Needs, Need)
Q_DECLARE_OPERATORS_FOR_FLAGS(Needs)

// One command of a feature's table: its id, what it needs, what it does. `validate` is for the few
// commands whose state the flags cannot say (Undo's title, a check mark); it runs once the needs hold
// and may only narrow the state.
template <class Context> struct CommandRow
{
    const char* id;
    Needs needs;
    std::function<void(Context&, const QVariant&)> perform;
    std::function<void(Context&, ActionState&)> validate = {};
};

// The conditions that hold for one responder's commands, computed once per validation pass (and
// afresh for a command validated outside one).
class CommandConditions
{
public:
    explicit CommandConditions(std::function<Needs()> compute) : mCompute(std::move(compute)) {}

    [[nodiscard]] Needs current() const;

private:
    std::function<Needs()> mCompute;
    mutable Needs mCached;
    mutable quint64 mPass = 0;
};

// While one lives, the conditions of every responder are computed at most once. Nested passes share the
// outermost.
class ValidationPass
{
public:
    ValidationPass();
    ~ValidationPass();
    ValidationPass(const ValidationPass&) = delete;
    ValidationPass& operator=(const ValidationPass&) = delete;

    // The open pass's number; 0 outside any.
    [[nodiscard]] static quint64 current();
};

// Registers the rows with the responder, each performed on `context` and enabled when its needs are
// among the conditions. The responder and the context must outlive each other's use: the context is
// usually the responder itself.
template <class Context>
void addCommands(Responder& responder, Context& context, std::span<const CommandRow<Context>> rows,
                 std::shared_ptr<const CommandConditions> conditions)
{
    for (const CommandRow<Context>& row : rows) {
        Context* target = &context;
        responder.addAction(
            QString::fromLatin1(row.id),
            [target, perform = row.perform](const QVariant& argument) { perform(*target, argument); },
            [target, needs = row.needs, validate = row.validate, conditions](ActionState& state) {
                state.enabled = needs == Needs() || (conditions && (conditions->current() & needs) == needs);
                if (state.enabled && validate)
                    validate(*target, state);
            });
    }
}

} // namespace pf
