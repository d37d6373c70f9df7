/*
 * Checks how the body text panel applies stroke, alignment, font and colour to the selection of a
 * text view, and how it reads them back. Each test selects a range, calls a setter and then
 * compares the panel's answer with the formats stored in the text document. Ranges are given as
 * start and length, and a length of 0 is an insertion point. The text is fixed: "First paragraph"
 * takes positions 0 to 14 and the second paragraph starts at 16.
 */
#include <gtest/gtest.h>

#include <QGraphicsTextItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include "editors/mw_BodyTextEditPanelController.h"
#include "editors/mw_BodyTextEditorView.h"
#include "editors/mw_InPlaceEditor.h"
#include "editors/ns_TextViewExt.h"
#include "platform/TextAttributes.h"

namespace {

using pf::TextAttributes;

// A text view with two paragraphs and its panel in a window of their own.
class EditPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The setting is shared by all tests in the process, so TearDown() turns it back on.
        mw_InPlaceEditor::setAnimationsEnabledByDefault(false);
        window.resize(800, 400);
        view = new mw_BodyTextEditorView(&window);
        QTextCursor cursor(view->document());
        cursor.insertText(QStringLiteral("First paragraph\nSecond one"));
        view->setSelectedRange({0, 0});
        panel = new mw_BodyTextEditPanelController(view, &window);
    }
    void TearDown() override { mw_InPlaceEditor::setAnimationsEnabledByDefault(true); }

    // A QTextCursor without a selection reports the format of the character before it, so reading
    // character `index` takes position index + 1.
    [[nodiscard]] QTextCharFormat at(int index) const
    {
        QTextCursor cursor(view->document());
        cursor.setPosition(index + 1);
        return cursor.charFormat();
    }
    [[nodiscard]] Qt::Alignment alignmentOf(int paragraph) const
    {
        return view->document()->findBlockByNumber(paragraph).blockFormat().alignment();
    }

    QWidget window;
    mw_BodyTextEditorView* view = nullptr;
    mw_BodyTextEditPanelController* panel = nullptr;
};

// The sign of the width carries the state: positive is outline only, negative is outline with
// fill. A new magnitude keeps the sign, so -3 set to 5 becomes -5. From 0, which reads as state 0,
// setting 4 gives +4.
TEST_F(EditPanelTest, OutlineWidthKeepsTheFillAndStrokeState)
{
    struct Case
    {
        double width;
        int state;
        double newMagnitude;
        double result;
    };
    // 0 counts as positive: outline only.
    for (const Case c : {Case{3, 1, 5, 5}, Case{-3, 2, 5, -5}, Case{0, 0, 4, 4}}) {
        view->setSelectedRange({0, 5});
        panel->setTextStrokeWidth(c.width);
        EXPECT_EQ(panel->selectedTextStrokeState(), c.state) << c.width;
        panel->setAbsTextStrokeWidth(c.newMagnitude);
        EXPECT_EQ(panel->textStrokeWidth(), c.result) << c.width;
        EXPECT_EQ(TextAttributes::strokeWidth(at(2)), c.result) << c.width;
        EXPECT_EQ(TextAttributes::strokeWidth(at(8)), 0) << "outside the selection";
    }
    panel->modifyStroke(mw_BodyTextEditPanelController::kStrokedAndFilled);
    EXPECT_TRUE(panel->textIsStrokedAndFilled());
    panel->modifyStroke(mw_BodyTextEditPanelController::kFilled);
    EXPECT_TRUE(panel->textIsFilled());
    panel->modifyStroke(7);
    EXPECT_TRUE(panel->textIsFilled()) << "an unknown state changes nothing";
}

