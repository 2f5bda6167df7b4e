/*
 * Runs bodies through the physics fixture and compares velocities and transforms with values
 * worked out by hand for a step of 0.02. Scenes are put together with MakeGround, MakeBall or
 * Make, bodies are set up through their setters, and Step, Run or Frames then advances time before
 * results are read. That order matters, because forces and moves act only through the next step.
 * The setter checks at the end need no step at all.
 */
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/physics3d_test_support.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/runtime/time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

class RigidbodyTest : public testing::Physics3DFixture {
protected:
    // A unit ground box whose top face is at y = 0.
    static Ref<BoxCollider> MakeGround() {
        Ref<SceneObject> ground = SceneObject::Create("Ground");
        // The box is 1 high, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0.
        ground->transform().SetPosition(Vector3(0, -0.5f, 0));
        // No Rigidbody is added, which is what keeps the ground static.
        Ref<BoxCollider> box = ground->AddComponent<BoxCollider>();
        box->SetSize(Vector3(20, 1, 20));
        return box;
    }
    // Returns the body rather than the object; the collider keeps its default radius of 0.5, which
    // the resting height below relies on.
    static Ref<Rigidbody> MakeBall(const Vector3& position) {
        Ref<SceneObject> ball = Make("Ball", position);
        ball->AddComponent<SphereCollider>();
        return ball->AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityThenRestsOnAStaticBox) {
    MakeGround();
    Ref<Rigidbody> ball = MakeBall(Vector3(0, 5, 0));
    // Semi-implicit Euler: after n steps of dt the velocity is -g n dt and the drop g dt^2 n(n+1)/2.
    Frames(10);
    const float dt = 0.02f;
    EXPECT_NEAR(ball->velocity().y, -9.81f * 10 * dt, 1e-4f);
    // For ten steps n(n+1)/2 is 55, so the drop is 9.81 x 0.0004 x 55 = 0.216 and y is near 4.784.
    // The formula holds because drag defaults to 0.
    EXPECT_NEAR(ball->transform().position().y, 5.0f - 9.81f * dt * dt * 55.0f, 1e-4f);

    // Falling 4.5 units takes about 0.96 seconds, so the run must last well beyond that before the
    // ball can be tested at rest.
    Run(3.0);
    // The sphere (radius 0.5) sits on the top face, still.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesGiveTheirVelocitiesAfterOneStep) {
    struct Case {
        ForceMode mode;
        float expected; // force 10 on mass 2 over a step of 0.02
    };
    // These come to 0.1, 0.2, 5 and 10: mass divides only Force and Impulse, the step scales only
    // Force and Acceleration.
    const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                          {ForceMode::Acceleration, 10.0f * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Ref<Rigidbody> body = MakeBall(Vector3(0, 0, 0));
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        body->AddForce(Vector3(10, 0, 0), c.mode);
        EXPECT_EQ(body->velocity(), Vector3::zero); // forces act through the next step
        Step();
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-5f);
        // A force that was not cleared after its step would show here, Force giving 0.2 instead of
        // 0.1.
        Step();
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-5f); // once only
        // Destroyed at once, or the next case's ball would start inside this one and contacts
        // would alter its velocity.
        Object::DestroyImmediate(&body->sceneObject());
    }
}

TEST_F(RigidbodyTest, RelativeForceActsAlongTheBodysAxesAndGravityAddsUp) {
    Ref<Rigidbody> body = MakeBall(Vector3(0, 0, 0));
    body->transform().SetRotation(Quaternion::Euler(0, 90, 0)); // local forward is world right
    body->AddRelativeForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-5f);
    // One step of gravity, -0.1962, arrives beside the velocity change without disturbing it.
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, DragSlowsByItsFactorEachStep) {
    Ref<Rigidbody> body = MakeBall(Vector3(0, 0, 0));
    body->SetUseGravity(false);
    body->SetDrag(5.0f);
    body->SetVelocity(Vector3(1, 0, 0));
    Step();
    // The factor is 1 / 1.1, so about 0.909 is left of the speed.
    EXPECT_NEAR(body->velocity().x, 1.0f / (1.0f + 5.0f * 0.02f), 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesADynamicOne) {
    MakeGround();
    Ref<SceneObject> pusher = Make("Pusher", Vector3(-2, 0.5f, 0));
    pusher->AddComponent<BoxCollider>();
    Ref<Rigidbody> kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    Ref<Rigidbody> crate = Make("Crate", Vector3(0, 0.5f, 0))->AddComponent<Rigidbody>();
    crate->sceneObject().AddComponent<BoxCollider>();
    // Lets the crate settle first, and shows that it does not drift before the pusher arrives.
    Run(0.2);
    EXPECT_NEAR(crate->transform().position().x, 0.0f, 1e-3f);

    // Driven by its transform at 2 units a second towards the crate.
    for (int i = 1; i <= 50; ++i) {
        // Computed from i rather than summed up, so rounding does not build up; the last position
        // is -2 + 2 = 0.
        pusher->transform().SetPosition(Vector3(-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0));
        Step();
        EXPECT_NEAR(pusher->transform().position().x, -2.0f + 0.04f * static_cast<float>(i), 1e-5f);
        EXPECT_NEAR(kinematic->position().x, -2.0f + 0.04f * static_cast<float>(i), 1e-5f);
    }
    // The pusher's right face is at x = 0.5 now; the crate is pushed ahead of it, not through it.
    EXPECT_GT(crate->transform().position().x, 0.9f);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-6f); // nothing moves it but its transform
}

TEST_F(RigidbodyTest, MovePositionReachesTheTargetInOneStep) {
    for (const bool kinematic : {false, true}) {
        SCOPED_TRACE(kinematic);
        Ref<Rigidbody> body = MakeBall(Vector3(0, 0, 0));
        body->SetIsKinematic(kinematic);
        // With gravity on, the dynamic body would end the step falling at 0.196 and miss the zero
        // velocity check.
        body->SetUseGravity(false);
        body->MovePosition(Vector3(1, 2, 3));
        Step();
        EXPECT_NEAR((body->transform().position() - Vector3(1, 2, 3)).magnitude(), 0.0f, 1e-4f);
        if (!kinematic) {
            // Covering about 3.74 units in 0.02 takes a speed near 187; it must be gone afterwards
            // and the body's own zero velocity back.
            EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 1e-5f);
        }
        Object::DestroyImmediate(&body->sceneObject());
    }
}

TEST_F(RigidbodyTest, MovedTransformTeleportsADynamicBody) {
    Ref<Rigidbody> body = MakeBall(Vector3(0, 0, 0));
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(1, 0, 0));
    Step();
    // The last step left the body at x = 0.02, so this pose differs and counts as a teleport.
    body->transform().SetPosition(Vector3(10, 0, 0));
    Step();
    // The step starts from the new place and adds 1 x 0.02, so the teleport keeps the velocity.
    EXPECT_NEAR(body->transform().position().x, 10.0f + 0.02f, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, SettersRejectBadValues) {
    Ref<Rigidbody> body = MakeBall(Vector3(0, 0, 0));
    EXPECT_THROW(body->SetMass(0.0f), ArgumentOutOfRangeError);
    // Drag is tried with -1 because zero, its default, is allowed, unlike a zero mass.
    EXPECT_THROW(body->SetDrag(-1.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(body->AddForce(Vector3(NAN, 0, 0)), ArgumentOutOfRangeError);
    EXPECT_THROW(body->SetVelocity(Vector3(0, INFINITY, 0)), ArgumentOutOfRangeError);
}

} // namespace
} // namespace engine
