/*
 * Checks when and in what order routines run, using a frame loop driven by hand instead of a
 * world. Loop advances a clock, calls the scheduler's steps in phase order and keeps a label for
 * the current phase. Routines write marks with that label into a trace, which the tests compare
 * with expected strings. Work done ahead of the first frame is labelled "before", and work done
 * after a frame "between". Where the lifetime of a frame matters, weak pointers or a live-copy
 * counter show whether its locals were released.
 */
#include "engine/base/log.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/routine_scheduler.h"
#include "engine/runtime/time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Drives a scheduler through the frame phases of the world's loop and labels each phase
// "<frame>:<phase>", so a routine can record where it resumed.
class Loop {
public:
    // Frames and physics steps are both 0.25 s by default, giving one physics step per frame; 0.25
    // is exact in binary, so sums of it compare without rounding.
    Loop() {
        clock.SetFixedDeltaTime(0.25f);
        FrameClock::SetCurrent(&clock);
        RoutineScheduler::SetCurrent(&scheduler);
    }
    ~Loop() {
        RoutineScheduler::SetCurrent(nullptr);
        FrameClock::SetCurrent(nullptr);
    }

    void Frame(double dt = 0.25) {
        clock.BeginFrame(dt);
        const std::string f = std::to_string(clock.frameCount());
        while (clock.HasPendingFixedStep()) {
            clock.BeginFixedStep();
            phase = f + ":physics";
            scheduler.ResumePhysicsStep();
            clock.EndFixedStep();
        }
        phase = f + ":update";
        if (onUpdate)
            onUpdate();
        phase = f + ":routines";
        scheduler.ResumeFrame();
        scheduler.ResumeTasks();
        phase = f + ":end";
        scheduler.ResumeEndOfFrame();
        phase = "between";
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Called in frame 1's routine phase, Mark("b") records "b@1:routines".
    void Mark(const std::string& what) { trace.push_back(what + "@" + phase); }
    std::function<void(const std::string&)> Marker() {
        return [this](const std::string& what) { Mark(what); };
    }

    FrameClock clock;
    // Declared after the clock it refers to, so it is destroyed first.
    RoutineScheduler scheduler{clock};
    std::string phase = "before";
    std::vector<std::string> trace;
    std::function<void()> onUpdate;
};

class RoutineTest : public ::testing::Test {
protected:
    void Frame() { loop.Frame(); }
    void Frames(int count) { loop.Frames(count); }
    void Mark(const std::string& what) { loop.Mark(what); }

    Loop loop;
    RoutineScheduler& scheduler = loop.scheduler;
    FrameClock& clock = loop.clock;
    std::vector<std::string>& trace = loop.trace;
    std::function<void()>& onUpdate = loop.onUpdate;
};

// Takes the marker and the wait by value, so both live in the coroutine frame after the caller's
// temporaries are gone.
template <class Wait>
Routine WaitOnce(std::function<void(const std::string&)> mark, Wait wait) {
    mark("start");
    co_await std::move(wait);
    mark("resumed");
}

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    // The closure is kept in a named local because a coroutine lambda reaches its captures through
    // the closure object, which must still exist when the routine resumes.
    auto body = [this]() -> Routine {
        Mark("a");
        co_await NextFrame{};
        Mark("b");
    };
    RoutineHandle handle = scheduler.Start(body());
    EXPECT_EQ(trace, (std::vector<std::string>{"a@before"}));
    EXPECT_TRUE(handle.IsRunning());
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a@before", "b@1:routines"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(scheduler.RunningCount(), 0);
}

