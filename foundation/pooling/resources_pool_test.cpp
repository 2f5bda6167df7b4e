/*
 * Tests ResourcesPool and its handle PooledResource through what callers can observe: which object
 * comes back, how many are free and how often the constructor ran. Most single-threaded tests use
 * shared_ptr, since a kept copy lets them compare identity after the object went back to the pool.
 * The later tests cover delegates that re-enter the pool, a throwing initializer and use from
 * several threads. FreeCount is relative to the calling thread: instances cached by another live
 * thread are not included.
 */
#include "foundation/pooling/resources_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kestrov::Utilities::PooledResource;
using Kestrov::Utilities::ResourcesPool;

using Text = std::shared_ptr<std::string>;

// Counts constructions so a test can tell a reused instance from a new one.
struct CountingTextPool {
    int constructed = 0;
    // The lambda captures this, so the count goes to this very object; it must stay where it was
    // built for as long as the pool is used.
    ResourcesPool<Text> pool{[this] {
        ++constructed;
        return std::make_shared<std::string>("new");
    }};
};

TEST(ResourcesPoolTest, WithoutConstructorGivesDefaultUntilSomethingIsPushed) {
    ResourcesPool<Text> pool;
    EXPECT_EQ(pool.NewInstance(), nullptr);

    auto pushed = std::make_shared<std::string>("kept");
    pool.PushInstance(pushed);
    EXPECT_EQ(pool.NewInstance(), pushed);
    // Taking an instance removes it from the pool, so the second call finds nothing and is back to
    // the null default.
    EXPECT_EQ(pool.NewInstance(), nullptr);
}

TEST(ResourcesPoolTest, InitializerEmptiesReusedAndNewBuilders) {
    ResourcesPool<Text> pool([] { return std::make_shared<std::string>("from constructor"); },
                             [](Text builder) {
                                 // The pointer is passed by value but the string is shared, so
                                 // clear() acts on the very object the caller receives.
                                 builder->clear();
                                 return builder;
                             });
    Text fresh = pool.NewInstance();
    EXPECT_EQ(*fresh, "");

    *fresh = "left over";
    // fresh keeps its own reference after the push, which makes the identity check below possible.
    pool.PushInstance(fresh);
    Text reused = pool.NewInstance();
    EXPECT_EQ(reused, fresh);
    EXPECT_EQ(*reused, "");
}

TEST(ResourcesPoolTest, InitializerMayHandOutAnotherObject) {
    auto replacement = std::make_shared<std::string>("replacement");
    // The caller gets whatever the initializer returns, not the instance taken from the pool, so
    // the pushed string is dropped here.
    ResourcesPool<Text> pool({}, [&](Text) { return replacement; });
    pool.PushInstance(std::make_shared<std::string>("pushed"));
    EXPECT_EQ(pool.NewInstance(), replacement);
}

TEST(ResourcesPoolTest, InstancePushedTwiceIsHeldOnce) {
    CountingTextPool counting;
    auto instance = std::make_shared<std::string>("twice");
    counting.pool.PushInstance(instance);
    counting.pool.PushInstance(instance);
    // Held twice, the same object could be given to two callers at once.
    EXPECT_EQ(counting.pool.FreeCount(), 1u);

    EXPECT_EQ(counting.pool.NewInstance(), instance);
    // The single entry is used up, so this call has to construct: constructed goes from 0 to 1.
    Text second = counting.pool.NewInstance();
    EXPECT_NE(second, instance);
    EXPECT_EQ(*second, "new");
    EXPECT_EQ(counting.constructed, 1);
}

TEST(ResourcesPoolTest, MissingInstanceIsNotPushed) {
    CountingTextPool counting;
    counting.pool.PushInstance(nullptr);
    EXPECT_EQ(counting.pool.FreeCount(), 0u);
    // Had the null been stored, it would come out here instead of a constructed string.
    EXPECT_NE(counting.pool.NewInstance(), nullptr);
    EXPECT_EQ(counting.constructed, 1);
}

