/*
 * Runs the routine builders in a test world whose frames are stepped by hand, and checks in which
 * frame, and where in that frame, they act and end. Most order checks go through a shared trace of
 * entries such as "2:action", the frame number counted from a base and then the event. A host
 * behaviour carries the routines, and stopping or deactivating it shows which routines depend on
 * it. Table cases reuse one world, so they set the base frame anew and, where routines may be left
 * waiting, stop them before the next case.
 */
#include "foundation/routines/routine_utils.h"

#include "engine/base/error.h"
#include "engine/runtime/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace RU = Kestrov::EngineExtension::RoutineUtils;
using engine::Ref;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using Trace = std::vector<std::string>;

// Global so that free coroutines and plain lambdas can write to it; it outlives a single test, so
// SetUp empties it.
Trace g_trace;
int g_baseFrame = 0;

// Frames are counted from g_baseFrame, so cases that share a world read alike.
void Mark(const std::string& what) {
    g_trace.push_back(std::to_string(Time::frameCount() - g_baseFrame) + ":" + what);
}

// Hosts routines; runs `onUpdate` once in its next Update and marks its updates when asked.
class Host : public engine::Behaviour {
public:
    std::function<void(Host&)> onUpdate;
    bool traceUpdates = false;

protected:
    void Update() override {
        if (traceUpdates)
            Mark("update");
        // The callback is taken out of the member before it runs, so it runs once, and a new one
        // that it sets is kept for the next Update.
        if (auto run = std::exchange(onUpdate, nullptr))
            run(*this);
    }
};

// With frames at 0 no wait is reached, and both marks fall in the first step.
Routine MarkFrames(std::string name, int frames) {
    Mark(name + " start");
    for (int i = 0; i < frames; ++i)
        co_await engine::NextFrame{};
    Mark(name + " end");
}

// Never ends by itself, so a chain that waits for it cannot go on to its next routine.
Routine MarkForever(std::string name) {
    while (true) {
        Mark(name);
        co_await engine::NextFrame{};
    }
}

class RoutineUtilsTest : public engine::testing::WorldFixture {
protected:
    // The base fixture is set up before the host is created, and each test gets a host of its own.
    void SetUp() override {
        WorldFixture::SetUp();
        g_trace.clear();
        g_baseFrame = 0;
        _host = engine::SceneObject::Create("Host")->AddComponent<Host>();
    }

    Ref<Host> _host;
};

TEST_F(RoutineUtilsTest, WaitUntilWhoseConditionHoldsActsInsideTheStartingCall) {
    int acted = 0;
    // The condition is tested before any wait, so the routine runs to its end inside StartRoutine
    // and the handle is already finished.
    const RoutineHandle handle = _host->StartRoutine(RU::WaitUntil([] { return true; }, [&acted] { ++acted; }));
    EXPECT_EQ(acted, 1);
    EXPECT_FALSE(handle.IsRunning());
}

