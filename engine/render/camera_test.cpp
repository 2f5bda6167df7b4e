/*
 * Tests the camera's conversions between world, viewport and screen space, its matrices, rays,
 * aspect and the choice of the main camera. Known points are checked against hand-worked numbers
 * first; round trips then cover many combinations of projection, aspect and placement, where only
 * agreement between the conversions is checked. Screen's resolution is shared state that feeds a
 * camera's aspect and pixel rect, so tests that depend on it set it themselves. In viewport and
 * screen points alike, z is the depth in front of the camera.
 */
#include "engine/input/screen.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

class CameraTest : public testing::WorldFixture {
protected:
    // The fixture's own types go in first, since the render types build on the scene types.
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterRenderTypes(registry);
    }

    // Returns only the camera; the object that carries it is reached through sceneObject(), which
    // is what the tests destroy or tag.
    static Ref<Camera> MakeCamera(const std::string& name, const Vector3& position = Vector3::zero,
                                  const Quaternion& rotation = Quaternion::identity) {
        Ref<SceneObject> object = SceneObject::Create(name);
        object->transform().SetPositionAndRotation(position, rotation);
        return object->AddComponent<Camera>();
    }
};

// The tolerance is absolute and applies to each component separately, so callers scale it when the
// values can grow large.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Expected values worked out by hand from the camera's placement and view size.
TEST_F(CameraTest, ProjectsKnownPoints) {
    struct Case {
        const char* name;
        int screenWidth, screenHeight;
        bool orthographic;
        // Half the view's height when orthographic, the vertical field of view in degrees when
        // perspective.
        float sizeOrFov;
        Rect rect;
        Vector3 position;
        Vector3 euler;
        Vector3 world;
        Vector3 viewport;
        Vector3 screen;
    };
    const Rect full(0.0f, 0.0f, 1.0f, 1.0f);
    // Two rows traced. "ortho turned": the offset from the camera is (5, 2.5, -2.5); with right
    // along -Z that is 2.5 to the right, 2.5 up and 5 deep, so x = (2.5 + 10) / 20 = 0.625 and y =
    // (2.5 + 5) / 10 = 0.75. "persp moved": the offset is (-1, 0, 2), and at depth 2 the view
    // spans [-2, 2], so x = (-1 + 2) / 4 = 0.25.
    const Case cases[] = {
        // Orthographic, size 5, aspect 2: the view spans x in [-10, 10], y in [-5, 5].
        {"ortho corner", 1000, 500, true, 5.0f, full, {0, 0, -10}, {}, {10, 5, 0}, {1, 1, 10}, {1000, 500, 10}},
        {"ortho centre", 1000, 500, true, 5.0f, full, {0, 0, -10}, {}, {0, 0, 0}, {0.5f, 0.5f, 10}, {500, 250, 10}},
        {"ortho inside",
         1000,
         500,
         true,
         5.0f,
         full,
         {0, 0, -10},
         {},
         {-5, 2.5f, 3},
         {0.25f, 0.75f, 13},
         {250, 375, 13}},
        // Turned 90 degrees about Y: forward is +X, right is -Z.
        {"ortho turned",
         1000,
         500,
         true,
         5.0f,
         full,
         {1, 2, -10},
         {0, 90, 0},
         {6, 4.5f, -12.5f},
         {0.625f, 0.75f, 5},
         {625, 375, 5}},
        // Perspective, 90 degrees, aspect 1: at depth d the view spans [-d, d].
        {"persp edge", 1000, 1000, false, 90.0f, full, {}, {}, {1, 0, 1}, {1, 0.5f, 1}, {1000, 500, 1}},
        {"persp inside", 1000, 1000, false, 90.0f, full, {}, {}, {0.5f, -1, 2}, {0.625f, 0.25f, 2}, {625, 250, 2}},
        {"persp moved", 1000, 1000, false, 90.0f, full, {3, 4, 5}, {}, {2, 4, 7}, {0.25f, 0.5f, 2}, {250, 500, 2}},
        // 60 degrees: the top edge at depth 4 is at y = 4 tan 30.
        {"persp top", 2000, 1000, false, 60.0f, full, {}, {}, {0, 4 * 0.57735027f, 4}, {0.5f, 1, 4}, {1000, 1000, 4}},
        // Right half of a 1000 x 500 screen: a 500 x 500 view, aspect 1.
        {"ortho right half",
         1000,
         500,
         true,
         5.0f,
         {0.5f, 0, 0.5f, 1},
         {},
         {},
         {5, 0, 1},
         {1, 0.5f, 1},
         {1000, 250, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case sets an aspect, so it follows from this resolution and the rect set below.
        Screen::SetResolution(c.screenWidth, c.screenHeight);
        Ref<Camera> camera = MakeCamera(c.name, c.position, Quaternion::Euler(c.euler));
        camera->SetOrthographic(c.orthographic);
        if (c.orthographic) {
            camera->SetOrthographicSize(c.sizeOrFov);
        } else {
            camera->SetFieldOfView(c.sizeOrFov);
        }
        camera->SetRect(c.rect);
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport, 1e-5f);
        // Looser than the viewport check because pixel values run into the thousands, where a
        // float's steps are coarser.
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-3f);
        // Starts from the expected screen point, not the computed one, so the inverse is tested
        // independently of the forward conversion.
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 1e-4f);
        Object::DestroyImmediate(camera->sceneObject());
    }
}