TEST(ResourcesPoolTest, ReusesNodesAcrossManyCycles) {
    // Exercises the node recycling: every instance taken and pushed again must stay distinct and findable.
    ResourcesPool<std::unique_ptr<int>> pool([] { return std::make_unique<int>(0); });
    std::vector<std::unique_ptr<int>> out;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i)
            out.push_back(pool.NewInstance());
        for (auto& instance : out)
            pool.PushInstance(std::move(instance));
        // The moves left five null pointers behind; without this the next round would push them
        // again along with the live ones.
        out.clear();
        // Were instances constructed anew instead of reused, this would read 5, 10, 15 over the
        // three rounds.
        EXPECT_EQ(pool.FreeCount(), 5u);
    }
}

TEST(PooledResourceTest, ReturnsItsResourceOnceHoweverOftenDisposed) {
    CountingTextPool counting;
    {
        PooledResource<Text> handle = counting.pool.UsingInstance();
        Text taken = handle;
        handle.Dispose();
        handle.Dispose();
        EXPECT_EQ(counting.pool.FreeCount(), 1u);
        // Takes the instance out again before the scope ends. Left inside, a second push by the
        // destructor would go unnoticed, because a duplicate is held only once.
        EXPECT_EQ(counting.pool.NewInstance(), taken);
    } // the destructor of a disposed handle pushes nothing more
    EXPECT_EQ(counting.pool.FreeCount(), 0u);
}

TEST(PooledResourceTest, DefaultHandleDisposesNothing) {
    PooledResource<Text> handle;
    // Unlike a default TaggedResources, which throws here, this handle accepts Dispose and does
    // nothing.
    handle.Dispose();
    EXPECT_EQ(handle.Resource(), nullptr);
}

TEST(PooledResourceTest, ScopeEndReturnsTheResourceAndAMoveHandsTheDutyOver) {
    CountingTextPool counting;
    Text taken;
    {
        PooledResource<Text> outer;
        {
            PooledResource<Text> inner = counting.pool.UsingInstance();
            taken = inner.Resource();
            outer = std::move(inner);
        }
        // inner has been destroyed by now; a count of 1 would mean it still returned the instance
        // that outer holds.
        EXPECT_EQ(counting.pool.FreeCount(), 0u);
    }
    EXPECT_EQ(counting.pool.FreeCount(), 1u);
    EXPECT_EQ(counting.pool.NewInstance(), taken);
}

TEST(ResourcesPoolTest, DelegatesMayCallBackIntoTheirPool) {
    ResourcesPool<Text> pool;
    auto spare = std::make_shared<std::string>("spare");
    // 99 cannot be a real count here, so reading 0 later proves that the constructor ran.
    std::size_t freeSeenInside = 99;
    pool.SetConstructor([&] {
        freeSeenInside = pool.FreeCount();
        return std::make_shared<std::string>("made");
    });
    // The initializer replaces itself while it runs and pushes another instance.
    pool.SetInitializer([&](Text builder) {
        // This replaces the stored function while its body is still running, so the pool must not
        // be executing the stored object itself.
        pool.SetInitializer({});
        pool.PushInstance(spare);
        return builder;
    });
    Text made = pool.NewInstance();
    EXPECT_EQ(*made, "made");
    EXPECT_EQ(freeSeenInside, 0u);
    EXPECT_FALSE(pool.Initializer());
    // spare was pushed during the first call and now comes out as it is, with no initializer left
    // to run.
    EXPECT_EQ(pool.NewInstance(), spare);
}

TEST(ResourcesPoolTest, InitializerErrorPassesThroughLosesTheInstanceAndReleasesTheLock) {
    // The explicit return type is needed: a body that only throws would deduce void, which does
    // not fit the initializer's signature.
    ResourcesPool<Text> pool({}, [](Text) -> Text { throw std::runtime_error("initializer failed"); });
    pool.PushInstance(std::make_shared<std::string>("lost"));
    EXPECT_THROW(pool.NewInstance(), std::runtime_error);
    // Another thread must be able to take the lock now.
    std::size_t freeCount = 99;
    // A check from this thread could succeed on a reentrant lock that was still held; another
    // thread would block instead.
    std::thread other([&] { freeCount = pool.FreeCount(); });
    other.join();
    EXPECT_EQ(freeCount, 0u);
}

