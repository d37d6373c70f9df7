/*
 * Checks a table of commands that is registered on a responder, where each row names the
 * conditions it needs and may add a rule of its own. The responder asks a shared function for the
 * conditions that hold now, and uses the answer both to validate a command and to decide whether
 * to run it. The editor's log shows which commands really ran.
 */
#include <gtest/gtest.h>

#include "platform/CommandRow.h"

namespace {

struct Editor
{
    QStringList log;
    bool canUndo = false;
};

// The table is static because the returned span only points at it.
std::span<const pf::CommandRow<Editor>> rows()
{
    static const pf::CommandRow<Editor> table[] = {
        {"newPage:", {}, [](Editor& e, const QVariant&) { e.log << "new"; }},
        {"delete:", pf::Need::Selection, [](Editor& e, const QVariant&) { e.log << "delete"; }},
        {"editText:", pf::Need::Selection | pf::Need::TextSite,
         [](Editor& e, const QVariant& v) { e.log << "edit " + v.toString(); }},
        {"undo:", pf::Need::Document, [](Editor& e, const QVariant&) { e.log << "undo"; },
         [](Editor& e, pf::ActionState& s) {
             // This rule reads the editor at validation time, so a later change of canUndo shows
             // without registering again.
             s.enabled = e.canUndo;
             s.title = QStringLiteral("Undo Move");
         }},
    };
    return table;
}

TEST(CommandRow, RowsAreEnabledWhenAllTheirNeedsHold)
{
    Editor editor;
    pf::Responder responder;
    pf::Needs now;
    int computed = 0;
    // The function captures by reference, so assigning to now changes what the next validation
    // sees, and computed counts the calls.
    pf::addCommands(responder, editor, rows(), std::make_shared<const pf::CommandConditions>([&] {
                        ++computed;
                        return now;
                    }));
    const struct
    {
        pf::Needs now;
        const char* id;
        bool enabled;
    } cases[] = {
        {{}, "newPage:", true},
        {{}, "delete:", false},
        {pf::Need::Selection, "delete:", true},
        {pf::Need::Selection, "editText:", false},
        {pf::Need::Selection | pf::Need::TextSite | pf::Need::Calendar, "editText:", true},
        {{}, "undo:", false},
        {pf::Need::Document, "undo:", false}, // the row's own rule narrows the state
    };
    for (const auto& c : cases) {
        now = c.now;
        EXPECT_EQ(responder.validate(c.id).enabled, c.enabled) << c.id << " " << c.now.toInt();
    }
    // The last case left Document in now, so canUndo is all that still held the command back.
    editor.canUndo = true;
    const pf::ActionState undo = responder.validate("undo:");
    EXPECT_TRUE(undo.enabled);
    EXPECT_EQ(undo.title, QStringLiteral("Undo Move"));

    now = pf::Need::Selection | pf::Need::TextSite;
    EXPECT_TRUE(responder.tryToPerform("editText:", QStringLiteral("A")));
    now = {};
    EXPECT_FALSE(responder.tryToPerform("delete:")) << "a disabled row never runs";
    EXPECT_EQ(editor.log, (QStringList{"edit A"}));

    // One pass asks for the conditions once, however many commands it validates.
    computed = 0;
    {
        // The inner pass must not start a second computation: three validations under both passes
        // still count as one.
        const pf::ValidationPass pass;
        const pf::ValidationPass nested;
        for (const char* id : {"delete:", "editText:", "undo:"})
            (void)responder.validate(id);
    }
    EXPECT_EQ(computed, 1);
    (void)responder.validate("delete:");
    (void)responder.validate("delete:");
    // One from the pass and one for each of the two calls after it.
    EXPECT_EQ(computed, 3) << "outside a pass the conditions are fresh each time";
}

} // namespace
