/*
 * Pins down the rules of Event, Subscription and Signal: the order of a raise, the effect of
 * changes made during one, what a copy or move carries, and when a subscription removes its
 * listener. Listeners write into a Trace or a vector and the tests compare the whole sequence, so
 * a missing, extra or misplaced call shows up. The signal tests also use the process-wide
 * registry, whose reset clears every live signal.
 */
#include "engine/base/error.h"
#include "engine/base/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::ListenerToken;
using engine::Signal;
using engine::Subscription;

// Records the order in which listeners ran.
struct Trace {
    std::vector<std::string> calls;
    std::function<void()> Note(std::string name) {
        // The closure keeps a pointer to this Trace, so the Trace must stay in place and outlive
        // every raise that can reach it; the tests declare it before the event.
        return [this, name] { calls.push_back(name); };
    }
};

TEST(EventTest, PersistentListenersRunFirstThenRunTimeOnesInOrderOfAdding) {
    Trace trace;
    Event<> event;
    // Run-time and persistent listeners are added alternately, so the order of adding alone could
    // not give the expected sequence.
    event.AddListener(trace.Note("run1"));
    event.SetPersistentListeners({trace.Note("scene1"), trace.Note("scene2")});
    event.AddListener(trace.Note("run2"));
    event.AddPersistentListener(trace.Note("scene3"));
    event.Invoke();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"scene1", "scene2", "scene3", "run1", "run2"}));
    EXPECT_EQ(event.ListenerCount(), 2);
    EXPECT_EQ(event.PersistentListenerCount(), 3);
}

TEST(EventTest, ListenerAddedDuringRaiseRunsNextRaise) {
    Trace trace;
    Event<> event;
    event.AddListener([&] {
        trace.calls.push_back("first");
        // True only in the first raise: the second one has already pushed another "first", making
        // the size 2, so "late" is added once.
        if (trace.calls.size() == 1)
            event.AddListener(trace.Note("late"));
    });
    event.Invoke();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"first"}));
    event.Invoke();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(EventTest, ListenerRemovedDuringRaiseStillRunsThisRaiseButNotTheNext) {
    Trace trace;
    Event<> event;
    // Declared early and captured by reference, because the removing listener has to be added
    // first, before this token exists.
    ListenerToken second;
    event.AddListener([&] {
        trace.calls.push_back("first");
        event.RemoveListener(second);
    });
    second = event.AddListener(trace.Note("second"));
    event.Invoke();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"first", "second"}));
    event.Invoke();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(EventTest, TokensRemoveExactlyTheirListener) {
    Trace trace;
    Event<> event;
    Event<> other;
    const ListenerToken a = event.AddListener(trace.Note("a"));
    const ListenerToken b = event.AddListener(trace.Note("b"));
    const ListenerToken foreign = other.AddListener(trace.Note("foreign"));
    EXPECT_TRUE(a.IsSet());
    EXPECT_NE(a, b);
    // Ids come from one counter shared by all events, so the foreign token matches no entry here.
    EXPECT_FALSE(event.RemoveListener(foreign));
    EXPECT_FALSE(event.RemoveListener(ListenerToken()));
    EXPECT_TRUE(event.RemoveListener(a));
    EXPECT_FALSE(event.RemoveListener(a));
    event.Invoke();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"b"}));

    event.SetPersistentListeners({trace.Note("scene")});
    event.RemoveAllListeners(); // run-time listeners only
    event.Invoke();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"b", "scene"}));
}

TEST(EventTest, ArgumentsPassByReferenceToEveryListener) {
    Event<const std::string&, int> event;
    std::vector<const std::string*> seen;
    int sum = 0;
    for (int i = 0; i < 2; ++i) {
        event.AddListener([&](const std::string& text, int n) {
            // Equal addresses show that the reference reaches both listeners without a copy of the
            // string.
            seen.push_back(&text);
            sum += n;
        });
    }
    const std::string text = "payload";
    event.Invoke(text, 5);
    EXPECT_EQ(seen, (std::vector<const std::string*>{&text, &text}));
    EXPECT_EQ(sum, 10);

    // A by-value argument reaches every listener whole (no listener can move it away from the next).
    Event<std::string> byValue;
    std::vector<std::string> got;
    byValue.AddListener([&](std::string s) { got.push_back(std::move(s)); });
    // Invoke passes its parameter as an lvalue, so each listener moves from its own copy of "x".
    byValue.AddListener([&](std::string s) { got.push_back(std::move(s)); });
    byValue.Invoke("x");
    EXPECT_EQ(got, (std::vector<std::string>{"x", "x"}));
}

TEST(EventTest, ThrowingListenerStopsTheRaiseAndReachesTheCaller) {
    Trace trace;
    Event<> event;
    event.AddListener([] { throw std::runtime_error("boom"); });
    event.AddListener(trace.Note("after"));
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_TRUE(trace.calls.empty());
    // nullptr becomes an empty std::function, which AddListener rejects before it takes an id.
    EXPECT_THROW(event.AddListener(nullptr), engine::ArgumentNullError);
}