TEST(ResourcesPoolTest, ConcurrentUsersNeverShareAnInstance) {
    struct Item {
        std::atomic<bool> inUse{false};
    };
    constexpr int kThreads = 8;
    constexpr int kCycles = 20000;
    std::atomic<int> constructed{0};
    std::atomic<int> sharedUses{0};
    ResourcesPool<std::unique_ptr<Item>> pool([&] {
        constructed.fetch_add(1);
        return std::make_unique<Item>();
    });

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kCycles; ++i) {
                PooledResource<std::unique_ptr<Item>> handle = pool.UsingInstance();
                Item& item = *handle.Resource();
                // exchange returns the previous flag, so true means another thread is using the
                // same item at this moment.
                if (item.inUse.exchange(true))
                    sharedUses.fetch_add(1);
                // Must come before the handle's destructor returns the item, or the next holder
                // could find the flag still set and count a false sharing.
                item.inUse.store(false);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(sharedUses.load(), 0);
    // A new instance is made only when every existing one is held, and each thread holds at most one.
    EXPECT_LE(constructed.load(), kThreads);
    // The threads have ended, so instances they had cached must be back in the pool: if 3 were
    // made, 3 are free.
    EXPECT_EQ(pool.FreeCount(), static_cast<std::size_t>(constructed.load()));
}

TEST(ResourcesPoolTest, PoolMayEndWhileAnotherThreadCachesItsInstances) {
    struct Item {
        // Paired with the destructor, this leaves the counter above 0 after a leak and below 0
        // after a double destruction.
        explicit Item(std::atomic<int>& alive) : alive(&alive) { alive.fetch_add(1); }
        ~Item() { alive->fetch_sub(1); }
        std::atomic<int>* alive;
    };
    std::atomic<int> alive{0};
    auto pool = std::make_unique<ResourcesPool<std::unique_ptr<Item>>>([&] { return std::make_unique<Item>(alive); });
    std::promise<void> cached;
    std::promise<void> poolGone;
    std::thread user([&, gone = poolGone.get_future()] {
        pool->UsingInstance(); // taken and given back: now in this thread's cache
        cached.set_value();
        gone.wait();
        // A pool of the same type at the same address, maybe: the cache must not take it for the old one.
        ResourcesPool<std::unique_ptr<Item>> next([&] { return std::make_unique<Item>(alive); });
        EXPECT_EQ(next.FreeCount(), 0u);
        next.UsingInstance();
        EXPECT_EQ(next.FreeCount(), 1u);
    });
    // Wait until the user thread has left the pool; resetting it earlier would destroy it during
    // that thread's call.
    cached.get_future().wait();
    EXPECT_EQ(pool->FreeCount(), 0u) << "the other thread's cache is not counted here";
    pool.reset();
    poolGone.set_value();
    // Joining ends the thread and with it its cache and the second pool, so the counter is final
    // when read.
    user.join();
    EXPECT_EQ(alive.load(), 0) << "every instance was destroyed, none twice";
}

TEST(ResourcesPoolTest, ThreadCacheTakesTheNewInitializer) {
    ResourcesPool<std::unique_ptr<int>> pool([] { return std::make_unique<int>(0); });
    pool.PushInstance(std::make_unique<int>(5));
    EXPECT_EQ(*pool.NewInstance(), 5);
    // Puts the instance back before the initializer changes, so the next take must apply the new
    // one to an already pooled value: 5 becomes 7.
    pool.PushInstance(std::make_unique<int>(5));
    pool.SetInitializer([](std::unique_ptr<int> value) {
        *value = 7;
        return value;
    });
    EXPECT_EQ(*pool.NewInstance(), 7);
}

} // namespace
