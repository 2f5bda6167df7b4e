/*
 * Drives small scenes frame by frame and checks which behaviour callbacks run, in which order, and
 * when objects die. Probes append text to one global trace. A test builds objects, advances time
 * with Step or Frames, then calls Take, which returns the trace and empties it, so each comparison
 * covers just what ran since the previous Take. A Take whose result is ignored drops setup noise
 * such as Awake and Start. Where a test needs more than the trace, it asks Refs whether their
 * objects are alive, or reads the fixture's log.
 */
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Global so that probes, which are created by AddComponent and know nothing of the fixture, can
// write to it. It outlives a test, hence the clearing in SetUp.
std::vector<std::string> g_trace;

// Records every callback as "<object>.<callback>".
class Probe : public Behaviour {
public:
    // Both hooks run after the callback has been recorded, so the trace has its entry even when
    // the hook throws or destroys the object.
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onDestroy;
    // Filled before onDestroy runs, so that the hook can copy it out while the probe still exists.
    bool aliveInOnDestroy = false;

protected:
    void Awake() override { Mark("Awake"); }
    void OnEnable() override { Mark("OnEnable"); }
    void Start() override { Mark("Start"); }
    void FixedUpdate() override { Mark("FixedUpdate"); }
    void Update() override {
        Mark("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void LateUpdate() override { Mark("LateUpdate"); }
    void OnDisable() override { Mark("OnDisable"); }
    void OnDestroy() override {
        Mark("OnDestroy");
        // Checks two routes to the probe: a Ref made from its own address, and a look-up through
        // its scene object. Both must read alive for the flag to be true.
        aliveInOnDestroy = Ref<Probe>(this).IsAlive() && sceneObject().GetComponent<Probe>().IsAlive();
        if (onDestroy)
            onDestroy(*this);
    }

private:
    // A component's name() is that of its scene object, so a probe on "A" records "A.Awake".
    void Mark(const char* callback) { g_trace.push_back(name() + "." + callback); }
};

// Only the late step: it must still get it, and nothing else.
class LateOnly : public Behaviour {
public:
    int lateCount = 0;

protected:
    void LateUpdate() override { ++lateCount; }
};

class Unique : public Behaviour {
public:
    // DisallowsMultiple in object.h picks this constant up at compile time; a class without it
    // counts as allowing several.
    static constexpr bool kDisallowMultiple = true;
};
class Other : public Behaviour {};

class LifeCycleTest : public testing::WorldFixture {
protected:
    // With a fixed step of 100 seconds, the hundredths of a second that tests usually step by
    // never add up to a FixedUpdate, which keeps the expected traces short.
    void SetUp() override {
        WorldFixture::SetUp();
        g_trace.clear();
        // No physics steps unless a test asks for them.
        world().clock().SetFixedDeltaTime(100.0f);
    }
    // The exchange leaves an empty vector behind, so no entry is reported twice.
    std::vector<std::string> Take() { return std::exchange(g_trace, {}); }
};

using Trace = std::vector<std::string>;

TEST_F(LifeCycleTest, AddingToAnActiveObjectAwakensAndEnablesAtOnceThenStartsBeforeTheFirstUpdate) {
    // Equal to the length of the first frame below, so that frame holds exactly one physics step.
    world().clock().SetFixedDeltaTime(0.02f);
    Ref<SceneObject> object = SceneObject::Create("A");
    object->AddComponent<Probe>();
    EXPECT_EQ(Take(), (Trace{"A.Awake", "A.OnEnable"}));
    Step(0.02); // one physics step
    EXPECT_EQ(Take(), (Trace{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    // Half a fixed step, so FixedUpdate is absent; Start is absent too because it has already run.
    Step(0.01); // none
    EXPECT_EQ(Take(), (Trace{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifeCycleTest, ObjectsUnderAnInactiveParentWaitForTheirFirstActivationWhichRunsDepthFirst) {
    Ref<SceneObject> root = SceneObject::Create("Root");
    root->SetActive(false);
    Ref<SceneObject> left = SceneObject::Create("Left", root->transform());
    Ref<SceneObject> leaf = SceneObject::Create("Leaf", left->transform());
    Ref<SceneObject> right = SceneObject::Create("Right", root->transform());
    // The objects are inactive in the hierarchy at this point, so adding the probes must not call
    // Awake yet.
    for (const auto& object : {root, left, leaf, right})
        object->AddComponent<Probe>();
    Step();
    EXPECT_TRUE(Take().empty());
    // Leaf's own flag is still on; it is inactive solely because an ancestor is off.
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_TRUE(leaf->ActiveSelf());

    root->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"Root.Awake", "Root.OnEnable", "Left.Awake", "Left.OnEnable", "Leaf.Awake",
                             "Leaf.OnEnable", "Right.Awake", "Right.OnEnable"}));
    root->SetActive(false);
    EXPECT_EQ(Take(), (Trace{"Root.OnDisable", "Left.OnDisable", "Leaf.OnDisable", "Right.OnDisable"}));
    // Root is already off, so clearing Left's own flag triggers no callback. It takes effect when
    // Root comes back: Left and the Leaf below it are passed over.
    left->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"Root.OnEnable", "Right.OnEnable"})) << "Awake runs once; Left stays off";
}

TEST_F(LifeCycleTest, ADisabledBehaviourAwakesButWaitsForEnableToStart) {
    Ref<SceneObject> object = SceneObject::Create("A");
    // On an active object AddComponent would call Awake and OnEnable at once, leaving no chance to
    // disable the probe first.
    object->SetActive(false);
    Ref<Probe> probe = object->AddComponent<Probe>();
    probe->SetEnabled(false);
    object->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Trace{"A.Awake"}));
    probe->SetEnabled(true);
    EXPECT_EQ(Take(), (Trace{"A.OnEnable"}));
    // Start was held back during the earlier frame and now runs ahead of the first Update.
    Step(0.01);
    EXPECT_EQ(Take(), (Trace{"A.Start", "A.Update", "A.LateUpdate"}));
    probe->SetEnabled(false);
    Step(0.01);
    EXPECT_EQ(Take(), (Trace{"A.OnDisable"}));
}

