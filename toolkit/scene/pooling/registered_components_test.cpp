/*
 * Exercises the registry from outside, with real components on scene objects. The fixture records
 * both kinds of notification in the order they arrive, so a test can check what a call answers and
 * also whether listeners heard of it. The registry is static, so its entries belong to the process
 * and not to a test object. Later tests reach it indirectly: by destroying components, through
 * ComponentTracker and by removing the host.
 */
#include "engine/runtime/play_mode.h"
#include "engine/scene/scene_object.h"
#include "toolkit/scene/pooling/registered_components.h"
#include "toolkit/scene/scene_test_fixture.h"

#include <vector>

namespace {

using engine::Component;
using engine::Ref;
using engine::SceneObject;
using Kestrov::Pooling::ComponentTracker;
using Kestrov::Pooling::ComponentType;
using Kestrov::Pooling::RegisteredComponents;
using Kestrov::Pooling::RegisteredComponentsHelper;
using Kestrov::testing::Probe;

// Plays the part of an interface: it is no component itself, so the registry can meet it only
// through the components that also derive from it.
class Shape {
public:
    virtual ~Shape() = default;
};
// Both a Probe and a Shape, while Circle is a Shape but no Probe; the counts for the two types can
// therefore be told apart.
class Square : public Probe, public Shape {};
class Circle : public engine::Behaviour, public Shape {};

class RegisteredComponentsTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    void SetUp() override {
        SceneToolkitFixture::SetUp();
        // The lambdas capture this, so they must not be called once the fixture is gone. The
        // tokens are not kept, which leaves ResetStatics as the way to drop these listeners.
        RegisteredComponents::AddComponentRegistered([this](const Ref<Component>& c) { registered.push_back(c); });
        RegisteredComponents::AddComponentDeregistered([this](const Ref<Component>& c) { deregistered.push_back(c); });
        object = SceneObject::Create("Holder");
    }
    std::vector<Ref<Component>> registered, deregistered;
    Ref<SceneObject> object;
};

// The type and the component are both valid here, so play mode is the sole cause of the refusal. A
// refused call must not create the host either.
TEST_F(RegisteredComponentsTest, RegisteringOutsidePlayIsRefused) {
    engine::PlayMode::SetPlayingForTesting(false);
    EXPECT_FALSE(RegisteredComponents::Register(object->AddComponent<Probe>()));
    EXPECT_FALSE(RegisteredComponents::HasInstance());
    EXPECT_EQ(RegisteredComponents::Count<Probe>(), 0);
    EXPECT_TRUE(registered.empty());
}

TEST_F(RegisteredComponentsTest, RegisterTwiceChangesNothingButTakesTheSingletonMark) {
    const Ref<Probe> probe = object->AddComponent<Probe>();
    EXPECT_TRUE(RegisteredComponents::Register(probe));
    EXPECT_TRUE(RegisteredComponents::HasInstance());
    EXPECT_TRUE(SceneObject::Find("Attached Component Tracker").IsAlive());
    EXPECT_FALSE(RegisteredComponents::GetSingleton<Probe>().IsSet());
    // The answer is false because the pair of type and component is known already, yet the mark is
    // taken: GetSingleton goes from unset to probe, while the notifications stay at one and the
    // count at 1.
    EXPECT_FALSE(RegisteredComponents::Register(probe, true));
    EXPECT_EQ(RegisteredComponents::GetSingleton<Probe>(), probe);
    EXPECT_EQ(registered.size(), 1u);
    EXPECT_EQ(RegisteredComponents::Count<Probe>(), 1);
}

