/*
 * Checks a gate that holds work back until the program's first real window is on screen. Work
 * given to whenShown waits for that window, or for the longest wait given as the first constructor
 * argument, and then for an optional settling time given as the second. The tests run the event
 * loop through waitUntil, since the work is run from there.
 */
#include <chrono>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

#include "UpdateTestSupport.h"
#include "app/mw_FirstWindowGate.h"

using namespace std::chrono_literals;
using updatetest::waitUntil;

TEST(FirstWindowGate, RunsWorkOnceTheFirstWindowOtherThanTheSplashIsOnScreen)
{
    // Far longer than the test should take, so the gate opens because of the window and not
    // because the wait ran out.
    mw_FirstWindowGate gate(60s);
    QStringList ran;
    gate.whenShown([&ran] { ran << "first"; });

    QWidget splash(nullptr, Qt::SplashScreen);
    splash.resize(80, 60);
    splash.show();
    EXPECT_FALSE(waitUntil([&ran] { return !ran.isEmpty(); }, 200ms));
    EXPECT_FALSE(gate.isOpen());

    QWidget window;
    window.resize(80, 60);
    window.show();
    ASSERT_TRUE(waitUntil([&ran] { return !ran.isEmpty(); }));
    EXPECT_TRUE(gate.isOpen());

    // Work handed over later runs from the event loop, not inside the call.
    gate.whenShown([&ran] { ran << "later"; });
    // The gate is already open here, yet the list is unchanged until the event loop runs again.
    EXPECT_EQ(ran, QStringList{"first"});
    ASSERT_TRUE(waitUntil([&ran] { return ran.size() == 2; }));
    EXPECT_EQ(ran, (QStringList{"first", "later"}));
}

TEST(FirstWindowGate, WorkWaitsItsSettlingTimeAfterTheWindowShows)
{
    mw_FirstWindowGate gate(60s, 60s);
    bool ran = false;
    gate.whenShown([&ran] { ran = true; });
    QWidget window;
    window.resize(80, 60);
    window.show();
    ASSERT_TRUE(waitUntil([&gate] { return gate.isOpen(); }));
    // Gives work that is wrongly due at once a chance to run, so the check below means something.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran) << "the window's first paint and the person's first clicks come first";
}

TEST(FirstWindowGate, RunsWorkAfterTheLongestWaitWhenNoWindowShows)
{
    mw_FirstWindowGate gate(100ms);
    bool ran = false;
    gate.whenShown([&ran] { ran = true; });
    EXPECT_TRUE(waitUntil([&ran] { return ran; }, 5s));
}