TEST_F(LifeCycleTest, DestroyWaitsForTheEndOfTheFrameAndRunsItsCallbacksWhileTheObjectIsAlive) {
    Ref<SceneObject> object = SceneObject::Create("A");
    Ref<Probe> probe = object->AddComponent<Probe>();
    Ref<SceneObject> child = SceneObject::Create("Child", object->transform());
    child->AddComponent<Probe>();
    // Gets Awake, OnEnable and Start out of the way, so the next trace shows a plain frame and the
    // destruction alone.
    Step(0.01);
    Take();
    // The request comes in the middle of Update, yet both objects still get the rest of the frame.
    // Afterwards OnDisable runs through the whole tree, parent first, before the first OnDestroy.
    probe->onUpdate = [](Probe& self) { Object::Destroy(&self.sceneObject()); };
    Step(0.01);
    EXPECT_EQ(Take(), (Trace{"A.Update", "Child.Update", "A.LateUpdate", "Child.LateUpdate", "A.OnDisable",
                             "Child.OnDisable", "A.OnDestroy", "Child.OnDestroy"}));
    EXPECT_FALSE(object.IsAlive());
    EXPECT_FALSE(child.IsAlive());
    EXPECT_FALSE(probe.IsAlive());
    // Access through a dead Ref throws instead of touching freed memory.
    EXPECT_THROW(probe->SetEnabled(true), MissingReferenceError);
    Step(0.01);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifeCycleTest, ADelayedDestroyWaitsForScaledTime) {
    Ref<SceneObject> object = SceneObject::Create("A");
    // Two frames of 0.02 make 0.04, still short of 0.05. The five frames at time scale 0 add
    // nothing, and one more at scale 1 passes the limit.
    Object::Destroy(object, 0.05f);
    Step(0.02);
    Step(0.02);
    EXPECT_TRUE(object.IsAlive());
    SetTimeScale(0.0f);
    Frames(5, 0.02);
    EXPECT_TRUE(object.IsAlive()) << "scaled time stands still";
    SetTimeScale(1.0f);
    Step(0.02); // scaled time 0.06
    EXPECT_FALSE(object.IsAlive());
}

