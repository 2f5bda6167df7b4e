/*
 * Checks how a 2D body and its scene object's transform drive each other across fixed physics
 * steps. Each test sets up the body through its setters, advances the world with Step or Frames,
 * then compares the transform and the body's own readings with values worked out by hand. The
 * fixture supplies a fresh crate with a body and a box. Table tests that need a clean start for
 * each row rebuild that crate themselves, while the rejection test keeps one body throughout to
 * show that nothing stuck.
 */
#include "engine/physics2d/rigidbody2d.h"

#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/physics2d_test_support.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace engine {
namespace {

// One fixed step per 0.02 s frame; gravity (0, -9.81).
class Rigidbody2DTest : public testing::Physics2DFixture {
protected:
    // The base fixture must be set up first, since the object and its components are created on
    // top of it. The z of 3 is deliberately not zero, so a write-back that cleared the transform's
    // depth would show up in the tests.
    void SetUp() override {
        Physics2DFixture::SetUp();
        _object = SceneObject::Create("Crate");
        _object->transform().SetPosition(Vector3(0.0f, 0.0f, 3.0f));
        _body = _object->AddComponent<Rigidbody2D>();
        _object->AddComponent<BoxCollider2D>(); // unit box: centre of mass at the origin
    }

    Ref<SceneObject> _object;
    Ref<Rigidbody2D> _body;
};

// Box2D's semi-implicit Euler step with h = 0.02: v += h * g * scale, then y += h * v.
TEST_F(Rigidbody2DTest, GravityMovesOnlyDynamicBodiesAndIsWrittenBack) {
    struct Case {
        const char* name;
        RigidbodyType2D type;
        float gravityScale;
        float y1, y2, vy2;
    };
    // Dynamic row at scale 1: the first step gives v = -0.1962 and y = -0.003924; the second gives
    // v = -0.3924 and y = -0.003924 - 0.007848 = -0.011772. The kinematic and static rows keep
    // scale 1, so it is the body type and not the scale that holds them still.
    const Case cases[] = {
        {"dynamic", RigidbodyType2D::Dynamic, 1.0f, -0.003924f, -0.011772f, -0.3924f},
        {"double gravity", RigidbodyType2D::Dynamic, 2.0f, -0.007848f, -0.023544f, -0.7848f},
        {"no gravity (top-down)", RigidbodyType2D::Dynamic, 0.0f, 0.0f, 0.0f, 0.0f},
        {"kinematic", RigidbodyType2D::Kinematic, 1.0f, 0.0f, 0.0f, 0.0f},
        {"static", RigidbodyType2D::Static, 1.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding the fixture keeps one row's velocity and position out of the next. The calls
        // stay balanced, because gtest has already run SetUp once and runs TearDown once more
        // after the last row.
        TearDown();
        SetUp();
        _body->SetBodyType(c.type);
        _body->SetGravityScale(c.gravityScale);
        Step();
        EXPECT_NEAR(_object->transform().position().y, c.y1, 1e-6f);
        Step();
        EXPECT_NEAR(_object->transform().position().y, c.y2, 1e-6f);
        // The body and the transform are read separately, so a step that moved only one of them
        // would fail here.
        EXPECT_NEAR(_body->position().y, c.y2, 1e-6f);
        EXPECT_NEAR(_body->velocity().y, c.vy2, 1e-6f);
        EXPECT_EQ(_object->transform().position().x, 0.0f);
        EXPECT_EQ(_object->transform().position().z, 3.0f); // z is the transform's own
    }
}

// One step of a body without gravity; drag divides the velocity by (1 + h * drag) before it moves.
TEST_F(Rigidbody2DTest, OneStepOfForcesImpulsesDragAndSpin) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D&)> act;
        float x;        // after the step
        float rotation; // degrees, after the step
    };
    // For drag 1 the velocity becomes 1 / (1 + 0.02) before the move, so x = 0.02 / 1.02, about
    // 0.0196. The force row goes through the time step twice, once into velocity and once into
    // position, while the impulse row does so only for position.
    const Case cases[] = {
        {"velocity", [](Rigidbody2D& b) { b.SetVelocity({1.0f, 0.0f}); }, 0.02f, 0.0f},
        {"velocity with drag 1",
         [](Rigidbody2D& b) {
             b.SetDrag(1.0f);
             b.SetVelocity({1.0f, 0.0f});
         },
         0.02f / 1.02f, 0.0f},
        // F/m = 5: v = 0.1, x = 0.002.
        {"force on mass 2",
         [](Rigidbody2D& b) {
             b.SetMass(2.0f);
             b.AddForce({10.0f, 0.0f});
         },
         0.002f, 0.0f},
        // J/m = 0.5 at once: x = 0.01.
        {"impulse on mass 2",
         [](Rigidbody2D& b) {
             b.SetMass(2.0f);
             b.AddForce({1.0f, 0.0f}, ForceMode2D::Impulse);
         },
         0.01f, 0.0f},
        // 90 deg/s damped by the default angular drag 0.05: 1.8 / 1.001 degrees, counterclockwise.
        {"spin", [](Rigidbody2D& b) { b.SetAngularVelocity(90.0f); }, 0.0f, 1.8f / 1.001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // With gravity off, the row's own action is the only thing that can move the body.
        _body->SetGravityScale(0.0f);
        c.act(*_body);
        Step();
        EXPECT_NEAR(_object->transform().position().x, c.x, 1e-6f);
        EXPECT_NEAR(_body->rotation(), c.rotation, 1e-4f);
        EXPECT_NEAR(_object->transform().eulerAngles().z, c.rotation, 1e-4f);
    }
}

