/*
 * Tests how a group site finds, gathers and releases its members. A group holds no list of its
 * own: its members are the sites that follow it in the panel, as many as its stored count says,
 * each flagged as a member. Gathering therefore reorders the panel, nested groups lie inside the
 * run of the outer one, and a count too large for the list has to be cut. The fixture writes the
 * panel's order as letters, which makes these moves easy to compare.
 */
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/mw_Panel.h"
#include "document/mw_SiteGroup.h"
#include "foundation/ErrorLogCapture.h"
#include "model/SSiteGroup.h"
#include "model/mw_SiteFactory.h"
#include "platform/UndoManager.h"

namespace {

// A page of five sites A..E (fills), into which groups are inserted.
class GroupOnPage : public ::testing::Test
{
protected:
    // Each site is 100 wide and stands 100 to the right of the one before, so A to E form a row
    // from x = 0 to 400. The names are fixed before any group is inserted, so a letter stays with
    // its site however the list is reordered.
    void SetUp() override
    {
        for (int i = 0; i < 5; ++i) {
            Placement record = mw_Placement::defaultRecord();
            record.length = record.breadth = 100;
            record.pivot = {int16_t(100 * i), 0};
            ASSERT_TRUE(panel().insertSite(doctest::newSite(mw_Site::kFill, record), uint32_t(i)));
        }
        named = panel().sites();
        undo().closeEventGroup();
        undo().removeAllActions();
    }
    mw_Panel& panel() { return *document->panels()[0]; }
    pf::UndoManager& undo() { return *document->undoManager(); }
    // Writes the count straight into the model without flagging any site, which lets a test set up
    // a count that does not match the list. The box of 500 by 100 around x = 200 covers the whole
    // row.
    std::shared_ptr<mw_SiteGroup> insertGroup(uint32_t index, uint16_t count = 0)
    {
        HORef<SSite> model = mw_SiteFactory::ConstructGroupSite();
        static_cast<SSiteGroup&>(*model).SetGroupCount(count);
        Placement& record = model->GetSiteStruct().placement;
        record.length = 500;
        record.breadth = 100;
        record.pivot = {200, 0};
        record.xStretch = Placement::kUnitStretch;
        auto group = std::dynamic_pointer_cast<mw_SiteGroup>(mw_Site::siteWithSSiteRef(model));
        EXPECT_TRUE(panel().insertSite(group, index));
        return group;
    }
    std::shared_ptr<mw_Site> site(char name) { return named[size_t(name - 'A')]; }
    // A site not among the five is written as G, so two groups in one list look alike.
    std::string order()
    {
        std::string letters;
        for (const auto& s : panel().sites()) {
            const auto found = std::find(named.begin(), named.end(), s);
            letters += found == named.end() ? 'G' : char('A' + (found - named.begin()));
        }
        return letters;
    }