TEST(RoutineWaitTest, EachWaitResumesInItsPhase) {
    // Started in frame 1's update with frames of 0.25 s and a physics step of 0.25 s: one physics
    // step per frame, scaled and real time both at 0.25 in frame 1.
    using Mark = std::function<void(const std::string&)>;
    struct Case {
        const char* name;
        std::function<Routine(Mark)> make;
        std::string resumed;
    };
    // Half a second started at 0.25 is due at 0.75, the time of frame 3. Zero seconds is due at
    // once, but the frame stamp holds it back until frame 2. The physics wait misses frame 1,
    // whose step ran before the update, while that frame's end phase is still to come.
    const Case cases[] = {
        {"next frame", [](Mark mark) { return WaitOnce(mark, NextFrame{}); }, "resumed@2:routines"},
        {"end of frame", [](Mark mark) { return WaitOnce(mark, EndOfFrame{}); }, "resumed@1:end"},
        {"next physics step", [](Mark mark) { return WaitOnce(mark, NextPhysicsStep{}); }, "resumed@2:physics"},
        {"zero seconds", [](Mark mark) { return WaitOnce(mark, WaitSeconds{0.0f}); }, "resumed@2:routines"},
        {"half a second", [](Mark mark) { return WaitOnce(mark, WaitSeconds{0.5f}); }, "resumed@3:routines"},
        {"half a real second", [](Mark mark) { return WaitOnce(mark, WaitSecondsRealtime{0.5f}); },
         "resumed@3:routines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop loop;
        loop.onUpdate = [&] {
            if (loop.clock.frameCount() == 1)
                loop.scheduler.Start(c.make(loop.Marker()));
        };
        loop.Frames(4);
        EXPECT_EQ(loop.trace, (std::vector<std::string>{"start@1:update", c.resumed}));
    }
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroRealTimeWaitsRunOn) {
    clock.SetTimeScale(0.0f);
    scheduler.Start(WaitOnce([this](const std::string& w) { Mark("scaled " + w); }, WaitSeconds{0.5f}));
    scheduler.Start(WaitOnce([this](const std::string& w) { Mark("real " + w); }, WaitSecondsRealtime{0.5f}));
    // Frame 1 reads real time 0.25, frame 2 reads 0.5.
    Frames(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"scaled start@before", "real start@before", "real resumed@2:routines"}));
    // The scaled wait is still due at 0.5; the ten frozen frames added nothing, so it needs two
    // more and ends in frame 12.
    clock.SetTimeScale(1.0f);
    Frames(2); // scaled time 0.25, then 0.5
    EXPECT_EQ(trace.back(), "scaled resumed@12:routines");
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParent) {
    auto child = [this]() -> Routine {
        Mark("child start");
        co_await NextFrame{};
        Mark("child end");
    };
    auto parent = [this, child]() -> Routine {
        Mark("parent start");
        // Awaiting the child runs its first step at once, and when the child ends the parent goes
        // on in the same phase, with no frame lost between them.
        co_await child();
        Mark("parent after child");
    };
    scheduler.Start(parent());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start@before", "child start@before"}));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start@before", "child start@before", "child end@1:routines",
                                               "parent after child@1:routines"}));
}

TEST_F(RoutineTest, StoppingTheParentEndsTheNestedRoutineWithoutRunningTheRest) {
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    auto child = [this](std::shared_ptr<int> local) -> Routine {
        co_await WaitSeconds{10.0f};
        Mark("child rest");
        (void)local;
    };
    auto parent = [this, child](std::shared_ptr<int> local) -> Routine {
        co_await child(local);
        Mark("parent rest");
    };
    // Moved in, so the test holds no strong reference of its own. The parent and child frames each
    // hold one, and the weak pointer expires when both frames are destroyed.
    RoutineHandle handle = scheduler.Start(parent(std::move(alive)));
    Frame();
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(watch.expired()) << "both frames and their locals are gone";
    Frames(3);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, WaitingForAnotherRoutineResumesOnceItEnds) {
    auto worker = [this]() -> Routine {
        co_await NextFrame{};
        co_await NextFrame{};
        Mark("worker done");
    };
    RoutineHandle work = scheduler.Start(worker());
    auto waiter = [this](RoutineHandle other) -> Routine {
        co_await other;
        Mark("waiter");
    };
    scheduler.Start(waiter(work));
    // The worker's two waits end it in frame 2. End readies the waiter, and ResumeFrame drains the
    // ready list after its pass, so both marks carry the same phase.
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"worker done@2:routines", "waiter@2:routines"}));

    // A stopped routine releases its waiters too, in the routine phase of that frame.
    trace.clear();
    RoutineHandle endless = scheduler.Start(WaitOnce([](const std::string&) {}, WaitSeconds{100.0f}));
    scheduler.Start(waiter(endless));
    onUpdate = [&] { endless.Stop(); };
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"waiter@3:routines"}));

    // Waiting for one that already ended goes straight on.
    trace.clear();
    onUpdate = nullptr;
    scheduler.Start(waiter(endless));
    EXPECT_EQ(trace, (std::vector<std::string>{"waiter@between"}));
}