// Frames of 0.5 s real time: the waited time reaches 2 s at the end of the fourth frame.
TEST_F(RoutineUtilsTest, WaitUntilTestsTheTimeOutBeforeTheConditionAndGivesUpSilently) {
    struct Case {
        const char* name;
        float timeOut;
        float timeScale;
        int trueFromFrame; // 0: never
        int endFrame;      // 0: still waiting after 8 frames
        bool acted;
        int conditionCalls; // the starting test and one per end of frame before the end
    };
    // A condition true from frame 3 is tested at the start and after frames 1, 2 and 3, which
    // makes 4 calls, and then acts. One true from frame 4 also sees 4 calls, because the time-out
    // ends the routine before a fifth. Without a time-out there is the starting test and 8 more.
    const Case cases[] = {
        {"gives up at 2 s", 2.0f, 1.0f, 0, 4, false, 4},
        {"real time runs on at time scale 0", 2.0f, 0.0f, 0, 4, false, 4},
        {"a condition met in the time-out frame comes too late", 2.0f, 1.0f, 4, 4, false, 4},
        {"a condition met a frame earlier acts", 2.0f, 1.0f, 3, 3, true, 4},
        {"no time-out keeps testing every frame", -1.0f, 1.0f, 0, 0, false, 9},
        {"a time-out of 0 is none", 0.0f, 1.0f, 0, 0, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTimeScale(c.timeScale);
        // Taken before the start, so the first stepped frame counts as 1 and trueFromFrame means
        // the same in each case.
        g_baseFrame = Time::frameCount();
        int calls = 0;
        bool acted = false;
        const RoutineHandle handle = _host->StartRoutine(RU::WaitUntil(
            [&calls, &c] {
                ++calls;
                return c.trueFromFrame > 0 && Time::frameCount() - g_baseFrame >= c.trueFromFrame;
            },
            [&acted] { acted = true; }, c.timeOut));
        int endFrame = 0;
        // The loop stops at the frame in which the routine ended; endFrame stays 0 if it is still
        // waiting after 8.
        for (int frame = 1; frame <= 8 && endFrame == 0; ++frame) {
            Step(0.5);
            if (!handle.IsRunning())
                endFrame = frame;
        }
        EXPECT_EQ(endFrame, c.endFrame);
        EXPECT_EQ(acted, c.acted);
        EXPECT_EQ(calls, c.conditionCalls);
        // Giving up must leave nothing in the log either.
        EXPECT_EQ(log().Count(), 0);
        // The cases without a time-out are still waiting here, and their lambdas refer to locals
        // of this pass, so they must stop before those go out of scope.
        _host->StopAllRoutines();
    }
}

// Frames of 0.25 s real time; a delay of 0.5 s is due in the second frame at time scale 1.
TEST_F(RoutineUtilsTest, DelaysFollowScaledOrRealTime) {
    using Builder = std::function<Routine(std::function<void()>)>;
    struct Case {
        const char* name;
        Builder build;
        bool acts;
        float timeScale;
        int endFrame; // 0: not within 8 frames
    };
    // Fits the builders that take only a time to the Builder signature: the action is dropped and
    // the time fixed at 0.5 s.
    const auto noAction = [](Routine (*build)(float)) {
        return [build](const std::function<void()>&) { return build(0.5f); };
    };
    // At time scale 2 a frame of 0.25 s counts as 0.5 s, so the delay is over in frame 1. At scale
    // 0 the scaled waits never end, while the real-time ones still end in frame 2.
    const Case cases[] = {
        {"DelaySeconds", [](auto action) { return RU::DelaySeconds(0.5f, action); }, true, 1.0f, 2},
        {"DelaySeconds twice as fast", [](auto action) { return RU::DelaySeconds(0.5f, action); }, true, 2.0f, 1},
        {"DelaySeconds frozen", [](auto action) { return RU::DelaySeconds(0.5f, action); }, true, 0.0f, 0},
        {"DelaySecondsRealtime frozen", [](auto action) { return RU::DelaySecondsRealtime(0.5f, action); }, true, 0.0f,
         2},
        {"WaitForSeconds", noAction(&RU::WaitForSeconds), false, 1.0f, 2},
        {"WaitForSeconds frozen", noAction(&RU::WaitForSeconds), false, 0.0f, 0},
        {"WaitForSecondsRealtime frozen", noAction(&RU::WaitForSecondsRealtime), false, 0.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTimeScale(c.timeScale);
        g_baseFrame = Time::frameCount();
        g_trace.clear();
        const RoutineHandle handle = _host->StartRoutine(c.build([] { Mark("action"); }));
        int endFrame = 0;
        for (int frame = 1; frame <= 8 && endFrame == 0; ++frame) {
            Step(0.25);
            if (!handle.IsRunning())
                endFrame = frame;
        }
        EXPECT_EQ(endFrame, c.endFrame);
        // The trace must hold the one action in the frame in which the routine ended; it stays
        // empty for a wait without an action and for one that never ends.
        if (c.acts && c.endFrame > 0) {
            EXPECT_EQ(g_trace, Trace{std::to_string(c.endFrame) + ":action"});
        } else {
            EXPECT_TRUE(g_trace.empty());
        }
        // A frozen delay is still waiting here and could otherwise act during a later case.
        _host->StopAllRoutines();
    }
}

TEST_F(RoutineUtilsTest, DelaySecondsStandsStillWhileFrozenAndGoesOnAfterwards) {
    int acted = 0;
    _host->StartRoutine(RU::DelaySeconds(0.5f, [&acted] { ++acted; }));
    Step(0.25); // a quarter of a second of the delay passes
    SetTimeScale(0.0f);
    // Eight frozen frames are 2 s of real time, four times the delay, and still add nothing to it.
    // The last 0.25 s after the thaw completes the 0.5 s.
    Frames(8, 0.25);
    EXPECT_EQ(acted, 0);
    SetTimeScale(1.0f);
    Step(0.25);
    EXPECT_EQ(acted, 1);
}

TEST_F(RoutineUtilsTest, DoActsAtOnceAndEndsOneFrameLaterAsWaitOneFrameDoes) {
    int acted = 0;
    const RoutineHandle doing = _host->StartRoutine(RU::Do([&acted] { ++acted; }));
    const RoutineHandle waiting = _host->StartRoutine(RU::WaitOneFrame());
    // Do has acted within StartRoutine, yet both routines still run until the next frame; the
    // count stays at 1 after it, so the action is not repeated.
    EXPECT_EQ(acted, 1);
    EXPECT_TRUE(doing.IsRunning());
    EXPECT_TRUE(waiting.IsRunning());
    Step();
    EXPECT_EQ(acted, 1);
    EXPECT_FALSE(doing.IsRunning());
    EXPECT_FALSE(waiting.IsRunning());
}

// Started in the Update of frame 1; one physics step per frame (frames of 0.25 s, step 0.25 s).
TEST_F(RoutineUtilsTest, FrameAndPhysicsWaitsActInTheNextFrameNotAfterDrawing) {
    struct Case {
        const char* name;
        Routine (*build)(std::function<void()>);
        Trace expected;
    };
    const Case cases[] = {
        {"WaitForEndOfFrame",
         &RU::WaitForEndOfFrame,
         {"1:physics", "1:update", "1:draw", "2:physics", "2:update", "2:action", "2:draw"}},
        {"WaitForEndOfPhysicsFrame",
         &RU::WaitForEndOfPhysicsFrame,
         {"1:physics", "1:update", "1:draw", "2:physics", "2:action", "2:update", "2:draw"}},
    };
    Time::SetFixedDeltaTime(0.25f);
    // The hooks serve both cases and are added once, before the loop; adding them for each case
    // would mark a frame twice.
    world().AddHook(engine::WorldHook::PhysicsStep, [] { Mark("physics"); });
    world().AddHook(engine::WorldHook::Draw, [] { Mark("draw"); });
    _host->traceUpdates = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_baseFrame = Time::frameCount();
        g_trace.clear();
        // Starting from Update fixes the place in the frame: the physics step of frame 1 has
        // already passed, so the physics wait can end only after that of frame 2.
        _host->onUpdate = [&c](Host& self) { self.StartRoutine(c.build([] { Mark("action"); })); };
        Frames(2, 0.25);
        EXPECT_EQ(g_trace, c.expected);
    }
}

TEST_F(RoutineUtilsTest, ChainStartsEachRoutineAfterThePreviousOneEnded) {
    const Ref<Host> runner = engine::SceneObject::Create("Runner")->AddComponent<Host>();
    const RoutineHandle chain = runner->StartRoutine(RU::Chain(_host, MarkFrames("first", 2), MarkFrames("second", 1)));
    Frames(4);
    // The second routine starts in frame 2, the frame in which the first one ended, with no idle
    // frame between them.
    EXPECT_EQ(g_trace, (Trace{"0:first start", "2:first end", "2:second start", "3:second end"}));
    EXPECT_FALSE(chain.IsRunning());

    // An empty chain reaches no wait and is finished when StartRoutine returns, whichever overload
    // built it.
    EXPECT_FALSE(runner->StartRoutine(RU::Chain(_host)).IsRunning());
    EXPECT_FALSE(runner->StartRoutine(RU::Chain(_host, std::vector<Routine>{})).IsRunning());
}

TEST_F(RoutineUtilsTest, ChainedRoutinesRunOnTheReceiverNotOnTheChainsHost) {
    const Ref<Host> runner = engine::SceneObject::Create("Runner")->AddComponent<Host>();
    // The second routine would mark its start and end in one step, so its absence from the trace
    // shows that the chain never reached it.
    runner->StartRoutine(RU::Chain(_host, MarkForever("tick"), MarkFrames("never", 0)));
    Step();
    runner->StopAllRoutines(); // the chain stops; the receiver's routine goes on
    Step();
    _host->sceneObject().SetActive(false); // the receiver's routine stops with it
    Step();
    // The tick in frame 2 comes after the chain was stopped, and there is none in frame 3, after
    // the receiver was deactivated.
    EXPECT_EQ(g_trace, (Trace{"0:tick", "1:tick", "2:tick"}));
}

TEST_F(RoutineUtilsTest, ARoutineStoppedWithItsHostNeverActs) {
    int acted = 0;
    // Both routines would act in frame 2, one by its delay and one by its condition, but the host
    // is deactivated after frame 1.
    _host->StartRoutine(RU::DelaySecondsRealtime(0.5f, [&acted] { ++acted; }));
    _host->StartRoutine(RU::WaitUntil([] { return Time::frameCount() >= 2; }, [&acted] { ++acted; }));
    Step(0.25);
    _host->sceneObject().SetActive(false);
    // Activating the host again does not bring its routines back; the four frames that follow pass
    // both due times.
    _host->sceneObject().SetActive(true);
    Frames(4, 0.25);
    EXPECT_EQ(acted, 0);
}

TEST_F(RoutineUtilsTest, BuildersRefuseMissingArgumentsAtOnce) {
    struct Case {
        const char* param;
        std::function<void()> build;
    };
    const std::function<void()> none;
    // No routine is started here, so the errors must come from the builder calls themselves. The
    // last case puts a valid routine before the empty one, to show that the check covers more than
    // the first entry.
    const Case cases[] = {
        {"action", [&] { RU::DelaySeconds(1.0f, none); }},
        {"action", [&] { RU::DelaySecondsRealtime(1.0f, none); }},
        {"action", [&] { RU::Do(none); }},
        {"action", [&] { RU::WaitForEndOfFrame(none); }},
        {"action", [&] { RU::WaitForEndOfPhysicsFrame(none); }},
        {"action", [&] { RU::WaitUntil([] { return true; }, none); }},
        {"condition", [&] { RU::WaitUntil(nullptr, [] {}); }},
        {"receiver", [] { RU::Chain(Ref<engine::Behaviour>(), RU::WaitOneFrame()); }},
        {"actions", [this] { RU::Chain(_host, RU::WaitOneFrame(), Routine()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        try {
            c.build();
            // Reached only when the builder returned without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ArgumentNullError& error) {
            EXPECT_EQ(error.ParamName(), c.param);
        }
    }
}

} // namespace
