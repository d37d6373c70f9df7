#pragma once

#include <functional>

namespace pf {
class DocumentInteraction;
}

// What a caller of the program's start-up may add to it: the tests that drive the whole program use
// these to prepare their defaults, answer the file panels and walk through the windows.
struct mw_ProgramHooks
{
    // Called once the application object exists, before launching starts.
    std::function<void()> beforeLaunch;
    // Called from the event loop as launching ends: inside the Welcome window's own loop when it shows.
    std::function<void()> onLaunched;
    // Answers the document questions (save panels, alerts) in place of the dialogs.
    pf::DocumentInteraction* interaction = nullptr;
};

// The program: parses the command line, launches and runs the event loop; returns the exit code.
int RunPlumewick(int argc, char** argv, const mw_ProgramHooks& hooks = {});