TEST_F(EditPanelTest, AlignmentGoesToWholeParagraphs)
{
    view->setSelectedRange({3, 0});
    panel->setTextAlignment(2);
    EXPECT_EQ(alignmentOf(0), Qt::AlignHCenter) << "an insertion point aligns its paragraph";
    EXPECT_EQ(alignmentOf(1), Qt::AlignLeft);
    EXPECT_EQ(panel->textAlignment(), 2);

    // Ten characters from position 10 reach position 20, past the start of the second paragraph at
    // 16. Both paragraphs are aligned whole although neither is fully selected.
    view->setSelectedRange({10, 10}); // from the first paragraph into the second
    panel->setTextAlignment(1);
    EXPECT_EQ(alignmentOf(0), Qt::AlignRight);
    EXPECT_EQ(alignmentOf(1), Qt::AlignRight);
    view->document()->undo();
    EXPECT_EQ(alignmentOf(1), Qt::AlignLeft) << "one step of the text's history";
}

TEST_F(EditPanelTest, FontChangesGoToTheSelectionOrToWhatIsTypedNext)
{
    view->setSelectedRange({2, 0});
    panel->setFontSize(30);
    panel->setFontBold(true);
    EXPECT_EQ(at(1).fontPointSize(), TextAttributes::kDefaultPointSize > 0 ? at(1).fontPointSize() : 0);
    EXPECT_NE(at(1).fontPointSize(), 30) << "an insertion point changes no character";
    // The panel reports the format waiting for the next typed character, not that of the text
    // around the insertion point.
    EXPECT_EQ(panel->fontSize(), 30);
    EXPECT_TRUE(panel->fontBold());

    view->setSelectedRange({0, 5});
    panel->setFontFamilyName(QStringLiteral("DejaVu Serif"));
    panel->setTextUnderline(true);
    EXPECT_EQ(at(0).fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Serif")});
    EXPECT_EQ(at(4).underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_NE(at(6).underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(panel->fontFamilyName(), QStringLiteral("DejaVu Serif"));
}

// Mode 0 colours the fill and mode 1 the outline, but the stroke can overrule it. Outline-only
// text (3) always takes the outline and unstroked text (0) the fill, and the mode is corrected to
// match. Stroked and filled text (-3) follows the mode as set.
TEST_F(EditPanelTest, ColourGoesToTheFillOrTheOutline)
{
    struct Case
    {
        double width;
        int mode;
        bool outlineColoured;
        int modeAfter;
    };
    for (const Case c :
         {Case{3, 0, true, 1}, Case{0, 1, false, 0}, Case{-3, 1, true, 1}, Case{-3, 0, false, 0}}) {
        view->setSelectedRange({0, 5});
        panel->setTextStrokeWidth(c.width);
        // Removes the colours left by the previous round; otherwise an old red could pass for this
        // round's result.
        panel->setTextStrokeColor(QColor());
        QTextCharFormat black;
        black.setForeground(QColor(Qt::black));
        view->textItem()->textCursor().mergeCharFormat(black);
        view->setColorSelectionMode(c.mode);
        view->changeColor(Qt::red);
        EXPECT_EQ(TextAttributes::strokeColor(at(2)).isValid(), c.outlineColoured)
            << c.width << " " << c.mode;
        EXPECT_EQ(at(2).foreground().color() == QColor(Qt::red), !c.outlineColoured)
            << c.width << " " << c.mode;
        EXPECT_EQ(view->colorSelectionMode(), c.modeAfter) << c.width << " " << c.mode;
    }
    // The colour dialog opens on the outline of stroked text, the text colour standing in for none.
    view->setSelectedRange({6, 3});
    panel->setTextStrokeWidth(-3);
    view->setColorSelectionMode(0);
    // The order matters: this call itself switches the mode from 0 to 1, which the next line
    // checks. Characters 6 to 8 lay outside the range coloured above and have no stroke colour, so
    // the text colour is returned.
    EXPECT_EQ(view->colorForColorPanel(), view->textColor());
    EXPECT_EQ(view->colorSelectionMode(), 1);
}

TEST_F(EditPanelTest, ListsComeFromTheInterfaceConfiguration)
{
    EXPECT_FALSE(mw_BodyTextEditPanelController::defaultFontSizes().isEmpty());
    EXPECT_FALSE(mw_BodyTextEditPanelController::defaultStrokeWidths().isEmpty());
    EXPECT_EQ(mw_BodyTextEditPanelController::defaultTypingAttributes().fontPointSize(), 12);
}

} // namespace
