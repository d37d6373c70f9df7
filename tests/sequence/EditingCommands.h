#pragma once

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include "sequence/EditingSession.h"

namespace sequence {

// What the generator needs to know of the session: nothing, the commands look at the session itself
// when they run. Each command carries the random choices it was made with (which sites, which text,
// which handle), so that a failing sequence repeats and shrinks to the fewest steps that fail.
struct Model
{
};

using Command = rc::state::Command<Model, EditingSession>;

// Every command a person gives in the editing window, each picked with its choices.
[[nodiscard]] rc::Gen<rc::state::Commands<Command>> commands();

} // namespace sequence
