/*
 * Exercises the context with real worker threads while the test thread plays the main thread and
 * pumps by hand. The fixture registers that thread and a fresh context before each test and
 * unregisters them afterwards. Tests that need a blocked sender start a worker, spin until its
 * item is queued, then pump or destroy the context before joining.
 */
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/runtime/main_thread.h"
#include "engine/runtime/synchronization_context.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {

class SynchronizationContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::SetToCurrentThread();
        SynchronizationContext::SetMain(context.get());
    }
    void TearDown() override {
        SynchronizationContext::SetMain(nullptr);
        MainThread::Clear();
    }
    // Spins (no sleeping) until `count` actions are queued.
    void AwaitPending(int count) {
        while (context->PendingCount() < count)
            std::this_thread::yield();
    }

    std::unique_ptr<SynchronizationContext> context = std::make_unique<SynchronizationContext>();
};

TEST_F(SynchronizationContextTest, PostedActionsRunAtThePumpInOrder) {
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            context->Post([&ran, i] { ran.push_back(i); });
    });
    // Joining first puts 0, 1 and 2 in the queue before 3 is posted, which fixes the expected
    // order.
    worker.join();
    context->Post([&] {
        ran.push_back(3);
        context->Post([&] { ran.push_back(4); }); // waits for the next pump
    });
    EXPECT_TRUE(ran.empty());
    // Takes four items; the fourth then posts into the emptied queue, which leaves one for the
    // second pump.
    context->Pump();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    context->Pump();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(SynchronizationContextTest, SendRunsInlineOnTheMainThreadAndWaitsElsewhere) {
    bool inline_ = false;
    context->Send([&] { inline_ = true; });
    EXPECT_TRUE(inline_);
    EXPECT_EQ(SynchronizationContext::Current(), context.get());

    std::atomic<bool> sent{false};
    std::atomic<bool> returned{false};
    // Starts non-null, so the null check at the end proves that the worker wrote it.
    SynchronizationContext* seenOffMain = context.get();
    std::thread worker([&] {
        seenOffMain = SynchronizationContext::Current();
        context->Send([&] { sent = true; });
        returned = true;
    });
    // Once the item is queued the worker cannot return before a pump, so the check below does not
    // race with it.
    AwaitPending(1);
    EXPECT_FALSE(returned.load()) << "the sender blocks until the main thread runs the action";
    context->Pump();
    worker.join();
    EXPECT_TRUE(sent.load());
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(seenOffMain, nullptr) << "no context on other threads";
}

TEST_F(SynchronizationContextTest, ExceptionsGoToTheSenderOrToTheLog) {
    LogCapture log;
    bool senderCaught = false;
    std::thread worker([&] {
        try {
            context->Send([] { throw std::runtime_error("sent failure"); });
        } catch (const std::runtime_error&) {
            senderCaught = true;
        }
    });
    // Places the sent action ahead of the two posted ones, so a single pump meets both failures
    // before it reaches `after`.
    AwaitPending(1);
    context->Post([] { throw std::runtime_error("posted failure"); });
    bool after = false;
    context->Post([&] { after = true; });
    context->Pump();
    worker.join();
    EXPECT_TRUE(senderCaught);
    EXPECT_TRUE(after) << "a failing action does not stop the pump";
    // One error for two failures: the sent one travelled to the worker instead.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "posted failure"));
}

TEST_F(SynchronizationContextTest, EndingTheContextReleasesBlockedSenders) {
    bool disposed = false;
    std::thread worker([&] {
        try {
            context->Send([] {});
        } catch (const ObjectDisposedError&) {
            disposed = true;
        }
    });
    // The sender must be in the queue before the context goes, since a Send begun later would use
    // a destroyed object.
    AwaitPending(1);
    context.reset();
    worker.join();
    EXPECT_TRUE(disposed);
    // No SetMain(nullptr) was needed: the destructor found itself registered and cleared the
    // pointer.
    EXPECT_EQ(SynchronizationContext::Main(), nullptr);
}

TEST_F(SynchronizationContextTest, RejectsEmptyActions) {
    // The empty check precedes the inline path, so Send also rejects an empty action on the main
    // thread.
    EXPECT_THROW(context->Post({}), ArgumentNullError);
    EXPECT_THROW(context->Send({}), ArgumentNullError);
}

} // namespace
} // namespace engine
