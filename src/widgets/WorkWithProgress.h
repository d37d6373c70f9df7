#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "platform/BackgroundWork.h"

class QWidget;

namespace pf {

// Runs long work on a thread kept for such work while the windows stay drawn. Work that takes longer
// than kProgressDelayMs shows a modal progress window whose Cancel raises the flag the work is given; the
// call returns at once and the work stops at it (see BackgroundWork).
class WorkWithProgress
{
public:
    static constexpr int kProgressDelayMs = 400;

    // Runs `work` and waits for it, then runs its hand-over; false when the person cancelled it. `window` is
    // the progress window's parent (null for none), `title` its title and `label` what it says. `meanwhile`
    // runs on the calling thread once the work has started, while it runs: what the steps will need that does
    // not depend on the work's result. Then `steps` run on the calling thread, each in a turn of the event
    // loop, with the progress window kept up (or shown once the delay has passed) and its Cancel
    // disabled: UI work that follows the work, such as making and showing a window, shows progress too.
    // No step runs when the work was cancelled.
    static bool run(QWidget* window, const QString& title, const QString& label, const BackgroundWork& work,
                    const QList<std::function<void()>>& steps = {},
                    const std::function<void()>& meanwhile = {});
};

} // namespace pf
