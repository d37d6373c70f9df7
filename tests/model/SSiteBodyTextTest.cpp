/*
 * Tests text laid out in a rectangle or along an arc: the text itself, its encodings, the
 * container that follows the placement, the cached overflow answer, fitting sizes and drawing. A
 * site ties a document, a layout manager and a container together; setting a text or changing the
 * placement drops the cached answer, and the next IsOverflow() works it out again. Layout runs in
 * points, placements in units of 256 to the inch. Drawing is checked as recorded operations and as
 * rendered images, with a context installed before the draw and closed after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include <QCborValue>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "../foundation/ErrorLogCapture.h"
#include "engine/core/CalclibPlacement.h"
#include "engine/device/GPainterContext.h"
#include "engine/device/GRecordingContext.h"
#include "engine/device/SCDraw.h"
#include "engine/entry/SDapLib.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteProperty.h"
#include "model/mw_BodyTextContainer.h"
#include "model/mw_BodyTextLayoutManager.h"
#include "platform/AttributedString.h"
#include "platform/Fonts.h"
#include "platform/TextAttributes.h"
#include "platform/TextLayoutBasis.h"
#include "support/TestSupport.h"

namespace {

constexpr double kPi = std::numbers::pi;
// 256 layout units make 72 points, so a length of 2560 becomes 720. The factor 0.28125 is exact in
// binary, which lets rectangle sizes be compared without a tolerance.
constexpr double kPointsPerUnit = 72.0 / 256.0;
// Source and destination are the same rectangle, so recorded coordinates can be read as layout
// units.
const Mapping kIdentity{Rect{0, 0, 1000, 1000}, Rotangle{Rect{0, 0, 1000, 1000}, 0, 0}};

Placement RectanglePlacement(uint16_t length, uint16_t breadth, int16_t x = 0, int16_t y = 0)
{
    Placement placement;
    placement.length = length;
    placement.breadth = breadth;
    placement.pivot = {x, y};
    placement.type = Placement::kRectangle;
    return placement;
}

// An arc whose outer radius, thickness and span (in 1/65536 of a turn) are given.
Placement ArcPlacement(uint8_t type, uint16_t outsideRadius, uint16_t breadth, uint16_t range, int16_t x = 0,
                       int16_t y = 0)
{
    Placement placement;
    placement.type = type;
    placement.breadth = breadth;
    placement.angleRange = range;
    placement.pivot = {x, y};
    // Called last, so that it finds type, breadth and range already filled in.
    Calclib::SetArcPlacementLength(&placement, outsideRadius);
    return placement;
}

// Names the family outright, so that measured widths don't depend on the user font.
QTextCharFormat Font(double size, const char* family = "DejaVu Sans")
{
    QTextCharFormat format;
    format.setFontFamilies({QString::fromLatin1(family)});
    format.setFontPointSize(size);
    return format;
}

bool IsCached(const SSiteBodyText& site)
{
    // Asks only whether the property is there, not what it says: a cached "no overflow" counts as
    // cached.
    return bool(site.GetExProperty(QString::fromLatin1(SSiteProperty::kIsOverflowKey)));
}

TEST(BodyText, NewSite)
{
    ErrorLogCapture log;
    SSiteBodyText site;
    EXPECT_EQ(site.Kind(), SSite::kBodyTextKind);
    EXPECT_EQ(site.GetText(), QStringLiteral(""));
    EXPECT_TRUE(site.GetAttributedText().isEmpty());
    // Empty and null differ: a null text stands for none, which the encoders refuse further down.
    EXPECT_FALSE(site.GetAttributedText().isNull());
    EXPECT_FALSE(IsCached(site));
    EXPECT_EQ(site.GetExPropertyOptions(QString::fromLatin1(SSiteProperty::kIsOverflowKey)), 1u);
    ASSERT_TRUE(site.GetTextContainer());
    EXPECT_EQ(site.GetTextContainer()->containerSize(), QSizeF(0, 0)) << "sized from its empty placement";
    EXPECT_TRUE(site.GetTextContainer()->isSimpleRectangularTextContainer());
    EXPECT_EQ(site.GetLayoutManager()->TextStorage(), site.GetTextStorage());
    // Qt gives a new document a margin of 4 unless told otherwise, which would push the text off
    // the frame's edge and narrow its lines.
    EXPECT_EQ(site.GetTextStorage()->documentMargin(), 0);
    // New text starts in the user font at its default size.
    const QTextCharFormat typing = site.GetTextStorage()->firstBlock().charFormat();
    EXPECT_EQ(typing.fontFamilies().toStringList(), QStringList{pf::Fonts::userFontFamily()});
    EXPECT_EQ(typing.fontPointSize(), pf::Fonts::kDefaultUserFontSize);
    EXPECT_FALSE(site.IsOverflow());
    EXPECT_EQ(log.take(), 0u);

    // Older kinds of text become body text, keeping the bits of the word that are not kind bits.
    const SSiteBodyText legacy(0x0102, 0, {10, 20}, 300, 400, 0, "");
    EXPECT_EQ(legacy.Kind(), SSite::kBodyTextKind);
    // The hidden state comes out of the word 0x0102 as well, so replacing the kind must not wipe
    // the other bits.
    EXPECT_TRUE(legacy.IsHidden());
    EXPECT_EQ(legacy.GetSiteStruct().placement.length, 300);
    EXPECT_EQ(legacy.GetTextContainer()->containerSize(), QSizeF(300 * kPointsPerUnit, 400 * kPointsPerUnit));
}

TEST(BodyText, TextAccessors)
{
    ErrorLogCapture log;
    SSiteBodyText site;
    site.SetPlacement(RectanglePlacement(2560, 1280));
    pf::AttributedString text(QStringLiteral("Big"), Font(30, "DejaVu Serif"));
    text.append(QStringLiteral(" small\nnext"), Font(9));
    site.SetAttributedText(text);
    EXPECT_EQ(site.GetText(), QStringLiteral("Big small\nnext"));
    EXPECT_EQ(site.GetSearchText(), site.GetText());
    EXPECT_EQ(site.GetAttributedText(), text);

    // Replacing keeps the first character's font and whatever overflow state was cached.
    EXPECT_FALSE(site.IsOverflow());
    ASSERT_TRUE(IsCached(site));
    site.ReplaceText(QStringLiteral("Greetings\nfrom home"));
    EXPECT_EQ(site.GetText(), QStringLiteral("Greetings\nfrom home"));
    EXPECT_TRUE(IsCached(site));
    QTextCursor cursor(site.GetTextStorage());
    // Position 12 gives the format of the letter before it, the r of "from" in the second line.
    // That place held 9-point text before, so 30 shows the first character's font carried over the
    // whole replacement.
    cursor.setPosition(12);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 30);
    EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Serif")});

    // Setting text forgets the cached state; none and the empty string give the empty text.
    site.SetText(QStringLiteral(""));
    EXPECT_FALSE(IsCached(site));
    EXPECT_EQ(site.GetText(), QStringLiteral(""));
    // The 30-point font does not survive an emptied text; typing starts from the default again.
    EXPECT_EQ(site.GetTextStorage()->firstBlock().charFormat().fontPointSize(),
              pf::Fonts::kDefaultUserFontSize);
    site.SetAttributedText(text);
    site.SetAttributedText(pf::AttributedString());
    EXPECT_EQ(site.GetText(), QStringLiteral(""));
    EXPECT_EQ(log.take(), 0u);

    site.SetText(QStringLiteral("kept"));
    // A null string is not the empty one: both setters leave "kept" alone and log one report each.
    site.SetText(QString());
    site.ReplaceText(QString());
    EXPECT_EQ(site.GetText(), QStringLiteral("kept"));
    EXPECT_EQ(log.take(), 2u) << "none is not a text";
}

TEST(BodyText, CopiesHaveTheirOwnObjects)
{
    SSiteBodyText site;
    site.SetPlacement(RectanglePlacement(2000, 1000));
    site.SetAttributedText(pf::AttributedString(QStringLiteral("Original"), Font(20)));
    const HORef<SSite> clone = site.Clone();
    auto& copy = dynamic_cast<SSiteBodyText&>(*clone);
    EXPECT_EQ(copy.GetAttributedText(), site.GetAttributedText());
    EXPECT_NE(copy.GetTextStorage(), site.GetTextStorage());
    EXPECT_NE(copy.GetTextContainer(), site.GetTextContainer());
    EXPECT_EQ(copy.GetTextContainer()->containerSize(), site.GetTextContainer()->containerSize());
    // If the two sites shared a document, this change would show in the original.
    copy.SetText(QStringLiteral("Changed"));
    EXPECT_EQ(site.GetText(), QStringLiteral("Original"));
}

TEST(BodyText, EncodingsOfTheText)
{
    ErrorLogCapture log;
    QTextCharFormat bold = Font(14);
    bold.setFontWeight(QFont::Bold);
    pf::AttributedString text(QStringLiteral("Dear "), Font(14));
    text.append(QStringLiteral("friend"), bold);

    const QByteArray archive = SSiteBodyText::KeyedDataFromAttributedString(text);
    // The archive has to bring back the formats too, while for RTF only the characters are
    // compared.
    EXPECT_EQ(SSiteBodyText::AttributedStringFromKeyedData(archive), text);
    const QByteArray rtf = SSiteBodyText::RTFDataFromAttributedString(text);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(SSiteBodyText::AttributedStringFromRTFData(rtf).string(), text.string());
    EXPECT_EQ(log.take(), 0u);

    // Failures are reported, with the reason where there is one, and give nothing.
    EXPECT_TRUE(SSiteBodyText::KeyedDataFromAttributedString(pf::AttributedString()).isEmpty());
    EXPECT_TRUE(SSiteBodyText::RTFDataFromAttributedString(pf::AttributedString()).isEmpty());
    EXPECT_EQ(log.take(), 2u);
    // This is well-formed CBOR holding the wrong thing, so parsing succeeds and the check of the
    // content has to catch it.
    const QByteArray plainString = QCborValue(QStringLiteral("a plain string")).toCbor();
    EXPECT_TRUE(SSiteBodyText::AttributedStringFromKeyedData(plainString).isNull());
    // count() leaves the lines in place for the look at the message; take() then empties them for
    // the next count.
    ASSERT_EQ(log.count(), 1u);
    EXPECT_NE(log.lines().front().find("not an archived text"), std::string::npos) << log.lines().front();
    log.take();
    EXPECT_TRUE(SSiteBodyText::AttributedStringFromRTFData("no rtf at all").isNull());
    EXPECT_TRUE(SSiteBodyText::AttributedStringFromKeyedData({}).isNull());
    EXPECT_EQ(log.take(), 2u);

    // The site encoding carries the text.
    SSiteBodyText site;
    site.SetAttributedText(text);
    QVariantMap encoding;
    site.EncodeProperties(encoding);
    SSiteBodyText decoded;
    EXPECT_TRUE(decoded.DecodeProperties(encoding));
    EXPECT_EQ(decoded.GetAttributedText(), text);
    // A map without the text is a failure with one report, not an empty text.
    EXPECT_FALSE(decoded.DecodeProperties({}));
    EXPECT_EQ(log.take(), 1u);

    // An archive read straight into a site gives the same text; one that is not an archive leaves the
    // site without text, reported.
    SSiteBodyText read;
    EXPECT_TRUE(read.SetKeyedData(archive));
    EXPECT_EQ(read.GetAttributedText(), text);
    EXPECT_EQ(log.take(), 0u);
    // The site holds a good text at this point, so the failed read must clear it and not leave the
    // old one.
    EXPECT_FALSE(read.SetKeyedData(plainString));
    EXPECT_TRUE(read.GetText().isEmpty());
    EXPECT_EQ(log.take(), 1u);
}

// The container follows the placement however it changes: rectangles by their size in points,
// arcs by the outer arc length and thickness, with the line length changing by the span per point.
TEST(BodyText, ContainerFollowsThePlacement)
{
    ErrorLogCapture log;
    SSiteBodyText site;
    site.SetPlacement(RectanglePlacement(2560, 1280));
    EXPECT_EQ(site.GetTextContainer()->containerSize(), QSizeF(720, 360));
    // All lines of a rectangle are equally long, so the change of length per point of depth is 0.
    EXPECT_EQ(site.GetTextContainer()->deltaWidthOverDeltaHeight(), 0);

    Placement skewed = RectanglePlacement(1000, 500);
    skewed.skew = 2000;
    site.SetPlacement(skewed);
    EXPECT_EQ(site.GetSiteStruct().placement.skew, 0) << "text frames do not lean";

    // 0x4000 of 0x10000 is a quarter turn, pi / 2 in radians.
    const uint16_t quarter = 0x4000;
    const double range = kPi / 2;
    site.SetPlacement(ArcPlacement(Placement::kCounterclockwiseArc, 1024, 512, quarter));
    const double thickness = 512 * kPointsPerUnit;
    const double inner = Calclib::ArcPlacementInsideRadius(site.GetSiteStruct().placement) * kPointsPerUnit;
    // Arc length is radius times angle: an outer radius of 1024 units is 288 points, so the width
    // is about 288 * pi / 2 = 452.
    EXPECT_NEAR(site.GetTextContainer()->containerSize().width(), (inner + thickness) * range, 1e-6);
    EXPECT_NEAR(site.GetTextContainer()->containerSize().height(), thickness, 1e-9);
    // Each point further out lengthens a line by the angle in radians. Lines of a
    // counter-clockwise arc start at the inner edge and grow; those of a clockwise arc start at
    // the outer edge and shrink, hence the minus sign below.
    EXPECT_NEAR(site.GetTextContainer()->deltaWidthOverDeltaHeight(), range, 1e-9);
    site.SetPlacement(ArcPlacement(Placement::kClockwiseArc, 1024, 512, quarter));
    EXPECT_NEAR(site.GetTextContainer()->deltaWidthOverDeltaHeight(), -range, 1e-9);

    // A counter-clockwise arc with inner radius 0: lines grow from nothing at the centre.
    site.SetPlacement(ArcPlacement(Placement::kCounterclockwiseArc, 512, 512, quarter));
    EXPECT_EQ(Calclib::ArcPlacementInsideRadius(site.GetSiteStruct().placement), 0);
    const mw_BodyTextContainer& arc = *site.GetTextContainer();
    EXPECT_NEAR(arc.containerSize().width(), thickness * range, 1e-6);
    for (const double depth : {0.0, 20.0, 100.0}) {
        // A line of height 10 is measured three quarters down, at depth + 7.5, and rounded up: at
        // depth 0 that is 1.5708 * 7.5 = 11.8, so 12 of the proposed 1000 points.
        const QRectF line = arc.lineFragmentRectForProposedRect(
            QRectF(0, depth, 1000, 10), mw_BodyTextContainer::kLineSweepRight,
            mw_BodyTextContainer::kLineMovesDown, nullptr);
        EXPECT_EQ(line.width(), std::ceil(range * (depth + 7.5))) << depth;
    }

    // Edits of the record itself are followed too.
    site.GetSiteStruct().placement = RectanglePlacement(512, 256);
    // The record was written past SetPlacement(), so the question comes first to let the site
    // notice the change before the container is measured.
    EXPECT_FALSE(site.IsOverflow());
    EXPECT_EQ(site.GetTextContainer()->containerSize(), QSizeF(144, 72));
    EXPECT_EQ(log.take(), 0u);

    // Other shapes hold no text.
    Placement odd = RectanglePlacement(100, 100);
    odd.type = 3;
    site.SetPlacement(odd);
    // An unsupported shape leaves the container at its last size, and the two calls log two
    // reports between them.
    EXPECT_EQ(site.GetTextContainer()->containerSize(), QSizeF(144, 72));
    EXPECT_EQ(SSiteBodyText::ConstructTextLayoutRectFromPlacement(odd), QRectF());
    EXPECT_EQ(log.take(), 2u);
}

TEST(BodyText, LineFragments)
{
    mw_BodyTextContainer rectangle(QSizeF(100, 50));
    EXPECT_TRUE(rectangle.isSimpleRectangularTextContainer());
    // The container cuts the proposed width of 500 to its own 100; a line starting below its
    // height of 50 gets nothing.
    EXPECT_EQ(rectangle.lineFragmentRectForProposedRect(QRectF(0, 10, 500, 12), 1, 3, nullptr),
              QRectF(0, 10, 100, 12));
    EXPECT_EQ(rectangle.lineFragmentRectForProposedRect(QRectF(0, 60, 500, 12), 1, 3, nullptr), QRectF());

    // Growing lines (counter-clockwise) start at W - H·d; shrinking ones (clockwise) at W.
    mw_BodyTextContainer growing;
    // The width given is that of the longest line. Here 300 - 100 * 2 = 100 points are left at the
    // top, growing by 2 per point; the shrinking one goes from 300 down to 100.
    growing.setContainerSize(QSizeF(300, 100), 2);
    mw_BodyTextContainer shrinking;
    shrinking.setContainerSize(QSizeF(300, 100), -2);
    // Widths are taken three quarters down the line. In the second row the top 40.5 goes down to
    // 40 and the bottom 50.5 up to 51, so the height is 11 and the width 100 + 2 * 48 = 196. In
    // the fourth the line is cut off at 100 and measured at 98.75: 300 - 197.5 = 102.5, rounded up
    // to 103.
    const struct
    {
        const mw_BodyTextContainer* container;
        QRectF proposed;
        int sweep;
        int movement;
        QRectF expected;
    } cases[] = {
        {&growing, {0, 0, 999, 10}, 1, 3, {0, 0, 100 + 2 * 7.5, 10}},
        {&growing, {0, 40.5, 999, 10}, 1, 3, {0, 40, std::ceil(100 + 2 * (40.5 + 7.5)), 11}},
        {&shrinking, {0, 0, 999, 10}, 1, 3, {0, 0, 300 - 2 * 7.5, 10}},
        {&shrinking, {0, 95, 999, 10}, 1, 3, {0, 95, std::ceil(300 - 2 * (0.25 * 95 + 0.75 * 100)), 5}},
        {&growing, {0, 100, 999, 10}, 1, 3, {}},
        {&growing, {0, 0, 999, 10}, 0, 3, {}},
        {&growing, {0, 0, 999, 10}, 1, 4, {}},
        {&shrinking, {0, 0, 999, 10}, 2, 3, {}},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that the check below proves it was overwritten.
        QRectF remaining(1, 1, 1, 1);
        EXPECT_EQ(c.container->lineFragmentRectForProposedRect(c.proposed, c.sweep, c.movement, &remaining),
                  c.expected)
            << c.proposed.y() << " " << c.sweep << " " << c.movement;
        EXPECT_EQ(remaining, QRectF());
    }
    // At depth 10 the growing container is 100 + 2 * 10 = 120 wide and the shrinking one 300 - 20
    // = 280. Depth 100 itself is already outside.
    EXPECT_TRUE(growing.containsPoint({119, 10}));
    EXPECT_FALSE(growing.containsPoint({121, 10}));
    EXPECT_FALSE(growing.containsPoint({10, 100}));
    EXPECT_TRUE(shrinking.containsPoint({279, 10}));
}

// The overflow state: empty text never overflows; the cache goes when the text or the placement
// changes and comes back on the next question.
TEST(BodyText, Overflow)
{
    ErrorLogCapture log;
    SSiteBodyText site;
    site.SetPlacement(RectanglePlacement(1024, 256)); // 288 x 72 points
    EXPECT_FALSE(site.IsOverflow());

    site.SetAttributedText(pf::AttributedString(QStringLiteral("One line"), Font(12)));
    EXPECT_FALSE(IsCached(site));
    EXPECT_FALSE(site.IsOverflow());
    // A negative answer is stored like a positive one.
    EXPECT_EQ(site.GetExProperty(QString::fromLatin1(SSiteProperty::kIsOverflowKey))->toBool(), false);

    // 120 times six characters make 720, far more than a frame of 288 by 72 points holds at this
    // size.
    const QString many = QStringLiteral("words ").repeated(120);
    site.SetAttributedText(pf::AttributedString(many, Font(12)));
    EXPECT_TRUE(site.IsOverflow());
    EXPECT_TRUE(IsCached(site));

    // A larger frame clears it.
    site.SetPlacement(RectanglePlacement(2048, 2048));
    // The new frame alone drops the answer; the text is still the long one.
    EXPECT_FALSE(IsCached(site));
    EXPECT_FALSE(site.IsOverflow());
    // So does shorter text after a smaller frame.
    site.SetPlacement(RectanglePlacement(512, 128));
    EXPECT_TRUE(site.IsOverflow());
    site.SetAttributedText(pf::AttributedString(QStringLiteral("Hi"), Font(12)));
    EXPECT_FALSE(site.IsOverflow());
    // A text read from its archive, as documents are, is laid out at the frame's width when asked.
    SSiteBodyText read;
    // The placement is set before the text arrives, so no later change of frame prompts a layout
    // at this width.
    read.SetPlacement(RectanglePlacement(512, 128));
    ASSERT_TRUE(read.SetKeyedData(
        SSiteBodyText::KeyedDataFromAttributedString(pf::AttributedString(many, Font(12)))));
    EXPECT_TRUE(read.IsOverflow());

    // A line exactly as tall as the frame fits; a hair less does not.
    const float height = site.MinHeightToFit();
    // Breadths are whole units, so the measured height is rounded up to fit, while rounding down
    // and taking 1 off is sure to be too small: 50.3 would give 51 and 49. The length stays 512
    // because the height was measured at it.
    site.SetPlacement(RectanglePlacement(512, uint16_t(std::ceil(height))));
    EXPECT_FALSE(site.IsOverflow());
    site.SetPlacement(RectanglePlacement(512, uint16_t(std::floor(height) - 1)));
    EXPECT_TRUE(site.IsOverflow());

    // Arcs overflow when lines run out of ring.
    site.SetPlacement(ArcPlacement(Placement::kClockwiseArc, 1024, 256, 0x4000));
    // The ring is 256 units or 72 points deep, enough for one short word but not for the 720
    // characters that follow.
    site.SetAttributedText(pf::AttributedString(QStringLiteral("Round"), Font(12)));
    EXPECT_FALSE(site.IsOverflow());
    site.SetAttributedText(pf::AttributedString(many, Font(12)));
    EXPECT_TRUE(site.IsOverflow());
    EXPECT_EQ(log.take(), 0u);
}

TEST(BodyText, MinimumSizes)
{
    ErrorLogCapture log;
    SSiteBodyText site;
    site.SetPlacement(RectanglePlacement(400, 2000));
    const QString line = QStringLiteral("A single line of text");
    site.SetAttributedText(pf::AttributedString(line, Font(12)));

    // The width of one line whatever the frame's width; the container stays as it was.
    QTextDocument measure;
    pf::TextLayoutBasis::prepare(measure);
    pf::AttributedString(line, Font(12)).copyInto(measure);
    // A width of -1 turns wrapping off in Qt, so the ideal width is that of the unbroken line; 256
    // / 72 turns it into layout units.
    measure.setTextWidth(-1);
    const double natural = measure.idealWidth();
    EXPECT_NEAR(site.MinWidthToFit(), natural * 256 / 72, 0.01);
    // Measuring an unwrapped line needs another width than the frame's, so this makes sure the
    // container did not keep it.
    EXPECT_EQ(site.GetTextContainer()->containerSize(), QSizeF(400 * kPointsPerUnit, 2000 * kPointsPerUnit));
    site.SetPlacement(RectanglePlacement(4000, 2000));
    EXPECT_NEAR(site.MinWidthToFit(), natural * 256 / 72, 0.01);

    // The height at the frame's width: more lines in a narrower frame.
    const float wide = site.MinHeightToFit();
    // 150 units are about 42 points, so the same line has to wrap several times.
    site.SetPlacement(RectanglePlacement(150, 2000));
    const float narrow = site.MinHeightToFit();
    EXPECT_GT(narrow, 2 * wide);
    EXPECT_FLOAT_EQ(float(site.MinSizeToFitByVaryingDimension(SSiteBodyText::kHeight).height()), narrow);

    // A text of one very long word: it breaks inside the word rather than running out of the frame,
    // and fitting its width takes the whole word.
    const QString word = QStringLiteral("Supercalifragilisticexpialidocious").repeated(3);
    // The word has 3 * 34 = 102 letters and no space to wrap at, and the frame is 168.75 points
    // wide.
    site.SetPlacement(RectanglePlacement(600, 3000));
    site.SetAttributedText(pf::AttributedString(word, Font(12)));
    EXPECT_FALSE(site.IsOverflow());
    EXPECT_LE(site.GetLayoutManager()->UsedRect().width(), 600 * kPointsPerUnit + 1e-3);
    EXPECT_GT(site.MinWidthToFit(), 600);
    // 60 units are under 17 points, room for one line of this font at most, while the broken word
    // takes several.
    site.SetPlacement(RectanglePlacement(600, 60));
    EXPECT_TRUE(site.IsOverflow());
    EXPECT_EQ(log.take(), 0u);
}

// Drawing through a recording context: what was drawn, and what was left alone.
class BodyTextDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fill state is global and would carry over from an earlier test, so it is reset
        // before the device is opened.
        SCDraw_ResetFillState();
        SDapLib::InitContextDrawDevice(&context);
    }
    // Runs before the fixture's context is destroyed, so the library is not left with a dangling
    // device.
    void TearDown() override { SDapLib::CloseDrawDevice(); }

    std::size_t Count(GRecordingContext::Operation::Kind kind) const
    {
        return context.operationsOfKind(kind).size();
    }

    GRecordingContext context;
};

TEST_F(BodyTextDrawing, EmptyTextDrawsTheEmptyFrame)
{
    SSiteBodyText site;
    site.SetPlacement(RectanglePlacement(400, 200, 300, 300));
    site.Draw(kIdentity, 0, nullptr);
    EXPECT_GT(Count(GRecordingContext::Operation::Kind::Paint), 0u);
    EXPECT_EQ(Count(GRecordingContext::Operation::Kind::Text), 0u);

    context.clear();
    site.SetHidden(true);
    // Set again so that an up-to-date level can't be the reason why nothing is drawn.
    site.GetSiteStruct().doLevel = SSite::kRedrawAll;
    site.Draw(kIdentity, SSite::kNoEmptyFrame, nullptr);
    EXPECT_TRUE(context.operations().empty());
}

TEST_F(BodyTextDrawing, TextDrawsWithinItsFrame)
{
    ErrorLogCapture log;
    SSiteBodyText site;
    site.SetPlacement(RectanglePlacement(2560, 256, 1300, 200));
    site.SetAttributedText(
        pf::AttributedString(QStringLiteral("first line\nsecond\nthird\nfourth"), Font(12)));
    site.GetSiteStruct().doLevel = SSite::kRedrawAll;
    site.Draw(kIdentity, 0, nullptr);
    EXPECT_EQ(site.GetSiteStruct().doLevel, SSite::kRedrawAll) << "a text draw keeps the redraw level";
    ASSERT_EQ(Count(GRecordingContext::Operation::Kind::Text), 1u);
    const auto text = context.operationsOfKind(GRecordingContext::Operation::Kind::Text).front();
    EXPECT_TRUE(text.text.startsWith(QStringLiteral("first line")));
    // 72 points of frame hold four 14-point lines only as far as whole lines go.
    EXPECT_EQ(text.rect.width(), 720);
    EXPECT_LE(text.rect.height(), 72);
    EXPECT_GT(text.rect.height(), 50);
    // Layout units around the pivot: the frame's top left corner lands on the placement's.
    const QPointF corner = text.transform.map(QPointF(0, 0));
    // The pivot is the centre of the frame: half of 2560 is 1280 and half of 256 is 128, so the
    // corner lands on (20, 72).
    EXPECT_NEAR(corner.x(), 1300 - 1280, 1e-3);
    EXPECT_NEAR(corner.y(), 200 - 128, 1e-3);
    EXPECT_EQ(Count(GRecordingContext::Operation::Kind::Clip), 1u);

    // A mapping that halves the page halves the text with its frame.
    context.clear();
    const Mapping half{Rect{0, 0, 2000, 4000}, Rotangle{Rect{0, 0, 1000, 2000}, 0, 0}};
    site.Draw(half, 0, nullptr);
    const auto halved = context.operationsOfKind(GRecordingContext::Operation::Kind::Text).front();
    EXPECT_NEAR(halved.transform.m11(), SSiteBodyText::kTransformFactor / 2, 1e-3);
    EXPECT_NEAR(halved.transform.map(QPointF(0, 0)).x(), (1300 - 1280) / 2.0, 1);
    EXPECT_EQ(halved.rect, text.rect) << "laid out as before";

    context.clear();
    // 0x6000 is three eighths of a turn, and an outer radius equal to the breadth closes the ring
    // down to its centre.
    site.SetPlacement(ArcPlacement(Placement::kCounterclockwiseArc, 800, 800, 0x6000, 1000, 1000));
    site.Draw(kIdentity, 0, nullptr);
    // Along an arc the text is recorded as glyph runs and not as one block, so the glyphs are
    // added up over the runs.
    EXPECT_EQ(Count(GRecordingContext::Operation::Kind::Text), 0u);
    const auto glyphs = context.operationsOfKind(GRecordingContext::Operation::Kind::Glyphs);
    std::size_t count = 0;
    for (const auto& run : glyphs)
        count += run.glyphs.size();
    // Without overflow all four lines fit, so the 26 letters can be asked for below, less 2 for
    // ligatures.
    EXPECT_FALSE(site.IsOverflow());
    // Every line drawn: a glyph per letter, but for ligatures ("fi") and the spaces that end lines.
    EXPECT_GE(count, std::size_t(QStringLiteral("firstlinesecondthirdfourth").size()) - 2);
    EXPECT_EQ(log.take(), 0u);
}

// Draws a site into an image, layout units scaled to pixels.
QImage Render(SSiteBodyText& site, int size, double scale)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    GPainterContext context(painter);
    SCDraw_ResetFillState();
    SDapLib::InitContextDrawDevice(&context);
    // A site rendered before may count as up to date, so the level is raised to make it draw
    // again.
    site.GetSiteStruct().doLevel = SSite::kRedrawAll;
    site.Draw(kIdentity, 0, nullptr);
    // Closed while the context still exists, since the device was opened with its address.
    SDapLib::CloseDrawDevice();
    return image;
}

pf::AttributedString StyledGreeting()
{
    QTextCharFormat title = Font(28);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(180, 30, 60));
    QTextCharFormat body = Font(14, "DejaVu Serif");
    QTextCharFormat stroked = Font(22);
    pf::TextAttributes::setStrokeWidth(stroked, 4);
    pf::TextAttributes::setStrokeColor(stroked, QColor(20, 90, 200));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Centring is given with the title only; the runs appended after it bring character formats
    // alone.
    pf::AttributedString text(QStringLiteral("Happy Birthday"), title, centred);
    text.append(QStringLiteral("\nwith love from all of us, "), body);
    text.append(QStringLiteral("outlined"), stroked);
    QTextCharFormat underlined = body;
    underlined.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    text.append(QStringLiteral(" and underlined."), underlined);
    return text;
}

// An outlined text resized is laid out anew for its new size, as a text made at that size is.
TEST(BodyTextDrawingResized, OutlinedTextFollowsItsNewWidth)
{
    const auto make = [](uint16_t length) {
        auto site = std::make_unique<SSiteBodyText>();
        site->SetPlacement(RectanglePlacement(length, 640, 700, 700));
        site->SetAttributedText(StyledGreeting());
        return site;
    };
    const std::unique_ptr<SSiteBodyText> resized = make(700);
    (void)Render(*resized, 280, 0.2);
    // The site has been drawn at 700 by now, so nothing kept from that draw may be reused at the
    // new width.
    resized->SetPlacement(RectanglePlacement(1300, 640, 700, 700));
    const QImage drawn = Render(*resized, 280, 0.2);
    EXPECT_EQ(drawn, Render(*make(1300), 280, 0.2));
    // Guards the check above: if the width made no visible difference, equal images would prove
    // nothing.
    EXPECT_NE(drawn, Render(*make(700), 280, 0.2));
}

TEST(BodyTextGolden, RectangleAndArcs)
{
    // At 280 pixels and a scale of 0.2 the image covers 1400 units, with the pivots near its
    // middle. The arcs span half a turn (0x8000) or three eighths (0x6000), and the last one has
    // no inner radius.
    const struct
    {
        const char* golden;
        Placement placement;
        uint16_t angle;
    } cases[] = {
        {"model/body-text-rectangle.png", RectanglePlacement(1200, 640, 700, 700), 0},
        {"model/body-text-rectangle-turned.png", RectanglePlacement(1200, 640, 700, 700), 0x1000},
        {"model/body-text-clockwise-arc.png",
         ArcPlacement(Placement::kClockwiseArc, 640, 300, 0x8000, 700, 760), 0},
        {"model/body-text-counterclockwise-arc.png",
         ArcPlacement(Placement::kCounterclockwiseArc, 640, 300, 0x8000, 700, 640), 0},
        {"model/body-text-arc-inner-radius-zero.png",
         ArcPlacement(Placement::kCounterclockwiseArc, 600, 600, 0x6000, 700, 500), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        SSiteBodyText site;
        Placement placement = c.placement;
        // The angle is set on a copy, because the cases are const and the placement helpers don't
        // take one.
        placement.baselineAngle = c.angle;
        site.SetPlacement(placement);
        site.SetAttributedText(StyledGreeting());
        EXPECT_TRUE(
            pwtest::matchesGoldenImage(Render(site, 280, 0.2), QString::fromLatin1(c.golden), 60, 40));
    }
}

} // namespace
