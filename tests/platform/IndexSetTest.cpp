#include <gtest/gtest.h>

#include "platform/IndexSet.h"

namespace {

TEST(IndexSet, KeepsIndexesSortedAndUnique)
{
    pf::IndexSet set{5, 1, 5, 3};
    EXPECT_EQ(set.indexes(), (std::vector<uint32_t>{1, 3, 5}));
    set.add(4);
    set.add(1);
    set.remove(3);
    EXPECT_EQ(set.indexes(), (std::vector<uint32_t>{1, 4, 5}));
    EXPECT_EQ(set.first(), 1u);
    EXPECT_EQ(set.last(), 5u);
    EXPECT_EQ(pf::IndexSet().first(), pf::kNotFound);
    EXPECT_EQ(pf::kNotFound, 2147483647u);

    const pf::IndexSet other{0, 4, 6};
    EXPECT_TRUE(set.intersects(other));
    EXPECT_EQ(set.intersected(other), pf::IndexSet{4});
    EXPECT_FALSE(set.intersects(pf::IndexSet{0, 2}));
    EXPECT_TRUE(set.containsAll(pf::IndexSet{1, 5}));
    EXPECT_FALSE(set.containsAll(pf::IndexSet{1, 2}));
    EXPECT_EQ(pf::IndexSet::range(3, 3), (pf::IndexSet{3, 4, 5}));
}

TEST(IndexSet, ShiftsForInsertionsAndRemovals)
{
    const struct
    {
        uint32_t from;
        int64_t delta;
        pf::IndexSet expected;
    } cases[] = {
        {3, 2, {1, 5, 7}}, // two items inserted at 3
        {0, 1, {2, 4, 6}}, // one inserted in front
        {6, 1, {1, 3, 5}}, // past the end: nothing moves
        {4, -1, {1, 4}},   // item 3 removed: its index goes, 5 moves down
        {6, -2, {1, 3}},   // items 4 and 5 removed
        {2, -2, {1, 3}},   // items 0 and 1 removed: 1 goes, the rest move down
    };
    for (const auto& c : cases) {
        pf::IndexSet set{1, 3, 5};
        set.shiftIndexesStartingAtIndex(c.from, c.delta);
        EXPECT_EQ(set, c.expected) << "from " << c.from << " by " << c.delta;
    }
}

} // namespace
