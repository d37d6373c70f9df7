#pragma once

#include <atomic>
#include <functional>

#include <QString>

class QWidget;

// Reads a merge source on a thread of its own while its window stays drawn. A read that takes longer
// than kProgressDelayMs shows a progress window whose Cancel raises the flag the read is given; readers
// stop at it.
class mrg_SourceReading
{
public:
    static constexpr int kProgressDelayMs = 400;

    // Runs `read` and waits for it; false when the person cancelled it.
    static bool run(QWidget* window, const QString& label,
                    const std::function<void(const std::atomic<bool>& cancelled)>& read);
};
