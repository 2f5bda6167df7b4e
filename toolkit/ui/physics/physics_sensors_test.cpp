/*
 * Drives the collider sensors, the group that unites their contacts, and the rigid body force
 * helper inside a running scene. Sensor cases send enter and exit messages by hand, call Step() so
 * that the group catches up, then compare the log of "added:" and "removed:" strings; one case
 * lets a falling sphere make the contacts instead. The final case checks which axes the force
 * helper pushes along and how mass enters the result.
 */
#include "engine/math/quaternion.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/ui/physics/collider_sensor.h"
#include "toolkit/ui/physics/rigidbody_force_helper.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrov::Utilities::Physics {
namespace {

using engine::Collider;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

class SensorTest : public Ui::testing::UiToolkitFixture {
protected:
    void SetUp() override {
        UiToolkitFixture::SetUp();
        // The group lives on its own object; sensors join it through SetSensorGroup, not by their
        // place in the scene.
        group = SceneObject::Create("Zone")->AddComponent<ColliderSensorGroup>();
        // A collider answers with the name of its object, so an entry by "Box" is logged as
        // "added:Box". The log keeps firing order, which lets cases check order and repeats
        // together.
        group->OnColliderAdded().AddListener([this](Ref<Collider> c) { calls.push_back("added:" + c->name()); });
        group->OnColliderRemoved().AddListener([this](Ref<Collider> c) { calls.push_back("removed:" + c->name()); });
    }
    // Enter and Exit look the collider up through the sensor, so both must sit on one object. An
    // ungrouped sensor still counts its contacts but leaves the log untouched.
    Ref<ColliderSensor> MakeSensor(const char* name, bool grouped = true) {
        Ref<SceneObject> o = SceneObject::Create(name);
        o->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        Ref<ColliderSensor> s = o->AddComponent<ColliderSensor>();
        if (grouped)
            s->SetSensorGroup(group);
        return s;
    }
    static Ref<Collider> MakeCollider(const char* name, engine::Transform* parent = nullptr) {
        Ref<SceneObject> o = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
        return o->AddComponent<engine::BoxCollider>();
    }
    // Delivers the message to the sensor's own collider with `c` as the other party, so a contact
    // can be staged without moving bodies.
    static void Enter(const Ref<ColliderSensor>& s, const Ref<Collider>& c) {
        engine::Physics3D::SendTriggerEnter(*s->GetComponent<Collider>(), *c);
    }
    static void Exit(const Ref<ColliderSensor>& s, const Ref<Collider>& c) {
        engine::Physics3D::SendTriggerExit(*s->GetComponent<Collider>(), *c);
    }

    Ref<ColliderSensorGroup> group;
    std::vector<std::string> calls;
};

TEST_F(SensorTest, UnionAddsOnceAndRemovesWhenTheLastSensorLosesIt) {
    Ref<ColliderSensor> a = MakeSensor("A"), b = MakeSensor("B");
    Ref<Collider> box = MakeCollider("Box");
    Enter(a, box);
    Enter(b, box);
    EXPECT_FALSE(group->IsTriggered()); // the union follows at the late frame
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"added:Box"}));
    EXPECT_TRUE(group->IsTriggered());
    // B still holds the box, so the union does not change and the log stays at one line. Only the
    // exit from B empties it.
    Exit(a, box);
    Step();
    EXPECT_EQ(calls.size(), 1u);
    Exit(b, box);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"added:Box", "removed:Box"}));
    EXPECT_FALSE(group->IsTriggered());
}

TEST_F(SensorTest, IgnoredLayerEntersNothingAndItsExitIsDroppedQuietly) {
    Ref<ColliderSensor> s = MakeSensor("S");
    // The mask has one bit per layer: 1 << 4 is the bit of layer 4, where the ghost is put below.
    s->SetIgnoreLayer(1 << 4);
    Ref<Collider> ghost = MakeCollider("Ghost");
    ghost->sceneObject().SetLayer(4);
    Enter(s, ghost);
    EXPECT_EQ(s->CountOf(*ghost), 0);
    // The enter was ignored but the exit is still counted, taking the count from 0 to -1. The late
    // frame in Step() then drops that entry without raising a removal.
    Exit(s, ghost);
    EXPECT_EQ(s->CountOf(*ghost), -1);
    Step();
    EXPECT_EQ(s->CountOf(*ghost), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SensorTest, DisabledColliderLeavesAtTheNextLateFrame) {
    Ref<ColliderSensor> s = MakeSensor("S");
    Ref<Collider> box = MakeCollider("Box");
    Enter(s, box);
    Step();
    // No exit is sent here: the removal has to come from the late frame noticing that the collider
    // is disabled.
    box->SetEnabled(false);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"added:Box", "removed:Box"}));
    EXPECT_EQ(s->CountOf(*box), 0);
}

