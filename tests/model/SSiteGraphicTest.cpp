/*
 * Checks how a graphic site is set up from its kind and insertion status, and what its empty frame
 * paints. The first tests build sites, mostly through NewSite, and read the record back: effect
 * class, effect id, modifiers, colours and monochrome surfaces. The fixture tests draw through
 * kIdentity into a recording context, so the expected corners follow directly from the placement.
 * Drawing depends on doLevel: a new site starts at 0xFFFF, DrawEmpty brings it to 0, and a site
 * already at 0 paints nothing.
 */
#include <gtest/gtest.h>

#include "support/DeviceTestSupport.h"
#include "engine/effects/DaptypeEffects.h"
#include "model/SDapStruct.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"

namespace {

using Operation = GRecordingContext::Operation;

// Source and target are the same 1000 x 1000 square, so placement coordinates reach the device
// unchanged.
const Mapping kIdentity{Rect{0, 0, 1000, 1000}, Rotangle{Rect{0, 0, 1000, 1000}, 0, 0}};

// The placement is centred on (700, 600), 400 long and 200 broad, so it covers x 500 to 900 and y
// 500 to 700. The cross test relies on these numbers.
SSiteGraphic NewSite(uint16_t kind, uint16_t internalStatus, int variant = 0)
{
    return SSiteGraphic(kind, internalStatus, APoint{700, 600}, 400, 200, variant, nullptr);
}

} // namespace

TEST(GraphicSite, EffectClassOfEachKind)
{
    const struct
    {
        uint16_t kind;
        int16_t effectClass;
    } cases[] = {
        {SSite::kFillKind, 2},          {SSite::kGraphicKind, 3},       {SSite::kPhotoFrameKind, 3},
        {SSite::kBasicShapeKind, 1},    {SSite::kGroupKind, 0},         {SSite::kBodyTextKind, 0},
        {SSite::kLegacyGraphicKind, 0}, {SSite::kLegacyMessageKind, 0}, {0x0FC8, 0},
    };
    // The two overloads must agree: one takes the bare kind, the other reads it from a site.
    for (const auto& entry : cases) {
        EXPECT_EQ(SDapStruct::EffectFor(entry.kind), entry.effectClass) << entry.kind;
        EXPECT_EQ(SDapStruct::EffectFor(SSiteGraphic(entry.kind)), entry.effectClass) << entry.kind;
    }
    // The kind decides, not the other bits of the flags word.
    SSiteGraphic hidden(SSite::kFillKind);
    hidden.SetHidden(true);
    hidden.SetMemberOfGroup(true);
    EXPECT_EQ(SDapStruct::EffectFor(hidden), 2);
}

TEST(GraphicSite, NewSitesSetUpTheirKindsColours)
{
    const struct
    {
        uint16_t kind;
        uint16_t internalStatus;
        uint16_t effectId;
        uint16_t modifiers;
        // Whether kDefaultColors must be set in the status afterwards. The first graphic row
        // expects it although the caller passes 0, so the constructor adds the bit itself.
        bool defaultColors;
        std::size_t foregroundSurface; // the monochrome surface set to 9
    } cases[] = {
        {SSite::kFillKind, 0, 0, 0, false, 0},
        {SSite::kFillKind, 0x0008, 4800, 0x8400, false, 0},
        {SSite::kFillKind, 0x0010, 4800, 0x8000, false, 0},
        {SSite::kGraphicKind, 0, 0, 0, true, 0},
        {SSite::kGraphicKind, 0x0010, 0, 0x8000, true, 0},
        {SSite::kPhotoFrameKind, 0x0008, 0, 0x8000, true, 0},
        {SSite::kBasicShapeKind, 0x0008, 0, 0, false, 2},
    };
    int index = 0;
    for (const auto& entry : cases) {
        SSiteGraphic site = NewSite(entry.kind, entry.internalStatus);
        const SiteStruct& s = site.GetSiteStruct();
        EXPECT_EQ(s.effectId, entry.effectId) << index;
        EXPECT_EQ(s.modifiers, entry.modifiers) << index;
        EXPECT_EQ((s.internalStatus & SSite::kDefaultColors) != 0, entry.defaultColors) << index;
        EXPECT_EQ(s.currentSurface, SSite::kNoSurface) << index;
        // The 9 sits on surface 2 for the basic shape and on surface 0 for the other kinds here.
        EXPECT_EQ(s.monoColors[entry.foregroundSurface], 9) << index;
        EXPECT_EQ(s.placement.pivot, (APoint{700, 600})) << index;
        EXPECT_EQ(s.placement.length, 400) << index;
        EXPECT_NE(s.colors, SSite::ColorArray{}) << index << ": the kind's colours are loaded";
        ++index;
    }

    // A plain fill keeps the engine's default fill colours, which its monochrome twin repeats but for
    // the surface that prints in one colour.
    SSiteGraphic fill = NewSite(SSite::kFillKind, 0);
    EXPECT_EQ(fill.GetSiteStruct().colors,
              SSite::GetDefaultEffectForSiteType(SSite::kFillKind).effectData.colors);

    // A placed fill takes its effect's colour set.
    SSiteGraphic placed = NewSite(SSite::kFillKind, 0x0008);
    EXPECT_NE(placed.GetSiteStruct().colors, fill.GetSiteStruct().colors);

    SSiteGraphic shape = NewSite(SSite::kBasicShapeKind, 0);
    // A basic shape starts out with a graphic name, unlike the plain graphic below, whose record
    // stays empty.
    EXPECT_EQ(shape.GraphicRecord()->GraphicName(), "Apple");
    EXPECT_EQ(shape.GetSiteStruct().colors,
              SSite::GetDefaultEffectForSiteType(SSite::kBasicShapeKind).effectData.colors);

    SSiteGraphic graphic = NewSite(SSite::kGraphicKind, 0);
    EXPECT_EQ(*graphic.GraphicRecord(), GraphicStruct()) << "no name, file, paths or checksum";
}

