#include "designer/tm_ToolRunner.h"

#include <QTimer>

void tm_ToolRunner::start(Steps steps)
{
    if (mRunning)
        return;
    mSteps = std::move(steps);
    mRunning = true;
    mSteps.begin();
    QTimer::singleShot(0, this, &tm_ToolRunner::step);
}

void tm_ToolRunner::step()
{
    if (mSteps.hasNext()) {
        mSteps.processNext();
        QTimer::singleShot(0, this, &tm_ToolRunner::step);
        return;
    }
    mSteps.end();
    mRunning = false;
    mSteps = {};
    emit finished();
}
