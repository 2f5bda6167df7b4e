/*
 * Checks the clamping of CameraArea by itself, then CameraControl moving a camera between two such
 * areas. The fixture's numbers are small enough to follow by hand: the view's half-extents act as
 * the margin, and the slide between areas is checked by the camera's x after a known number of
 * fixed steps. Step and Frames pass explicit frame times where the speed matters.
 */
#include "engine/render/camera.h"
#include "game/store_day/camera/camera_area.h"
#include "game/store_day/camera/camera_control.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gtest/gtest.h>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Bounds;
using engine::Ref;
using engine::Vector3;

class CameraAreasTest : public StoreDayTest {
protected:
    static Ref<CameraArea> MakeArea(const std::string& name, const Vector3& position, const Vector3& halfSize) {
        const Ref<engine::SceneObject> object = engine::SceneObject::Create(name);
        object->transform().SetPosition(position);
        const Ref<CameraArea> area = object->AddComponent<CameraArea>();
        // Bounds takes a full size here, hence the doubling; the box is centred on the object.
        area->SetLocalArea(Bounds(Vector3(), halfSize * 2.0f));
        return area;
    }
    // An orthographic camera of half-extents (4, 2), a gameplay area of (10, 5) at the origin and a
    // sort area of the same size at x = 30; the control starts on its first frame.
    void SetUpControl() {
        const Ref<engine::SceneObject> object = engine::SceneObject::Create("Main Camera");
        // Inactive until the camera, both areas and the look-at point are set, so the control's
        // first frame finds them all.
        object->SetActive(false);
        _camera = object->AddComponent<engine::Camera>();
        _camera->SetOrthographic(true);
        _camera->SetOrthographicSize(2.0f);
        _camera->SetAspect(2.0f);
        _control = object->AddComponent<CameraControl>();
        _control->Validate(); // takes the camera
        _control->SetGameplayArea(MakeArea("Gameplay Area", Vector3(), Vector3(10.0f, 5.0f, 0.0f)));
        _control->SetSortArea(MakeArea("Sort Area", Vector3(30.0f, 0.0f, 0.0f), Vector3(10.0f, 5.0f, 0.0f)));
        _control->SetLookAtPosition(Vector3(20.0f, 9.0f, 0.0f));
        object->SetActive(true);
    }
    float CameraX() const { return _camera->transform().position().x; }

    Ref<engine::Camera> _camera;
    Ref<CameraControl> _control;
};

TEST_F(CameraAreasTest, ClampKeepsAMarginFromTheEdges) {
    const Ref<CameraArea> area = MakeArea("Area", Vector3(), Vector3(4.0f, 2.0f, 0.0f));
    struct Case {
        Vector3 point;
        Vector3 extend;
        Vector3 expected;
    };
    // In the first case the x limit is 4 - 1 = 3, and z falls to the centre because the box has no
    // depth. In the second, the lower limits are -4 + 1 = -3 and -2 + 1 = -1.
    const Case cases[] = {
        {{10.0f, 0.5f, 3.0f}, {1.0f, 1.0f, 0.0f}, {3.0f, 0.5f, 0.0f}}, // x clamped, z onto a flat box
        {{-10.0f, -9.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-3.0f, -1.0f, 0.0f}},
        {{3.5f, 1.5f, 0.0f}, {-1.0f, -1.0f, 0.0f}, {3.5f, 1.5f, 0.0f}}, // negative margins count as 0
        {{3.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},   // narrower than the view: centre
    };
    for (const Case& c : cases)
        EXPECT_EQ(area->ClampLocalPosition(c.point, c.extend), c.expected);
}

TEST_F(CameraAreasTest, WorldAreaFollowsTheTransform) {
    const Ref<CameraArea> area = MakeArea("Area", Vector3(10.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f));
    area->transform().SetLocalScale(Vector3(2.0f, 2.0f, 1.0f));
    area->SetLocalArea(Bounds(Vector3(1.0f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 0.0f)));
    // The local centre 1 is scaled by 2 and moved by 10, giving 12; the local half-size 1 becomes
    // 2.
    EXPECT_EQ(area->Area().center, Vector3(12.0f, 0.0f, 0.0f));
    EXPECT_EQ(area->Area().extents, Vector3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(area->Center(), Vector3(12.0f, 0.0f, 0.0f));
    // Local margin 1 on a local half-size 1: the centre on x and y.
    EXPECT_EQ(area->ClampWorldPosition(Vector3(20.0f, 5.0f, 0.0f), Vector3(1.0f, 0.5f, 0.0f)),
              Vector3(12.0f, 1.0f, 0.0f));
}

TEST_F(CameraAreasTest, CameraStartsClampedIntoTheGameplayArea) {
    SetUpControl();
    Step();
    EXPECT_EQ(_control->CurrentArea(), _control->GameplayArea());
    // The look-at point was set to (20, 9), outside the area. The half-extents (4, 2) as margins
    // leave 10 - 4 = 6 and 5 - 2 = 3.
    EXPECT_EQ(_control->LookAtPosition(), Vector3(6.0f, 3.0f, 0.0f));
    EXPECT_EQ(_camera->transform().position(), Vector3(6.0f, 3.0f, -5.0f));
}

TEST_F(CameraAreasTest, SwitchSlidesAtRealTimeSpeedWhilePaused) {
    SetUpControl();
    Step();
    SetTimeScale(0.0f);
    _control->SetLookAtPosition(Vector3());
    _control->SwitchToSortArea();
    EXPECT_EQ(_control->LookAtPosition(), Vector3(30.0f, 0.0f, 0.0f));
    // The look-at point jumps to the new area at once, and the offset makes up for it: 30 - 30 =
    // 0, so the camera starts the slide from where it stood.
    EXPECT_EQ(_control->Offset(), Vector3(-30.0f, 0.0f, 0.0f));

    Step(0.1); // placed where it was, then the offset shrinks by 5 x 0.1
    EXPECT_FLOAT_EQ(CameraX(), 0.0f);
    // The camera is placed before the offset shrinks, so after these ten frames it shows ten
    // shrinks of 0.5, which is 5.
    Frames(10, 0.1);
    EXPECT_NEAR(CameraX(), 5.0f, 1e-4f);
    // The whole way of 30 takes 60 shrinks of 0.5. The frames beyond that show that the offset
    // stops at zero without overshooting.
    Frames(60, 0.1);
    EXPECT_FLOAT_EQ(CameraX(), 30.0f);
    EXPECT_EQ(_control->Offset(), Vector3());

    _control->SwitchToSortArea(); // already current: nothing
    EXPECT_EQ(_control->Offset(), Vector3());
    _control->ToggleArea();
    EXPECT_EQ(_control->CurrentArea(), _control->GameplayArea());
    // The offset has the opposite sign to that of the first switch, since the slide now runs back.
    EXPECT_EQ(_control->Offset(), Vector3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(CameraControl::Instance(), _control);
}

TEST_F(CameraAreasTest, SwitchSpeedIsNeverNegative) {
    SetUpControl();
    _control->SetCameraSwitchSpeed(-3.0f);
    // A negative speed is stored as 0, not as its absolute value.
    EXPECT_EQ(_control->CameraSwitchSpeed(), 0.0f);
}

} // namespace
} // namespace Velmont::Stockvale::testing