TEST(GraphicSite, ColourVariantReachesTheEngineDefaults)
{
    // The variant picks other default colours for fills (and a different colour set when placed).
    for (uint16_t status : {uint16_t(0), uint16_t(0x0010)}) {
        // The two sites differ only in the last argument, so unequal colours can only come from
        // the variant.
        SSiteGraphic plain = NewSite(SSite::kFillKind, status, 0);
        SSiteGraphic variant = NewSite(SSite::kFillKind, status, 1);
        EXPECT_NE(plain.GetSiteStruct().colors, variant.GetSiteStruct().colors) << status;
    }
}

// A basic shape has its 9 on surface 2 and a graphic on surface 0, so changing the kind bits alone
// would leave the monochrome colours of the old kind behind.
TEST(GraphicSite, SwitchingToAGraphicRedoesTheMonochromeColours)
{
    SSiteGraphic site = NewSite(SSite::kBasicShapeKind, 0);
    ASSERT_EQ(site.GetSiteStruct().monoColors[2], 9);
    site.SetGraphicSite();
    EXPECT_EQ(site.GetSiteStruct().monoColors[0], 9);
    EXPECT_EQ(site.GetSiteStruct().currentSurface, SSite::kNoSurface);
}

class GraphicSiteFrameTest : public devicetest::RecordingDeviceTest
{
protected:
    // The two strokes of the cross, as the corners they join.
    static std::vector<std::pair<QPointF, QPointF>> CrossLines(const Operation& paint)
    {
        std::vector<std::pair<QPointF, QPointF>> lines;
        const QPainterPath& path = paint.path;
        // A stroke is a move directly followed by a line. Stopping one element early keeps i + 1
        // in range, and an empty path gives no strokes.
        for (int i = 0; i + 1 < path.elementCount(); ++i)
            if (path.elementAt(i).isMoveTo() && path.elementAt(i + 1).isLineTo())
                lines.emplace_back(path.elementAt(i), path.elementAt(i + 1));
        return lines;
    }
};

TEST_F(GraphicSiteFrameTest, EmptyFrameIsTheOutlineWithACrossBetweenOppositeCorners)
{
    SSiteGraphic site = NewSite(SSite::kGraphicKind, 0);
    site.DrawEmpty(kIdentity);
    const std::vector<Operation> paints = context.paints();
    // Makes paints[0] and paints.back() valid and two different paints, the outline and the cross.
    ASSERT_GE(paints.size(), 2u);
    const Operation& cross = paints.back();
    EXPECT_EQ(cross.mode, GContext::DrawingMode::FillStroke);
    EXPECT_EQ(cross.stroke, QColor(0, 0, 255));
    EXPECT_EQ(cross.lineWidth, 1);
    const auto lines = CrossLines(cross);
    ASSERT_EQ(lines.size(), 2u);
    // The corners are 700 - 200 and 600 - 100, then 700 + 200 - 1 and 600 + 100 - 1: the right and
    // bottom edges land one unit inside the placement.
    EXPECT_EQ(lines[0], std::pair(QPointF(500, 500), QPointF(899, 699)));
    EXPECT_EQ(lines[1], std::pair(QPointF(899, 500), QPointF(500, 699)));
    EXPECT_EQ(paints[0].path.boundingRect(), cross.path.boundingRect()) << "the outline frames the cross";
    EXPECT_EQ(site.GetSiteStruct().doLevel, 0);
    EXPECT_EQ(context.operations().back().kind, Operation::Kind::Restore);
}

TEST_F(GraphicSiteFrameTest, NoEmptyFrameWhenHiddenOrUpToDate)
{
    SSiteGraphic hidden = NewSite(SSite::kBasicShapeKind, 0);
    hidden.SetHidden(true);
    hidden.DrawEmpty(kIdentity);
    EXPECT_EQ(hidden.GetSiteStruct().doLevel, 0xFFFF) << "a hidden site keeps its level";

    SSiteGraphic drawn = NewSite(SSite::kFillKind, 0);
    // Level 0 says the site is already drawn, so DrawEmpty has nothing to do.
    drawn.GetSiteStruct().doLevel = 0;
    drawn.DrawEmpty(kIdentity);
    // The context is not cleared between the two sites, so this one check covers both.
    EXPECT_TRUE(context.paints().empty());
}
