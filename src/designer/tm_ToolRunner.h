#pragma once

#include <functional>

#include <QObject>

// Drives a designer tool's job from the event loop, one step per turn, so the window stays responsive
// and Stop is seen between files. The job is any object with begin(), hasNext(), processNext(), end().
class tm_ToolRunner : public QObject
{
    Q_OBJECT

public:
    struct Steps
    {
        std::function<void()> begin;
        std::function<bool()> hasNext;
        std::function<void()> processNext;
        std::function<void()> end;
    };

    explicit tm_ToolRunner(QObject* parent = nullptr) : QObject(parent) {}

    template <class Job> static Steps stepsOf(Job& job)
    {
        return {[&job] { job.begin(); }, [&job] { return job.hasNext(); }, [&job] { job.processNext(); },
                [&job] { job.end(); }};
    }

    // Begins at once and runs the remaining steps from the event loop.
    void start(Steps steps);
    [[nodiscard]] bool isRunning() const { return mRunning; }

signals:
    void finished();

private:
    void step();

    Steps mSteps;
    bool mRunning = false;
};
