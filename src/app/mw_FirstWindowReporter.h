#pragma once

#include <cstdio>

#include <QEvent>
#include <QObject>
#include <QWindow>

// Writes one line to standard output when the first window other than the splash window and progress
// windows is on screen, and a second one once its widgets have painted; installed on the application when
// PLUMEWICK_REPORT_FIRST_WINDOW is set, to measure start-up and opening.
class mw_FirstWindowReporter : public QObject
{
public:
    static constexpr char kEnvironmentVariable[] = "PLUMEWICK_REPORT_FIRST_WINDOW";
    static constexpr char kLine[] = "first window shown\n";
    static constexpr char kDrawnLine[] = "first window drawn\n";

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
