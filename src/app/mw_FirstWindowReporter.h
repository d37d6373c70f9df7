#pragma once

#include <cstdio>

#include <sys/resource.h>

#include <QEvent>
#include <QObject>
#include <QWindow>

// Writes one line to standard output when the first window other than the splash window and progress
// windows is on screen, just after one with the processor time the process has used until then, and a
// further one once its widgets have painted; installed on the application when
// PLUMEWICK_REPORT_FIRST_WINDOW is set, to measure start-up and opening.
class mw_FirstWindowReporter : public QObject
{
public:
    static constexpr char kEnvironmentVariable[] = "PLUMEWICK_REPORT_FIRST_WINDOW";
    static constexpr char kLine[] = "first window shown\n";
    static constexpr char kDrawnLine[] = "first window drawn\n";
    // Followed by the seconds, user and system, of every thread.
    static constexpr char kProcessorTimePrefix[] = "processor seconds ";

    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!mReported && event->type() == QEvent::Expose) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed() && window->type() != Qt::SplashScreen &&
                !showsProgress(window)) {
                mReported = true;
                mAwaitingPaint = true;
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const auto seconds = [](const timeval& time) {
                    return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
                };
                std::fprintf(stdout, "%s%.6f\n", kProcessorTimePrefix,
                             seconds(usage.ru_utime) + seconds(usage.ru_stime));
                std::fputs(kLine, stdout);
                std::fflush(stdout);
            }
        } else if (mAwaitingPaint && event->type() == QEvent::Paint) {
            // The window's widgets paint together: the line follows once they all have.
            mAwaitingPaint = false;
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs(kDrawnLine, stdout);
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // A widget's window is named after the widget's class when the widget has no name.
    static bool showsProgress(const QWindow* window)
    {
        return window->objectName().startsWith(QLatin1String("QProgressDialog"));
    }

    bool mReported = false;
    bool mAwaitingPaint = false;
};
