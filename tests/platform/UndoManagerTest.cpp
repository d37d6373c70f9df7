#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QCoreApplication>

#include "platform/UndoGroup.h"
#include "platform/UndoManager.h"
#include "platform/UndoRegistrationDisabled.h"

namespace {

// A value whose setter registers its own inverse, as the document objects do.
struct Value
{
    pf::UndoManager& undo;
    int value = 0;
    const char* key = "value";

    void set(int v)
    {
        const int old = value;
        value = v;
        undo.registerUndo(
            this, [this, old] { set(old); }, key);
    }
};

struct Rule
{
    const char* rule;
    std::function<void(pf::UndoManager&, Value&, Value&)> check;
};

// The undo semantics the document objects rely on, one rule per row.
const Rule kRules[] = {
    {"the inverse registered while undoing becomes the redo step, and the other way round",
     [](pf::UndoManager& undo, Value& a, Value&) {
         a.set(1);
         undo.closeEventGroup();
         a.set(2);
         undo.closeEventGroup();
         undo.undo();
         EXPECT_EQ(a.value, 1);
         undo.undo();
         EXPECT_EQ(a.value, 0);
         EXPECT_FALSE(undo.canUndo());
         undo.redo();
         undo.redo();
         EXPECT_EQ(a.value, 2);
         undo.undo();
         EXPECT_EQ(a.value, 1);
         EXPECT_TRUE(undo.canRedo());
     }},
    {"registrations of one event form one step, closed at the end of the event",
     [](pf::UndoManager& undo, Value& a, Value& b) {
         a.set(1);
         b.set(1);
         EXPECT_EQ(undo.groupingLevel(), 1) << "open until the event ends";
         undo.closeEventGroup();
         EXPECT_EQ(undo.groupingLevel(), 0);
         EXPECT_EQ(undo.undoCount(), 1);
         undo.undo();
         EXPECT_EQ(a.value, 0);
         EXPECT_EQ(b.value, 0);
     }},
    {"undo closes an open event group first",
     [](pf::UndoManager& undo, Value& a, Value&) {
         a.set(5);
         undo.undo();
         EXPECT_EQ(a.value, 0);
         EXPECT_EQ(undo.groupingLevel(), 0);
     }},
    {"explicit groups nest and only the outermost makes a step",
     [](pf::UndoManager& undo, Value& a, Value& b) {
         {
             pf::UndoGroup outer(&undo, QStringLiteral("Outer"));
             a.set(1);
             {
                 pf::UndoGroup inner(&undo, QStringLiteral("Inner"));
                 b.set(1);
             }
             EXPECT_EQ(undo.undoCount(), 0);
             EXPECT_EQ(undo.groupingLevel(), 1);
         }
         EXPECT_EQ(undo.undoCount(), 1);
         EXPECT_EQ(undo.undoActionName(), QStringLiteral("Inner")) << "the last name given wins";
         undo.undo();
         EXPECT_EQ(a.value + b.value, 0);
     }},
    {"the end of an event does not close a step while an explicit group is open inside it",
     [](pf::UndoManager& undo, Value& a, Value& b) {
         a.set(1);
         undo.beginUndoGrouping();
         b.set(1);
         undo.closeEventGroup(); // a nested event loop ends a pass
         EXPECT_EQ(undo.groupingLevel(), 2);
         undo.endUndoGrouping();
         undo.closeEventGroup();
         EXPECT_EQ(undo.undoCount(), 1);
     }},
    {"undo inside an explicit group is refused",
     [](pf::UndoManager& undo, Value& a, Value&) {
         a.set(1);
         undo.closeEventGroup();
         pf::UndoGroup group(&undo);
         undo.undo();
         EXPECT_EQ(a.value, 1);
     }},
    {"redo inherits the undone step's name; menu titles carry the names",
     [](pf::UndoManager& undo, Value& a, Value&) {
         a.set(1);
         undo.setActionName(QStringLiteral("Move"));
         undo.closeEventGroup();
         EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo Move"));
         undo.undo();
         EXPECT_EQ(undo.redoActionName(), QStringLiteral("Move"));
         EXPECT_EQ(undo.redoMenuItemTitle(), QStringLiteral("Redo Move"));
         EXPECT_EQ(undo.undoMenuItemTitle(), QStringLiteral("Undo"));
     }},
    {"a name given after the step closed names the top step",
     [](pf::UndoManager& undo, Value& a, Value&) {
         a.set(1);
         undo.closeEventGroup();
         undo.setActionName(QStringLiteral("Rotate"));
         EXPECT_EQ(undo.undoActionName(), QStringLiteral("Rotate"));
     }},
    {"disabling nests; nothing registers while disabled",
     [](pf::UndoManager& undo, Value& a, Value&) {
         {
             pf::UndoRegistrationDisabled off(&undo);
             {
                 pf::UndoRegistrationDisabled again(&undo);
             }
             EXPECT_FALSE(undo.isUndoRegistrationEnabled());
             a.set(1);
         }
         EXPECT_TRUE(undo.isUndoRegistrationEnabled());
         undo.closeEventGroup();
         EXPECT_FALSE(undo.canUndo());
     }},
    {"a new change clears the redo steps",
     [](pf::UndoManager& undo, Value& a, Value& b) {
         a.set(1);
         undo.closeEventGroup();
         undo.undo();
         EXPECT_TRUE(undo.canRedo());
         b.set(1);
         EXPECT_FALSE(undo.canRedo());
     }},
    {"empty groups are dropped",
     [](pf::UndoManager& undo, Value&, Value&) {
         int closed = 0;
         QObject::connect(&undo, &pf::UndoManager::didCloseGroup, [&closed] { ++closed; });
         {
             pf::UndoGroup group(&undo, QStringLiteral("Nothing"));
         }
         EXPECT_EQ(undo.undoCount(), 0);
         EXPECT_EQ(closed, 0);
     }},
    {"within a gesture the first inverse per object and key is kept; commit ends the merging",
     [](pf::UndoManager& undo, Value& a, Value& b) {
         {
             pf::UndoGroup drag(&undo, QStringLiteral("Move"), pf::UndoGroup::kGesture);
             a.set(1);
             a.set(2);
             b.set(7);
             a.set(3);
         }
         {
             pf::UndoGroup drag(&undo, QStringLiteral("Move"), pf::UndoGroup::kGesture);
             a.set(4);
         }
         EXPECT_EQ(undo.undoCount(), 2);
         undo.undo();
         EXPECT_EQ(a.value, 3) << "the second gesture is its own step";
         undo.undo();
         EXPECT_EQ(a.value, 0);
         EXPECT_EQ(b.value, 0);
         undo.redo();
         EXPECT_EQ(a.value, 3);
         EXPECT_EQ(b.value, 7);
     }},
    {"outside a gesture every registration is kept",
     [](pf::UndoManager& undo, Value& a, Value&) {
         a.set(1);
         a.set(2);
         undo.closeEventGroup();
         undo.undo();
         EXPECT_EQ(a.value, 0);
         undo.redo();
         EXPECT_EQ(a.value, 2);
     }},
    {"removing a target's actions leaves the others",
     [](pf::UndoManager& undo, Value& a, Value& b) {
         a.set(1);
         undo.closeEventGroup();
         b.set(1);
         a.set(2);
         undo.closeEventGroup();
         undo.removeAllActionsWithTarget(&a);
         EXPECT_EQ(undo.undoCount(), 1);
         undo.undo();
         EXPECT_EQ(b.value, 0);
         EXPECT_EQ(a.value, 2);
     }},
    {"steps of one run join the step under them until another step, an undo or a save ends the run",
     [](pf::UndoManager& undo, Value& a, Value& b) {
         const auto step = [&](Value& v, int to, const char* run) {
             v.set(to);
             if (run)
                 undo.setContinuationKey(QString::fromLatin1(run));
             undo.closeEventGroup();
         };
         step(a, 1, "nudge a");
         step(a, 2, "nudge a");
         step(a, 3, "nudge a");
         EXPECT_EQ(undo.undoCount(), 1);
         step(a, 4, "nudge b");
         EXPECT_EQ(undo.undoCount(), 2) << "another run";
         undo.endContinuation();
         step(a, 5, "nudge b");
         EXPECT_EQ(undo.undoCount(), 3) << "a save ended the run";
         step(b, 1, nullptr);
         step(a, 6, "nudge b");
         EXPECT_EQ(undo.undoCount(), 5);
         undo.undo();
         step(a, 7, "nudge b");
         EXPECT_EQ(undo.undoCount(), 5) << "an undo ended the run";
         while (undo.canUndo())
             undo.undo();
         EXPECT_EQ(a.value, 0);
         EXPECT_EQ(b.value, 0);
         undo.redo();
         EXPECT_EQ(a.value, 3) << "the whole run comes back at once";
     }},
};

TEST(UndoManager, Rules)
{
    for (const Rule& rule : kRules) {
        SCOPED_TRACE(rule.rule);
        pf::UndoManager undo;
        Value a{undo};
        Value b{undo};
        b.key = "other";
        rule.check(undo, a, b);
    }
}

TEST(UndoManager, SignalsCountSteps)
{
    pf::UndoManager undo;
    Value a{undo};
    int closed = 0, undone = 0, redone = 0, named = 0;
    QObject::connect(&undo, &pf::UndoManager::didCloseGroup, [&] { ++closed; });
    QObject::connect(&undo, &pf::UndoManager::didUndo, [&] { ++undone; });
    QObject::connect(&undo, &pf::UndoManager::didRedo, [&] { ++redone; });
    QObject::connect(&undo, &pf::UndoManager::actionNameChanged, [&] { ++named; });
    a.set(1);
    undo.setActionName(QStringLiteral("Move"));
    undo.setActionName(QStringLiteral("Move"));
    undo.closeEventGroup();
    undo.undo();
    undo.redo();
    EXPECT_EQ(closed, 1) << "undo and redo close no group of their own";
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(redone, 1);
    EXPECT_EQ(named, 2) << "every call, also with the same name";
}

TEST(UndoManager, TheEventLoopEndsTheEventGroup)
{
    pf::UndoManager undo;
    Value a{undo};
    a.set(1);
    a.set(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.groupingLevel(), 0);
    a.set(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(undo.undoCount(), 2);
}

} // namespace
