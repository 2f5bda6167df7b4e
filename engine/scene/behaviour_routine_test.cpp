/*
 * Runs whole frames of a test world and compares a trace of what ran with the order expected, to
 * pin down when routines resume and what stops them. Stage marks its per-frame steps and can start
 * a routine from its first Update; Host has no steps, so its traces hold only what routines write.
 * Mark prefixes each entry with the frame number, which ties an entry to a frame as well as to a
 * place in the order.
 */
#include "engine/runtime/task.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> g_trace;

void Mark(const std::string& what) {
    g_trace.push_back(std::to_string(Time::frameCount()) + ":" + what);
}

// Records its steps and runs `starter` in its first Update.
class Stage : public Behaviour {
public:
    std::function<void(Stage&)> starter;

protected:
    void FixedUpdate() override { Mark("FixedUpdate"); }
    void Update() override {
        Mark("Update");
        // Emptied before the call, so the starter runs in the first Update alone.
        if (auto start = std::exchange(starter, nullptr))
            start(*this);
    }
    void LateUpdate() override { Mark("LateUpdate"); }
};

// A behaviour without steps that hosts routines.
class Host : public Behaviour {};

class BehaviourRoutineTest : public testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        g_trace.clear();
    }
    void TraceHooks() {
        world().AddHook(WorldHook::PhysicsStep, [] { Mark("physics"); });
        world().AddHook(WorldHook::Draw, [] { Mark("draw"); });
    }
};

// Takes the wait by value, so it lives in the coroutine frame; a reference to a temporary would
// dangle once the caller's expression ends.
template <class Wait>
Routine MarkAfter(Wait wait) {
    co_await std::move(wait);
    Mark("resumed");
}

TEST_F(BehaviourRoutineTest, EachWaitResumesAtItsPlaceInTheFrame) {
    using Trace = std::vector<std::string>;
    struct Case {
        const char* name;
        std::function<Routine()> make;
        Trace expected;
    };
    // Added once, outside the loop: the cases share one world, and hooks added per case would mark
    // each phase several times.
    TraceHooks();
    const Trace frame1{"1:FixedUpdate", "1:physics", "1:Update", "1:LateUpdate", "1:draw"};
    const Case cases[] = {
        {"next frame",
         [] { return MarkAfter(NextFrame{}); },
         {"2:FixedUpdate", "2:physics", "2:Update", "2:resumed", "2:LateUpdate", "2:draw"}},
        {"next physics step",
         [] { return MarkAfter(NextPhysicsStep{}); },
         {"2:FixedUpdate", "2:physics", "2:resumed", "2:Update", "2:LateUpdate", "2:draw"}},
        {"end of frame",
         [] { return MarkAfter(EndOfFrame{}); },
         {"1:resumed", "2:FixedUpdate", "2:physics", "2:Update", "2:LateUpdate", "2:draw"}},
        {"seconds",
         [] { return MarkAfter(WaitSeconds{0.01f}); },
         {"2:FixedUpdate", "2:physics", "2:Update", "2:resumed", "2:LateUpdate", "2:draw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_trace.clear();
        Ref<SceneObject> object = SceneObject::Create();
        Ref<Stage> stage = object->AddComponent<Stage>();
        stage->starter = [&c](Stage& self) { self.StartRoutine(c.make()); };
        // One physics step per frame: frames of 0.02 s and the default step of 0.02 s.
        const int first = Time::frameCount() + 1;
        Frames(2, 0.02);
        Trace relative;
        for (const std::string& entry : g_trace) {
            // The frame count runs on from case to case, so entries are rebased: in the second
            // case first is 3, and 4:Update becomes 2:Update.
            const int frame = std::stoi(entry) - first + 1;
            relative.push_back(std::to_string(frame) + entry.substr(entry.find(':')));
        }
        Trace expected = frame1;
        // Only the end-of-frame wait resumes in the frame that started it, after draw; the other
        // cases have nothing to add to frame 1.
        if (c.expected.front() == "1:resumed")
            expected.push_back("1:resumed");
        for (const std::string& entry : c.expected) {
            if (entry != "1:resumed")
                expected.push_back(entry);
        }
        EXPECT_EQ(relative, expected);
        // Removes the stage at once, or its steps would mark the next case's trace as well.
        Object::DestroyImmediate(object);
    }
}

TEST_F(BehaviourRoutineTest, DeactivatingTheHostStopsItsRoutinesWithoutRunningTheRest) {
    Ref<SceneObject> object = SceneObject::Create();
    Ref<Host> host = object->AddComponent<Host>();
    RoutineHandle worker = host->StartRoutine(MarkAfter(WaitSeconds{0.05f}));
    // Waits on the worker, so it would go on if stopping the worker counted as finishing it.
    auto waiter = [](RoutineHandle other) -> Routine {
        co_await other;
        Mark("waiter rest");
    };
    RoutineHandle waiting = host->StartRoutine(waiter(worker));
    Step();
    object->SetActive(false);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(waiting.IsRunning());
    // Activating again does not bring the stopped routines back, though 0.2 s is well past the
    // 0.05 s wait.
    object->SetActive(true);
    Run(0.2);
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(BehaviourRoutineTest, DisablingTheBehaviourLetsItsRoutinesRunOn) {
    Ref<Host> host = SceneObject::Create()->AddComponent<Host>();
    RoutineHandle routine = host->StartRoutine(MarkAfter(NextFrame{}));
    host->SetEnabled(false);
    Step();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"1:resumed"}));
}