TEST_F(CameraTest, ConversionsRoundTripForEveryProjectionAspectAndPlacement) {
    struct Setup {
        const char* name;
        bool orthographic;
        float sizeOrFov;
        // Left empty, the camera's aspect follows its pixel rect.
        std::optional<float> aspect;
        Rect rect;
    };
    const Setup setups[] = {
        {"ortho screen aspect", true, 5.0f, std::nullopt, {0, 0, 1, 1}},
        {"ortho wide", true, 3.2f, 2.0f, {0, 0, 1, 1}},
        {"ortho tall part", true, 7.5f, std::nullopt, {0.1f, 0.2f, 0.3f, 0.7f}},
        {"persp screen aspect", false, 60.0f, std::nullopt, {0, 0, 1, 1}},
        {"persp narrow", false, 35.0f, 0.75f, {0.25f, 0.1f, 0.5f, 0.8f}},
        {"persp wide", false, 100.0f, 2.4f, {0, 0, 1, 1}},
    };
    struct Placement {
        const char* name;
        Vector3 position;
        Vector3 euler;
        bool scaledParent;
    };
    const Placement placements[] = {
        {"origin", {}, {}, false},
        {"moved", {3, -2, -10}, {}, false},
        {"turned", {1, 5, -7}, {20, -35, 10}, false},
        {"under a turned, scaled parent", {-4, 0.5f, 2}, {-60, 170, 45}, true},
    };
    // Two opposite corners, the centre and an uneven point of the 1080 x 1920 screen, at different
    // depths. With a partial rect some lie outside the view and must still convert: for "ortho
    // tall part" screen x 0 is viewport x (0 - 108) / 324, about -0.33.
    const Vector3 screenPoints[] = {{0, 0, 1}, {540, 960, 10}, {1080, 1920, 0.5f}, {123.5f, 1700.25f, 42}};
    // In camera space, in front of the camera.
    const Vector3 localPoints[] = {{0, 0, 3}, {2.5f, -1, 8}, {-30, 12, 60}};

    Screen::SetResolution(1080, 1920);
    for (const Setup& s : setups) {
        for (const Placement& p : placements) {
            SCOPED_TRACE(std::string(s.name) + ", " + p.name);
            Ref<SceneObject> object = SceneObject::Create("Camera");
            Ref<SceneObject> parent;
            // A turned parent with uneven scale brings the hierarchy into the camera's matrices.
            if (p.scaledParent) {
                parent = SceneObject::Create("Rig");
                parent->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 20, 30));
                parent->transform().SetLocalScale({2, 0.5f, 3});
                object->transform().SetParent(&parent->transform());
            }
            object->transform().SetPositionAndRotation(p.position, Quaternion::Euler(p.euler));
            Ref<Camera> camera = object->AddComponent<Camera>();
            camera->SetOrthographic(s.orthographic);
            // Both values are set whatever the projection; the one belonging to the other
            // projection must not affect the results.
            camera->SetOrthographicSize(s.sizeOrFov);
            camera->SetFieldOfView(s.sizeOrFov);
            if (s.aspect)
                camera->SetAspect(*s.aspect);
            camera->SetRect(s.rect);

            for (const Vector3& screen : screenPoints) {
                const Vector3 world = camera->ScreenToWorldPoint(screen);
                ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-3f);
                const Vector3 viewport = camera->ScreenToViewportPoint(screen);
                ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 1e-3f);
                // World coordinates grow with depth and so does their rounding error, hence the
                // scaled tolerance: at a magnitude of 99 it is 0.01.
                ExpectNear(camera->ViewportToWorldPoint(viewport), world, 1e-4f * (1.0f + world.magnitude()));
                // The point lies on the ray through its screen point.
                const Ray ray = camera->ScreenPointToRay(screen);
                const Vector3 offset = world - ray.origin();
                // The cross product of parallel vectors is zero. Its length grows with the offset
                // for the same angular error, so the tolerance grows too.
                ExpectNear(Vector3::Cross(offset, ray.direction()), Vector3::zero, 1e-3f * (1.0f + offset.magnitude()));
            }
            for (const Vector3& local : localPoints) {
                // Camera space has +z forward here, so local.z must come back below as the
                // viewport depth.
                const Vector3 world = camera->cameraToWorldMatrix().MultiplyPoint3x4(local);
                EXPECT_NEAR(camera->WorldToViewportPoint(world).z, local.z, 1e-4f * local.z);
                const Vector3 viewport = camera->WorldToViewportPoint(world);
                ExpectNear(camera->ViewportToWorldPoint(viewport), world, 1e-4f * (1.0f + world.magnitude()));
                ExpectNear(camera->WorldToScreenPoint(world), camera->ViewportToScreenPoint(viewport), 1e-3f);
            }
            // The child goes first, while `object` still refers to a living object.
            Object::DestroyImmediate(*object);
            if (parent)
                Object::DestroyImmediate(*parent);
        }
    }
}

