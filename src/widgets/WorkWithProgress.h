#pragma once

#include <atomic>
#include <functional>

#include <QString>

class QWidget;

namespace pf {

// Runs long work on a thread of its own while the windows stay drawn. Work that takes longer than
// kProgressDelayMs shows a modal progress window whose Cancel raises the flag the work is given; the
// work stops at it, and the call returns once the work has ended.
class WorkWithProgress
{
public:
    static constexpr int kProgressDelayMs = 400;

    // Runs `work` and waits for it; false when the person cancelled it. `window` is the progress
    // window's parent (null for none), `title` its title and `label` what it says.
    static bool run(QWidget* window, const QString& title, const QString& label,
                    const std::function<void(const std::atomic<bool>& cancelled)>& work);
};

} // namespace pf
