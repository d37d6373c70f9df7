/*
 * Checks how a site stores its look: gradient fields, effect records, colour sets, the current
 * surface, and what one graphic takes over from another. The tests seed the site or graphic record
 * directly, call the site's methods, then compare raw fields, so stored bit patterns are pinned
 * down along with getter results. The same calls behave differently by kind: basic shapes hold a
 * colour code per surface, graphics pack their choice into polyColorBits, and body text leaves its
 * record alone and logs errors. Where errors matter, an ErrorLogCapture made at the start of the
 * test counts them through take().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/device/DrawColors.h"
#include "engine/effects/DaptypeEffects.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "model/SSitePhotoFrame.h"

namespace {

// Used in both directions: false shows that some colours were loaded and true that none were,
// without tying a test to particular colour codes.
bool AllZero(const SSite::ColorArray& colours)
{
    return std::all_of(colours.begin(), colours.end(), [](uint8_t code) { return code == 0; });
}

} // namespace

// A kind without gradients must ignore the setters rather than store values that its getters would
// hide. That is why the graphic case checks the raw gradientData as well as the getters.
TEST(SiteGradient, OnlyFillsAndBasicShapesHaveGradients)
{
    const RGBColor red{65535, 0, 0};
    const struct
    {
        uint16_t kind;
        bool gradient;
    } kinds[] = {
        {SSite::kFillKind, true},
        {SSite::kBasicShapeKind, true},
        {SSite::kGraphicKind, false},
    };
    for (const auto& entry : kinds) {
        SSiteGraphic site(entry.kind);
        EXPECT_EQ(site.SupportsGradient(), entry.gradient);
        EXPECT_EQ(site.GradientStart(),
                  entry.gradient ? SSite::kDefaultGradient.color1 : SSite::kGradientNullRGB);
        // Starting from 0 makes the setters' side effect visible: a gradient kind ends at 0xFFFF,
        // while a refused edit must leave the 0 alone.
        site.GetSiteStruct().doLevel = 0;
        site.SetGradientStart(red);
        site.SetGradientEnd(red);
        site.SetGradientOutline(red);
        site.SetGradientOutlineWidth(3);
        site.SetGradientAngle(90);
        site.SetGradientRadialCenter(10, 20);
        // The getter has to write both outputs even for a kind without gradients. With -1 as the
        // start value, the expected 0 can only come from the call.
        int16_t x = -1;
        int16_t y = -1;
        site.GradientRadialCenter(&x, &y);
        if (entry.gradient) {
            EXPECT_EQ(site.GetSiteStruct().doLevel, 0xFFFF);
            EXPECT_EQ(site.GradientStart(), red);
            EXPECT_EQ(site.GradientEnd(), red);
            EXPECT_EQ(site.GradientOutline(), red);
            EXPECT_EQ(site.GradientOutlineWidth(), 3);
            EXPECT_EQ(site.GradientAngle(), 90);
            EXPECT_EQ(x, 10);
            EXPECT_EQ(y, 20);
        } else {
            EXPECT_EQ(site.GetSiteStruct().doLevel, 0);
            EXPECT_EQ(site.GetSiteStruct().gradientData, SSite::kDefaultGradient);
            EXPECT_EQ(site.GradientEnd(), SSite::kGradientNullRGB);
            EXPECT_EQ(site.GradientOutlineWidth(), 0);
            EXPECT_EQ(site.GradientAngle(), 0);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        }
    }
}

TEST(SiteGradient, AGradientStyleClearsTheFillSurfacesAndEditsTheGradientOne)
{
    SSiteGraphic fill(SSite::kFillKind);
    // Filling all surfaces with 7 separates cleared ones from untouched ones: after the style
    // change surfaces 0, 1 and 3 hold 0 and surface 2 still holds 7.
    fill.GetSiteStruct().colors.fill(7);
    fill.GetSiteStruct().doLevel = 0;
    fill.SetGradientStyle(2);
    const SiteStruct& record = fill.GetSiteStruct();
    EXPECT_EQ(record.gradientData.style, 2);
    EXPECT_EQ(record.colors[0], 0);
    EXPECT_EQ(record.colors[1], 0);
    EXPECT_EQ(record.colors[2], 7);
    EXPECT_EQ(record.colors[3], 0);
    EXPECT_EQ(record.currentSurface, 1);
    // A style change leaves the two lowest bits of doLevel clear, unlike the colour, angle and
    // centre setters, which end at 0xFFFF.
    EXPECT_EQ(record.doLevel, 0xFFFC);
    EXPECT_EQ(fill.FirstForegroundSurface(), 0);

    SSiteGraphic graphic(SSite::kGraphicKind);
    graphic.GetSiteStruct().colors.fill(7);
    // This is a copy, not a reference, so the comparison after the refused call covers the whole
    // record, colours and doLevel included.
    const SiteStruct before = graphic.GetSiteStruct();
    graphic.SetGradientStyle(2);
    EXPECT_EQ(graphic.GetSiteStruct(), before);
    EXPECT_EQ(graphic.GradientStyle(), 0);
}

TEST(SiteEffect, EffectRecordsCarryTheSiteLook)
{
    SSiteGraphic shape(SSite::kBasicShapeKind);
    SEffect effect;
    effect.shapeId = 12;
    effect.modifiers = 0x0201;
    effect.currentSurface = 4;
    effect.effectData.effectId = 0x4054;
    effect.effectData.isDefaultColor = 1;
    // Each surface gets a different code, 0 to 220 in steps of 10, so a shifted or swapped surface
    // would show. The largest value still fits in a uint8_t.
    for (int i = 0; i < 23; ++i)
        effect.effectData.colors[std::size_t(i)] = uint8_t(i * 10);
    effect.effectData.gradientData = {1, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 2, 30, 40, 60};
    shape.SetEffect(effect);

    // This reference stays bound to the live record, so the check after SetEffectData further down
    // sees the new status without fetching it again.
    const SiteStruct& record = shape.GetSiteStruct();
    EXPECT_EQ(record.internalStatus & SSite::kDefaultColors, SSite::kDefaultColors);
    for (std::size_t i = 0; i < 23; ++i)
        EXPECT_EQ(record.monoColors[i], MonoviewDapcolor(record.colors[i])) << i;
    SEffect expected = effect;
    // effect left effectType at its default, but reading the effect back reports the class that
    // belongs to the site's kind. It is the one field expected to differ from what was set.
    expected.effectData.effectType = 1; // a basic shape's effect class
    EXPECT_EQ(shape.GetEffect(), expected);

    effect.effectData.isDefaultColor = 0;
    shape.SetEffectData(effect.effectData);
    EXPECT_EQ(record.internalStatus & SSite::kDefaultColors, 0);

    SSitePhotoFrame frame;
    frame.GetSiteStruct().internalStatus = SSite::kBitmapGraphic;
    frame.GraphicRecord()->category = 238;
    // The first two fields passed as 0 do not come back as 0: the category stays the 238 already
    // in the graphic record, and the first field reads 1 for this bitmap frame. Only the last two
    // values are taken from the argument.
    frame.SetGraphicEffect(SGraphicEffect{0, 0, 0x8018, 0x0008});
    EXPECT_EQ(frame.GetGraphicEffect(), (SGraphicEffect{1, 238, 0x8018, 0x0008}));
}

TEST(SiteEffect, DefaultEffectsByKind)
{
    ErrorLogCapture log;
    const SEffect fill = SSite::GetDefaultEffectForSiteType(SSite::kFillKind);
    EXPECT_EQ(fill.effectData.effectId, 4800);
    EXPECT_EQ(fill.currentSurface, SSite::kNoSurface);
    EXPECT_EQ(fill.effectData.gradientData, SSite::kDefaultGradient);
    EXPECT_FALSE(AllZero(fill.effectData.colors));

    const SEffect graphic = SSite::GetDefaultEffectForSiteType(SSite::kGraphicKind);
    EXPECT_EQ(graphic.effectData.effectId, 0);
    EXPECT_FALSE(AllZero(graphic.effectData.colors));
    // Reading the count here also resets it, so the 1 expected below belongs to the group request
    // alone. A group has no default effect: the request is logged and yields empty colours and no
    // current surface.
    EXPECT_EQ(log.take(), 0u);

    const SEffect group = SSite::GetDefaultEffectForSiteType(SSite::kGroupKind);
    EXPECT_EQ(log.take(), 1u);
    EXPECT_TRUE(AllZero(group.effectData.colors));
    EXPECT_EQ(group.currentSurface, SSite::kNoSurface);
}

TEST(SiteColorSet, GraphicsKeepTheirChoiceInTheColourBits)
{
    SSite::ColorArray custom{};
    // For a vector graphic, bits 0x1800 survive and the low part is replaced. In the second row 24
    // | 6 is 0x1E, its two transform bits reappear as 0x6000, and 0x8000 marks a chosen set,
    // giving 0xF81E from 0x1923. In the fourth row 0xF004 keeps selector 1 and turns its 4 into
    // 0x4000, so the graphic stays default-coloured.
    const struct
    {
        uint16_t status;
        uint16_t bitsBefore;
        uint16_t setCode;
        int16_t variant;
        uint16_t bitsAfter;
        bool defaults;
    } cases[] = {
        {0, 0x1800, 0, 0, 0x1801, true},                         // default colours: selector 1
        {0, 0x1800 | 0x0123, 24 | 6, 0, 0x1800 | 0xE01E, false}, // a set with both transforms
        {SSite::kBitmapGraphic, 0x1800, 24, 1, 0x8018, false},   // a bitmap's word is replaced whole
        {SSite::kDefaultColors, 0, 0xF004, 0, 0x4001, true},     // own colours of a default-coloured graphic
        {0, 0, 0xF000, 0, 0xF000 | 0x8000, false},
    };
    int index = 0;
    for (const auto& entry : cases) {
        SSiteGraphic site(SSite::kGraphicKind);
        site.GetSiteStruct().internalStatus = entry.status;
        site.GraphicRecord()->polyColorBits = entry.bitsBefore;
        site.SetColorSet(entry.setCode, custom, entry.variant);
        EXPECT_EQ(site.GraphicRecord()->polyColorBits, entry.bitsAfter) << index;
        EXPECT_EQ((site.GetSiteStruct().internalStatus & SSite::kDefaultColors) != 0, entry.defaults)
            << index;
        ++index;
    }

    SSiteGraphic bitmap(SSite::kGraphicKind);
    bitmap.GetSiteStruct().internalStatus = SSite::kBitmapGraphic;
    bitmap.GraphicRecord()->polyColorBits = 0x6000;
    int16_t variant = 0;
    // Reading reverses the packing: the transform bits 0x6000 move down to 6 and join 0xF000, the
    // code for a graphic's own colours. With no transform bits, as in the frame below, the result
    // is plain 0xF000.
    EXPECT_EQ(bitmap.GetColorSet(&custom, &variant), 0xF006);
    SSitePhotoFrame frame;
    frame.GetSiteStruct().internalStatus = SSite::kDefaultColors;
    EXPECT_EQ(frame.GetColorSet(&custom, &variant), 0xF000);
}

TEST(SiteColorSet, OtherKindsLoadAndIdentifyThroughTheEngine)
{
    SSiteGraphic shape(SSite::kBasicShapeKind);
    // Starting with the default-colour flag set shows that choosing an explicit set clears it.
    // Were it left on, a later draw would load the default colours over the chosen ones.
    shape.GetSiteStruct().internalStatus = SSite::kDefaultColors;
    SSite::ColorArray custom{};
    shape.SetColorSet(24, custom, -99);
    EXPECT_FALSE(AllZero(shape.GetSiteStruct().colors));
    EXPECT_EQ(shape.GetSiteStruct().internalStatus & SSite::kDefaultColors, 0);

    int16_t variant = 0;
    // The set number is not read from a stored field of the test's making; it is found again from
    // the loaded colours, and the variant passed to SetColorSet comes back with it.
    EXPECT_EQ(shape.GetColorSet(&custom, &variant), 24);
    EXPECT_EQ(variant, -99);

    // Colours no set gives stay custom, and the monochrome twin follows them.
    shape.GetSiteStruct().colors.fill(0);
    shape.GetSiteStruct().colors[2] = 200;
    shape.GetSiteStruct().colors[5] = 201;
    // The return value is ignored because the call matters for its side effect: asking for the set
    // also refreshes monoColors from the current colours.
    shape.GetColorSet(&custom, &variant);
    EXPECT_EQ(shape.GetSiteStruct().monoColors, shape.GetSiteStruct().colors);
}

TEST(SiteColorSet, BodyTextHasNoColourSets)
{
    ErrorLogCapture log;
    SSiteBodyText text;
    SSite::ColorArray custom{};
    int16_t variant = 0;
    const SiteStruct before = text.GetSiteStruct();
    text.SetColorSet(24, custom, 0);
    EXPECT_EQ(text.GetColorSet(&custom, &variant), 0);
    EXPECT_TRUE(text.IsMonochrome());
    EXPECT_FALSE(text.IsSurfaceActive(0));
    EXPECT_EQ(text.GetSiteStruct(), before);
    // Four calls were made that need colour sets, and four errors are expected. GetSiteStruct adds
    // none, so it can be used freely for the comparison.
    EXPECT_EQ(log.take(), 4u);
}

TEST(SiteColorSet, MonochromeAndBold)
{
    SSiteGraphic fill(SSite::kFillKind);
    fill.GetSiteStruct().colors.fill(0);
    fill.GetSiteStruct().colors[0] = 34;
    // One coloured surface among empty ones still counts as monochrome; a second, different code
    // on surface 1 ends that.
    EXPECT_TRUE(fill.IsMonochrome());
    fill.GetSiteStruct().colors[1] = 35;
    EXPECT_FALSE(fill.IsMonochrome());

    SSiteGraphic graphic(SSite::kGraphicKind);
    {
        // The capture lives only in this block, so errors logged while looking up unmapped colours
        // stay out of the rest of the test.
        ErrorLogCapture log;
        EXPECT_FALSE(graphic.IsMonochrome()) << "unmapped graphic colours are not monochrome";
    }
    graphic.GraphicRecord()->monoColorBits = 0x0042;
    graphic.SetMonochrome();
    EXPECT_EQ(graphic.GraphicRecord()->monoColorBits, 0);
    // Both words are reset: monoColorBits drops its 0x0042 and polyColorBits becomes 0x8000, a
    // chosen set with number 0.
    EXPECT_EQ(graphic.GraphicRecord()->polyColorBits, 0x8000);

    SSiteGraphic shape(SSite::kBasicShapeKind);
    shape.GetSiteStruct().colors.fill(9);
    // Bold needs both bits of 0x000C. One bit alone is not enough, even though surfaces 2 and 3
    // already share a colour here.
    for (uint16_t modifiers : {0x0000, 0x0004, 0x0008}) {
        shape.GetSiteStruct().modifiers = modifiers;
        EXPECT_FALSE(shape.Bold()) << modifiers;
    }

    shape.GetSiteStruct().colors[3] = 0;
    // Setting bold copies surface 2 into surface 3, so 9 replaces the 0, and sets both bits.
    // Clearing it empties surface 3 again, so a colour held there before is not restored.
    shape.SetBold(true);
    EXPECT_EQ(shape.GetSiteStruct().colors[3], shape.GetSiteStruct().colors[2]);
    EXPECT_EQ(shape.GetSiteStruct().modifiers & 0x000C, 0x000C);
    EXPECT_TRUE(shape.Bold());
    shape.SetBold(false);
    EXPECT_EQ(shape.GetSiteStruct().colors[3], 0);
    EXPECT_EQ(shape.GetSiteStruct().modifiers & 0x000C, 0);
}

TEST(SiteColorSet, PreviewColoursFillAnEmptyLook)
{
    // Two patterns count as an empty look: surfaces 1 to 15 all empty, or surface 2 holding 1 with
    // surfaces 4 to 22 empty. The cases place a code at the edge of each range, at 15, 16 and 22,
    // to fix the limits.
    const struct
    {
        std::function<void(SSite::ColorArray&)> setUp;
        bool filled;
    } cases[] = {
        {[](SSite::ColorArray&) {}, true},
        {[](SSite::ColorArray& c) { c[16] = 1; }, true},
        {[](SSite::ColorArray& c) { c[15] = 5; }, false}, // surfaces 1..15 looked at
        {[](SSite::ColorArray& c) { c[2] = 1; }, true},   // surfaces 4..22
        {[](SSite::ColorArray& c) {
             c[2] = 1;
             c[22] = 3;
         },
         false},
        {[](SSite::ColorArray& c) { c[2] = 2; }, false}, // neither pattern
    };
    int index = 0;
    for (const auto& entry : cases) {
        SSiteGraphic site(SSite::kBasicShapeKind);
        SSite::ColorArray& colours = site.GetSiteStruct().colors;
        entry.setUp(colours);
        const SSite::ColorArray before = colours;
        site.UsePreviewColors();
        if (entry.filled) {
            EXPECT_EQ(colours[16], 4) << index;
            EXPECT_EQ(colours[3], 4) << index;
        } else {
            EXPECT_EQ(colours, before) << index;
        }
        ++index;
    }
}

TEST(SiteSurface, CurrentSurfaceIsChosenOnceAndKeptInRangeAcrossEffects)
{
    SSiteGraphic graphic(SSite::kGraphicKind);
    graphic.GetSiteStruct().currentSurface = SSite::kNoSurface;
    // Asking for the surface when none is set picks one and stores it, so this getter changes the
    // record.
    EXPECT_EQ(graphic.GetCurrentSurface(), 0);
    EXPECT_EQ(graphic.GetSiteStruct().currentSurface, 0);

    SSiteGraphic shape(SSite::kBasicShapeKind);
    shape.GetSiteStruct().colors.fill(5);
    // Surface 22 is the last of the 23, which may lie beyond the surfaces the new effect uses.
    // Changing the effect must move it to one that is in range and has a colour.
    shape.GetSiteStruct().currentSurface = 22;
    SSite::ColorArray custom{};
    int16_t variant = 0;
    shape.ChangeEffectCode(0, &custom, &variant);
    const uint16_t count = DaptypeSizeColorset(shape.GetClass());
    ASSERT_GT(count, 0);
    EXPECT_LT(shape.GetSiteStruct().currentSurface, count);
    EXPECT_NE(shape.GetSiteStruct().colors[shape.GetSiteStruct().currentSurface], 0);

    const uint16_t modifiers = shape.GetSiteStruct().modifiers;
    shape.ToggleEffectModifier(0x0200, &custom, &variant);
    // The modifier is toggled with an exclusive or, so the other bits must come through unchanged.
    EXPECT_EQ(shape.GetSiteStruct().modifiers, modifiers ^ 0x0200);
}

TEST(SiteColorSet, DefaultColoursAreReloadedAtEveryDraw)
{
    SSiteGraphic fill(SSite::kFillKind);
    fill.GetSiteStruct().internalStatus = SSite::kDefaultColors;
    // A hidden site still has its default colours loaded when Draw is called, and that happens
    // without a usable third argument.
    fill.SetHidden(true);
    fill.Draw(Mapping{}, SSite::kNoEmptyFrame, nullptr);
    EXPECT_FALSE(AllZero(fill.GetSiteStruct().colors));
    EXPECT_FALSE(AllZero(fill.GetSiteStruct().monoColors));
}

TEST(SiteGraphicAttributes, ReplacingAGraphicTakesTheSourceLookAndDropsTheOldCrop)
{
    SSiteGraphic source(SSite::kGraphicKind);
    source.GetSiteStruct().internalStatus = SSite::kBitmapGraphic | SSite::kDefaultColors;
    // The alignment is merged nibble by nibble: the high F defers to the target's 2 from 0x25,
    // while the low 3 is taken, which gives 0x23.
    source.GetSiteStruct().alignment = 0xF3;
    source.GetSiteStruct().effectId = 0x1234;
    source.GetSiteStruct().colors.fill(12);
    source.GetSiteStruct().gradientData.angle = 7;
    GraphicStruct& from = *source.GraphicRecord();
    from.category = 238;
    from.userGraphicFlag = 1;
    from.graphicCrc = 0x1234567;
    from.refType = 3;
    from.polyColorBits = 0x0042;
    ASSERT_TRUE(source.SetSiteUUID("AAAA"));
    ASSERT_TRUE(source.SetMiscGraphicName("Tulip"));
    ASSERT_TRUE(source.SetMiscGraphicFile("tulip.png"));

    SSiteGraphic target(SSite::kGraphicKind);
    // The target starts with an arc, a crop and another name, so the checks can show that the
    // placement returns to a rectangle and the old crop goes.
    Placement arc;
    arc.type = Placement::kClockwiseArc;
    arc.length = 300;
    arc.breadth = 100;
    arc.angleRange = 0x4000;
    target.SetPlacement(arc);
    target.GetSiteStruct().alignment = 0x25;
    target.GetSiteStruct().isCropped = 1;
    ASSERT_TRUE(target.SetMiscGraphicName("Rose"));
    target.SetCroppedImage(QImage(4, 4, QImage::Format_RGB32));

    target.CopyGraphicAttributes(source);
    const SiteStruct& record = target.GetSiteStruct();
    EXPECT_EQ(record.alignment, 0x23) << "a 0xF nibble keeps the target's";
    EXPECT_EQ(record.internalStatus, SSite::kBitmapGraphic | SSite::kDefaultColors);
    EXPECT_EQ(record.placement.type, Placement::kRectangle);
    EXPECT_EQ(record.doLevel, 0xFFFE);
    EXPECT_EQ(record.effectId, 0x1234);
    EXPECT_EQ(record.colors, source.GetSiteStruct().colors);
    EXPECT_EQ(record.gradientData.angle, 7);
    const GraphicStruct& to = *target.GraphicRecord();
    EXPECT_EQ(to.category, 238);
    EXPECT_EQ(to.graphicCrc, 0x1234567u);
    EXPECT_EQ(to.refType, 3);
    EXPECT_EQ(to.polyColorBits, 0x0042);
    EXPECT_EQ(target.GetSiteUUID(), "AAAA");
    EXPECT_EQ(target.MiscGraphicFile(), "tulip.png");
    EXPECT_EQ(to.GraphicName(), "Tulip");
    EXPECT_FALSE(target.GetCroppedImage());

    SSiteGraphic hinted(SSite::kGraphicKind);
    hinted.GetSiteStruct().internalStatus = SSite::kInsertAtBottom;
    hinted.CopyGraphicAttributes(source);
    // With the insert hint the source's low nibble 3 is not used; the hint leads to 0x54 instead
    // of a merged value.
    EXPECT_EQ(hinted.GetSiteStruct().alignment, 0x54);
}