// The drawing matrices and the conversions must agree: clip space x and y are 2 * viewport - 1, and
// the near and far planes land on z = -1 and +1.
TEST_F(CameraTest, ProjectionMatrixAgreesWithTheConversions) {
    Screen::SetResolution(1920, 1080);
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Ref<Camera> camera = MakeCamera("Camera", {2, -1, -6}, Quaternion::Euler(15, -40, 5));
        camera->SetOrthographic(orthographic);
        // The planes match the depths of the first two sample points below, which makes those
        // points land exactly on them.
        camera->SetNearClipPlane(0.5f);
        camera->SetFarClipPlane(50.0f);
        // The right-hand matrix applies first: world to camera space, then projection.
        const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        const Vector3 viewports[] = {{0.2f, 0.9f, 0.5f}, {0.5f, 0.5f, 50.0f}, {1.0f, 0.0f, 7.0f}};
        for (const Vector3& viewport : viewports) {
            const Vector3 world = camera->ViewportToWorldPoint(viewport);
            // In perspective the result is comparable only after the division by w, which
            // MultiplyPoint includes. Viewport (0.2, 0.9) must give (-0.6, 0.8).
            const Vector3 ndc = viewProjection.MultiplyPoint(world);
            EXPECT_NEAR(ndc.x, viewport.x * 2 - 1, 1e-4f);
            EXPECT_NEAR(ndc.y, viewport.y * 2 - 1, 1e-4f);
            // Exact comparison works because the depths are the same literals as in the table.
            // Depth 7 lies between the planes, so only its x and y are checked.
            if (viewport.z == 0.5f) {
                EXPECT_NEAR(ndc.z, -1.0f, 1e-4f);
            } else if (viewport.z == 50.0f) {
                EXPECT_NEAR(ndc.z, 1.0f, 1e-4f);
            }
        }
        // The two camera matrices must be each other's inverse.
        const Matrix4x4 roundTrip = camera->worldToCameraMatrix() * camera->cameraToWorldMatrix();
        EXPECT_TRUE(roundTrip == Matrix4x4::identity);
        Object::DestroyImmediate(camera->sceneObject());
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlane) {
    Screen::SetResolution(1000, 1000);
    Ref<Camera> camera = MakeCamera("Camera", {0, 0, -10});
    camera->SetNearClipPlane(1.0f);
    camera->SetFieldOfView(90.0f);
    // Perspective: through the right edge the ray leaves at 45 degrees.
    Ray ray = camera->ScreenPointToRay({1000, 500, 0});
    // The near plane is at z = -10 + 1 = -9, and at depth 1 a 90 degree view reaches 1 to the
    // side. The screen point's z of 0 does not move the origin off that plane.
    ExpectNear(ray.origin(), {1, 0, -9}, 1e-5f);
    ExpectNear(ray.direction(), Vector3(1, 0, 1).normalized(), 1e-5f);
    // Orthographic: every ray runs along the forward axis.
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    ray = camera->ScreenPointToRay({1000, 500, 0});
    // Size 5 at aspect 1 puts the right edge at x = 5, whatever the depth.
    ExpectNear(ray.origin(), {5, 0, -9}, 1e-5f);
    ExpectNear(ray.direction(), Vector3::forward, 1e-6f);
}

