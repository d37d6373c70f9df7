/*
 * Checks the reference-counted handles HORef, for single objects, and HARef, for arrays, by
 * watching when their targets are destroyed. Node destructors append their id to a global list,
 * which shows both that a deletion happened and in what order. Array elements keep a live count
 * instead. Inner scopes end handle lifetimes at known points, so the checks after them see the
 * effect of the last release.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/HARef.h"
#include "foundation/HORef.h"

namespace {

std::vector<int> gDeleted;

struct Node
{
    explicit Node(int id) : id(id) {}
    virtual ~Node() { gDeleted.push_back(id); }
    int id;
    HORef<Node> next;
};

// Its flag is set only if the derived destructor runs, which the id list alone cannot show because
// the base destructor fills it.
struct DerivedNode : Node
{
    explicit DerivedNode(int id, bool* flag) : Node(id), flag(flag) {}
    ~DerivedNode() override { *flag = true; }
    bool* flag;
};

struct CountedArrayElement
{
    static inline int sLive = 0;
    CountedArrayElement() { ++sLive; }
    ~CountedArrayElement() { --sLive; }
};

class CountedRefTest : public ::testing::Test
{
protected:
    // The list is global to the process, so ids left by an earlier test would spoil the
    // comparisons.
    void SetUp() override { gDeleted.clear(); }
};

} // namespace

TEST_F(CountedRefTest, EmptyHandleHasItsOwnCountedRecord)
{
    HORef<Node> empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_FALSE(empty);
    // An empty handle still owns a record with a count of 1, and copies share it. Releasing that
    // record deletes no object.
    EXPECT_EQ(empty.useCount(), 1);
    {
        HORef<Node> copy(empty);
        EXPECT_EQ(empty.useCount(), 2);
        EXPECT_TRUE(copy.sharesWith(empty));
    }
    EXPECT_EQ(empty.useCount(), 1);
    EXPECT_TRUE(gDeleted.empty());
}

TEST_F(CountedRefTest, LastReleaseDeletesThroughVirtualDestructor)
{
    bool derivedGone = false;
    {
        HORef<Node> a(new DerivedNode(1, &derivedGone));
        HORef<Node> b = a;
        HORef<Node> c;
        // Assigning drops c's own empty record and joins the shared one, which brings the count to
        // 3.
        c = b;
        EXPECT_EQ(a.useCount(), 3);
        EXPECT_EQ(c->id, 1);
    }
    EXPECT_TRUE(derivedGone);
    EXPECT_EQ(gDeleted, std::vector<int>{1});
}

TEST_F(CountedRefTest, SelfAndSameRecordAssignmentChangeNoCount)
{
    HORef<Node> a(new Node(1));
    HORef<Node> b(a);
    HORef<Node>& alias = a;
    // The alias makes this a true self-assignment. The count must stay at 2, for a and b, with no
    // release of the object in between.
    a = alias;
    EXPECT_EQ(a.useCount(), 2);
    a = b;
    EXPECT_EQ(a.useCount(), 2);
    EXPECT_TRUE(gDeleted.empty());
}

TEST_F(CountedRefTest, AssignFromHandleInsideTheReleasedObject)
{
    // head -> node 1, whose member `next` holds the only other handle to node 2.
    HORef<Node> head(new Node(1));
    head->next = new Node(2);
    // The source's record must be secured before node 1 is released, since that release destroys
    // the source handle. Node 2 then has head as its only owner, so its count is 1.
    head = head->next; // releases node 1 (and the handle we assign from lives in it)
    ASSERT_TRUE(head);
    EXPECT_EQ(head->id, 2);
    EXPECT_EQ(head.useCount(), 1);
    EXPECT_EQ(gDeleted, std::vector<int>{1});
}

TEST_F(CountedRefTest, AssigningRawObjectDeletesOldFirst)
{
    HORef<Node> a(new Node(1));
    a = new Node(2);
    EXPECT_EQ(gDeleted, std::vector<int>{1});
    EXPECT_EQ(a->id, 2);
    EXPECT_EQ(a.useCount(), 1);
    // Assigning null deletes node 2 and leaves the handle with an empty record of its own, so the
    // count reads 1 and not 0.
    a = nullptr;
    EXPECT_EQ(gDeleted, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.useCount(), 1);
}

TEST_F(CountedRefTest, ArrayHandleFreesWithArrayDelete)
{
    {
        HARef<CountedArrayElement> array(new CountedArrayElement[5]);
        HARef<CountedArrayElement> other(array);
        EXPECT_EQ(CountedArrayElement::sLive, 5);
        // The old five elements survive because the other handle still owns them, so 5 + 2 = 7 are
        // live until the scope ends.
        array = new CountedArrayElement[2];
        EXPECT_EQ(CountedArrayElement::sLive, 7);
    }
    EXPECT_EQ(CountedArrayElement::sLive, 0);

    HARef<char> text(new char[3]{'a', 'b', '\0'});
    EXPECT_EQ(text[1], 'b');
}

// A read-only handle shares the writable handle's count, keeps the object alive on its own, and gives
// no way to write it or to get a writable handle back.
TEST_F(CountedRefTest, ReadOnlyHandleSharesTheCountAndOnlyReads)
{
    static_assert(std::is_convertible_v<HORef<Node>, HORef<const Node>>);
    static_assert(!std::is_convertible_v<HORef<const Node>, HORef<Node>>);
    // Rules out explicit construction as well, which the implicit conversion check above does not
    // cover.
    static_assert(!std::is_constructible_v<HORef<Node>, HORef<const Node>>);
    static_assert(std::is_same_v<decltype(std::declval<HORef<const Node>>().operator->()), const Node*>);
    static_assert(std::is_same_v<decltype(*std::declval<HORef<const Node>>()), const Node&>);

    HORef<const Node> reader;
    EXPECT_FALSE(reader);
    {
        HORef<Node> writer(new Node(7));
        reader = writer;
        EXPECT_EQ(writer.useCount(), 2);
        EXPECT_TRUE(reader.sharesWith(writer));
        EXPECT_TRUE(reader.sharesWith(HORef<const Node>(writer)));
        // The temporary handle is the sole owner of node 8 and dies at the end of this statement,
        // which is why 8 is recorded before 7.
        EXPECT_FALSE(reader.sharesWith(HORef<Node>(new Node(8))));
    }
    EXPECT_EQ(gDeleted, std::vector<int>{8});
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->id, 7);
    EXPECT_EQ(reader.useCount(), 1);
    // The writer is already gone, so the reader held the last count. Replacing it with an empty
    // handle deletes node 7 through a pointer to const.
    reader = HORef<const Node>();
    EXPECT_EQ(gDeleted, (std::vector<int>{8, 7}));
}