TEST_F(LifeCycleTest, OnDestroyNeedsAwakeAndOnDisableNeedsOnEnable) {
    // The expected trace starts after setup, so it lists just what the destruction itself causes.
    struct Case {
        const char* name;
        bool objectActive;
        bool enabled;
        Trace expected;
    };
    const Case cases[] = {
        {"running", true, true, {"X.OnDisable", "X.OnDestroy"}},
        {"disabled", true, false, {"X.OnDestroy"}},
        {"never activated", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<SceneObject> object = SceneObject::Create("X");
        object->SetActive(c.objectActive);
        Ref<Probe> probe = object->AddComponent<Probe>();
        probe->SetEnabled(c.enabled);
        // Drops the setup callbacks. In the "disabled" case that includes the OnDisable caused by
        // SetEnabled(false), which is why OnDestroy alone is expected there.
        Take();
        Object::Destroy(probe);
        Step(0.01);
        Trace seen = Take();
        // The frame runs before the component goes, so a running probe also records Start, Update
        // and LateUpdate. The suffix "Update" covers FixedUpdate and LateUpdate as well.
        std::erase_if(seen, [](const std::string& s) { return s.ends_with("Start") || s.ends_with("Update"); });
        EXPECT_EQ(seen, c.expected);
        EXPECT_FALSE(probe.IsAlive());
        EXPECT_TRUE(object.IsAlive()) << "only the component goes";
    }
}

TEST_F(LifeCycleTest, ADestroyedObjectIsAliveDuringItsOwnOnDestroy) {
    Ref<Probe> probe = SceneObject::Create("A")->AddComponent<Probe>();
    bool seenAlive = false;
    // The result goes to a local variable because the probe can no longer be read once the step is
    // over.
    probe->onDestroy = [&seenAlive](Probe& self) { seenAlive = self.aliveInOnDestroy; };
    Object::Destroy(&probe->sceneObject());
    Step(0.01);
    EXPECT_TRUE(seenAlive) << "Refs to the object and its components read alive inside OnDestroy";
    EXPECT_FALSE(probe.IsAlive());
}

TEST_F(LifeCycleTest, DestroyingItselfImmediatelyInsideUpdateIsSafe) {
    Ref<SceneObject> first = SceneObject::Create("First");
    // The object is destroyed while its own Update is still on the call stack, not at the end of
    // the frame.
    first->AddComponent<Probe>()->onUpdate = [](Probe& self) { Object::DestroyImmediate(&self.sceneObject()); };
    Ref<SceneObject> second = SceneObject::Create("Second");
    second->AddComponent<Probe>();
    Step(0.01);
    Take();
    // The first step already removed First; this one shows that Second keeps its normal callbacks
    // and First leaves no trace.
    Step(0.01);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_EQ(Take(), (Trace{"Second.Update", "Second.LateUpdate"}));
}

TEST_F(LifeCycleTest, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
    Ref<SceneObject> broken = SceneObject::Create("Broken");
    broken->AddComponent<Probe>()->onUpdate = [](Probe&) { throw std::runtime_error("shelf fell"); };
    SceneObject::Create("Fine")->AddComponent<Probe>();
    Step(0.01);
    Trace trace = Take();
    // LateUpdate comes after the throwing Update, so finding it for the other object proves that
    // the frame was carried to its end.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Fine.LateUpdate"), trace.end());
    EXPECT_TRUE(log().Contains(LogLevel::Error, "shelf fell"));
}

TEST_F(LifeCycleTest, TemplatesNeverRunCallbacks) {
    Ref<SceneObject> prefab = SceneObject::CreateTemplate("Prefab");
    // Made with the ordinary Create, but under a template parent, and it must stay as silent as
    // the parent.
    Ref<SceneObject> part = SceneObject::Create("Part", prefab->transform());
    prefab->AddComponent<Probe>();
    part->AddComponent<Probe>();
    // Switching off and on would cause the first activation of an ordinary object; here it must
    // cause nothing, and the template stays inactive in the hierarchy.
    prefab->SetActive(false);
    prefab->SetActive(true);
    Frames(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(prefab->IsTemplate());
    EXPECT_FALSE(prefab->ActiveInHierarchy());
    EXPECT_FALSE(prefab->scene().IsValid());
}

TEST_F(LifeCycleTest, OnlyOverriddenStepsAreDispatched) {
    Ref<LateOnly> late = SceneObject::Create()->AddComponent<LateOnly>();
    Frames(3);
    EXPECT_EQ(late->lateCount, 3);
    // The disabled frame adds nothing and the frame after enabling adds one, so the count goes
    // from 3 to 4.
    late->SetEnabled(false);
    Step();
    late->SetEnabled(true);
    Step();
    EXPECT_EQ(late->lateCount, 4);
}

TEST_F(LifeCycleTest, DisallowMultipleKeepsTheFirstComponent) {
    Ref<SceneObject> object = SceneObject::Create("Till");
    Ref<Unique> first = object->AddComponent<Unique>();
    EXPECT_TRUE(first.IsAlive());
    // The refused component comes back as an unset Ref, so callers must test the result before
    // using it. The refusal is logged as one warning.
    EXPECT_FALSE(object->AddComponent<Unique>().IsSet());
    EXPECT_TRUE(object->AddComponent<Other>().IsSet());
    EXPECT_EQ(object->GetComponents<Unique>().size(), 1u);
    EXPECT_EQ(log().Count(LogLevel::Warning), 1);
}

TEST_F(LifeCycleTest, ApplicationEventsReachRunningBehavioursOnly) {
    struct Focus : Behaviour {
        std::vector<bool> focus;
        int quits = 0;
        void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
        void OnApplicationQuit() override { ++quits; }
    };
    Ref<Focus> running = SceneObject::Create()->AddComponent<Focus>();
    Ref<Focus> disabled = SceneObject::Create()->AddComponent<Focus>();
    disabled->SetEnabled(false);
    Ref<SceneObject> kept = SceneObject::Create("Kept");
    // Moves the object out of its scene into the one kept across loads, so the events have to
    // reach that scene too.
    Object::DontDestroyOnLoad(kept);
    Ref<Focus> keptFocus = kept->AddComponent<Focus>();
    world().SetApplicationFocus(false);
    world().SetApplicationFocus(true);
    world().Quit();
    EXPECT_EQ(running->focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(keptFocus->focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(disabled->focus.empty());
    EXPECT_EQ(running->quits, 1);
    EXPECT_TRUE(world().isQuitting());
}

} // namespace
} // namespace engine