TEST_F(CameraTest, AspectFollowsThePixelRectUntilSet) {
    Screen::SetResolution(1080, 1920);
    Ref<Camera> camera = MakeCamera("Camera");
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    camera->SetRect({0, 0, 1, 0.5f});
    // Half of the 1920 pixels of height remain, so the aspect is that of a 1080 x 960 view.
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 960.0f);
    EXPECT_EQ(camera->pixelHeight(), 960);
    Screen::SetResolution(2000, 1000);
    // The rect still halves the height: 2000 / 500.
    EXPECT_FLOAT_EQ(camera->aspect(), 4.0f);
    camera->SetAspect(1.5f);
    Screen::SetResolution(1000, 1000);
    // An aspect set by hand survives a change of resolution.
    EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
    camera->ResetAspect();
    // Following again, from the current screen and rect: 1000 / 500.
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // A rect reaching past the screen is clipped to it.
    camera->SetRect({-0.5f, 0.5f, 1, 1});
    // The rect spans x from -0.5 to 0.5 and y from 0.5 to 1.5; what remains on the screen is 0 to
    // 0.5 and 0.5 to 1, in pixels of a 1000 x 1000 screen.
    EXPECT_EQ(camera->pixelRect(), Rect(0, 500, 500, 500));
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_FALSE(Camera::main().IsSet());
    Ref<Camera> side = MakeCamera("Side");
    Ref<Camera> first = MakeCamera("First");
    Ref<Camera> second = MakeCamera("Second");
    EXPECT_FALSE(Camera::main().IsSet()); // none tagged yet
    first->sceneObject().SetTag("MainCamera");
    second->sceneObject().SetTag("MainCamera");
    // Two cameras carry the tag; the one enabled earlier wins.
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCamerasCount(), 3);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras()[0], side);

    // Deactivating the object takes its camera out just as disabling the component does.
    second->sceneObject().SetActive(false);
    EXPECT_FALSE(Camera::main().IsSet());
    first->SetEnabled(true); // re-enabled: last in order of enabling
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCameras().back(), first);

    Object::Destroy(first->sceneObject());
    // Destroy takes effect by the end of the step, unlike DestroyImmediate. Of the three cameras
    // only `side` is then still enabled, and it has no tag.
    Step();
    EXPECT_FALSE(Camera::main().IsSet());
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

} // namespace
} // namespace engine
