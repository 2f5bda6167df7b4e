#include "engine/math/quaternion.h"
#include "engine/physics3d/physics3d.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class Physics3DTest : public testing::WorldFixture {
protected:
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterPhysics3DTypes(registry);
    }
};

TEST_F(Physics3DTest, ForceModesChangeTheVelocityByTheirRule) {
    struct Case {
        ForceMode mode;
        float expected; // force 10 on mass 2, fixed step 0.02
    };
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Ref<Rigidbody> body = SceneObject::Create("Ball")->AddComponent<Rigidbody>();
        body->mass = 2.0f;
        body->AddForce(Vector3(10, 0, 0), c.mode);
        EXPECT_NEAR(body->velocity.x, c.expected, 1e-6f);
    }
}

TEST_F(Physics3DTest, BoundsFollowTheTransform) {
    Ref<SceneObject> crate = SceneObject::Create("Crate");
    crate->transform().SetPosition({1, 2, 3});
    crate->transform().SetLocalScale({2, 2, 2});
    Ref<BoxCollider> box = crate->AddComponent<BoxCollider>();
    EXPECT_EQ(box->bounds().center, Vector3(1, 2, 3));
    EXPECT_EQ(box->bounds().extents, Vector3(1, 1, 1));
    crate->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    EXPECT_NEAR(box->bounds().extents.x, 1.41421f, 1e-4f);
    Ref<SphereCollider> sphere = crate->AddComponent<SphereCollider>();
    EXPECT_NEAR(sphere->bounds().extents.y, 1.0f, 1e-6f);
}

std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

class Listener : public Behaviour, public ITriggerHandler3D, public ICollisionHandler3D {
public:
    void OnTriggerEnter(Collider& other) override {
        Heard().push_back(sceneObject().name() + ":enter:" + other.name());
    }
    void OnTriggerExit(Collider& other) override { Heard().push_back(sceneObject().name() + ":exit:" + other.name()); }
    void OnCollisionEnter(Collision& c) override {
        Heard().push_back(sceneObject().name() + ":hit:" + c.collider()->name());
    }
    void OnCollisionExit(Collision& c) override {
        Heard().push_back(sceneObject().name() + ":left:" + c.collider()->name());
    }
};

TEST_F(Physics3DTest, ContactsReachTheColliderAndItsBodysObjects) {
    Heard().clear();
    Ref<SceneObject> car = SceneObject::Create("Car");
    car->AddComponent<Rigidbody>();
    car->AddComponent<Listener>();
    Ref<SceneObject> bumper = SceneObject::Create("Bumper", car->transform());
    Ref<BoxCollider> collider = bumper->AddComponent<BoxCollider>();
    bumper->AddComponent<Listener>();
    Ref<BoxCollider> wall = SceneObject::Create("Wall")->AddComponent<BoxCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), car->GetComponent<Rigidbody>());
    Physics3D::SendTriggerEnter(*collider, *wall);
    Physics3D::SendCollisionExit(*collider, *wall);
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"Bumper:enter:Wall", "Car:enter:Wall", "Bumper:left:Wall", "Car:left:Wall"}));
}

} // namespace
} // namespace engine
