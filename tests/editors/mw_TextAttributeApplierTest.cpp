/*
 * Exercises setting and removing stroke width and colour on formatted text, using a real
 * QTextDocument held by a fake view. An applier is built from attributes to set, to remove, or
 * both; it then runs on a view or on a single format, and the tests read the resulting formats
 * back. The fake view decides whether a change is allowed and stores the typing attributes, which
 * lets the later tests tell selected text from text typed next. Ranges are a start and a length,
 * so {3, 5} covers characters 3 to 7.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "editors/mw_TextAttributeApplier.h"
#include "editors/ns_TextViewExt.h"
#include "platform/TextAttributes.h"

namespace {

using pf::TextAttributes;

// A text view over a document: "Hello" in Serif 12 and " world" in Sans 20, bold.
class FakeTextView : public mw_TextView
{
public:
    // Two insertions with different formats leave two runs in the document: "Hello" is 0 to 4, the
    // space is 5 and "world" is 6 to 10. The indexes used in the tests depend on this layout.
    FakeTextView()
    {
        QTextCursor cursor(&text);
        QTextCharFormat first;
        first.setFontFamilies(QStringList{QStringLiteral("Serif")});
        first.setFontPointSize(12);
        cursor.insertText(QStringLiteral("Hello"), first);
        QTextCharFormat second;
        second.setFontFamilies(QStringList{QStringLiteral("Sans")});
        second.setFontPointSize(20);
        second.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral(" world"), second);
        // Typing starts in the first run's format, which has no stroke width or colour.
        typing = first;
    }

    QTextDocument* textStorage() const override { return &text; }
    QList<mw_TextRange> selectedRanges() const override { return selection; }
    // Gives the answer held in `allowed` whatever the ranges are, so a test can refuse a change
    // before the document is touched.
    bool shouldChangeTextInRanges(const QList<mw_TextRange>&, const QStringList*) override { return allowed; }
    QTextCharFormat typingAttributes() const override { return typing; }
    void setTypingAttributes(const QTextCharFormat& attributes) override { typing = attributes; }

    // The format of the character at `index`.
    QTextCharFormat at(int index) const
    {
        QTextCursor cursor(&text);
        // QTextCursor::charFormat() describes the character before the cursor, so the cursor goes
        // one past `index`: for the "w" at 6 it stands at 7.
        cursor.setPosition(index + 1);
        return cursor.charFormat();
    }

    // Mutable because textStorage() and at() are const, while the returned pointer and QTextCursor
    // need a document that can be edited.
    mutable QTextDocument text;
    // The whole text, 11 characters from 0. Tests that call applyToTextView() without ranges leave
    // this selection as it is.
    QList<mw_TextRange> selection{{0, 11}};
    QTextCharFormat typing;
    bool allowed = true;
};

TEST(TextAttributeApplierTest, ChangesOnlyTheAffectedAttributesOfEveryRunInTheRanges)
{
    const QColor red(Qt::red);
    struct Case
    {
        const char* name;
        mw_TextAttributeApplier applier;
        QList<mw_TextRange> ranges;
        // Stroke width and colour expected at 0 ("Hello") and 6 ("world").
        double widthFirst, widthSecond;
        bool colouredFirst, colouredSecond;
    };
    // Width is probed at 0 and 8 and colour at 4 and 6, and the ranges are chosen around those
    // points. {3, 5} covers 3 to 7 and so colours both sides of the run boundary; {0, 1} with {7,
    // 2} reaches 0 and 8; {8, 500} is cut to 8 to 10, so the width at 0 stays 0.
    const Case cases[] = {
        {"width over both runs",
         mw_TextAttributeApplier::withAttributes({{TextAttributes::kStrokeWidth, 3.0}}),
         {{0, 11}},
         3,
         3,
         false,
         false},
        {"width over the first run only",
         mw_TextAttributeApplier::withAttributes({{TextAttributes::kStrokeWidth, -3.0}}),
         {{0, 5}},
         -3,
         0,
         false,
         false},
        {"a range across the run boundary",
         mw_TextAttributeApplier::withAttributes({{TextAttributes::kStrokeColor, red}}),
         {{3, 5}},
         0,
         0,
         true,
         true},
        {"two ranges",
         mw_TextAttributeApplier::withAttributes({{TextAttributes::kStrokeWidth, 5.0}}),
         {{0, 1}, {7, 2}},
         5,
         5,
         false,
         false},
        {"a range at not found is skipped",
         mw_TextAttributeApplier::withAttributes({{TextAttributes::kStrokeWidth, 5.0}}),
         {{qsizetype(pf::kNotFound), 0}},
         0,
         0,
         false,
         false},
        {"a range past the end is cut",
         mw_TextAttributeApplier::withAttributes({{TextAttributes::kStrokeWidth, 2.0}}),
         {{8, 500}},
         0,
         2,
         false,
         false},
    };
    for (const Case& c : cases) {
        // A fresh view for each case keeps the formats of one case out of the next.
        FakeTextView view;
        // Success is expected even for the range at not found, where no character changes.
        EXPECT_TRUE(c.applier.applyToTextView(&view, c.ranges)) << c.name;
        EXPECT_EQ(TextAttributes::strokeWidth(view.at(0)), c.widthFirst) << c.name;
        EXPECT_EQ(TextAttributes::strokeWidth(view.at(8)), c.widthSecond) << c.name;
        // A missing colour reads back as an invalid QColor, so isValid() tells whether one is set.
        EXPECT_EQ(TextAttributes::strokeColor(view.at(4)).isValid(), c.colouredFirst) << c.name;
        EXPECT_EQ(TextAttributes::strokeColor(view.at(6)).isValid(), c.colouredSecond) << c.name;
        // Everything else of the runs stays.
        EXPECT_EQ(view.at(0).fontFamilies().toStringList(), QStringList{QStringLiteral("Serif")}) << c.name;
        EXPECT_EQ(view.at(8).fontPointSize(), 20) << c.name;
        EXPECT_EQ(view.at(8).fontWeight(), QFont::Bold) << c.name;
        EXPECT_EQ(view.text.toPlainText(), QStringLiteral("Hello world")) << c.name;
    }
}

TEST(TextAttributeApplierTest, RemovesAttributesAndIsOneStepOfTheTextsHistory)
{
    FakeTextView view;
    mw_TextAttributeApplier::withAttributes(
        {{TextAttributes::kStrokeWidth, 3.0}, {TextAttributes::kStrokeColor, QColor(Qt::blue)}})
        .applyToTextView(&view);
    const auto remove = mw_TextAttributeApplier::withAttributesToRemove({TextAttributes::kStrokeColor});
    ASSERT_TRUE(remove.applyToTextView(&view));
    EXPECT_FALSE(TextAttributes::strokeColor(view.at(2)).isValid());
    EXPECT_FALSE(TextAttributes::strokeColor(view.at(8)).isValid());
    // The removal names the colour alone, so the width of 3 set together with it must survive.
    EXPECT_EQ(TextAttributes::strokeWidth(view.at(8)), 3);

    // The undo takes back the removal but not the earlier application, which is why the blue is
    // there again.
    view.text.undo();
    EXPECT_TRUE(TextAttributes::strokeColor(view.at(8)).isValid()) << "the removal undoes in one step";
}

TEST(TextAttributeApplierTest, RefusedChangesAndMissingViews)
{
    FakeTextView view;
    // With the permission refused the call still returns true but leaves the width at 0; false is
    // kept for a null view.
    view.allowed = false;
    const auto applier = mw_TextAttributeApplier::withAttributes({{TextAttributes::kStrokeWidth, 3.0}});
    EXPECT_TRUE(applier.applyToTextView(&view)) << "a refused change is no failure";
    EXPECT_EQ(TextAttributes::strokeWidth(view.at(0)), 0);
    EXPECT_FALSE(applier.applyToTextView(nullptr));
}

TEST(TextAttributeApplierTest, ConvertsOneRunsAttributes)
{
    QTextCharFormat run;
    run.setFontFamilies(QStringList{QStringLiteral("Serif")});
    TextAttributes::setStrokeWidth(run, 3);
    TextAttributes::setStrokeColor(run, Qt::green);
    const auto applier = mw_TextAttributeApplier::withAttributes({{TextAttributes::kStrokeWidth, -3.0}},
                                                                 {TextAttributes::kStrokeColor});
    // Works on a bare format without a view or document: the width goes from 3 to -3, the green is
    // dropped and the font passes through.
    const QTextCharFormat converted = applier.convertAttributes(run);
    EXPECT_EQ(converted.fontFamilies().toStringList(), QStringList{QStringLiteral("Serif")});
    EXPECT_EQ(TextAttributes::strokeWidth(converted), -3);
    EXPECT_FALSE(converted.hasProperty(TextAttributes::kStrokeColor));
    // The attributes to set come first in this list, followed by those to remove.
    EXPECT_EQ(applier.affectedAttributes(),
              (QList<int>{TextAttributes::kStrokeWidth, TextAttributes::kStrokeColor}));
}

TEST(TextViewExtTest, FillAndStrokeFollowTheWidth)
{
    struct Case
    {
        double width;
        bool filled;
        bool stroked;
    };
    // Zero means fill alone, a positive width outline alone, and a negative width both.
    for (const Case c : {Case{0, true, false}, Case{3, false, true}, Case{-3, true, true}}) {
        FakeTextView view;
        // Only the typing format changes here, so the answers below must come from it and not from
        // the document, which has no stroke.
        TextAttributes::setStrokeWidth(view.typing, c.width);
        EXPECT_EQ(ns_TextViewExt::strokeWidth(view), c.width);
        EXPECT_EQ(ns_TextViewExt::isFilled(view), c.filled) << c.width;
        EXPECT_EQ(ns_TextViewExt::isStroked(view), c.stroked) << c.width;
    }
}

TEST(TextViewExtTest, SettersChangeTheSelectionAndTheTypingAttributes)
{
    FakeTextView view;
    // Exactly "world", characters 6 to 10, so index 8 lies inside and index 0 outside.
    view.selection = {{6, 5}};
    ns_TextViewExt::setStrokeWidth(view, -3);
    ns_TextViewExt::setStrokeColor(view, Qt::red);
    EXPECT_EQ(TextAttributes::strokeWidth(view.at(8)), -3);
    EXPECT_EQ(TextAttributes::strokeWidth(view.at(0)), 0) << "outside the selection";
    EXPECT_EQ(ns_TextViewExt::strokeWidth(view), -3);
    EXPECT_EQ(ns_TextViewExt::strokeColor(view), QColor(Qt::red));

    // No colour: the outline takes the text colour again.
    ns_TextViewExt::setStrokeColor(view, QColor());
    EXPECT_FALSE(TextAttributes::strokeColor(view.at(8)).isValid());
    EXPECT_FALSE(ns_TextViewExt::strokeColor(view).isValid());

    // An insertion point changes only what is typed next.
    view.selection = {{2, 0}};
    ns_TextViewExt::setStrokeWidth(view, 5);
    // Characters 1 and 2 lie on either side of the insertion point and both stay at 0, while the
    // typing width becomes 5.
    EXPECT_EQ(TextAttributes::strokeWidth(view.at(1)), 0);
    EXPECT_EQ(TextAttributes::strokeWidth(view.at(2)), 0);
    EXPECT_EQ(ns_TextViewExt::strokeWidth(view), 5);
}

} // namespace