TEST_F(SensorTest, DisablingASensorEmptiesItsPartOfTheUnionOnlyWithAGroup) {
    Ref<ColliderSensor> s = MakeSensor("S");
    Ref<ColliderSensor> loose = MakeSensor("Loose", false);
    Ref<Collider> a = MakeCollider("A"), b = MakeCollider("B");
    Enter(s, a);
    Enter(s, b);
    Enter(loose, a);
    Step();
    // No Step() follows, so the removals must be raised during the disabling itself, in the order
    // the colliders entered.
    s->SetEnabled(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"added:A", "added:B", "removed:A", "removed:B"}));
    // Without a group the contact survives disabling, hence the count of 1 below.
    loose->SetEnabled(false);
    EXPECT_EQ(loose->CountOf(*a), 1);
}

TEST_F(SensorTest, ContainmentQueries) {
    Ref<ColliderSensor> s = MakeSensor("S");
    // "Parent" has no collider of its own, only one on its child; "Below" has none either, only
    // one on its parent. Each reaches the union through one direction of the hierarchy.
    Ref<SceneObject> parent = SceneObject::Create("Parent");
    Ref<Collider> child = MakeCollider("Child", &parent->transform());
    Ref<Collider> top = MakeCollider("Top");
    Ref<SceneObject> below = SceneObject::Create("Below", top->transform());
    Enter(s, child);
    Enter(s, top);
    Step();
    using Colliders = std::vector<ColliderSensorGroup::ColliderRef>;
    const Colliders none;
    // Over an empty list "all" holds and "any" does not, while a null list fails even "all". The
    // cast picks the pointer overload for the null case.
    EXPECT_TRUE(group->ContainsAll(&none));
    EXPECT_FALSE(group->ContainsAny(&none));
    EXPECT_FALSE(group->ContainsAll(static_cast<const Colliders*>(nullptr)));
    EXPECT_TRUE(group->ContainsAll({child, top}));
    // Without the second argument just the object itself is looked at, and "Parent" has no
    // collider.
    EXPECT_FALSE(group->Contains(parent));
    EXPECT_TRUE(group->Contains(parent, true));                   // a collider on a child
    EXPECT_TRUE(group->Contains(below, true));                    // a collider on a parent
    EXPECT_TRUE(group->Contains(ColliderSensorGroup::BodyRef())); // no body attached
    std::vector<std::string> seen;
    group->ForEachCollider([&](const ColliderSensorGroup::ColliderRef& c) { seen.push_back(c->name()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"Child", "Top"}));
}

TEST_F(SensorTest, SphereFallingThroughTheTriggerJoinsThenLeavesTheUnion) {
    Ref<ColliderSensor> s = MakeSensor("S");
    Ref<SceneObject> ball = SceneObject::Create("Ball");
    // Starts above the trigger, which stays where it was created, so gravity carries the ball in
    // and out again within the 100 steps.
    ball->transform().SetPosition(Vector3(0, 3, 0));
    Ref<Collider> collider = ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>();
    bool inside = false;
    for (int i = 0; i < 100; ++i) {
        Step();
        // Latched, because the ball has already left by the end of the loop and a single check
        // there would miss the contact.
        inside = inside || group->Contains(collider);
    }
    EXPECT_TRUE(inside);
    // One line each way shows that staying inside for several steps raises nothing further.
    EXPECT_EQ(calls, (std::vector<std::string>{"added:Ball", "removed:Ball"}));
    EXPECT_EQ(s->CountOf(*collider), 0);
    EXPECT_FALSE(group->IsTriggered());
}

TEST_F(SensorTest, LocalVelocityFollowsTheHelpersOwnAxes) {
    Ref<SceneObject> ball = SceneObject::Create("Ball");
    Ref<engine::Rigidbody> body = ball->AddComponent<engine::Rigidbody>();
    // With gravity on, each step would add a downward part to the velocities compared below.
    body->SetUseGravity(false);
    Ref<SceneObject> pusher = SceneObject::Create("Pusher");
    // Only the pusher is turned, which tells its axes apart from the ball's. A quarter turn about
    // Y points its right axis along world -Z, so a push of 2 gives z = -2.
    pusher->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    Ref<RigidbodyForceHelper> helper = pusher->AddComponent<RigidbodyForceHelper>();
    helper->AddVelocitynOnXLocal(2); // no body yet: nothing
    helper->SetActiveRigidbody(body);
    helper->AddVelocitynOnXLocal(2);
    Step(); // pushes act through the physics step
    EXPECT_NEAR((body->velocity() - pusher->transform().right() * 2.0f).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().z, -2.0f, 1e-5f);
    // Clears the earlier -2 on Z, so that the next result comes from the impulse alone.
    body->SetVelocity(Vector3::zero);
    body->SetMass(2.0f);
    // An impulse is divided by the mass: 4 / 2 gives an upward speed of 2.
    helper->AddImpulseOnYGlobal(4);
    Step();
    EXPECT_NEAR((body->velocity() - Vector3(0, 2, 0)).magnitude(), 0.0f, 1e-5f);
}

} // namespace
} // namespace Kestrov::Utilities::Physics
