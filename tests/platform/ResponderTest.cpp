/*
 * Checks how a named command finds its receiver along a chain of responders, and how Qt actions
 * mirror the answer. Chain wires three responders whose handlers append to a log or set a flag,
 * and whose validators read those flags. The tests change a flag, ask or trigger through the view,
 * then compare the log, the answers and the state of the actions.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

#include "platform/ActionValidator.h"
#include "platform/Responder.h"

namespace {

// view -> window -> document, as an editing window chains them.
struct Chain
{
    // The handlers capture this, so a Chain has to stay where it was built.
    Chain()
    {
        view.setNextResponder(&window);
        window.setNextResponder(&document);
        view.addAction(
            "delete:", [this](const QVariant&) { log += "view-delete "; },
            [this](pf::ActionState& s) { s.enabled = hasSelection; });
        // Has no validator, and a command sent to the view does not get here: the view's own
        // "delete:" answers first, even while disabled.
        window.addAction("delete:", [this](const QVariant&) { log += "window-delete "; });
        window.addAction(
            "toggleRulers:", [this](const QVariant& on) { rulers = on.toBool(); },
            [this](pf::ActionState& s) {
                s.checkable = true;
                s.checked = rulers;
                s.title = rulers ? "Hide Rulers" : "Show Rulers";
            });
        document.addAction("save:", [this](const QVariant&) { log += "save "; });
    }

    pf::Responder view, window, document;
    bool hasSelection = false;
    bool rulers = false;
    QString log;
};

TEST(Responder, CommandsGoToTheFirstLinkThatHandlesThem)
{
    Chain chain;
    const struct
    {
        const char* id;
        pf::Responder* target;
        bool enabled;
    } cases[] = {
        {"delete:", &chain.view, false}, // the nearest handler decides, even when it says no
        {"save:", &chain.document, true},
        {"print:", nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chain.view.targetFor(c.id), c.target) << c.id;
        EXPECT_EQ(chain.view.validate(c.id).enabled, c.enabled) << c.id;
    }
    EXPECT_EQ(chain.window.targetFor("delete:"), &chain.window);

    // Without a selection the view refuses, and the window's handler is not tried in its place, so
    // the log later starts with "view-delete".
    EXPECT_FALSE(chain.view.tryToPerform("delete:"));
    chain.hasSelection = true;
    EXPECT_TRUE(chain.view.tryToPerform("delete:"));
    EXPECT_TRUE(chain.view.tryToPerform("save:"));
    EXPECT_FALSE(chain.view.tryToPerform("print:"));
    EXPECT_EQ(chain.log, "view-delete save ");

    // A chain wired into a loop answers "nobody" instead of hanging.
    chain.document.setNextResponder(&chain.view);
    // No link handles "print:", so a search that did not notice the loop would run from document
    // back to view for ever.
    EXPECT_EQ(chain.view.targetFor("print:"), nullptr);
}

TEST(ActionValidator, ActionsFollowValidationAndDisabledOnesNeverFire)
{
    Chain chain;
    QAction deleteAction, rulersAction, printAction;
    pf::ActionValidator validator([&] { return &chain.view; });
    validator.addAction(&deleteAction, "delete:");
    validator.addAction(&rulersAction, "toggleRulers:");
    validator.addAction(&printAction, "print:");
    EXPECT_EQ(validator.action("toggleRulers:"), &rulersAction);

    validator.validateNow();
    EXPECT_FALSE(deleteAction.isEnabled());
    EXPECT_FALSE(printAction.isEnabled());
    EXPECT_TRUE(rulersAction.isEnabled());
    EXPECT_TRUE(rulersAction.isCheckable());
    EXPECT_EQ(rulersAction.text(), "Show Rulers");

    deleteAction.trigger();
    EXPECT_TRUE(chain.log.isEmpty());

    // A state change reaches the actions once the loop is idle, before the next key press.
    chain.hasSelection = true;
    validator.scheduleValidation();
    QCoreApplication::processEvents();
    EXPECT_TRUE(deleteAction.isEnabled());
    deleteAction.trigger();
    EXPECT_EQ(chain.log, "view-delete ");

    // The action is checkable, so trigger() flips it to checked and the handler receives true.
    rulersAction.trigger();
    EXPECT_TRUE(chain.rulers);
    // There is no scheduleValidation() call here: performing the command is enough to refresh the
    // title and the check mark.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rulersAction.isChecked());
    EXPECT_EQ(rulersAction.text(), "Hide Rulers");
}

} // namespace
