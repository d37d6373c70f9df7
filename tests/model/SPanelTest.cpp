/*
 * Tests a panel: its size and record, the ordered list of sites on it, and what it draws. The list
 * runs from bottom to top, and a group is one entry followed by its members, so the list tests
 * compare names and positions after each call. NotedSite stands in for real graphics by noting
 * draws and bounds requests, and ErrorLogCapture counts reports, with take() emptying the count
 * between steps. The drawing tests put a recording context into d_Quartz::theContext.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/device/GRecordingContext.h"
#include "engine/device/d_Quartz.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SPanel.h"
#include "model/SSiteGraphic.h"
#include "model/SSiteGroup.h"
#include "model/dm_MWModelRegistry.h"
#include "model/dm_MWModelSign.h"

namespace {

using Operation = GRecordingContext::Operation;

// A graphic site that notes its draws in a shared log instead of asking the engine.
class NotedSite : public SSiteGraphic
{
public:
    NotedSite(std::string name, std::vector<std::string>* log, uint16_t kind = kGraphicKind)
        : SSiteGraphic(kind), mName(std::move(name)), mLog(log)
    {}
    void Draw(const Mapping&, uint16_t drawFlags, const SMergeValues*) override
    {
        // The name is noted before the throw, so a failing site still appears in the log and its
        // place in the order can be checked.
        if (mLog)
            mLog->push_back(mName);
        lastFlags = drawFlags;
        if (fails)
            throw 1;
    }
    void CalcBoundingRect(const Mapping&, const SMergeValues*) override { ++boundsCalls; }
    HORef<SSite> Clone() const override { return HORef<SSite>(new NotedSite(*this)); }

    std::string mName;
    std::vector<std::string>* mLog;
    uint16_t lastFlags = 0;
    bool fails = false;
    int boundsCalls = 0;
};

Placement At(int16_t x, int16_t y, uint16_t length, uint16_t breadth)
{
    Placement placement;
    placement.pivot = APoint{x, y};
    placement.length = length;
    placement.breadth = breadth;
    return placement;
}

// Sets the bounds in the record directly and leaves the placement at its default; tests that need
// a placement set it afterwards. Without a log the site draws silently.
HORef<SSite> Site(const std::string& name, Rect bounds = {}, uint16_t kind = SSite::kGraphicKind,
                  std::vector<std::string>* log = nullptr)
{
    HORef<SSite> site(new NotedSite(name, log, kind));
    site->GetSiteStruct().bounds = bounds;
    return site;
}

std::string Name(const HORef<const SSite>& site)
{
    // The cast is unchecked, so the site has to be a NotedSite; Names() sorts out real groups
    // before it calls here.
    return static_cast<const NotedSite&>(*site).mName;
}

std::vector<std::string> Names(const SPanel& panel)
{
    std::vector<std::string> names;
    for (const HORef<const SSite>& site : panel.GetSiteList())
        names.push_back(dynamic_cast<const SSiteGroup*>(site.get()) ? "group" : Name(site));
    return names;
}

HORef<SSite> Group(uint16_t count)
{
    auto* group = new SSiteGroup(0, APoint{0, 0}, 100, 100);
    // The count is written without any members being there. The members are whatever follows the
    // group in the list, which lets tests store counts that don't fit.
    group->SetGroupCount(count);
    return HORef<SSite>(group);
}

// Counts from the bottom, 0 being the lowest site, and n equal to the list size gives end(). Tests
// call it again after each change, since positions shift.
SPanel::SiteList::iterator Nth(SPanel& panel, int n)
{
    return std::next(panel.GetSiteList().begin(), n);
}

} // namespace

TEST(BlankPanelSizes, InchAndMetricCodesMatchTheirNamedSizes)
{
    const struct
    {
        int code;
        uint16_t width;
        uint16_t height;
    } cases[] = {
        {7000, 2048, 2688}, {7001, 2688, 2048}, {7006, 512, 896},    {7008, 2048, 2688}, {7012, 896, 1280},
        {7018, 1184, 800},  {7025, 5312, 2048}, {7033, 26304, 2048}, {7043, 672, 256},   {7067, 2048, 1024},
        {7068, 1024, 2048}, {7069, 1972, 2842}, {7070, 2842, 1972},  {7075, 500, 900},   {7094, 5622, 1972},
        {7112, 672, 256},   {7136, 1972, 990},  {7137, 990, 1972},
    };
    for (const auto& c : cases) {
        const SPanel panel(1, SPanel::BlankPanelCode(c.code), 0);
        EXPECT_EQ(panel.GetPanelStruct().layoutWidth, c.width) << c.code;
        EXPECT_EQ(panel.GetPanelStruct().layoutHeight, c.height) << c.code;
    }
    // Two halves of 69 sizes fill entries 0 to 137; what follows has to be zero.
    for (std::size_t i = 138; i < SPanel::kBlankTableSize; ++i)
        EXPECT_EQ(SPanel::sBlankWidths[i] + SPanel::sBlankHeights[i], 0) << i;
    // Each metric twin keeps the orientation; the small formats are the same in both halves.
    for (std::size_t i = 0; i < 69; ++i) {
        // Codes 7000 to 7068 each have a metric twin 69 further on: 7000 is 2048 by 2688 and 7069
        // is 1972 by 2842, both upright.
        const std::size_t twin = i + 69;
        EXPECT_EQ(SPanel::sBlankWidths[i] > SPanel::sBlankHeights[i],
                  SPanel::sBlankWidths[twin] > SPanel::sBlankHeights[twin])
            << 7000 + i;
        const bool small = i >= 43 && i <= 66;
        // Two booleans are compared, so twins outside 43 to 66 have to differ: 7043 and 7112 are
        // both 672 by 256, but 7067 is 2048 by 1024 and 7136 is 1972 by 990.
        EXPECT_EQ(small, SPanel::sBlankWidths[i] == SPanel::sBlankWidths[twin] &&
                             SPanel::sBlankHeights[i] == SPanel::sBlankHeights[twin])
            << 7000 + i;
    }
}

TEST(PanelRecord, BlankPanelsAndTheSourceMap)
{
    ErrorLogCapture log;
    SPanel panel(0x400, 7000, 128);
    const SPanel::PanelStruct& record = panel.GetPanelStruct();
    // Rect lists top, left, bottom, right. Code 7000 is 2048 wide and 2688 high, so centring it on
    // the origin gives 1024 to either side and 1344 up and down.
    EXPECT_EQ(record.sourceRect, (Rect{-1344, -1024, 1344, 1024}));
    EXPECT_EQ(panel.GetLayoutName(), "Blank");
    EXPECT_EQ(record.mask, 0x400);
    EXPECT_EQ(record.printingFlags, 128);
    EXPECT_EQ(record.labelSpec.numberAcross, 0);

    panel.GetPanelStruct().layoutWidth = 5;
    panel.UpdateSourceMap(0);
    // An odd size can't be halved evenly: 5 / 2 = 2 goes to the left and the remaining 3 to the
    // right, so the width stays 5.
    EXPECT_EQ(record.sourceRect.left, -2);
    EXPECT_EQ(record.sourceRect.right, 3);
    panel.GetPanelStruct().layoutWidth = 32767;
    panel.GetPanelStruct().layoutHeight = 32767;
    panel.UpdateSourceMap(10);
    EXPECT_EQ(record.sourceRect, (Rect{-16383, -16383, 16384, 16384}));

    panel.SetRotangleMap(Rect{0, 0, 100, 200}, 0, 1, 1);
    panel.SetDestSize(300, 400);
    Rect source;
    Rotangle dest;
    panel.GetRotangleMap(source, dest);
    // SetDestSize takes width before height, so 300 by 400 becomes right 300 and bottom 400, and
    // the two values after the rectangle are kept.
    EXPECT_EQ(dest, (Rotangle{Rect{0, 0, 400, 300}, 1, 1}));

    panel.SetLayoutName(QString(62, 'x') + QString::fromUtf8("é"));
    // The é takes two bytes in UTF-8, so the whole name would need 64. It is dropped entirely, and
    // 62 bytes remain.
    EXPECT_EQ(panel.GetLayoutName(), QString(62, 'x')) << "a name is never cut inside a character";
    LabelSpecFormat spec;
    spec.numberAcross = 3;
    panel.SetLabelSpec(spec);
    EXPECT_EQ(record.labelSpec.numberAcross, 3);

    const SPanel unknown(1, 6999, 0);
    EXPECT_EQ(unknown.GetPanelStruct().layoutWidth, 0);
    // The count covers the whole test, so the steps before the unknown code 6999 must have logged
    // nothing.
    EXPECT_EQ(log.take(), 1u);
}

TEST(PanelSites, InsertionHintsPlaceNewSites)
{
    SPanel panel(1, 7000, 0);
    SPanel::SiteList& sites = panel.GetSiteList();

    const HORef<SSite> first = Site("first", Rect{0, 0, 10, 10});
    first->GetSiteStruct().internalStatus = SSite::kInsertByContainment;
    const auto placed = panel.PutSiteAtEnd(first, nullptr);
    EXPECT_EQ(placed, sites.begin()) << "an empty panel takes it on top";
    // The hints are used up by the insertion and cleared, so a later one can't act on them again.
    EXPECT_EQ(first->GetSiteStruct().internalStatus & SSite::kInsertionHints, 0);

    sites.clear();
    const HORef<SSite> fill = Site("fill", Rect{-1344, -1024, 1344, 1024}, SSite::kFillKind);
    const HORef<SSite> photo = Site("photo", Rect{-100, -100, 100, 100});
    sites = {fill, photo};
    const HORef<SSite> small = Site("small", Rect{-10, -10, 10, 10});
    // Both hints are set here, and containment wins: the site fits inside the photo and lands
    // right above it, not at the bottom.
    small->GetSiteStruct().internalStatus = SSite::kInsertByContainment | SSite::kInsertAtBottom;
    panel.PutSiteAtEnd(small, nullptr);
    EXPECT_EQ(static_cast<NotedSite&>(*small).boundsCalls, 1);
    // From left -200 to right 200 this is wider than the photo (-100 to 100) but inside the fill,
    // so it goes right above the fill and under the photo.
    const HORef<SSite> wide = Site("wide", Rect{-10, -200, 10, 200});
    wide->GetSiteStruct().internalStatus = SSite::kInsertByContainment;
    panel.PutSiteAtEnd(wide, nullptr);
    const HORef<SSite> bottom = Site("bottom");
    bottom->GetSiteStruct().internalStatus = SSite::kInsertAtBottom;
    panel.PutSiteAtEnd(bottom, nullptr);
    panel.PutSiteAtEnd(Site("top"), nullptr);
    // An empty holder gives end() and adds nothing, which the list of six names confirms.
    EXPECT_EQ(panel.PutSiteAtEnd(HORef<SSite>(), nullptr), sites.end());
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"bottom", "fill", "wide", "photo", "small", "top"}));
    EXPECT_EQ(small->GetSiteStruct().internalStatus & SSite::kInsertionHints, 0);

    std::vector<SSite*> pointers;
    panel.LoadSiteListArray(pointers);
    ASSERT_EQ(pointers.size(), 6u);
    EXPECT_EQ(pointers[1], fill.get());
}

TEST(PanelSites, NewFillsMoveOffIdenticalFills)
{
    SPanel panel(1, 7000, 0);
    const auto fill = [](int16_t x, int16_t y) {
        HORef<SSite> site = Site("fill", {}, SSite::kFillKind);
        site->SetPlacement(At(x, y, 400, 300));
        return site;
    };
    panel.GetSiteList() = {fill(0, 0), fill(128, 128), fill(0, 0)};
    // Starting at (0, 0) the new fill matches the first and moves to (128, 128), matches the
    // second there and moves to (256, 256).
    const HORef<SSite> added = fill(0, 0);
    panel.CheckForConsecutiveFills(*added);
    EXPECT_EQ(added->GetSiteStruct().placement.pivot, (APoint{256, 256}))
        << "the stacked fills are met in order; the third no longer matches the moved pivot";

    HORef<SSite> graphic = Site("graphic");
    graphic->SetPlacement(At(0, 0, 400, 300));
    panel.CheckForConsecutiveFills(*graphic);
    EXPECT_EQ(graphic->GetSiteStruct().placement.pivot, (APoint{0, 0}));
}

TEST(PanelSites, MonochromeOnlyWhenEverySiteIs)
{
    SPanel panel(1, 7000, 0);
    EXPECT_TRUE(panel.IsMonochrome()) << "an empty panel";
    HORef<SSite> fill(new SSiteGraphic(SSite::kFillKind));
    fill->GetSiteStruct().colors.fill(200);
    panel.GetSiteList() = {fill};
    EXPECT_FALSE(panel.IsMonochrome());
}

TEST(PanelSites, CopiesCloneSitesButNotProperties)
{
    const auto project = std::make_unique<dm_MWModelSign>(
        dm_MWModelRegistry::ConstructModelSpecForType(dm_MWModelRegistry::FourCharCode("MWSN")), 2,
        QString());
    SPanel& panel = *project->GetPanel(0);
    panel.SetExProperty("note", "kept here");
    panel.GetSiteList() = {Site("a"), Site("b")};

    SPanel copy(panel, false);
    EXPECT_EQ(copy.GetModel(), project.get());
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(copy.GetSiteList().front().get(), panel.GetSiteList().front().get());
    // Moving the copied site must leave the source at its pivot (0, 0), which only holds if the
    // sites were cloned and not shared.
    copy.GetSiteList().front()->SetPlacement(At(5, 5, 10, 10));
    EXPECT_EQ(panel.GetSiteList().front()->GetSiteStruct().placement.pivot, (APoint{0, 0}));
    EXPECT_TRUE(copy.GetExProperty("note").isEmpty());

    const HORef<SPanel> blank = panel.CloneAsBlank();
    EXPECT_TRUE(blank->GetSiteList().empty());
    EXPECT_EQ(blank->GetModel(), nullptr);
    EXPECT_EQ(blank->GetPanelStruct().layoutWidth, panel.GetPanelStruct().layoutWidth);
}

class PanelHitTest : public ::testing::Test
{
protected:
    void SetUp() override { panel.SetDestMap(panel.GetPanelStruct().sourceRect, 0, 0); }
    // Appends to the list, so a later call lies on top of earlier ones. The site is shared with
    // the list, so flags set on the returned holder count there too.
    HORef<SSite> Add(const std::string& name, Placement placement, HORef<SSite> site = HORef<SSite>())
    {
        if (!site)
            site = Site(name);
        site->SetPlacement(placement);
        panel.GetSiteList().push_back(site);
        return site;
    }
    SPanel panel{1, 7000, 0};
};

TEST_F(PanelHitTest, TopmostHitBelowTheStartGroupsAsOneItemHiddenNever)
{
    ErrorLogCapture log;
    Add("big", At(0, 0, 1000, 1000));
    Add("middle", At(0, 0, 400, 400));
    Add("hidden", At(0, 0, 200, 200))->SetHidden(true);
    Add("group", At(500, 500, 100, 100), Group(1));
    Add("member", At(0, 0, 100, 100))->SetMemberOfGroup(true);
    SPanel::SiteList& sites = panel.GetSiteList();

    auto hit = panel.QuerySiteAtCoords(APoint{0, 0}, sites.end());
    ASSERT_NE(hit, sites.end());
    EXPECT_EQ(Name(*hit), "middle") << "members are not tested, hidden sites never hit";
    // The search goes downwards from the iterator and leaves that site out, so passing the last
    // hit finds the next one beneath it; begin() has nothing beneath.
    hit = panel.QuerySiteAtCoords(APoint{0, 0}, hit);
    ASSERT_NE(hit, sites.end());
    EXPECT_EQ(Name(*hit), "big");
    EXPECT_EQ(panel.QuerySiteAtCoords(APoint{0, 0}, sites.begin()), sites.end());

    // The member lies at (0, 0), so a hit on the group here can only come from the group's own
    // placement.
    hit = panel.QuerySiteAtCoords(APoint{500, 500}, sites.end());
    ASSERT_NE(hit, sites.end());
    EXPECT_EQ(hit, Nth(panel, 3)) << "the group is hit with its own placement";
    EXPECT_EQ(log.count(), 0u);
}

TEST(PanelGroups, MembersFollowTheGroupAndBadCountsAreRefused)
{
    ErrorLogCapture log;
    SPanel panel(1, 7000, 0);
    SPanel::SiteList& sites = panel.GetSiteList();
    sites = {Site("a"), Site("b"), Site("c"), Site("d"), Site("e")};

    EXPECT_TRUE(panel.GatherGroup(Group(0), Nth(panel, 1), Nth(panel, 3)));
    // The range [1, 3) is b and c; the group goes in right before them with a count of 2.
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"a", "group", "b", "c", "d", "e"}));
    EXPECT_EQ(static_cast<SSiteGroup&>(**Nth(panel, 1)).GroupCount(), 2);
    EXPECT_TRUE((*Nth(panel, 2))->IsMemberOfGroup());
    EXPECT_FALSE((*Nth(panel, 4))->IsMemberOfGroup());
    // One past the last member: the group at 1 plus its 2 members ends at 4, which is d.
    EXPECT_EQ(panel.GroupEnd(Nth(panel, 1)), Nth(panel, 4));

    // A group around the first group and "d": the inner group counts with its members.
    EXPECT_TRUE(panel.GatherGroup(Group(0), Nth(panel, 1), Nth(panel, 5)));
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"a", "group", "group", "b", "c", "d", "e"}));
    // The count takes in nested members as well: the inner group, b, c and d make 4, so the end is
    // 1 + 1 + 4 = 6.
    EXPECT_EQ(static_cast<SSiteGroup&>(**Nth(panel, 1)).GroupCount(), 4);
    EXPECT_EQ(panel.GroupEnd(Nth(panel, 1)), Nth(panel, 6));
    EXPECT_EQ(log.take(), 0u);

    // Ranges that cut a group, hold members of another group, or reuse the group are refused.
    EXPECT_FALSE(panel.GatherGroup(Group(0), Nth(panel, 2), Nth(panel, 4)));
    // b and c already belong to the inner group; the range tried before this held that group and b
    // but left c out.
    EXPECT_FALSE(panel.GatherGroup(Group(0), Nth(panel, 3), Nth(panel, 5)));
    EXPECT_FALSE(panel.GatherGroup(*Nth(panel, 1), Nth(panel, 0), Nth(panel, 1)));
    EXPECT_FALSE(panel.GatherGroup(Site("not a group"), Nth(panel, 6), sites.end()));
    EXPECT_GE(log.take(), 4u);
    EXPECT_EQ(sites.size(), 7u);

    // Releasing the outer group frees its direct members; the inner group keeps its own.
    auto first = panel.ReleaseGroup(Nth(panel, 1));
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"a", "group", "b", "c", "d", "e"}));
    // The outer group's entry is gone, and the returned iterator stands where its first member now
    // is.
    EXPECT_EQ(first, Nth(panel, 1));
    EXPECT_FALSE((*Nth(panel, 1))->IsMemberOfGroup());
    EXPECT_TRUE((*Nth(panel, 2))->IsMemberOfGroup());
    EXPECT_FALSE((*Nth(panel, 4))->IsMemberOfGroup());
    panel.ReleaseGroup(Nth(panel, 1));
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    for (const HORef<SSite>& site : sites)
        EXPECT_FALSE(site->IsMemberOfGroup());
    EXPECT_EQ(log.take(), 0u);
}

TEST(PanelGroups, CountsBeyondThePanelOrThroughANestedGroupAreTakenAsEmpty)
{
    ErrorLogCapture log;
    SPanel panel(1, 7000, 0);
    const HORef<SSite> self = Group(2);
    // Each row breaks a group in another way. In the second, the outer group covers entries 1 and
    // 2, but the nested one at 1 reaches to entry 3.
    const struct
    {
        const char* what;
        SPanel::SiteList sites;
    } cases[] = {
        {"count past the end", {Group(3), Site("a"), Site("b")}},
        {"nested group longer than its outer one", {Group(2), Group(2), Site("a"), Site("b")}},
        {"group among its own members", {self, Site("a"), self}},
        {"group kind without a group", {Site("g", {}, SSite::kGroupKind), Site("a")}},
    };
    for (const auto& c : cases) {
        panel.GetSiteList() = c.sites;
        EXPECT_EQ(panel.GroupEnd(Nth(panel, 0)), Nth(panel, 1)) << c.what;
        EXPECT_EQ(log.take(), 1u) << c.what;
    }
    // Here the nesting fits: the outer group covers entries 1 to 3, and the inner one ends with a
    // at 2, so nothing is reported.
    panel.GetSiteList() = {Group(3), Group(1), Site("a"), Site("b"), Site("c")};
    EXPECT_EQ(panel.GroupEnd(Nth(panel, 0)), Nth(panel, 4));
    EXPECT_EQ(log.take(), 0u);
}

class PanelDrawing : public ::testing::Test
{
protected:
    void SetUp() override { d_Quartz::theContext = &context; }
    // The global pointer must not outlive the context, which goes away with the fixture.
    void TearDown() override { d_Quartz::theContext = nullptr; }

    std::vector<std::string> drawn;
    GRecordingContext context;
};

TEST_F(PanelDrawing, SitesDrawBottomFirstAndScreenDrawsSkipUpToDateSites)
{
    ErrorLogCapture log;
    SPanel panel(1, 7000, 0);
    panel.GetSiteList() = {Site("bottom", {}, SSite::kGraphicKind, &drawn),
                           Site("clean", {}, SSite::kGraphicKind, &drawn),
                           Site("top", {}, SSite::kGraphicKind, &drawn)};
    for (const HORef<SSite>& site : panel.GetSiteList())
        site->GetSiteStruct().doLevel = SSite::kRedrawAll;
    (*Nth(panel, 1))->GetSiteStruct().doLevel = 0;

    // Level 0 marks the middle site as up to date, so the screen pass leaves it out; a print pass
    // draws it all the same.
    panel.Draw(SPanel::kScreenDrawFlags, nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"bottom", "top"}));
    drawn.clear();
    panel.Draw(SPanel::kPrintDrawFlags, nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"bottom", "clean", "top"}));
    EXPECT_EQ(static_cast<NotedSite&>(**Nth(panel, 1)).lastFlags, SPanel::kPrintDrawFlags);

    // A failing site is reported; the screen goes on, a print pass stops.
    static_cast<NotedSite&>(**Nth(panel, 0)).fails = true;
    drawn.clear();
    panel.Draw(SPanel::kScreenDrawFlags, nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"bottom", "top"}));
    EXPECT_EQ(log.take(), 1u);
    drawn.clear();
    // The print pass reports the failure once and passes the exception on, so the sites above are
    // never reached.
    EXPECT_ANY_THROW(panel.Draw(SPanel::kPrintDrawFlags, nullptr));
    EXPECT_EQ(drawn, (std::vector<std::string>{"bottom"}));
    EXPECT_EQ(log.take(), 1u);
}

TEST_F(PanelDrawing, DiscGuidesOnScreenOnlyWithTheOverlayOn)
{
    const auto project = std::make_unique<dm_MWModelSign>(
        dm_MWModelRegistry::ConstructModelSpecForType(dm_MWModelRegistry::FourCharCode("MWLB")), 2,
        QString());
    SPanel& panel = *project->GetPanel(0);
    panel.Draw(SPanel::kScreenDrawFlags, nullptr);
    EXPECT_TRUE(context.operations().empty()) << "overlay off";

    project->SetOverlay(1);
    project->SetGuideColor(RGBColor{65535, 0, 0});
    panel.Draw(SPanel::kPrintDrawFlags, nullptr);
    EXPECT_TRUE(context.operations().empty()) << "never in a print pass";

    panel.Draw(SPanel::kScreenDrawFlags, nullptr);
    const std::vector<Operation> paints = context.paints();
    ASSERT_EQ(paints.size(), 2u);
    // The guides are two outlines in units of 256 to the inch, the inner one drawn first: 1.6 *
    // 256 = 409.6 and 4.5 * 256 = 1152.
    const QRectF inner = paints[0].path.boundingRect();
    const QRectF outer = paints[1].path.boundingRect();
    EXPECT_EQ(paints[0].mode, GContext::DrawingMode::Stroke);
    EXPECT_EQ(paints[0].stroke, QColor(255, 0, 0));
    EXPECT_EQ(paints[0].lineWidth, 2);
    EXPECT_NEAR(inner.width(), 1.6 * 256, 0.5);
    EXPECT_NEAR(outer.width(), 4.5 * 256, 0.5);
    EXPECT_NEAR(outer.center().x(), 1024, 0.5);
    EXPECT_NEAR(outer.center().y(), 1344, 0.5);
    // Save first and Restore last keep the guide's line settings from leaking into whatever is
    // drawn next.
    EXPECT_EQ(context.operations().front().kind, Operation::Kind::Save);
    EXPECT_EQ(context.operations().back().kind, Operation::Kind::Restore);
}
