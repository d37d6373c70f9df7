/*
 * Confirms that engine entries stop the program when they are called from any thread but the main
 * one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/core/DaptypePlacement.h"
#include "engine/core/EngineThread.h"
#include "engine/device/DrawLibrary.h"
#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"

namespace {

// Joins before returning, so the entry has finished, or ended the process, by then.
void runOnAnotherThread(const std::function<void()>& entry)
{
    std::thread worker(entry);
    worker.join();
}

} // namespace

TEST(EngineThreadDeathTest, EntriesOffTheMainThreadStopTheProgram)
{
    // This style runs the death test in a freshly started process instead of a bare fork, which
    // suits code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* name;
        std::function<void()> entry;
    } entries[] = {
        {"a placement entry",
         [] {
             Rect bounds;
             const Placement placement{};
             DaptypeBoundPlacement(&bounds, &placement);
         }},
        {"opening the draw device",
         [] {
             GRecordingContext context;
             SDapLib::InitContextDrawDevice(&context);
         }},
        {"the draw library", [] { FinisDrawDevice(); }},
    };
    // Each entry dies in a child process, so the loop can go on to the next.
    for (const auto& e : entries)
        EXPECT_DEATH(runOnAnotherThread(e.entry), "the engine was entered off the main thread") << e.name;
}
