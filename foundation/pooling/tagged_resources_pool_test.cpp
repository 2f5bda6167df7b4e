/*
 * Tests TaggedResourcesPool and its handle TaggedResources on a single thread. The pool tests
 * check what is stored under a name, what the out parameter holds after failure and when the
 * constructor runs. The handle tests follow a value from UsingResources through a local
 * replacement to the write-back on disposal. The last ones re-enter the pool from a ForEach action
 * or a constructor, which the recursive lock permits.
 */
#include "engine/base/error.h"
#include "foundation/pooling/tagged_resources_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Kestrov::Utilities::TaggedResources;
using Kestrov::Utilities::TaggedResourcesPool;

using Text = std::shared_ptr<std::string>;

struct CountingPool {
    int constructed = 0;
    // The running number goes into the text, so the first value reads "made 1" and a needless
    // second construction would be recognisable.
    TaggedResourcesPool<Text> pool{[this] {
        ++constructed;
        return std::make_shared<std::string>("made " + std::to_string(constructed));
    }};
};

TEST(TaggedResourcesPoolTest, CreateStoresOnceAndNeverHandsOutTheStoredValue) {
    CountingPool counting;
    Text created;
    EXPECT_TRUE(counting.pool.TryCreateResources("a", created));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(*created, "made 1");
    EXPECT_EQ(counting.pool.GetResources("a"), created);

    // Starts non-null so that the null below proves a failed call resets the out parameter.
    Text second = std::make_shared<std::string>("reset me");
    EXPECT_FALSE(counting.pool.TryCreateResources("a", second));
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(counting.pool.GetResources("a"), created);

    // Null here means the name was already taken; the stored value is still there and is not
    // returned.
    EXPECT_EQ(counting.pool.CreateResources("a"), nullptr);
    EXPECT_EQ(counting.constructed, 1);
}

TEST(TaggedResourcesPoolTest, InitializerPreparesEveryCreatedValue) {
    // The constructor's 1 passes through the initializer before it is stored, so both the returned
    // and the stored value are 11.
    TaggedResourcesPool<int> pool([] { return 1; }, [](int value) { return value + 10; });
    EXPECT_EQ(pool.CreateResources("x"), 11);
    EXPECT_EQ(pool.GetResources("x"), 11);
}

TEST(TaggedResourcesPoolTest, WithoutDelegatesTheDefaultIsStored) {
    TaggedResourcesPool<Text> pool;
    Text created = std::make_shared<std::string>("reset me");
    EXPECT_TRUE(pool.TryCreateResources("x", created));
    EXPECT_EQ(created, nullptr);
    // Contains looks only at the name, so an entry whose value is null still counts as stored.
    EXPECT_TRUE(pool.Contains("x"));
    EXPECT_EQ(pool.Count(), 1u);
}

TEST(TaggedResourcesPoolTest, GetOrCreateIsTrueWhetherFoundOrCreated) {
    CountingPool counting;
    Text first;
    EXPECT_TRUE(counting.pool.TryGetOrCreateResources("a", first));
    Text again;
    EXPECT_TRUE(counting.pool.TryGetOrCreateResources("a", again));
    EXPECT_EQ(again, first);
    EXPECT_EQ(counting.pool.GetOrCreateResources("a"), first);
    EXPECT_EQ(counting.constructed, 1);
}

TEST(TaggedResourcesPoolTest, EmptyNameIsAbsentEverywhere) {
    CountingPool counting;
    auto& pool = counting.pool;
    Text out = std::make_shared<std::string>("reset me");
    EXPECT_FALSE(pool.TryGetOrCreateResources("", out));
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(pool.TryCreateResources("", out));
    EXPECT_FALSE(pool.TryGetResources("", out));
    EXPECT_EQ(pool.GetOrCreateResources(""), nullptr);
    EXPECT_EQ(pool.CreateResources(""), nullptr);
    EXPECT_FALSE(pool.Contains(""));
    EXPECT_FALSE(pool.ReplaceResources("", std::make_shared<std::string>("v")));
    EXPECT_FALSE(pool.RemoveResources(""));
    {
        // The handle does have a pool, only with an empty name. Its destructor therefore calls
        // ReplaceResources, which refuses that name and stores nothing.
        TaggedResources<Text> handle = pool.UsingResources("");
        EXPECT_EQ(handle.Resources(), nullptr);
    }
    EXPECT_EQ(pool.Count(), 0u);
    // The empty name is rejected before any delegate is called.
    EXPECT_EQ(counting.constructed, 0);
}

TEST(TaggedResourcesPoolTest, ReplaceOnlyOverwritesAStoredNameWithAPresentValue) {
    CountingPool counting;
    auto& pool = counting.pool;
    EXPECT_FALSE(pool.ReplaceResources("absent", std::make_shared<std::string>("v")));
    EXPECT_FALSE(pool.Contains("absent"));

    Text stored = pool.CreateResources("a");
    // A null pointer counts as missing, so it cannot overwrite a value; removing an entry takes
    // RemoveResources.
    EXPECT_FALSE(pool.ReplaceResources("a", nullptr));
    EXPECT_EQ(pool.GetResources("a"), stored);

    auto replacement = std::make_shared<std::string>("replacement");
    EXPECT_TRUE(pool.ReplaceResources("a", replacement));
    EXPECT_EQ(pool.GetResources("a"), replacement);
}

TEST(TaggedResourcesPoolTest, ValueOfAValueTypeAlwaysCountsAsPresent) {
    TaggedResourcesPool<int> pool([] { return 5; });
    pool.CreateResources("n");
    // 0 equals the default int but is still a present value, unlike a null pointer.
    EXPECT_TRUE(pool.ReplaceResources("n", 0));
    EXPECT_EQ(pool.GetResources("n"), 0);
}

