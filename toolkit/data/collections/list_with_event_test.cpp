/*
 * Checks which callbacks a ListWithEvent raises for each operation, in what order, and that its
 * fast count stays right. The fixture turns each callback into a line of a log, and Take() drains
 * that log, so every expectation sees just the calls made since the previous drain. The ListExd
 * tests build their own lists and look at element order, sorting and counting instead.
 */
#include "toolkit/data/collections/list_with_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kestrov::CoreExtension::ListExd;
using Kestrov::CoreExtension::ListWithEvent;

// Records the callbacks in order; "added(a,b)" names the items handed to item-added.
class ListWithEventTest : public ::testing::Test {
protected:
    ListWithEventTest() {
        list.onItemAdded = [this](std::span<const std::string> items) {
            std::string text = "added(";
            for (std::size_t i = 0; i < items.size(); ++i)
                text += (i ? "," : "") + items[i];
            calls.push_back(text + ")");
        };
        list.onItemRemoved = [this] { calls.push_back("removed"); };
        list.onListChanged = [this] { calls.push_back("changed"); };
    }
    // std::exchange leaves the log empty, so a test that skips this after its setup would see the
    // setup's calls in its next expectation.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    ListWithEvent<std::string> list;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(ListWithEventTest, EachOperationRaisesItsCallbacksInOrder) {
    list.Add("a");
    EXPECT_EQ(Take(), (Calls{"added(a)", "changed"}));
    list.AddRange(std::vector<std::string>{"b", "c", "d"});
    EXPECT_EQ(Take(), (Calls{"added(b,c,d)", "changed"}));
    // Inserting reports "changed" alone; "added" belongs to Add and AddRange. The list is now z,
    // y, a, b, c, d.
    list.Insert(0, "z");
    list.InsertRange(1, std::vector<std::string>{"y"});
    EXPECT_EQ(Take(), (Calls{"changed", "changed"}));
    EXPECT_EQ(list.FastCount(), 6);
    // Step by step: without y it is z, a, b, c, d; index 0 drops z; the predicate drops d; the
    // range drops a, leaving b, c.
    EXPECT_TRUE(list.Remove("y"));
    list.RemoveAt(0);
    EXPECT_EQ(list.RemoveAll([](const std::string& s) { return s == "d"; }), 1);
    list.RemoveRange(0, 1);
    EXPECT_EQ(Take(), (Calls{"removed", "changed", "removed", "changed", "removed", "changed", "removed", "changed"}));
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"b", "c"}));
    list.Reverse();
    list.Sort();
    // Clear raises "changed" without "removed", even though elements go away.
    list.Clear();
    EXPECT_EQ(Take(), (Calls{"changed", "changed", "changed"}));
    EXPECT_EQ(list.FastCount(), 0);
    EXPECT_EQ(list.Count(), 0);
}

// Only removals that happened are reported.
TEST_F(ListWithEventTest, RemovingNothingRaisesNothing) {
    list.Add("a");
    Take();
    EXPECT_FALSE(list.Remove("x"));
    EXPECT_EQ(list.RemoveAll([](const std::string&) { return false; }), 0);
    // Index 1 is the end of this one-element list; a zero count there is accepted as an empty
    // range.
    list.RemoveRange(1, 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(list.FastCount(), 1);
}

TEST_F(ListWithEventTest, FailingOperationsRaiseNothingAndKeepTheCount) {
    list.Add("a");
    Take();
    EXPECT_THROW(list.RemoveAt(1), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(list.Insert(3, "b"), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(list.RemoveRange(0, 2), engine::ArgumentError);
    EXPECT_THROW(list.Reverse(-1, 1), engine::ArgumentOutOfRangeError);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(list.FastCount(), 1);
}

TEST(ListExdTest, MoveSwapsAndBaseCallsReachTheOverrides) {
    ListWithEvent<char> list;
    list.AddRange(std::string("abc"));
    // A swap gives c, b, a, whereas taking a out and reinserting it at the end would give b, c, a.
    list.Move(0, 2);
    EXPECT_EQ(list.Items(), (std::vector<char>{'c', 'b', 'a'}));
    EXPECT_THROW(list.Move(0, 3), engine::ArgumentOutOfRangeError);
    int changed = 0;
    list.onListChanged = [&] { ++changed; };
    ListExd<char>& base = list;
    base.Add('d');
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(list.FastCount(), 4);
}

// An inconsistent comparison leaves a permutation of the elements (no element lost or invented).
TEST(ListExdTest, SortWithInconsistentComparisonStaysInBounds) {
    ListWithEvent<int> list;
    std::vector<int> values;
    for (int i = 0; i < 257; ++i)
        values.push_back((i * 37) % 101);
    list.AddRange(values);
    int calls = 0;
    // The answers cycle through 0, 1, -1 whatever the arguments are.
    list.Sort([&](const int&, const int&) { return (++calls % 3) - 1; });
    std::vector<int> sorted = list.Items();
    std::sort(sorted.begin(), sorted.end());
    std::sort(values.begin(), values.end());
    EXPECT_EQ(sorted, values);

    // Descending order. The values cover 0 to 100, since 37 and 101 share no factor, so b - a
    // cannot overflow and both ends are known.
    list.Sort([](const int& a, const int& b) { return b - a; });
    EXPECT_EQ(list[0], 100);
    EXPECT_EQ(list[256], 0);
}

TEST(ListExdTest, CountOfLooksAtTheCountedElements) {
    ListWithEvent<int> list(std::vector<int>{1, 2, 3, 4});
    EXPECT_EQ(list.FastCount(), 4);
    EXPECT_EQ(list.CountOf([](const int& v) { return v % 2 == 0; }), 2);
}

} // namespace