TEST_F(RoutineTest, SelfStopTakesEffectAtTheNextWait) {
    // The handle is shared because the body needs it before Start has returned one; the body's
    // first wait lets the assignment happen before the handle is used.
    auto self = std::make_shared<RoutineHandle>();
    auto body = [this](std::shared_ptr<RoutineHandle> me) -> Routine {
        co_await NextFrame{};
        // The routine is running, so this sets the stop flag and returns; the mark after it still
        // runs, and the next wait ends the routine.
        me->Stop();
        Mark("after stop");
        co_await NextFrame{};
        Mark("never");
    };
    *self = scheduler.Start(body(self));
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"after stop@1:routines"}));
    EXPECT_FALSE(self->IsRunning());
    EXPECT_EQ(scheduler.RunningCount(), 0);
}

TEST_F(RoutineTest, StopAllEndsEveryRoutine) {
    RoutineHandle a = scheduler.Start(WaitOnce([this](const std::string& w) { Mark(w); }, NextFrame{}));
    RoutineHandle b = scheduler.Start(WaitOnce([this](const std::string& w) { Mark(w); }, EndOfFrame{}));
    trace.clear();
    // The two routines sit in different wait lists; StopAll finds both through the live list.
    scheduler.StopAll();
    Frames(2);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(RoutineTest, ExceptionsAreLoggedAndEndTheRoutineUnlessAParentCatchesThem) {
    LogCapture log;
    auto thrower = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    auto catcher = [this, thrower]() -> Routine {
        try {
            co_await thrower();
        } catch (const std::runtime_error& e) {
            Mark(std::string("caught ") + e.what());
        }
        co_await NextFrame{};
        Mark("parent goes on");
    };
    RoutineHandle plain = scheduler.Start(thrower());
    scheduler.Start(catcher());
    Frames(2);
    EXPECT_FALSE(plain.IsRunning());
    // The plain thrower is logged once. The one inside the catcher surfaces at the parent's
    // co_await and is caught there, so the count stays at 1.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Routine] Exception: boom"));
    EXPECT_EQ(trace, (std::vector<std::string>{"caught boom@1:routines", "parent goes on@2:routines"}));
}

TEST_F(RoutineTest, WaitUntilTestsAtOnceThenOncePerFrame) {
    int tests = 0;
    bool open = true;
    auto gate = [&] {
        ++tests;
        return open;
    };
    scheduler.Start(WaitOnce([this](const std::string& w) { Mark(w); }, WaitUntil{gate}));
    EXPECT_EQ(trace, (std::vector<std::string>{"start@before", "resumed@before"})) << "no suspension";
    EXPECT_EQ(tests, 1);

    trace.clear();
    tests = 0;
    open = false;
    scheduler.Start(WaitOnce([this](const std::string& w) { Mark(w); }, WaitUntil{gate}));
    Frames(3);
    // One test at the co_await itself plus one in each of the three frames.
    EXPECT_EQ(tests, 4);
    open = true;
    Frame();
    EXPECT_EQ(trace.back(), "resumed@4:routines");

    trace.clear();
    // The gate is open, so the wait holds through frame 5; closing it lets frame 6 resume the
    // routine.
    scheduler.Start(WaitOnce([this](const std::string& w) { Mark(w); }, WaitWhile{[&] { return open; }}));
    Frame();
    open = false;
    Frame();
    EXPECT_EQ(trace.back(), "resumed@6:routines");
}

// A value that counts its live copies, as a Ref captured by a predicate counts its holders.
struct Held {
    // The declared copy constructor leaves no implicit move, so a moved predicate counts as
    // another copy until its source is destroyed.
    explicit Held(int* live) : live(live) { ++*live; }
    Held(const Held& other) : live(other.live) { ++*live; }
    Held& operator=(const Held&) = delete;
    ~Held() { --*live; }
    int* live;
};

// gcc 12 destroys the temporaries of a co_await operand twice when they are destroyed after the
// resumption, so `co_await WaitUntil{[held] {...}}` frees the captured value twice there (clang
// and later gcc are right). A named wait avoids the temporary; this checks both forms where the
// compiler allows.
TEST_F(RoutineTest, AWaitUntilPredicateHoldingAValueIsReleasedOnceInALoop) {
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
    constexpr bool kTemporaryFormIsSafe = false;
#else
    constexpr bool kTemporaryFormIsSafe = true;
#endif
    for (const bool named : {true, false}) {
        if (!named && !kTemporaryFormIsSafe)
            continue;
        SCOPED_TRACE(named ? "named wait" : "temporary wait");
        int live = 0;
        int rounds = 0;
        bool open = false;
        auto body = [&](bool asNamed) -> Routine {
            const Held held(&live);
            for (int i = 0; i < 3; ++i) {
                if (asNamed) {
                    WaitUntil wait{[held, &open] { return open && held.live != nullptr; }};
                    co_await std::move(wait);
                } else {
                    co_await WaitUntil{[held, &open] { return open && held.live != nullptr; }};
                }
                // WaitUntil tests at once, so a gate left open would let the next round pass
                // without suspending.
                open = false;
                ++rounds;
            }
        };
        scheduler.Start(body(named));
        for (int i = 0; i < 8; ++i) {
            // The gate opens at i = 1, 3, 5 and 7. The first three openings complete the three
            // rounds, and the last two frames run with the routine already ended.
            open = (i % 2) == 1;
            Frame();
        }
        EXPECT_EQ(rounds, 3);
        // A missed release would leave the count above zero, a double one below it.
        EXPECT_EQ(live, 0) << "every copy of the captured value released exactly once";
    }
}

TEST_F(RoutineTest, AnAsyncOperationResumesTheRoutineInTheFrameItIsDone) {
    AsyncOperation op = AsyncOperation::Create();
    scheduler.Start(WaitOnce([this](const std::string& w) { Mark(w); }, op));
    Frame();
    // Completed in frame 2's update, the operation is seen by the routine phase that follows.
    onUpdate = [&] { op.Complete(); };
    Frame();
    EXPECT_EQ(trace.back(), "resumed@2:routines");
}

TEST_F(RoutineTest, EndingTheSchedulerDestroysWaitingFrames) {
    auto local = std::make_shared<int>(1);
    std::weak_ptr<int> watch = local;
    auto body = [](std::shared_ptr<int> held) -> Routine {
        co_await WaitSeconds{5.0f};
        (void)held;
    };
    RoutineHandle handle; // outlives the scheduler and must stay safe to use
    {
        FrameClock otherClock;
        RoutineScheduler other(otherClock);
        // The routine gets the one strong reference, so the life of the int tells whether the
        // frame still exists.
        handle = other.Start(body(std::move(local)));
        EXPECT_FALSE(watch.expired());
        EXPECT_TRUE(handle.IsRunning());
    }
    // The handle still holds the state, yet the frame is gone: the scheduler's destructor ended
    // the routine through StopAll.
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(handle.IsRunning());
    handle.Stop();
}

TEST_F(RoutineTest, AnEmptyRoutineCannotStart) {
    // Start rejects the empty routine before it allocates a state.
    EXPECT_THROW(scheduler.Start(Routine()), ArgumentNullError);
}

} // namespace
} // namespace engine