TEST(TaggedResourcesTest, DisposeWritesTheReplacedValueBackUnderItsName) {
    CountingPool counting;
    auto replacement = std::make_shared<std::string>("replacement");
    {
        TaggedResources<Text> handle = counting.pool.UsingResources("a");
        EXPECT_EQ(*handle.Resources(), "made 1");
        handle.ReplaceResources(replacement);
        EXPECT_NE(counting.pool.GetResources("a"), replacement); // not before disposal
    }
    EXPECT_EQ(counting.pool.GetResources("a"), replacement);
}

TEST(TaggedResourcesTest, DisposeAfterTheNameWasRemovedWritesNothing) {
    CountingPool counting;
    {
        TaggedResources<Text> handle = counting.pool.UsingResources("a");
        EXPECT_TRUE(counting.pool.RemoveResources("a"));
        handle.ReplaceResources(std::make_shared<std::string>("late"));
        // Dispose marks the handle as done, then ReplaceResources finds no entry and returns
        // false, so the name is not brought back. The destructor sees the mark and does not try
        // again.
        handle.Dispose();
    }
    EXPECT_FALSE(counting.pool.Contains("a"));
    EXPECT_EQ(counting.pool.Count(), 0u);
}

TEST(TaggedResourcesTest, DefaultHandleCannotBeDisposedButMayBeDestroyed) {
    TaggedResources<int> handle;
    // Only the explicit call throws. The destructor tests for a null pool first, since an
    // exception leaving it would terminate the program.
    EXPECT_THROW(handle.Dispose(), engine::InvalidOperationError);
}

TEST(TaggedResourcesTest, MovedHandleWritesBackOnce) {
    TaggedResourcesPool<int> pool([] { return 1; });
    {
        TaggedResources<int> outer;
        {
            TaggedResources<int> inner = pool.UsingResources("n");
            inner.ReplaceResources(2);
            // The move sets inner's pool to null, so its destructor skips the write-back. outer
            // had no pool before, so the assignment has nothing to dispose first.
            outer = std::move(inner);
        }
        EXPECT_EQ(pool.GetResources("n"), 1);
        // Stores a different value so that outer's write-back shows: the entry goes from 1 to 3
        // here and to 2 when outer ends.
        pool.ReplaceResources("n", 3);
    }
    EXPECT_EQ(pool.GetResources("n"), 2);
}

TEST(TaggedResourcesPoolTest, ForEachWalksInNameOrderAndAMissingActionDoesNothing) {
    TaggedResourcesPool<std::string> pool;
    // Names are added out of order on purpose; with no constructor each one starts as an empty
    // string.
    for (const char* name : {"b", "c", "a"})
        pool.CreateResources(name);
    pool.ReplaceResources("a", "A");
    pool.ReplaceResources("b", "B");
    pool.ReplaceResources("c", "C");
    std::string seen;
    pool.ForEach([&](const std::string& value) { seen += value; });
    EXPECT_EQ(seen, "ABC");
    // An empty function is caught up front; calling it would throw std::bad_function_call.
    pool.ForEach({});
}

TEST(TaggedResourcesPoolTest, ActionThatAddsOrRemovesEntriesMakesTheWalkFail) {
    struct Case {
        const char* what;
        void (*change)(TaggedResourcesPool<int>&);
        // Each case starts with "a" and "b", so removing one leaves 1, adding "z" gives 3 and
        // clearing gives 0.
        std::size_t countAfter;
    };
    const Case cases[] = {
        {"remove the entry being visited", [](TaggedResourcesPool<int>& p) { p.RemoveResources("a"); }, 1},
        {"add an entry", [](TaggedResourcesPool<int>& p) { p.CreateResources("z"); }, 3},
        {"clear", [](TaggedResourcesPool<int>& p) { p.Clear(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaggedResourcesPool<int> pool([] { return 7; });
        pool.CreateResources("a");
        pool.CreateResources("b");
        int visits = 0;
        EXPECT_THROW(pool.ForEach([&](const int&) {
            ++visits;
            c.change(pool);
        }),
                     engine::InvalidOperationError);
        // The first visit raises the version, and ForEach compares it before advancing, so "b" is
        // not visited.
        EXPECT_EQ(visits, 1);
        EXPECT_EQ(pool.Count(), c.countAfter); // the change itself stands
    }
}

TEST(TaggedResourcesPoolTest, ActionMayReplaceValuesAndRemovingAnAbsentNameIsNoChange) {
    TaggedResourcesPool<int> pool([] { return 1; });
    pool.CreateResources("a");
    pool.CreateResources("b");
    // Neither call touches the version: replacing assigns to the existing entry, and removing an
    // absent name returns before the increment. The walk therefore reaches both entries.
    pool.ForEach([&](const int&) {
        pool.ReplaceResources("a", 5);
        pool.RemoveResources("absent");
    });
    EXPECT_EQ(pool.GetResources("a"), 5);
}

TEST(TaggedResourcesPoolTest, ConstructorMayCallBackIntoItsPool) {
    TaggedResourcesPool<int> pool;
    bool nested = false;
    pool.SetConstructor([&] {
        // Reentrant: creating another entry from inside a creation.
        if (!nested) {
            // Set before the nested call, because that call runs this same constructor again and
            // would otherwise recurse without end.
            nested = true;
            pool.CreateResources("inner");
        }
        return 3;
    });
    EXPECT_EQ(pool.GetOrCreateResources("outer"), 3);
    EXPECT_TRUE(pool.Contains("inner"));
    // "inner" is stored while "outer" is still being constructed; "outer" is inserted afterwards,
    // which makes two.
    EXPECT_EQ(pool.Count(), 2u);
}

} // namespace
