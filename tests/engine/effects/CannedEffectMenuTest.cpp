/*
 * Tests the menu of ready-made effects and the default colours given to ball-like graphics. The
 * menu tests ask the engine for the rows of a use and a placement type, then check the row count,
 * the codes offered and which row is selected for the current effect. The colour test builds a
 * small graphic in memory and checks which name, type and variant get the shaded colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/dap/DapBuilder.h"
#include "engine/effects/DaptypeEffects.h"

namespace {

struct Menu
{
    CannedEffectMenu::Menu rows{};
    int16_t count = 0;
    int16_t selected = 0;
};

Menu menuFor(uint16_t code, int16_t use, uint8_t placementType = 1)
{
    Menu menu;
    EXPECT_EQ(DaptypeCannedEffectMenuData(&menu.rows, &menu.count, &menu.selected, code, use, placementType),
              0);
    return menu;
}

bool offers(const Menu& menu, uint16_t code)
{
    // Only the first count rows are filled in; the rest of the array is zero and must not be
    // searched.
    return std::any_of(menu.rows.begin(), menu.rows.begin() + menu.count,
                       [&](const MenuEffect& row) { return row.effectCode == code; });
}

TEST(CannedEffectMenuTest, RowsByUse)
{
    const struct
    {
        int16_t use;
        int16_t count;
    } uses[] = {{0, 30}, {1, 27}, {2, 25}, {3, 3}};
    // An outline code that no row shows hands no variations to the rows.
    constexpr uint16_t kUnlisted = 0x7FFF;
    for (const auto& u : uses) {
        SCOPED_TRACE(u.use);
        const Menu menu = menuFor(kUnlisted, u.use);
        EXPECT_EQ(menu.count, u.count);
        // -1 means that no row matches the current effect, so the value must be checked before it
        // is used as an index.
        EXPECT_EQ(menu.selected, -1);
    }
    EXPECT_FALSE(offers(menuFor(kUnlisted, 2), 0x2000)); // no balloons
    EXPECT_FALSE(offers(menuFor(kUnlisted, 2), 0x3020)); // nor anchored shadows
    EXPECT_TRUE(offers(menuFor(kUnlisted, 2), 0x3193));
    EXPECT_FALSE(offers(menuFor(kUnlisted, 1), 0x0002));
    EXPECT_TRUE(offers(menuFor(kUnlisted, 3), 0x7006));
    // Row ids skip 14.
    const Menu all = menuFor(kUnlisted, 0);
    EXPECT_EQ(all.rows[13].rowId, 13);
    // From index 14 on, a row's position and its id differ, so one cannot stand in for the other.
    EXPECT_EQ(all.rows[14].rowId, 15);
}

TEST(CannedEffectMenuTest, SelectsTheCurrentEffectWithItsVariations)
{
    // A layer code with other variations than the menu's: the layer rows take them over until one
    // matches.
    const Menu menu = menuFor(0x40A7, 0);
    // Stops the test here if nothing is selected, since -1 cast to size_t would index far outside
    // the rows.
    ASSERT_GE(menu.selected, 0);
    EXPECT_EQ(menu.rows[size_t(menu.selected)].effectCode, 0x40A7);
    EXPECT_EQ(menu.rows[size_t(menu.selected)].rowId, 11);
    // Rows after the match keep their own codes.
    EXPECT_EQ(menu.rows[size_t(menu.selected) + 1].effectCode, 0x4054);

    const Menu plain = menuFor(0x0002, 0);
    EXPECT_EQ(plain.selected, 1);
}

TEST(CannedEffectMenuTest, PerspectivesOnArcsVanishAtTheCentre)
{
    const Menu menu = menuFor(0x7FFF, 0, 2);
    // With placement type 2 the perspective row carries 0x6019 in place of 0x6015.
    EXPECT_TRUE(offers(menu, 0x6019));
    EXPECT_FALSE(offers(menu, 0x6015));
}

TEST(DaptypeEffectsTest, SphereAndRadialGraphicsTakeTheirOwnColours)
{
    const struct
    {
        const char* name;
        uint16_t typeId;
        int16_t variant;
        // Name, type and variant must all fit: type 3, variant 0 and exactly Sphere or Radial.
        // Spheres fails, so the start of a name is not enough.
        bool spherical;
    } cases[] = {
        {"Sphere", 3, 0, true},  {"Radial", 3, 0, true},   {"Sphere", 3, 1, false},
        {"Sphere", 4, 0, false}, {"Spheres", 3, 0, false},
    };
    std::vector<uint8_t> ball(4096);
    const std::vector<std::string_view> names = {"Mono", "Colour"};
    ASSERT_EQ(DapBuilder::GraphicOpen(ball, {}, names, 0, 0, 100, 100), 0);
    ASSERT_EQ(DapBuilder::GraphicItemOpen(), 0);
    ASSERT_EQ(DapBuilder::GraphicPolygon(std::vector<int16_t>{0, 0, 100, 0, 100, 100}, 0), 0);
    // The item has one colour pair for each of the two names given when the graphic was opened.
    ASSERT_EQ(DapBuilder::GraphicItemClose(1, 0, std::vector<DapBuilder::ColourPair>{{5, 0}, {90, 0}}), 0);
    // GraphicClose() returns the length, and the buffer is cut from 4096 bytes to that size so
    // that the engine sees only the finished graphic.
    ball.resize(DapBuilder::GraphicClose(100, 100));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.typeId << " " << c.variant);
        ColourSlots colours{};
        uint16_t flagWord = 0;
        ASSERT_EQ(DaptypeSetDefaultColor(&colours, &flagWord, 3, ball, c.typeId, c.name, c.variant), 0);
        // The ramp from white through the azures to black shades the ball.
        EXPECT_EQ(colours[0] == 1 && colours[5] == 159 && colours[16] == 17, c.spherical);
    }
}

} // namespace