    std::unique_ptr<mw_Document> document = doctest::sampleDocument(1, 0);
    mw_SiteList named;
};

TEST_F(GroupOnPage, GatheringMovesSitesBetweenMembersBelowTheGroup)
{
    // The page now reads AGBCDE. Closing the group keeps this insertion out of the step that
    // gathers the members.
    const auto group = insertGroup(1);
    undo().closeEventGroup();
    EXPECT_EQ(group->addSubsites({site('B'), site('D')}), 2u);
    // B and D must directly follow the group to be its members, so C, which was not chosen, moves
    // out in front of it.
    EXPECT_EQ(order(), "ACGBDE");
    EXPECT_EQ(group->countOfGroupedSites(), 2);
    EXPECT_TRUE(site('B')->memberOfGroup());
    EXPECT_TRUE(site('D')->memberOfGroup());
    EXPECT_FALSE(site('C')->memberOfGroup());
    EXPECT_EQ(group->subsites(), (mw_SiteList{site('B'), site('D')}));

    undo().closeEventGroup();
    undo().undo();
    EXPECT_EQ(order(), "AGBCDE") << "one step back to just after the group was inserted";
    EXPECT_FALSE(site('B')->memberOfGroup());
}

TEST_F(GroupOnPage, NestedGroupsCountTheirMembersAndKeepThemOnRelease)
{
    const auto inner = insertGroup(2);
    inner->addSubsites({site('C'), site('D')});
    ASSERT_EQ(order(), "ABGCDE");
    // The list is now A, outer, B, inner, C, D, E. The outer run has to take in the inner group's
    // members too, because they lie between the inner group and E.
    const auto outer = insertGroup(1);
    outer->addSubsites({site('B'), inner});
    EXPECT_EQ(outer->countOfGroupedSites(), 4) << "two chosen sites plus the inner group's two";
    EXPECT_TRUE(inner->memberOfGroup());

    // Returns the direct members, B and the inner group. C and D belong to the inner group, so
    // releasing the outer one must leave their flags set.
    const pf::IndexSet direct = outer->removeSubsitesLink();
    EXPECT_EQ(direct.count(), 2u);
    EXPECT_FALSE(site('B')->memberOfGroup());
    EXPECT_FALSE(inner->memberOfGroup());
    for (const auto& member : inner->subsites())
        EXPECT_TRUE(member->memberOfGroup()) << "the inner group keeps its members";
}

TEST_F(GroupOnPage, MovingATopLevelGroupMovesItsFlaggedRun)
{
    const auto group = insertGroup(1);
    group->addSubsites({site('B'), site('C')});
    undo().closeEventGroup();
    // B is inside the run and must move along; D comes right after it and must not.
    const Placement b = site('B')->placement()->placement();
    const Placement d = site('D')->placement()->placement();

    // Changes a clone and hands it over, so that the site can compare old and new and shift its
    // members by the same 10. Taking the placement also turns skewing off and keeps the aspect
    // ratio, which the clone did not ask for.
    auto moved = group->placement()->clone();
    moved->setXPos(moved->xPos() + 10);
    group->setPlacement(moved);
    EXPECT_FALSE(group->placement()->canSkew());
    EXPECT_TRUE(group->placement()->shouldMaintainAspectRatio());
    EXPECT_EQ(site('B')->placement()->placement().pivot.x, b.pivot.x + 10);
    EXPECT_EQ(site('D')->placement()->placement(), d) << "after the run, unflagged";
    undo().closeEventGroup();
    undo().undo();
    EXPECT_EQ(site('B')->placement()->placement(), b) << "one undo moves group and members back";
}

TEST_F(GroupOnPage, CountsThatOverrunTheListAreCut)
{
    ErrorLogCapture log;
    const auto group = insertGroup(3, 40); // A B C G D E: only two follow
    // insertGroup sets no flags, so both followers are marked by hand; the count of 40 must then
    // come down to these two.
    site('D')->setMemberOfGroup(true);
    site('E')->setMemberOfGroup(true);
    EXPECT_EQ(group->subsitesIndexes().count(), 2u);
    EXPECT_EQ(group->removeSubsitesLink().count(), 2u);
    EXPECT_GT(log.take(), 0u);

    // A nested count reaching past its outer run stops at the outer run's end.
    const auto outer = insertGroup(0, 2);
    // The list now starts outer, nested, A. The outer count of 2 covers the nested group and A,
    // and the nested count of 30 may not reach beyond A.
    const auto nested = insertGroup(1, 30);
    site('A')->setMemberOfGroup(true);
    nested->setMemberOfGroup(true);
    EXPECT_EQ(outer->removeSubsitesLink().count(), 1u) << "the nested group takes the rest of the run";
    // The nested group stands at 1 and the run ends before 3, so position 2 is all that is left
    // for it.
    EXPECT_EQ(mw_SiteGroup::clampedCount(panel().sites(), 1, 3), 1u);
}

TEST(SiteGroup, OutsideAPanelItHasNoMembers)
{
    ErrorLogCapture log;
    // Members are looked up in the panel's list, so without a panel there are none, and the
    // attempt is logged. A site that is no group simply counts zero.
    const auto group = mw_Site::siteWithSSiteRef(mw_SiteFactory::ConstructGroupSite());
    ASSERT_TRUE(std::dynamic_pointer_cast<mw_SiteGroup>(group));
    EXPECT_TRUE(std::static_pointer_cast<mw_SiteGroup>(group)->subsites().empty());
    EXPECT_EQ(doctest::newSite(mw_Site::kFill)->countOfGroupedSites(), 0);
    EXPECT_GT(log.take(), 0u);
}

} // namespace