// The first step brings x to 0.02, and the transform is then overwritten. Ending at 3.02 shows
// that the new position replaced the simulated one and that the velocity survived the jump; a body
// that ignored the transform would be at 0.04.
TEST_F(Rigidbody2DTest, TransformMovesTeleportTheBody) {
    _body->SetGravityScale(0.0f);
    _body->SetVelocity({1.0f, 0.0f});
    Step();
    _object->transform().SetPosition(Vector3(3.0f, 4.0f, 3.0f));
    Step();
    // Teleported, then one step at 1 unit/s from there.
    EXPECT_NEAR(_body->position().x, 3.02f, 1e-6f);
    EXPECT_EQ(_body->position().y, 4.0f);
    EXPECT_NEAR(_object->transform().position().x, 3.02f, 1e-6f);
    EXPECT_NEAR(_body->velocity().x, 1.0f, 1e-6f);
}

// Covering 1 unit in a 0.02 s step amounts to 50 units a second, yet the velocity must read zero
// afterwards. The second step checks that the target is used up: if that speed lingered, the body
// would go on to x = 2.
TEST_F(Rigidbody2DTest, MovePositionReachesTheTargetInOneStepAndKeepsTheVelocity) {
    _body->SetBodyType(RigidbodyType2D::Kinematic);
    _body->MovePosition({1.0f, 0.5f});
    _body->MoveRotation(45.0f);
    EXPECT_EQ(_object->transform().position().x, 0.0f); // nothing moves before the step
    Step();
    EXPECT_NEAR(_object->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(_object->transform().position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(_body->rotation(), 45.0f, 1e-3f);
    EXPECT_EQ(_body->velocity().x, 0.0f);
    EXPECT_EQ(_body->angularVelocity(), 0.0f);
    Step();
    EXPECT_NEAR(_object->transform().position().x, 1.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, NotSimulatedBodiesStandStill) {
    _body->SetSimulated(false);
    Frames(3);
    EXPECT_EQ(_object->transform().position().y, 0.0f);
    // Switched back on, the body falls exactly one step's distance from rest, so no speed was
    // gathered while it was off. Had gravity built up over three steps, this one would move it by
    // about -0.0157.
    _body->SetSimulated(true);
    Step();
    EXPECT_NEAR(_object->transform().position().y, -0.003924f, 1e-6f);
}

TEST_F(Rigidbody2DTest, SettersRejectValuesBox2DCannotTake) {
    // Being constexpr, this can be read in the lambdas below without a capture.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D&)> act;
    };
    const Case cases[] = {
        {"zero mass", [](Rigidbody2D& b) { b.SetMass(0.0f); }},
        {"negative drag", [](Rigidbody2D& b) { b.SetDrag(-1.0f); }},
        {"NaN gravity scale", [](Rigidbody2D& b) { b.SetGravityScale(nan); }},
        {"infinite velocity", [](Rigidbody2D& b) { b.SetVelocity({std::numeric_limits<float>::infinity(), 0.0f}); }},
        {"undefined body type", [](Rigidbody2D& b) { b.SetBodyType(static_cast<RigidbodyType2D>(7)); }},
        {"NaN force", [](Rigidbody2D& b) { b.AddForce({nan, 0.0f}); }},
    };
    // The rows share one body with no rebuild, so a rejected value that was stored anyway would
    // reach the checks after the loop. The final step then has to match a plain fall with mass 1,
    // gravity scale 1 and no starting velocity.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.act(*_body), ArgumentOutOfRangeError);
    }
    EXPECT_EQ(_body->mass(), 1.0f);
    EXPECT_EQ(_body->bodyType(), RigidbodyType2D::Dynamic);
    Step();
    EXPECT_NEAR(_object->transform().position().y, -0.003924f, 1e-6f);
}

} // namespace
} // namespace engine
