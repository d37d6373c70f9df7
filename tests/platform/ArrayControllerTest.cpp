/*
 * Exercises a controller that keeps a selection of indexes over a list it doesn't hold itself. The
 * list lives in an owner, which the controller reads and changes through three callbacks; after
 * each change made that way the owner reports back through contentInserted or contentRemoved.
 * Tests that edit the list directly send that report themselves, so the list and the selection
 * stay in step. Each test starts from five items with ids 0 to 4, where id equals index.
 */
#include <gtest/gtest.h>

#include "platform/ArrayController.h"

namespace {

struct Item
{
    int id = 0;
};

using Controller = pf::ArrayController<Item>;

// A to-many owner that reports its changes the way the document objects do.
struct Owner
{
    Controller::List items;
    Controller* observer = nullptr;

    // The indexes are positions in the finished list, so they must come in ascending order:
    // putting 10 and 11 at {0, 4} into 0 1 2 3 4 gives 10 0 1 2 11 3 4.
    bool insert(const Controller::List& objects, const pf::IndexSet& indexes)
    {
        size_t next = 0;
        for (uint32_t index : indexes)
            items.insert(items.begin() + index, objects[next++]);
        // The report comes after the list has changed, so the controller reads the new content
        // when it reacts.
        observer->contentInserted(indexes);
        return true;
    }

    bool remove(const pf::IndexSet& indexes)
    {
        Controller::List removed;
        // Erasing from the highest index down keeps the lower indexes valid; going upwards, each
        // erase would shift the ones still to come.
        for (auto it = indexes.indexes().rbegin(); it != indexes.indexes().rend(); ++it) {
            // Putting each object at the front undoes the backward walk, so the removed objects
            // match the ascending indexes.
            removed.insert(removed.begin(), items[*it]);
            items.erase(items.begin() + *it);
        }
        observer->contentRemoved(indexes, removed);
        return true;
    }
};

class ArrayControllerTest : public ::testing::Test
{
protected:
    ArrayControllerTest()
        : controller({[this]() -> const Controller::List& { return owner.items; },
                      [this](const Controller::List& o, const pf::IndexSet& i) { return owner.insert(o, i); },
                      [this](const pf::IndexSet& i) { return owner.remove(i); }})
    {
        // The observer must be set before a change goes through the owner, since insert and remove
        // use it unchecked.
        owner.observer = &controller;
        for (int id = 0; id < 5; ++id)
            owner.items.push_back(std::make_shared<Item>(Item{id}));
    }

    std::vector<int> selectedIds() const
    {
        std::vector<int> ids;
        for (const auto& item : controller.selectedObjects())
            ids.push_back(item->id);
        return ids;
    }

    // Declared before the controller, whose callbacks reach into it, so it is built first and
    // destroyed last.
    Owner owner;
    Controller controller;
};

TEST_F(ArrayControllerTest, InsertedObjectsBecomeTheSelection)
{
    controller.setSelectionIndexes({1, 3});
    int changes = 0;
    QObject::connect(&controller, &pf::ArrayControllerBase::selectionChanged, [&] { ++changes; });

    ASSERT_TRUE(controller.insertObjects({std::make_shared<Item>(Item{10}), std::make_shared<Item>(Item{11})},
                                         {0, 4}));
    EXPECT_EQ(controller.selectionIndexes(), pf::IndexSet({0, 4}));
    EXPECT_EQ(selectedIds(), (std::vector<int>{10, 11}));
    // At least one signal is asked for, not an exact number.
    EXPECT_GE(changes, 1);

    ASSERT_TRUE(controller.addObject(std::make_shared<Item>(Item{12})));
    // Five items and the two inserted fill indexes 0 to 6, so the added object lands at 7.
    EXPECT_EQ(controller.selectionIndexes(), pf::IndexSet(7));
    EXPECT_FALSE(controller.insertObjects({}, {}));
}

TEST_F(ArrayControllerTest, SelectionFollowsTheObjectsThroughOtherChanges)
{
    controller.setSelectionIndexes({2, 4});

    // Something else inserts before the selection: the same objects stay selected.
    owner.items.insert(owner.items.begin(), std::make_shared<Item>(Item{20}));
    controller.contentInserted(pf::IndexSet(0));
    EXPECT_EQ(controller.selectionIndexes(), pf::IndexSet({3, 5}));
    EXPECT_EQ(selectedIds(), (std::vector<int>{2, 4}));

    // Removing a selected and an unselected object keeps the rest; removing all leaves nothing selected.
    ASSERT_TRUE(controller.removeObjectsAtArrangedObjectIndexes({0, 3}));
    // The list was 20 0 1 2 3 4; without indexes 0 and 3 it is 0 1 3 4, and of the selected ids 2
    // and 4 only 4 is left.
    EXPECT_EQ(selectedIds(), (std::vector<int>{4}));
    ASSERT_TRUE(controller.removeObjects(controller.selectedObjects()));
    EXPECT_TRUE(controller.selectionIndexes().isEmpty());
    EXPECT_EQ(controller.selectionIndex(), pf::kNotFound);
    EXPECT_EQ(controller.count(), 3u);

    // A removed object put back by someone else (an undo) does not come back selected.
    controller.setSelectionIndex(0);
    // Holding the pointer lets the very same object go back in, not an equal copy.
    auto first = owner.items[0];
    ASSERT_TRUE(controller.removeObjectsAtArrangedObjectIndexes(pf::IndexSet(0)));
    owner.items.insert(owner.items.begin(), first);
    controller.contentInserted(pf::IndexSet(0));
    EXPECT_TRUE(controller.selectionIndexes().isEmpty());
}

TEST_F(ArrayControllerTest, SelectionStaysInRangeAndSteps)
{
    EXPECT_TRUE(controller.setSelectionIndexes({1, 9}));
    // Index 9 lies beyond the five items and is dropped, while the valid 1 is kept.
    EXPECT_EQ(controller.selectionIndexes(), pf::IndexSet(1));
    // Setting the selection it already has reports false, as nothing changes.
    EXPECT_FALSE(controller.setSelectionIndexes(pf::IndexSet(1)));
    EXPECT_FALSE(controller.removeObjectsAtArrangedObjectIndexes(pf::IndexSet(7)));

    const struct
    {
        pf::IndexSet selection;
        bool next;
        bool previous;
    } cases[] = {
        {{}, false, false},
        {{0}, true, false},
        {{4}, false, true},
        {{2, 4}, true, true},
    };
    for (const auto& c : cases) {
        controller.setSelectionIndexes(c.selection);
        EXPECT_EQ(controller.canSelectNext(), c.next);
        EXPECT_EQ(controller.canSelectPrevious(), c.previous);
    }

    controller.setSelectionIndex(3);
    controller.selectNext();
    EXPECT_EQ(controller.selectionIndex(), 4u);
    // Index 4 is the last item, so a further step leaves the selection where it is.
    controller.selectNext();
    EXPECT_EQ(controller.selectionIndex(), 4u);
    controller.selectPrevious();
    EXPECT_EQ(controller.selectionIndex(), 3u);
}

} // namespace