TEST_F(RegisteredComponentsTest, DeregisterRemovesEntriesAndClearsOnlyItsOwnSingletonMark) {
    // This probe was never registered, so the call answers false and raises no notification.
    EXPECT_FALSE(RegisteredComponents::Deregister(object->AddComponent<Probe>()));
    EXPECT_TRUE(deregistered.empty());
    const Ref<Probe> a = SceneObject::Create("A")->AddComponent<Probe>();
    const Ref<Probe> b = SceneObject::Create("B")->AddComponent<Probe>();
    RegisteredComponents::Register(a, true);
    RegisteredComponents::Register(b);
    EXPECT_TRUE(RegisteredComponents::Deregister(b));
    EXPECT_EQ(RegisteredComponents::GetSingleton<Probe>(), a);
    // Registering b again, unmarked, leaves a second Probe in the registry when a goes. The mark
    // must then be cleared rather than passed on to b, even though Count is still 1.
    RegisteredComponents::Register(b);
    EXPECT_TRUE(RegisteredComponents::Deregister(a));
    EXPECT_FALSE(RegisteredComponents::GetSingleton<Probe>().IsSet());
    EXPECT_EQ(RegisteredComponents::Count<Probe>(), 1);
    EXPECT_TRUE(RegisteredComponents::Deregister(b));
    EXPECT_EQ(RegisteredComponents::Count<Probe>(), 0);
    // One notification for each successful call, in call order; the refused first call left no
    // trace.
    EXPECT_EQ(deregistered, (std::vector<Ref<Component>>{b, a, b}));
    // The component of a is still alive, so an unset result shows that its scene object's entry
    // was removed, not that a dead component was filtered out.
    EXPECT_FALSE(RegisteredComponents::GetRegisteredComponent<Probe>(&a->sceneObject()).IsSet());
}

// One component is registered under each of Probe, Square and Circle. An exact count of Probe sees
// 1; with subtypes allowed, Square joins in and makes 2. Shape has no registration of its own, but
// Square and Circle implement it, which gives 2 whatever typeExact says.
TEST_F(RegisteredComponentsTest, CountAcrossSubtypesAndInterfaces) {
    RegisteredComponents::Register(object->AddComponent<Probe>());
    const Ref<Square> square = SceneObject::Create("S")->AddComponent<Square>();
    RegisteredComponents::Register(square, true);
    const Ref<Circle> circle = SceneObject::Create("C")->AddComponent<Circle>();
    RegisteredComponents::Register(circle);
    EXPECT_EQ(RegisteredComponents::Count<Probe>(), 1);
    EXPECT_EQ(RegisteredComponents::Count<Probe>(false), 2);
    EXPECT_EQ(RegisteredComponents::Count<Shape>(), 2); // an interface always counts across types
    EXPECT_EQ(RegisteredComponents::Count<Shape>(true), 2);
    // Marks are kept under the registered type, here Square, so asking for Shape alone finds none.
    // With checkAllInherited the search reaches Square's mark; Circle was registered without one.
    EXPECT_FALSE(RegisteredComponents::GetSingleton<Shape>().IsSet());
    EXPECT_EQ(RegisteredComponents::GetSingleton<Shape>(true), Ref<Component>(square));
}

// Both probes sit on one scene object and walk order is unspecified, so each single-result query
// is set up to have exactly one match: on is the enabled one with value 1, off the disabled one
// with value 0.
TEST_F(RegisteredComponentsTest, PerSceneObjectQueriesFilterByTypeLivenessAndState) {
    const Ref<Probe> on = object->AddComponent<Probe>();
    const Ref<Probe> off = object->AddComponent<Probe>();
    on->value = 1;
    off->SetEnabled(false);
    RegisteredComponents::Register(on);
    RegisteredComponents::Register(off);
    std::vector<Ref<Probe>> all;
    // Without a predicate a disabled component still counts, since this form tests the type and
    // whether the component is alive, not whether it is enabled.
    RegisteredComponents::GetRegisteredComponentsNoAlloc<Probe>(object, &all);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(RegisteredComponents::GetActiveRegisteredBehaviour<Probe>(object), on);
    EXPECT_EQ(
        RegisteredComponents::GetRegisteredComponent<Probe>(object, [](const Ref<Probe>& p) { return p->value == 0; }),
        off);
    EXPECT_FALSE(RegisteredComponents::GetRegisteredComponent<Circle>(object).IsSet());
    EXPECT_EQ(RegisteredComponentsHelper::GetRegisteredComponentOn<Probe>(Ref<Component>(on)).IsSet(), true);
    std::vector<Ref<Probe>> found;
    RegisteredComponents::FindRegisteredComponent<Probe>([](const Ref<Probe>& p) { return p->value == 1; }, &found);
    EXPECT_EQ(found, std::vector<Ref<Probe>>{on});
}

