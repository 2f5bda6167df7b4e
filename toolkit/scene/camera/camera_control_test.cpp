/*
 * Exercises the camera components on real scene objects, moving time on with Step or rendering a
 * camera directly, then comparing transforms, velocities and event values with figures worked out
 * by hand. The zoom and drag cases queue a request first and check its effect after a Step,
 * because those components act in Update. The expected numbers also rest on the defaults of a new
 * camera, such as a 60 degree field of view and an orthographic size of 5.
 */
#include "engine/input/screen.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/scene/camera/camera_focus.h"
#include "toolkit/scene/camera/camera_input.h"
#include "toolkit/scene/scene_test_fixture.h"

#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using Kestrov::Utilities::BillboardRendering;
using Kestrov::Utilities::CameraFocus;
using Kestrov::Utilities::CameraFollow;
using Kestrov::Utilities::ScreenToTranslation;
using Kestrov::Utilities::TouchesToCameraZoom;

// Compares component by component, so a failure names the axis that is off. The tolerance absorbs
// rounding from the trigonometry and the rotations.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraControlTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    Ref<engine::Camera> MakeCamera(const Vector3& position) {
        const Ref<engine::Camera> camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->transform().SetPosition(position);
        return camera;
    }
};

// The default radius 5 at 60 degrees gives a distance of 5 / sin(30°) = 10, and the focus lies at
// (1, 0, 0) + (0, 2, 0), hence (1, 2, -10). Both entries are named "Desk"; the second, with radius
// 50, would put the camera 100 away, so the result also shows that the first match wins.
TEST_F(CameraControlTest, FocusFitsTheSphereIntoTheFieldOfView) {
    const auto focus = SceneObject::Create("Focus")->AddComponent<CameraFocus>();
    focus->transform().SetPosition({1, 0, 0});
    CameraFocus::FocusInfo first, second;
    first.SetName("Desk");
    first.SetLocalFocusPosition({0, 2, 0});
    second.SetName("Desk");
    second.SetSphericalAreaRadius(50);
    focus->ListFocus() = {first, second};
    Vector3 position(9, 9, 9);
    EXPECT_TRUE(focus->GetCameraFocus(Vector3(0, 0, 1), 60.0f, "Desk", position));
    ExpectNear(position, {1, 2, -10});
    // An unknown name overwrites the output with zero, while ApplyFocusTo below must leave the
    // camera where it was.
    EXPECT_FALSE(focus->GetCameraFocus(Vector3(0, 0, 1), 60.0f, "Door", position));
    ExpectNear(position, {0, 0, 0});
    const auto camera = MakeCamera({5, 5, 5});
    focus->ApplyFocusTo(camera, "Door");
    ExpectNear(camera->transform().position(), {5, 5, 5});
    focus->SetActiveCamera(camera);
    focus->ApplyFocusToActiveCamera("Desk");
    ExpectNear(camera->transform().position(), {1, 2, -10});
}

TEST_F(CameraControlTest, RendererRadiusFallsBackWhenNoRendererLives) {
    CameraFocus::FocusInfo info;
    info.SetUseEncapsulatingRenderer(true);
    const Ref<engine::MeshRenderer> gone = SceneObject::Create("Gone")->AddComponent<engine::MeshRenderer>();
    info.EncapsulatingRenderer().push_back(gone);
    // The destroyed renderer stays in the list as a dead reference, so the radius has to skip it
    // both here, where the default 5 is returned, and after the live ones are added.
    engine::Object::DestroyImmediate(&gone->sceneObject());
    EXPECT_FLOAT_EQ(info.sphericalAreaRadius(), 5.0f);
    const Ref<SceneObject> a = SceneObject::Create("A");
    a->transform().SetPosition({-3, 0, 0});
    const Ref<SceneObject> b = SceneObject::Create("B");
    b->transform().SetPosition({3, 4, 0});
    info.EncapsulatingRenderer().push_back(a->AddComponent<engine::MeshRenderer>());
    info.EncapsulatingRenderer().push_back(b->AddComponent<engine::MeshRenderer>());
    // The renderers have no mesh and count as points at their positions, so the box runs from (-3,
    // 0, 0) to (3, 4, 0) and its extents are (3, 2, 0).
    EXPECT_FLOAT_EQ(info.sphericalAreaRadius(), std::sqrt(9.0f + 4.0f)); // half of the (6, 4, 0) box
}

TEST_F(CameraControlTest, FollowEasesItsDistanceAndKeepsOneInstance) {
    const Ref<SceneObject> target = SceneObject::Create("Target");
    const Ref<SceneObject> eye = SceneObject::Create("Eye");
    // Keeping the object inactive delays OnEnable until the target is assigned, so the component
    // starts up fully configured.
    eye->SetActive(false);
    const auto follow = eye->AddComponent<CameraFollow>();
    follow->trackingTransform = &target->transform();
    eye->SetActive(true);
    EXPECT_EQ(CameraFollow::Instance(), follow);
    Step(1.0 / 60.0);
    ExpectNear(eye->transform().position(), {0, 0, -10});
    follow->trackingDistance = 20.0f;
    Step(1.0 / 60.0);
    // One step of 1/60 s at the default change factor 10 closes 10/60, a sixth, of the gap between
    // 10 and 20.
    EXPECT_NEAR(follow->CurrentTrackingDistance(), 10.0f + 10.0f / 6.0f, 1e-3f);

    const auto other = SceneObject::Create("Other")->AddComponent<CameraFollow>();
    EXPECT_EQ(CameraFollow::Instance(), other);
    // Disabling a component that is no longer the current one must not clear the reference to its
    // successor.
    follow->SetEnabled(false);
    EXPECT_EQ(CameraFollow::Instance(), other);
    other->SetEnabled(false);
    EXPECT_FALSE(CameraFollow::Instance().IsSet());
}

