#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/IdleSignal.h"

namespace {

TEST(IdleSignal, PostsCoalescePerSenderWithinOnePass)
{
    pf::IdleSignal first;
    pf::IdleSignal second;
    int firstFired = 0;
    int secondFired = 0;
    QObject::connect(&first, &pf::IdleSignal::fired, [&] { ++firstFired; });
    QObject::connect(&second, &pf::IdleSignal::fired, [&] { ++secondFired; });

    first.post();
    first.post();
    second.post();
    EXPECT_EQ(firstFired, 0) << "nothing before the loop is idle";
    QCoreApplication::processEvents();
    EXPECT_EQ(firstFired, 1);
    EXPECT_EQ(secondFired, 1) << "one sender's post never swallows another's";

    first.post();
    QCoreApplication::processEvents();
    EXPECT_EQ(firstFired, 2) << "a later pass fires again";

    first.post();
    first.flush();
    first.flush();
    EXPECT_EQ(firstFired, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(firstFired, 3) << "flushed posts do not fire twice";
    first.post();
    first.cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(firstFired, 3);
}

} // namespace
