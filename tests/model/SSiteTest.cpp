/*
 * Tests what sites of different kinds share: the default record, copying, graphic text fields,
 * placement edits and the drawing sequence. Record tests work on plain sites and count reported
 * errors with ErrorLogCapture, whose take() returns the count and starts again from zero. Drawing
 * tests put a FakeElement behind a real site, so that the test decides the element's status and
 * drawing while SSite's own Draw and CalcBoundingRect run. They then look at the recorded
 * operations and at doLevel, which is 0xFFFF on a new site and 0 once it is up to date. Both
 * outlast a draw, so tests that draw twice reset them where it matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/CalclibPlacement.h"
#include "engine/device/GRecordingContext.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SDapStruct.h"
#include "model/SSiteBodyText.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "model/SSitePhotoFrame.h"
#include "support/DeviceTestSupport.h"

namespace {

using Operation = GRecordingContext::Operation;

// Sets only the centre and the size; every other field keeps Placement's default.
Placement RectanglePlacement(int16_t x, int16_t y, uint16_t length, uint16_t breadth)
{
    Placement placement;
    placement.pivot = APoint{x, y};
    placement.length = length;
    placement.breadth = breadth;
    return placement;
}

// Maps a square onto itself, so placement and device coordinates are the same numbers.
const Mapping kIdentity{Rect{0, 0, 1000, 1000}, Rotangle{Rect{0, 0, 1000, 1000}, 0, 0}};

// An element whose status and drawing the test decides.
class FakeElement : public SDapStruct
{
public:
    FakeElement(SSite& site, uint16_t drawFlags, uint16_t status, std::function<void()> draw)
        : SDapStruct(site, drawFlags), mDraw(std::move(draw))
    {
        // Set in the body because mStatus belongs to the base class and cannot be named in this
        // constructor's initialiser list.
        mStatus = status;
    }
    // A fixed answer that ignores the site, so whatever differs in a site's bounds was added by
    // SSite. The order is top, left, bottom, right.
    void GetBoundingRect(Rect* bounds) override { *bounds = Rect{10, 20, 30, 40}; }
    void MapBoundingRect(Rect* bounds, const Mapping&) override { *bounds = Rect{10, 20, 30, 40}; }
    void Draw(const Mapping&) override { mDraw(); }
    void Update(const SMergeValues*) override {}

private:
    std::function<void()> mDraw;
};

// A graphic site whose drawing element is a FakeElement.
class SiteWithElement : public SSiteGraphic
{
public:
    SiteWithElement() : SSiteGraphic(kGraphicKind) {}
    // Handed to the element when it is built, so a test must set it before calling Draw.
    uint16_t status = 0;
    // Starts as a lambda that does nothing, since calling an empty std::function would throw.
    std::function<void()> draw = [] {};
    int elementDraws = 0;
    // The flags SSite passed on to the element, which need not equal those given to Draw.
    uint16_t lastFlags = 0;

protected:
    std::unique_ptr<SDapStruct> BuildElement(const SMergeValues*, uint16_t drawFlags) override
    {
        lastFlags = drawFlags;
        // The callback captures this site, so the element must not outlive it. The count goes up
        // before draw() runs, so a drawing that throws is counted too.
        return std::make_unique<FakeElement>(*this, drawFlags, status, [this] {
            ++elementDraws;
            draw();
        });
    }
};

class SiteDrawingTest : public devicetest::RecordingDeviceTest
{
protected:
    // Clears what the base set-up may have recorded, so tests can expect an empty operation list
    // when a site draws nothing.
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        context.clear();
    }
    // Recognises the empty frame by its pen, blue and one unit wide. It searches everything
    // recorded since the last clear, so a frame from an earlier draw still counts.
    bool PaintedBlueFrame() const
    {
        for (const Operation& paint : context.paints())
            if (paint.stroke == QColor(0, 0, 255) && paint.lineWidth == 1)
                return true;
        return false;
    }
};

} // namespace

TEST(SiteBase, NewSitesStartFromTheirKindWithDefaultRecord)
{
    SSiteGraphic graphic(SSite::kGraphicKind);
    const SiteStruct& record = graphic.GetSiteStruct();
    EXPECT_EQ(record.flags, 0x1200);
    EXPECT_EQ(record.doLevel, 0xFFFF);
    EXPECT_EQ(record.placement.xStretch, 4096);
    EXPECT_EQ(record.placement.type, Placement::kRectangle);
    EXPECT_EQ(record.alignment, 0x11);
    EXPECT_EQ(record.gradientData, SSite::kDefaultGradient);
    // This constructor leaves the surface at 0, while the one that takes a placement sets
    // kNoSurface.
    EXPECT_EQ(record.currentSurface, 0);
    EXPECT_TRUE(graphic.IsAlterable());

    const struct
    {
        std::unique_ptr<SSite> site;
        uint16_t kind;
    } kinds[] = {
        {std::make_unique<SSiteBodyText>(), SSite::kBodyTextKind},
        {std::make_unique<SSiteGraphic>(SSite::kFillKind), SSite::kFillKind},
        {std::make_unique<SSiteGraphic>(SSite::kBasicShapeKind), SSite::kBasicShapeKind},
        {std::make_unique<SSiteGroup>(), SSite::kGroupKind},
        {std::make_unique<SSitePhotoFrame>(), SSite::kPhotoFrameKind},
    };
    for (const auto& entry : kinds) {
        EXPECT_EQ(entry.site->Kind(), entry.kind);
        const HORef<SSite> clone = entry.site->Clone();
        EXPECT_EQ(clone->Kind(), entry.kind);
        // A clone has a graphic record exactly when its original has one.
        EXPECT_EQ(clone->GraphicRecord() != nullptr, entry.site->GraphicRecord() != nullptr);
    }
}

TEST(SiteBase, InsertionHintsChooseTheInsertedAlignmentAndGroupsAreNotAlterable)
{
    const SSiteGroup hinted(0x0010, APoint{1000, 500}, 200, 100);
    EXPECT_EQ(hinted.GetSiteStruct().alignment, 0x54);
    EXPECT_EQ(hinted.GetSiteStruct().internalStatus, 0x0010);
    // The box ends at the given point: 1000 - 200 gives left 800 and 500 - 100 gives top 400.
    EXPECT_EQ(hinted.GetSiteStruct().bounds, (Rect{400, 800, 500, 1000}));
    EXPECT_FALSE(hinted.IsAlterable());
    EXPECT_EQ(SSiteGroup(0, APoint{}, 1, 1).GetSiteStruct().alignment, 0x11);
}

TEST(SiteBase, FlagsAndPlaceholderProperty)
{
    SSiteGraphic site(SSite::kGraphicKind);
    site.SetMemberOfGroup(true);
    site.SetHidden(true);
    site.SetAlterable(false);
    // From the initial 0x1200, clearing alterable removes 0x1000, and the member and hidden bits
    // add 0x0003. The kind shares this word and must survive.
    EXPECT_EQ(site.GetSiteStruct().flags, 0x0203);
    EXPECT_EQ(site.Kind(), SSite::kGraphicKind);

    EXPECT_FALSE(site.IsPlaceholder());
    site.SetIsPlaceholder(true);
    EXPECT_TRUE(site.IsPlaceholder());
    EXPECT_EQ(site.GetExPropertyOptions("isPlaceholder"), mw_ExPropertyContainer::kSavedInDocument);
    site.SetIsPlaceholder(false);
    EXPECT_FALSE(site.IsPlaceholder());

    site.SetBasicShapeSite();
    EXPECT_EQ(site.Kind(), SSite::kBasicShapeKind);
    // Any real surface will do here; it lets the reset to kNoSurface below be seen.
    site.GetSiteStruct().currentSurface = 3;
    site.SetGraphicSite();
    EXPECT_EQ(site.Kind(), SSite::kGraphicKind);
    EXPECT_EQ(site.GetSiteStruct().currentSurface, SSite::kNoSurface);

    SSiteGraphic fill(SSite::kFillKind);
    fill.SetGraphicSite();
    EXPECT_EQ(fill.Kind(), SSite::kFillKind) << "only graphics and basic shapes switch";
}

// The cropped image and clipping path belong to one live site, not to its record. Clone leaves
// them behind, and SetSiteStruct drops them even when the record it is given is the site's own.
TEST(SiteBase, CopiesKeepRecordAndPropertiesButNoRuntimeReferences)
{
    SSiteGraphic site(SSite::kGraphicKind);
    site.SetIsPlaceholder(true);
    site.GetSiteStruct().effectId = 4800;
    ASSERT_TRUE(site.SetMiscGraphicName("Rose"));
    site.SetCroppedImage(QImage(4, 4, QImage::Format_RGB32));
    site.SetClippingPath(QPainterPath(QPointF(1, 1)));
    ASSERT_TRUE(site.GetCroppedImage());

    const HORef<SSite> copy = site.Clone();
    EXPECT_EQ(copy->GetSiteStruct(), site.GetSiteStruct());
    EXPECT_EQ(copy->GraphicRecord()->GraphicName(), "Rose");
    EXPECT_TRUE(copy->IsPlaceholder());
    EXPECT_FALSE(copy->GetCroppedImage());
    EXPECT_FALSE(copy->GetClippingPath());

    site.SetSiteStruct(site.GetSiteStruct());
    EXPECT_FALSE(site.GetCroppedImage()) << "a decoded record brings no references";
    EXPECT_FALSE(site.GetClippingPath());
}

// The image is valid only for the state it was cut from. Every entry changes one part of that
// state, and the getter must then withhold the image although nobody removed it.
TEST(SiteBase, CroppedImageIsOnlyHandedOutForTheCropPlacementAndGraphicItWasCutFrom)
{
    const QImage image(8, 8, QImage::Format_RGB32);
    const std::function<void(SSite&)> changes[] = {
        [](SSite& s) { s.GetSiteStruct().crop.left = 0x1000; },
        [](SSite& s) { s.GetSiteStruct().isCropped = 0; },
        [](SSite& s) { s.SetPlacement(RectanglePlacement(5, 5, 100, 100)); },
        [](SSite& s) { s.ScalePlacement(100, 100, 200, 200, 1); },
        [](SSite& s) { EXPECT_TRUE(s.SetMiscGraphicName("Tulip")); },
        [](SSite& s) { EXPECT_TRUE(s.SetMiscGraphicFile("Flowers")); },
        [](SSite& s) { s.GraphicRecord()->category = 238; },
    };
    int index = 0;
    for (const auto& change : changes) {
        SSiteGraphic site(SSite::kGraphicKind);
        site.SetPlacement(RectanglePlacement(0, 0, 100, 100));
        site.GetSiteStruct().isCropped = 1;
        ASSERT_TRUE(site.SetMiscGraphicName("Rose"));
        // Must come after the placement, crop flag and name are set, because later changes to them
        // make the image stale.
        site.SetCroppedImage(image);
        ASSERT_TRUE(site.GetCroppedImage()) << index;
        change(site);
        EXPECT_FALSE(site.GetCroppedImage()) << index;
        ++index;
    }
}

TEST(SiteBase, GraphicTextFieldsByKind)
{
    ErrorLogCapture log;
    SSiteGraphic graphic(SSite::kGraphicKind);
    SSiteGraphic fill(SSite::kFillKind);
    SSiteGroup group;
    SSiteBodyText text;

    // Graphic kinds store and read back.
    EXPECT_TRUE(graphic.SetSiteUUID("1234-ABCD"));
    EXPECT_TRUE(graphic.SetResourcePath("/res"));
    EXPECT_TRUE(graphic.SetMiscOriginalPath("/pictures/rose.png"));
    EXPECT_EQ(graphic.GetSiteUUID(), "1234-ABCD");
    EXPECT_EQ(graphic.GetResourcePath(), "/res");
    EXPECT_EQ(graphic.MiscOriginalPath(), "/pictures/rose.png");
    EXPECT_EQ(log.take(), 0u);

    // Groups take only the empty text and read as empty; other kinds fail, resource paths aside.
    const struct
    {
        std::function<bool()> call;
        bool result;
        // Errors the call must report. Success and reporting are separate: reading a body text's
        // UUID gives the expected empty text and still reports once.
        std::size_t reports;
    } cases[] = {
        {[&] { return group.SetSiteUUID(""); }, true, 0},
        {[&] { return group.SetSiteUUID("x"); }, false, 1},
        {[&] { return group.GetSiteUUID().isEmpty(); }, true, 0},
        {[&] { return group.SetMiscOriginalPath(""); }, true, 0},
        {[&] { return group.SetMiscGraphicName("anything"); }, true, 0},
        {[&] { return text.SetSiteUUID("x"); }, false, 1},
        {[&] { return text.GetSiteUUID().isEmpty(); }, true, 1},
        {[&] { return text.MiscOriginalPath().isEmpty(); }, true, 1},
        {[&] { return text.SetResourcePath("/ignored"); }, true, 0},
        {[&] { return text.GetResourcePath().isEmpty() && group.GetResourcePath().isEmpty(); }, true, 0},
        {[&] { return graphic.SetSiteUUID(QString()); }, false, 1},
        {[&] { return graphic.SetResourcePath(QString()); }, false, 1},
        {[&] { return fill.SetMiscGraphicName(""); }, true, 0},
        {[&] { return fill.SetMiscGraphicName("Rose"); }, false, 1},
        {[&] { return fill.SetMiscGraphicFile("Cards"); }, false, 1},
        {[&] { return text.SetMiscGraphicName("Rose"); }, false, 1},
        {[&] { return text.MiscGraphicPath().isEmpty(); }, true, 1},
        {[&] { return text.MiscGraphicPOSIXPath().isEmpty(); }, true, 2},
    };
    int index = 0;
    for (const auto& entry : cases) {
        EXPECT_EQ(entry.call(), entry.result) << index;
        // take() also resets the count, so reports from one row do not leak into the next.
        EXPECT_EQ(log.take(), entry.reports) << index;
        ++index;
    }
}

// Name and file share 511 bytes, counting one extra byte for each. With the 5 bytes of "Cards", a
// name of 504 fits (504 + 5 + 2 = 511) and one of 505 does not. A refused text leaves the old
// values in place.
TEST(SiteBase, GraphicNameAndFileShareOneSlot)
{
    ErrorLogCapture log;
    SSiteGraphic site(SSite::kGraphicKind);
    ASSERT_TRUE(site.SetMiscGraphicFile("Cards"));
    ASSERT_TRUE(site.SetMiscGraphicName("Rose"));
    EXPECT_EQ(site.MiscGraphicFile(), "Cards");
    EXPECT_EQ(site.MiscGraphicPath(), "Cards:Rose.eps");
    EXPECT_EQ(site.MiscGraphicPOSIXPath(), "Cards/Rose.eps");

    EXPECT_FALSE(site.SetMiscGraphicName(QString(505, 'n'))) << "505 + 5 + 2 bytes do not fit";
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(site.GraphicRecord()->GraphicName(), "Rose");
    EXPECT_TRUE(site.SetMiscGraphicName(QString(504, 'n')));

    // A file reference that fits on its own is kept: the name gives way, reported.
    EXPECT_TRUE(site.SetMiscGraphicFile("Flowers"));
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(site.MiscGraphicFile(), "Flowers");
    // "Flowers" is two bytes longer than "Cards", so the name shrinks from 504 to 502: 502 + 7 + 2
    // = 511.
    EXPECT_EQ(site.GraphicRecord()->GraphicName(), QByteArray(502, 'n'));
    // Even with no name left, 510 + 2 is over 511, so the file is refused and the name is not
    // sacrificed.
    EXPECT_FALSE(site.SetMiscGraphicFile(QString(510, 'f')));
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(site.MiscGraphicFile(), "Flowers");

    // These references already point at a graphic, so the path is the file text alone, without the
    // name or ".eps".
    for (const char* file : {"/docs/card.mwd?ResID=7F3A", "rose.png"}) {
        ASSERT_TRUE(site.SetMiscGraphicName("x"));
        ASSERT_TRUE(site.SetMiscGraphicFile(file));
        EXPECT_EQ(site.MiscGraphicPath(), file);
    }

    // UTF-8 in, cut on a character boundary.
    ASSERT_TRUE(site.SetSiteUUID(QString(300, QChar(0x416))));
    // The character takes two bytes in UTF-8, so 255 of them fill 510 bytes and one more would
    // need 512. Unlike a graphic name, an overlong UUID is shortened and accepted.
    EXPECT_EQ(site.GetSiteUUID(), QString(255, QChar(0x416)));
}

TEST(SiteBase, SitesWithoutAGraphicRecordReportAndSeeAZeroedOne)
{
    ErrorLogCapture log;
    SSiteGroup group;
    // The write goes to a zeroed record that is not part of the group. The next call reports again
    // and hands out zeros, so the 200 is gone.
    group.GetGraphic().category = 200;
    EXPECT_EQ(log.take(), 1u);
    EXPECT_EQ(group.GetGraphic(), GraphicStruct());
    EXPECT_EQ(log.take(), 1u);

    SSiteGraphic graphic(SSite::kGraphicKind);
    GraphicData data;
    EXPECT_EQ(graphic.GetGraphicData(&data, 0, 0), 7);
    EXPECT_FALSE(graphic.FitFrameToGraphic());
    EXPECT_EQ(log.take(), 2u);
}

TEST(SitePlacement, EngineEditsApplyToTheSitePlacement)
{
    SSiteGraphic site(SSite::kGraphicKind);
    site.SetPlacement(RectanglePlacement(100, 100, 200, 100));

    // The site takes over the difference between the two placements, not the new one itself: (100
    // + 30, 100 - 20).
    site.LikewiseEditPlacement(RectanglePlacement(0, 0, 50, 50), RectanglePlacement(30, -20, 50, 50));
    EXPECT_EQ(site.GetSiteStruct().placement.pivot, (APoint{130, 80}));

    site.GroupEditPlacement(RectanglePlacement(0, 0, 1000, 1000), RectanglePlacement(10, 10, 1000, 1000), 2);
    EXPECT_EQ(site.GetSiteStruct().placement.pivot, (APoint{140, 90}));

    site.FitPlacement(Rect{0, 0, 50, 50});
    Rect bound;
    Calclib::BoundPlacement(&bound, site.GetSiteStruct().placement);
    // One unit of tolerance on each side allows for rounding in the fit.
    EXPECT_GE(bound.top, -1);
    EXPECT_LE(bound.bottom, 51);
    EXPECT_LE(bound.right, 51);

    // The rectangle is 400 wide and 200 high around the origin, which gives the length, breadth
    // and pivot expected below.
    site.Maximize(Rect{-100, -200, 100, 200});
    EXPECT_EQ(site.GetSiteStruct().alignment, 0x54);
    EXPECT_EQ(site.GetSiteStruct().placement.length, 400);
    EXPECT_EQ(site.GetSiteStruct().placement.breadth, 200);
    EXPECT_EQ(site.GetSiteStruct().placement.pivot, (APoint{0, 0}));

    site.SetPivot(APoint{7, 8});
    site.SetPlacementType(2);
    EXPECT_EQ(site.GetSiteStruct().placement.pivot, (APoint{7, 8}));
    EXPECT_EQ(site.GetSiteStruct().placement.type, 2);
    site.ChangePlacementType(Placement::kRectangle);
    EXPECT_EQ(site.GetSiteStruct().placement.type, Placement::kRectangle);
    EXPECT_GE(site.GetSiteStruct().placement.length, 1);
    EXPECT_GE(site.GetSiteStruct().placement.breadth, 1);
}

// Doubling the layout from 1000 to 2000 doubles an alterable site's length from 200 to 400 and
// marks it for redrawing. A group is not alterable, so its placement and its level both stay as
// they were.
TEST(SitePlacement, OnlyAlterableSitesFollowALayoutChange)
{
    SSiteGraphic graphic(SSite::kGraphicKind);
    graphic.SetPlacement(RectanglePlacement(100, 100, 200, 100));
    // Pretends the site has been drawn; a new site is at 0xFFFF already and would hide the change.
    graphic.GetSiteStruct().doLevel = 0;
    graphic.ScalePlacement(1000, 1000, 2000, 2000, 1);
    EXPECT_EQ(graphic.GetSiteStruct().placement.length, 400);
    EXPECT_EQ(graphic.GetSiteStruct().doLevel, 0xFFFF);

    SSiteGroup group(0, APoint{100, 100}, 200, 100);
    const Placement before = group.GetSiteStruct().placement;
    group.GetSiteStruct().doLevel = 0;
    group.ScalePlacement(1000, 1000, 2000, 2000, 1);
    EXPECT_EQ(group.GetSiteStruct().placement, before);
    EXPECT_EQ(group.GetSiteStruct().doLevel, 0);

    group.IntersectRect(Rect{});
    EXPECT_EQ(group.GetSiteStruct().doLevel, 0xFFFC);
    group.GetSiteStruct().doLevel = 0xFFFF;
    group.IntersectRect(Rect{});
    // IntersectRect raises a drawn site to 0xFFFC but must not lower one that already stands at
    // 0xFFFF.
    EXPECT_EQ(group.GetSiteStruct().doLevel, 0xFFFF);
}

// The image is scaled to fill one side of the frame while the other still fits. A 50 x 100 image
// in a frame 100 high and 300 wide takes the full height and is 200 wide. In a 100 x 100 frame
// that width does not fit, so the width becomes 100 and the height 50.
TEST(SitePlacement, LargestSizeOfTheImageAspectInsideAFrame)
{
    const struct
    {
        Rect frame;
        Rect image;
        int32_t height;
        int32_t width;
    } cases[] = {
        {{0, 0, 100, 300}, {0, 0, 50, 100}, 100, 200}, // height-bound
        {{0, 0, 100, 100}, {0, 0, 50, 100}, 50, 100},  // width-bound
        {{100, 300, 0, 0}, {0, 0, 10, 10}, 100, 100},  // reversed frame: absolute extents
        {{0, 0, 100, 100}, {0, 0, 0, 40}, 0, 100},     // no image height
        {{0, 0, 100, 100}, {0, 0, 0, 0}, 0, 0},
    };
    for (const auto& entry : cases) {
        // -1 is not an expected result, so an output that CalcMaxRect leaves unset fails the test.
        int32_t height = -1;
        int32_t width = -1;
        SSite::CalcMaxRect(&height, &width, entry.frame, entry.image);
        EXPECT_EQ(height, entry.height);
        EXPECT_EQ(width, entry.width);
    }
}

// Draw settles a hidden site at level 0 without building its element. DrawEmpty differs: called
// directly on a hidden site, it leaves the level alone.
TEST_F(SiteDrawingTest, HiddenSitesDrawNothingAndAreUpToDate)
{
    SiteWithElement site;
    site.SetHidden(true);
    site.Draw(kIdentity, SSite::kNoEmptyFrame, nullptr);
    EXPECT_TRUE(context.operations().empty());
    EXPECT_EQ(site.elementDraws, 0);
    EXPECT_EQ(site.GetSiteStruct().doLevel, 0);
}

TEST_F(SiteDrawingTest, AnElementDrawsUnlessItsGraphicIsMissing)
{
    SiteWithElement site;
    site.SetPlacement(RectanglePlacement(500, 500, 200, 100));
    site.Draw(kIdentity, 0, nullptr);
    EXPECT_EQ(site.elementDraws, 1);
    // The caller passed 0, so Draw itself adds kDrawForReal before building the element.
    EXPECT_EQ(site.lastFlags, SSite::kDrawForReal);
    EXPECT_FALSE(PaintedBlueFrame());
    EXPECT_EQ(site.GetSiteStruct().doLevel, 0);

    site.status = SDapStruct::kGraphicDataMissing;
    // The first draw left the level at 0, where the empty frame is skipped, so it has to be raised
    // again.
    site.GetSiteStruct().doLevel = 0xFFFF;
    site.Draw(kIdentity, 0, nullptr);
    EXPECT_EQ(site.elementDraws, 1);
    EXPECT_TRUE(PaintedBlueFrame());
    EXPECT_EQ(site.GetSiteStruct().doLevel, 0);

    site.Draw(kIdentity, SSite::kNoEmptyFrame, nullptr);
    EXPECT_EQ(site.elementDraws, 2) << "without the empty frame the element draws what it has";
}

TEST_F(SiteDrawingTest, EngineFailuresFallBackToTheEmptyFrameAndIncompleteDrawsKeepTheirLevel)
{
    ErrorLogCapture log;
    SiteWithElement site;
    site.SetPlacement(RectanglePlacement(500, 500, 200, 100));
    // The type matters: a handler for int16_t does not catch a plain int.
    site.draw = [] { throw int16_t(3); };
    site.Draw(kIdentity, 0, nullptr);
    EXPECT_EQ(log.take(), 1u);
    EXPECT_TRUE(PaintedBlueFrame());
    EXPECT_EQ(site.GetSiteStruct().doLevel, 0);

    // Removes the frame painted above, which would otherwise make the empty-paints check below
    // fail.
    context.clear();
    site.GetSiteStruct().doLevel = 0xFFFF;
    site.GetSiteStruct().internalStatus = SSite::kDrawIncomplete;
    // With kNoEmptyFrame the failure is still reported but nothing replaces the drawing. As the
    // status says kDrawIncomplete, the level stays at 0xFFFF and the site remains due for drawing.
    site.Draw(kIdentity, SSite::kNoEmptyFrame, nullptr);
    EXPECT_EQ(log.take(), 1u);
    EXPECT_TRUE(context.paints().empty());
    EXPECT_EQ(site.GetSiteStruct().doLevel, 0xFFFF);
}

TEST_F(SiteDrawingTest, BoundsComeFromTheElementWidenedByOne)
{
    ErrorLogCapture log;
    SiteWithElement site;
    site.CalcBoundingRect(kIdentity, nullptr);
    // The record stores the element's rectangle with one unit added on every side, while GetBounds
    // returns it without that margin.
    EXPECT_EQ(site.GetSiteStruct().bounds, (Rect{9, 19, 31, 41}));
    Rect bounds;
    site.GetBounds(&bounds, nullptr);
    EXPECT_EQ(bounds, (Rect{10, 20, 30, 40}));

    // Body text bounds its own placement, at least 4 units either way, with no drawing element.
    SSiteBodyText text;
    text.CalcBoundingRect(kIdentity, nullptr);
    // The new text has no size, so the minimum of 4 gives -2 to 2, and the extra unit on each side
    // makes it -3 to 3.
    EXPECT_EQ(text.GetSiteStruct().bounds, (Rect{-3, -3, 3, 3}));
    EXPECT_EQ(log.take(), 0u);
}

TEST_F(SiteDrawingTest, EmptyFrameIsABlueOutlineOfTheMappedPlacement)
{
    SSiteGraphic site(SSite::kGraphicKind);
    site.SetPlacement(RectanglePlacement(500, 500, 200, 100));
    site.DrawEmpty(kIdentity);
    ASSERT_TRUE(PaintedBlueFrame());
    EXPECT_EQ(site.GetSiteStruct().doLevel, 0);
    context.clear();
    // The first call set the level to 0, so this one must not even save and restore the context.
    site.DrawEmpty(kIdentity);
    EXPECT_TRUE(context.operations().empty()) << "nothing to redraw";

    SSiteGroup group;
    // A group paints no empty frame of its own, even though kNoEmptyFrame is not passed.
    group.Draw(kIdentity, 0, nullptr);
    EXPECT_TRUE(context.paints().empty());
}