TEST(EventTest, EventDestroyedByItsOwnListenerFinishesTheSnapshot) {
    // Run under ASan this shows the raise never touches the freed event.
    auto event = std::make_unique<Event<int>>();
    std::vector<int> seen;
    event->AddListener([&](int v) {
        seen.push_back(v);
        event.reset();
    });
    // Runs after the first listener has destroyed the event, since the snapshot shares ownership
    // of the callable; 4 * 10 gives the 40 expected below.
    event->AddListener([&](int v) { seen.push_back(v * 10); });
    event->Invoke(4);
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(seen, (std::vector<int>{4, 40}));
}

TEST(EventTest, CopyCarriesPersistentListenersOnlyAndMoveKeepsSubscriptions) {
    Trace trace;
    Event<> original;
    original.SetPersistentListeners({trace.Note("scene")});
    original.AddListener(trace.Note("run"));
    Event<> copy = original;
    EXPECT_EQ(copy.PersistentListenerCount(), 1);
    EXPECT_EQ(copy.ListenerCount(), 0);

    Event<> source;
    Subscription sub = source.Subscribe(trace.Note("moved"));
    // The move hands over the shared state itself. The subscription points weakly at that state,
    // not at the Event object, so its Reset finds the listener in target.
    Event<> target = std::move(source);
    target.Invoke();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"moved"}));
    sub.Reset();
    EXPECT_EQ(target.ListenerCount(), 0);
}

TEST(SubscriptionTest, RemovesItsListenerWhenDestroyedResetOrReplaced) {
    Trace trace;
    Event<> event;
    {
        Subscription scoped(event, event.AddListener(trace.Note("scoped")));
        EXPECT_TRUE(scoped.IsSet());
        EXPECT_EQ(event.ListenerCount(), 1);
    }
    EXPECT_EQ(event.ListenerCount(), 0);

    Subscription a = event.Subscribe(trace.Note("a"));
    Subscription moved = std::move(a);
    EXPECT_FALSE(a.IsSet()); // NOLINT(bugprone-use-after-move): moved-from is empty by contract
    EXPECT_EQ(event.ListenerCount(), 1);
    // The right side runs first, so "b" is already added when the assignment removes "a"; for a
    // moment both are listening.
    moved = event.Subscribe(trace.Note("b")); // assigning drops the old listener
    event.Invoke();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"b"}));

    // After Release nothing removes the listener automatically; the returned token is the
    // remaining way to remove it alone.
    const ListenerToken kept = moved.Release();
    EXPECT_FALSE(moved.IsSet());
    EXPECT_EQ(event.ListenerCount(), 1);
    EXPECT_TRUE(event.RemoveListener(kept));
}

TEST(SubscriptionTest, OutlivingTheEventIsHarmless) {
    Subscription sub;
    {
        Event<int> event;
        sub = event.Subscribe([](int) {});
    }
    // The state died with the event, so the weak pointer no longer locks and Reset just clears the
    // fields.
    sub.Reset();
    EXPECT_FALSE(sub.IsSet());
}

struct Announcer {
    // Being static, this signal keeps its listeners from one test to the next unless they are
    // removed.
    static inline Signal<int> Changed;
};

TEST(SignalTest, FollowsEventRulesAndResetsThroughTheRegistry) {
    std::vector<int> seen;
    Subscription sub(Announcer::Changed, Announcer::Changed.AddListener([&](int v) { seen.push_back(v); }));
    // No subscription owns this listener, which captures the local vector; the registry reset
    // below removes it before the vector goes out of scope.
    Announcer::Changed.AddListener([&](int v) { seen.push_back(-v); });
    Announcer::Changed.Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{3, -3}));
    sub.Reset();
    EXPECT_EQ(Announcer::Changed.ListenerCount(), 1);

    Signal<> local;
    local.AddListener([] {});
    // Changed and local make two; the lower bound leaves room for other signals in the same test
    // program.
    EXPECT_GE(engine::detail::LiveSignalCountForTesting(), 2);
    engine::detail::ResetAllSignalsForTesting();
    EXPECT_EQ(Announcer::Changed.ListenerCount(), 0);
    EXPECT_EQ(local.ListenerCount(), 0);
}

TEST(SignalTest, UnregistersWhenDestroyed) {
    // Counts relative to a baseline, because static signals such as Announcer::Changed are
    // registered too.
    const int before = engine::detail::LiveSignalCountForTesting();
    {
        Signal<> local;
        EXPECT_EQ(engine::detail::LiveSignalCountForTesting(), before + 1);
    }
    EXPECT_EQ(engine::detail::LiveSignalCountForTesting(), before);
    engine::detail::ResetAllSignalsForTesting(); // must not touch the destroyed one
}

} // namespace
