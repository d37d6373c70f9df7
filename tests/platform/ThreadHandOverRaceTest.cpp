#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QThreadPool>

#include "platform/ThreadHandOver.h"

// Two tasks write one variable, the second started after the first wrote, but nothing orders the two
// writes: the first tells it is done through a relaxed flag, and each runs on a pool of its own, so that
// they run on two threads. ThreadSanitizer must report the race, whatever
// the hand-overs that started the tasks did before and after them: its ctest passes only on the report,
// so that the clean runs of the other suites are known to be able to fail.
TEST(ThreadHandOverRace, TasksNothingOrdersAreReported)
{
    QThreadPool first;
    QThreadPool second;
    int shared = 0;
    std::atomic<bool> written = false;
    pf::startTask(first, [&] {
        shared += 1;
        written.store(true, std::memory_order_relaxed);
    });
    while (!written.load(std::memory_order_relaxed))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Long enough for the first task to have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pf::startTask(second, [&] { shared += 1; });
    pf::waitForTasks(second);
    pf::waitForTasks(first);
    EXPECT_EQ(shared, 2);
}
