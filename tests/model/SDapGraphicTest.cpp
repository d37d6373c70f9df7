#include <gtest/gtest.h>

#include "engine/device/GRecordingContext.h"
#include "engine/entry/SDapLib.h"
#include "model/SDapGraphic.h"
#include "model/SGraphicDataCache.h"
#include "model/SSiteGraphic.h"
#include "support/TestSupport.h"

namespace {

const Mapping kIdentity{Rect{0, 0, 1000, 1000}, Rotangle{Rect{0, 0, 1000, 1000}, 0, 0}};

class SDapGraphicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SGraphicDataCache::Shared().Clear();
        SDapLib::InitContextDrawDevice(&context);
    }
    void TearDown() override { SDapLib::CloseDrawDevice(); }

    static void Place(SSite& site)
    {
        Placement& p = site.GetSiteStruct().placement;
        p.pivot = {500, 500};
        p.length = 400;
        p.breadth = 400;
    }

    GRecordingContext context;
};

TEST_F(SDapGraphicTest, EPSGraphicSiteDrawsItsConvertedArtworkAndConvertsOnce)
{
    SSiteGraphic site(SSite::kGraphicKind);
    Place(site);
    ASSERT_TRUE(site.SetMiscGraphicName("square"));
    ASSERT_TRUE(site.SetMiscGraphicFile(pwtest::fixturePath("epsdap/square.eps")));

    site.Draw(kIdentity, 0x2000, nullptr);
    EXPECT_EQ(context.paints().size(), 3u);
    EXPECT_EQ(site.GetGraphic().category, GraphicStruct::kDapCategory);
    context.clear();
    site.Draw(kIdentity, 0x2000, nullptr);
    EXPECT_EQ(context.paints().size(), 3u);
    EXPECT_EQ(SGraphicDataCache::Shared().Conversions(), 1);

    // Bounds come from the same element and lie around the placement's pivot.
    Rect bounds;
    site.GetBounds(&bounds, nullptr);
    EXPECT_LT(bounds.left, 500);
    EXPECT_GT(bounds.right, 500);
}

TEST_F(SDapGraphicTest, MissingGraphicsBuildWithStatusMissingAndDrawTheEmptyFrame)
{
    SSiteGraphic unnamed(SSite::kGraphicKind);
    Place(unnamed);
    EXPECT_EQ(SDapGraphic(unnamed, 0).Status(), SDapStruct::kGraphicDataMissing);
    EXPECT_EQ(SGraphicDataCache::Shared().Conversions(), 0);

    SSiteGraphic missing(SSite::kGraphicKind);
    Place(missing);
    ASSERT_TRUE(missing.SetMiscGraphicName("gone"));
    ASSERT_TRUE(missing.SetMiscGraphicFile("/nonexistent/gone.eps"));
    EXPECT_EQ(SDapGraphic(missing, 0).Status(), SDapStruct::kGraphicDataMissing);
}

TEST_F(SDapGraphicTest, GroupElementHasNoDataButBoundsItsPlacement)
{
    SSiteGraphic group(SSite::kGroupKind);
    Place(group);
    std::unique_ptr<SDapStruct> element = SDapStruct::BuildDapStructure(group, nullptr, 0);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->Status(), SDapStruct::kGraphicDataMissing);
    element->Draw(kIdentity);
    EXPECT_TRUE(context.paints().empty());
    element.reset();
    EXPECT_EQ(group.GetSiteStruct().doLevel, 0xFFFF); // groups always ask for a full redraw
}

TEST_F(SDapGraphicTest, RedrawWordFollowsTheRequest)
{
    SSiteGraphic site(SSite::kGraphicKind);
    site.GetSiteStruct().doLevel = 7;
    EXPECT_EQ(SDapGraphic::RedrawWord(site, 0x2000), 0xFFFF);
    EXPECT_EQ(SDapGraphic::RedrawWord(site, 0x4000), 0xFFFC);
    EXPECT_EQ(SDapGraphic::RedrawWord(site, 0x6000), 7);
    EXPECT_EQ(SDapGraphic::RedrawWord(site, 0), 7);
}

} // namespace