TEST_F(BehaviourRoutineTest, DestroyingTheBehaviourStopsItsRoutines) {
    Ref<Host> host = SceneObject::Create()->AddComponent<Host>();
    RoutineHandle routine = host->StartRoutine(MarkAfter(WaitSeconds{0.03f}));
    Object::Destroy(host);
    Step();
    EXPECT_FALSE(routine.IsRunning());
    Run(0.1);
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(BehaviourRoutineTest, ARoutineThatDestroysItsOwnHostStopsAtItsNextWait) {
    Ref<Host> host = SceneObject::Create()->AddComponent<Host>();
    auto body = [](Ref<Host> self) -> Routine {
        co_await NextFrame{};
        // Destroys the host from inside its own routine: the code runs on to the next co_await, so
        // the mark after it is still written.
        Object::DestroyImmediate(&self->sceneObject());
        Mark(self.IsAlive() ? "still alive" : "host gone");
        co_await NextFrame{};
        Mark("never");
    };
    RoutineHandle routine = host->StartRoutine(body(host));
    Frames(3);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"1:host gone"}));
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(world().routines().RunningCount(), 0);
}

TEST_F(BehaviourRoutineTest, StopRoutineAndStopAllRoutinesAffectOnlyTheirOwnBehaviour) {
    Ref<Host> first = SceneObject::Create()->AddComponent<Host>();
    Ref<Host> second = SceneObject::Create()->AddComponent<Host>();
    RoutineHandle mine = first->StartRoutine(MarkAfter(NextFrame{}));
    RoutineHandle theirs = second->StartRoutine(MarkAfter(NextFrame{}));
    first->StopRoutine(theirs);
    EXPECT_TRUE(theirs.IsRunning()) << "another behaviour's routine is left alone";
    second->StopAllRoutines();
    EXPECT_FALSE(theirs.IsRunning());
    EXPECT_TRUE(mine.IsRunning());
    first->StopRoutine(mine);
    EXPECT_FALSE(mine.IsRunning());
}

TEST_F(BehaviourRoutineTest, AnInactiveObjectCannotStartARoutine) {
    Ref<SceneObject> object = SceneObject::Create("Sleeper");
    Ref<Host> host = object->AddComponent<Host>();
    object->SetActive(false);
    bool ran = false;
    auto body = [](bool* flag) -> Routine {
        *flag = true;
        co_return;
    };
    // Calling body only creates the routine; the flag would be set in its first step, which a
    // refused start never takes.
    RoutineHandle routine = host->StartRoutine(body(&ran));
    EXPECT_FALSE(routine.IsSet());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Sleeper"));
}

TEST_F(BehaviourRoutineTest, TasksAndPostedActionsRunAfterTheRoutinesBeforeLateUpdate) {
    TraceHooks();
    Ref<Stage> stage = SceneObject::Create()->AddComponent<Stage>();
    // So long a step keeps physics out of these frames, and the expected trace has no FixedUpdate
    // or physics entries.
    world().clock().SetFixedDeltaTime(100.0f);
    Step();
    // The closure is a temporary that is gone after this call while the coroutine lives on, so it
    // must capture nothing.
    auto task = []() -> Task<> {
        co_await NextFrame{};
        Mark("task");
    }();
    std::thread poster([this] { world().context().Post([] { Mark("posted"); }); });
    // Joined before the frame, so the action is surely queued by then.
    poster.join();
    // Started last yet resumed first: the order goes by kind, not by when each was queued.
    stage->StartRoutine(MarkAfter(NextFrame{}));
    g_trace.clear();
    Step();
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"2:Update", "2:resumed", "2:task", "2:posted", "2:LateUpdate", "2:draw"}));
    EXPECT_TRUE(task.IsDone());
}

} // namespace
} // namespace engine