TEST_F(CameraControlTest, ZoomChangesFieldOfViewAndSizeWithinLimits) {
    struct Case {
        float amount;
        float maxFov;
        float expectedFov;
    };
    // From 60 degrees, 0.5 asks for 60 + 30 = 90, which a maximum of 80 cuts to 80; -2 asks for 60
    // - 120 = -60, which is raised to the floor of 1.
    for (const Case c : {Case{0.5f, -1, 90}, Case{0.5f, 80, 80}, Case{-2.0f, -1, 1}}) {
        const auto camera = MakeCamera({0, 0, 0});
        const auto zoom = camera->sceneObject().AddComponent<TouchesToCameraZoom>();
        zoom->maxFOV = c.maxFov;
        zoom->ZoomNormalized(c.amount);
        Step();
        EXPECT_FLOAT_EQ(camera->fieldOfView(), c.expectedFov);
    }
    const auto camera = MakeCamera({0, 0, 0});
    const auto zoom = camera->sceneObject().AddComponent<TouchesToCameraZoom>();
    zoom->Validate(); // the defaults become maximum 0 (none) and minimum -1
    EXPECT_EQ(zoom->maxOrthoSize, 0.0f);
    EXPECT_EQ(zoom->minOrthoSize, -1.0f);
    std::vector<float> sizes;
    zoom->onOrthoSizeChanged.AddListener([&](float v) { sizes.push_back(v); });
    zoom->ZoomNormalized(5.0f);
    zoom->ZoomNormalized(0.1f); // only the last call counts
    Step();
    camera->SetOrthographicSize(1.0f);
    zoom->ZoomNormalized(-1.0f);
    Step();
    Step(); // nothing pending
    // The first step gives 5 + 0.1 * 5 = 5.5. The second starts at size 1 but steps as if from 2,
    // so 1 - 2 = -1, which the minimum of -1 just allows. The idle third step raises no event.
    EXPECT_EQ(sizes, (std::vector<float>{5.5f, -1.0f}));
}

TEST_F(CameraControlTest, DragMovesTheObjectOnItsPlaneAndGlides) {
    const auto camera = MakeCamera({0, 10, 0});
    camera->transform().SetRotation(engine::Quaternion::Euler(90, 0, 0)); // looking down
    camera->SetOrthographic(true);
    const Ref<SceneObject> board = SceneObject::Create("Board");
    const auto mover = board->AddComponent<ScreenToTranslation>();
    mover->cam = camera;
    const float cx = engine::Screen::width() / 2.0f, cy = engine::Screen::height() / 2.0f;
    // An orthographic view is twice its size high, so this ratio converts pixels to world units at
    // any depth.
    const float unitsPerPixel = 2.0f * camera->orthographicSize() / engine::Screen::height();
    mover->Translate({cx, cy}, {cx + 100, cy});
    ExpectNear(mover->Velocity(), {100 * unitsPerPixel, 0, 0});
    Step();
    ExpectNear(board->transform().position(), {100 * unitsPerPixel, 0, 0});
    ExpectNear(mover->Velocity(), {0, 0, 0}); // no decay: one move per drag step
    mover->TranslateInverse({cx, cy}, {cx + 100, cy});
    ExpectNear(mover->Velocity(), {-100 * unitsPerPixel, 0, 0});
    mover->velocityDecayFactor = 5.0f;
    const float before = mover->Velocity().x;
    Step(1.0 / 60.0);
    // With decay 5 a step of 1/60 s removes 5/60 of the velocity, leaving eleven twelfths.
    EXPECT_NEAR(mover->Velocity().x, before * (1.0f - 5.0f / 60.0f), 1e-4f);
}

TEST_F(CameraControlTest, BillboardFacesEachRenderingCamera) {
    const auto camera = MakeCamera({0, 0, -10});
    const Ref<SceneObject> sign = SceneObject::Create("Sign");
    sign->AddComponent<engine::MeshRenderer>();
    const auto billboard = sign->AddComponent<BillboardRendering>();
    Step();
    // The camera looks along +z, so a sign facing it looks along -z. Reversing turns it round, and
    // look-at mode uses the line from the sign to the camera, here (3, 0, -10).
    ExpectNear(sign->transform().forward(), {0, 0, -1});
    billboard->reverse = true;
    camera->Render();
    ExpectNear(sign->transform().forward(), {0, 0, 1});
    billboard->reverse = false;
    billboard->lookAtCamera = true;
    camera->transform().SetPosition({3, 0, -10}); // still in view
    camera->Render();
    ExpectNear(sign->transform().forward(), Vector3(3, 0, -10).normalized());
}

} // namespace
