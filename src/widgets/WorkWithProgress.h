#pragma once

#include <atomic>
#include <functional>

#include <QList>
#include <QString>

class QWidget;

namespace pf {

// Runs long work on a thread kept for such work while the windows stay drawn. Work that takes longer
// than kProgressDelayMs shows a modal progress window whose Cancel raises the flag the work is given; the
// work stops at it, and the call returns once the work has ended.
class WorkWithProgress
{
public:
    static constexpr int kProgressDelayMs = 400;

    // Runs `work` and waits for it; false when the person cancelled it. `window` is the progress
    // window's parent (null for none), `title` its title and `label` what it says. `meanwhile` runs on
    // the calling thread once the work has started, while it runs: what the steps will need that does not
    // depend on the work's result. Then `steps` run on the calling thread, each in a turn of the event
    // loop, with the progress window kept up (or shown once the delay has passed) and its Cancel
    // disabled: UI work that follows the work, such as making and showing a window, shows progress too.
    // No step runs when the work was cancelled.
    static bool run(QWidget* window, const QString& title, const QString& label,
                    const std::function<void(const std::atomic<bool>& cancelled)>& work,
                    const QList<std::function<void()>>& steps = {}, const std::function<void()>& meanwhile = {});
};

} // namespace pf
