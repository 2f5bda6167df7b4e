/*
 * Exercises 3D contact callbacks from start to end: which objects hear a contact, in what order,
 * and when it ends. Scenes are built with Make, and logging components turn each callback into a
 * line such as "Item enter Zone", receiver first. TakeLog hands over the lines gathered so far and
 * empties the log, so each expectation covers just what happened since the previous call. Expected
 * orders depend on creation order, because the collider with the lower id is served first.
 */
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/physics3d_test_support.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A kinematic sphere (made first, so its collider has the lower id and its side runs first) moved by
// its transform, and a trigger box standing alone at the origin.
class TriggerTest : public testing::Physics3DFixture {
protected:
    void SetUp() override {
        Physics3DFixture::SetUp();
        Build();
    }
    // Kept apart from SetUp so that a test can rebuild the pair after destroying it. Swapping the
    // two halves would swap the ids and with them each expected order. The item starts at x = 5,
    // clear of the zone.
    void Build() {
        _item = Make("Item", Vector3(5, 0, 0));
        _itemCollider = _item->AddComponent<SphereCollider>();
        _body = _item->AddComponent<Rigidbody>();
        _body->SetIsKinematic(true);
        _zone = Make("Zone", Vector3(0, 0, 0));
        _zoneCollider = _zone->AddComponent<BoxCollider>();
        _zoneCollider->SetIsTrigger(true);
    }
    void MoveItemTo(float x) { _item->transform().SetPosition(Vector3(x, 0, 0)); }

public: // for the case table's lambdas
    Ref<SceneObject> _item;
    Ref<SphereCollider> _itemCollider;
    Ref<Rigidbody> _body;
    Ref<SceneObject> _zone;
    Ref<BoxCollider> _zoneCollider;
};