// The registry-wide ForEach walks a list gathered beforehand, so removing entries from the action
// cannot disturb the walk and both probes are visited. The form for one scene object walks under
// the lock and does not allow this.
TEST_F(RegisteredComponentsTest, RegistryWideActionMayChangeTheRegistry) {
    RegisteredComponents::Register(object->AddComponent<Probe>());
    RegisteredComponents::Register(SceneObject::Create("Other")->AddComponent<Probe>());
    int calls = 0;
    RegisteredComponents::ForEach<Probe>([&](const Ref<Probe>& p) {
        ++calls;
        RegisteredComponents::Deregister(p);
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(RegisteredComponents::Count<Probe>(), 0);
}

TEST_F(RegisteredComponentsTest, DestroyedComponentsLeaveWithinATenthOfASecond) {
    const Ref<Probe> probe = object->AddComponent<Probe>();
    RegisteredComponents::Register(probe);
    // Adds a second registration of the same component, under the component base type. The
    // clean-up must empty both types but report the component once.
    RegisteredComponentsHelper::TriggerRegisterComponent(probe, true);
    engine::Object::Destroy(probe);
    // Twice the 0.1 s between clean-up passes, so that at least one pass comes after the
    // destruction.
    Run(0.2);
    EXPECT_EQ(deregistered, std::vector<Ref<Component>>{probe});
    EXPECT_EQ(RegisteredComponents::Count<Probe>(), 0);
    EXPECT_EQ(RegisteredComponents::Count<Component>(), 0);
}

TEST_F(RegisteredComponentsTest, TrackerRegistersUnderTheComponentBaseTypeWhileEnabled) {
    const Ref<Probe> probe = object->AddComponent<Probe>();
    const Ref<SceneObject> trackerObject = SceneObject::Create("Tracker");
    // Kept inactive while the list is filled, so that enabling the tracker later finds the list
    // complete.
    trackerObject->SetActive(false);
    const Ref<ComponentTracker> tracker = trackerObject->AddComponent<ComponentTracker>();
    tracker->TrackingComponent() = {probe, probe, Ref<Component>()};
    trackerObject->SetActive(true);
    EXPECT_EQ(tracker->TrackingComponent(), std::vector<Ref<Component>>{probe}); // duplicates and gaps dropped
    EXPECT_EQ(RegisteredComponents::GetRegisteredComponent<Probe>(object), probe);
    // Count goes by the type given at registration, and the tracker gives the component base type.
    // The query on the line before goes by what the component really is, so it finds the probe all
    // the same.
    EXPECT_EQ(RegisteredComponents::Count<Probe>(), 0);
    EXPECT_EQ(RegisteredComponents::Count<Component>(), 1);
    tracker->SetEnabled(false);
    EXPECT_FALSE(RegisteredComponents::GetRegisteredComponent<Probe>(object).IsSet());
    tracker->SetEnabled(true);
    EXPECT_TRUE(RegisteredComponents::GetRegisteredComponent<Probe>(object).IsSet());
    // Removing drops the probe from the list and from the registry at once, with the tracker still
    // enabled.
    tracker->RemoveTrackingComponent(probe);
    EXPECT_TRUE(tracker->TrackingComponent().empty());
    EXPECT_EQ(RegisteredComponents::Count<Component>(), 0);
    const Ref<Circle> circle = object->AddComponent<Circle>();
    tracker->SetEnabled(false);
    tracker->AddTrackingComponent(circle); // registers even while disabled
    // The probe has left already, so the 1 is the circle alone.
    EXPECT_EQ(RegisteredComponents::Count<Component>(), 1);
    EXPECT_EQ(RegisteredComponents::Count<Shape>(), 0); // only under the base type
}

TEST_F(RegisteredComponentsTest, HostIsMadeAgainAfterASceneChangeDestroysIt) {
    RegisteredComponents::Register(object->AddComponent<Probe>());
    const Ref<SceneObject> host = SceneObject::Find("Attached Component Tracker");
    // Destroys only the host, as a scene load would; the registered probe lives on. The next
    // successful registration has to create a new host, or no clean-up pass would run any more.
    engine::Object::DestroyImmediate(host);
    EXPECT_FALSE(RegisteredComponents::HasInstance());
    EXPECT_EQ(RegisteredComponents::Count<Probe>(), 1); // the maps outlive hosts
    RegisteredComponents::Register(SceneObject::Create("Next")->AddComponent<Probe>());
    EXPECT_TRUE(RegisteredComponents::HasInstance());
}

} // namespace