TEST_F(TriggerTest, EntersStaysAndExitsOnceEachInOrder) {
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
    // The sphere's near side is at 0.8 - 0.5 = 0.3, inside the face at 0.5. At 1.1 it is at 0.6,
    // just outside.
    MoveItemTo(0.8f); // overlaps the box's face (x = 0.5) by 0.2
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item enter Zone", "Zone enter Item"));
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item stay Zone", "Zone stay Item"));
    MoveItemTo(1.1f); // a 0.1 gap
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item exit Zone", "Zone exit Item"));
    // A further step stays silent, so an exit is reported once and not on each step apart.
    Step();
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TriggerTest, EndingTheOtherSideRaisesTheExitAtOnce) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&)> end;
    };
    const Case cases[] = {
        {"collider disabled", [](TriggerTest& t) { t._itemCollider->SetEnabled(false); }},
        {"scene object deactivated", [](TriggerTest& t) { t._item->SetActive(false); }},
        {"collider destroyed", [](TriggerTest& t) { Object::DestroyImmediate(t._itemCollider.Get()); }},
        {"body destroyed", [](TriggerTest& t) { Object::DestroyImmediate(t._body.Get()); }},
        {"scene object destroyed", [](TriggerTest& t) { Object::DestroyImmediate(t._item.Get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some rows destroy the item themselves, so it may already be gone when the next row
        // begins.
        if (_item.IsAlive())
            Object::DestroyImmediate(_item.Get());
        Object::DestroyImmediate(_zone.Get());
        // Drops whatever lines clearing the old pair produced, so that the next expectation starts
        // from an empty log.
        TakeLog();
        Build();
        MoveItemTo(0);
        Step();
        EXPECT_THAT(TakeLog(), ElementsAre("Item enter Zone", "Zone enter Item"));
        // No step runs between this and reading the log, which is what shows that the exit is
        // raised immediately.
        c.end(*this);
        const std::vector<std::string> log = TakeLog();
        ASSERT_FALSE(log.empty());
        // Only the last line is pinned down. The zone survives in every row and its side runs
        // second, while the item's own line is left open because its objects may be on their way
        // out.
        EXPECT_EQ(log.back(), "Zone exit Item");
        // The next step must not report the exit again. In the row that destroys the body, the
        // spheres and boxes still overlap, but neither side has a body any more, so no new contact
        // begins.
        Step();
        EXPECT_THAT(TakeLog(), IsEmpty());
    }
}

TEST_F(TriggerTest, SphereFallingThroughATriggerEntersThenExits) {
    Object::DestroyImmediate(_item.Get());
    // The ball is made after the zone, so here the zone has the lower id and its side is logged
    // first, the reverse of the item tests.
    Ref<SceneObject> ball = Make("Ball", Vector3(0, 3, 0));
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    std::vector<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        Step();
        for (const std::string& line : TakeLog()) {
            // The number of stays depends on how many steps the ball spends inside, so they are
            // left out and only the edges are compared.
            if (line.find("stay") == std::string::npos)
                seen.push_back(line);
        }
    }
    EXPECT_THAT(seen, ElementsAre("Zone enter Ball", "Ball enter Zone", "Zone exit Ball", "Ball exit Zone"));
    // The box ends at y = -0.5 and the ball has radius 0.5, so below -1 it has passed right
    // through and was not held up.
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST_F(TriggerTest, TriggerOnAMovingBodyMeetsAStaticCollider) {
    // The item turns into a trigger of its kinematic body; the zone into a plain static box.
    _itemCollider->SetIsTrigger(true);
    // With the roles swapped, the trigger now belongs to the side with the body and the solid box
    // stands alone. The contact should be reported just as before.
    _zoneCollider->SetIsTrigger(false);
    Step();
    MoveItemTo(0.8f);
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item enter Zone", "Zone enter Item"));
    MoveItemTo(-3.0f);
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Item exit Zone", "Zone exit Item"));
}

// The capsule overlaps the trigger zone at the origin, but neither has a body, so the overlap must
// go unreported. The item, which does have one, stays away at x = 5.
TEST_F(TriggerTest, StandingAloneOnBothSidesNeverTouches) {
    Ref<SceneObject> wall = Make("Wall", Vector3(0, 0, 0));
    wall->AddComponent<CapsuleCollider>();
    Frames(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

class CollisionTest : public testing::Physics3DFixture {};

// The floor's top face is at y = 0 and the wheel's lowest point starts at 0.1, so at 3 units a
// second it lands within a few steps. The floor's collider comes first by id; on the other side
// the wheel, which holds the collider, is served before the car, which holds the body.
TEST_F(CollisionTest, CallbacksReachTheCollidersAndTheBodysObjects) {
    Ref<SceneObject> floor = Make("Floor", Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(10, 1, 10));
    // A body whose only collider is on a child object: both objects hear the contact.
    Ref<SceneObject> car = Make("Car", Vector3(0, 0.6f, 0));
    Ref<Rigidbody> body = car->AddComponent<Rigidbody>();
    Ref<SceneObject> wheel = SceneObject::Create("Wheel", car->transform());
    // The wheel is created directly and not through Make, so it needs its own log component to be
    // heard.
    wheel->AddComponent<testing::ContactLog3D>();
    wheel->AddComponent<SphereCollider>();
    body->SetVelocity(Vector3(0, -3, 0));

    std::vector<std::string> enters;
    // Stops at the first step that logs a hit, which leaves the stored collision as the landing
    // one for the checks below. The limit of 20 ends the loop if no contact comes.
    for (int i = 0; i < 20 && enters.empty(); ++i) {
        Step();
        for (const std::string& line : TakeLog()) {
            if (line.find(" hit ") != std::string::npos)
                enters.push_back(line);
        }
    }
    EXPECT_THAT(enters, ElementsAre("Floor hit Wheel", "Wheel hit Floor", "Car hit Floor"));

    // This refers to the component's live member, so it is examined before the next step can
    // replace it.
    const auto& seen = wheel->GetComponent<testing::ContactLog3D>()->lastCollision;
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->collider()->name(), "Floor");
    EXPECT_FALSE(seen->rigidbody().IsSet());
    EXPECT_EQ(seen->otherRigidbody(), body);
    ASSERT_GT(seen->contactCount(), 0);
    // The normal comes from the floor up into the wheel; the point lies on the floor's top face.
    EXPECT_NEAR(seen->GetContact(0).normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(seen->GetContact(0).point.y, 0.0f, 0.05f);
    // The floor is still; the wheel came down at about 3 units a second.
    EXPECT_GT(seen->relativeVelocity().y, 2.5f);
    // The count itself is one past the last valid index.
    EXPECT_THROW(seen->GetContact(seen->contactCount()), ArgumentOutOfRangeError);

    // The same contact from the floor's side has everything mirrored: the incoming body is now the
    // car's, the normal points down, and the relative velocity is about -3 - 0 instead of 0 -
    // (-3).
    const auto& floorSaw = floor->GetComponent<testing::ContactLog3D>()->lastCollision;
    ASSERT_TRUE(floorSaw.has_value());
    EXPECT_EQ(floorSaw->rigidbody(), body);
    EXPECT_NEAR(floorSaw->GetContact(0).normal.y, -1.0f, 1e-4f);
    EXPECT_LT(floorSaw->relativeVelocity().y, -2.5f);

    // Resting: stays; lifted away: exits on every receiver.
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Floor touch Wheel", "Wheel touch Floor", "Car touch Floor"));
    // Made kinematic first, the body is no longer driven by gravity and stays where the transform
    // puts it, well clear of the floor.
    body->SetIsKinematic(true);
    car->transform().SetPosition(Vector3(0, 5, 0));
    Step();
    EXPECT_THAT(TakeLog(), ElementsAre("Floor part Wheel", "Wheel part Floor", "Car part Floor"));
}

// The boxes are 9 units apart and no step runs, so the lines can come only from the injected
// calls. An exit is delivered without a matching enter, and the wall hears nothing, since each
// call serves just the first collider's side.
TEST_F(CollisionTest, InjectedContactsReachTheSameReceivers) {
    Ref<SceneObject> car = Make("Car", Vector3(0, 0, 0));
    car->AddComponent<Rigidbody>();
    Ref<SceneObject> bumper = SceneObject::Create("Bumper", car->transform());
    Ref<BoxCollider> collider = bumper->AddComponent<BoxCollider>();
    bumper->AddComponent<testing::ContactLog3D>();
    Ref<BoxCollider> wall = Make("Wall", Vector3(9, 0, 0))->AddComponent<BoxCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), car->GetComponent<Rigidbody>());
    Physics3D::SendTriggerEnter(*collider, *wall);
    Physics3D::SendCollisionExit(*collider, *wall);
    EXPECT_THAT(TakeLog(), ElementsAre("Bumper enter Wall", "Car enter Wall", "Bumper part Wall", "Car part Wall"));
}

} // namespace
} // namespace engine
