// The fire event's hints: the hand from the extinguisher to a fire while both are in sight, the
// scroll swing across the camera's view otherwise.

#include "engine/render/camera.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/screens/tutorials/fire_event_tutorials.h"
#include "game/store_day/events/map_object.h"
#include "game/store_day/minigames/mini_game_templates.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gtest/gtest.h>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;

// A bare component whose one use is to start and carry the hint routines.
class HintHost : public engine::Behaviour {};

// Sets up one fire at x = 4 and one extinguisher at the origin, so the hand's x shows how far
// along the glide it is.
class FireHintsTest : public StoreDayTest {
protected:
    void SetUp() override {
        StoreDayTest::SetUp();
        // Has to come before the event is instantiated, since an event gets its hints from the
        // factory installed when it is created.
        InstallFireEventHints();
        const Ref<engine::SceneObject> point = engine::SceneObject::Create("Map Point");
        point->transform().SetPosition(Vector3(4.0f, 0.0f, 0.0f));
        const Ref<MapObject> map = point->AddComponent<MapObject>();
        map->SetEvents(SupportEvents::Fire);
        map->SetIsInPlayArea(true);
        _event = engine::Instantiate(BuildFireEventTemplate(true));
        _extinguisher = BuildFireExtinguisher(Vector3(0.0f, 0.0f, 0.0f));
        _host = engine::SceneObject::Create("Runner")->AddComponent<HintHost>();
        _hand = engine::SceneObject::Create("Hand");
        Step();
    }
    void TearDown() override {
        // The factory is set on the class and not on an event, so it is emptied here to keep it
        // from reaching later tests.
        FireEvent::SetHintsFactory({});
        StoreDayTest::TearDown();
    }

    Ref<FireEvent> _event;
    Ref<DraggableFireExtinguisher> _extinguisher;
    Ref<HintHost> _host;
    Ref<engine::SceneObject> _hand;
};

TEST_F(FireHintsTest, TheHandGoesFromTheExtinguisherToTheFireWhileBothAreInSight) {
    ASSERT_EQ(_event->ListFire().size(), 1u);
    EXPECT_EQ(_event->PlayTutorial(), nullptr) << "not before the event is opened";
    _event->OpenMiniGame();
    TutorialActions* step = _event->PlayTutorial();
    ASSERT_NE(step, nullptr);
    EXPECT_NE(dynamic_cast<FireExtinguishTutorial*>(step), nullptr);

    const engine::RoutineHandle run = _host->StartRoutine(step->RunRoutine({{}, false, _hand}));
    // Each frame adds 2 x 0.125 = 0.25 to the progress, which is one unit of the four-unit way;
    // hence the bounds of 3 and 4 below.
    Frames(5, 0.125); // 1 / speed 2 = half a second of real time, then the half-second pause
    // The glide stops within its last frame's step of the fire.
    EXPECT_GT(_hand->transform().position().x, 3.0f);
    EXPECT_LE(_hand->transform().position().x, 4.0f);

    // The running glide does not stop at once: it finishes, the pause passes, and only then does
    // the loop ask again. Eight frames make one second, enough for both halves.
    _event->ListFire()[0]->SetIsVisible(false);
    Frames(8, 0.125);
    EXPECT_FALSE(run.IsRunning()) << "ends once no fire is in sight";
    EXPECT_NE(dynamic_cast<ScrollScreenTutorial*>(_event->PlayTutorial()), nullptr);
}

TEST_F(FireHintsTest, TheScrollHintSwingsAcrossTheCameraAndWaitsWithoutOne) {
    _event->OpenMiniGame();
    // With the extinguisher out of sight there is no pair to point at, so the event offers the
    // scroll step.
    _extinguisher->SetIsVisible(false);
    TutorialActions* step = _event->PlayTutorial();
    ASSERT_NE(dynamic_cast<ScrollScreenTutorial*>(step), nullptr);

    const engine::RoutineHandle run = _host->StartRoutine(step->RunRoutine({{}, false, _hand}));
    // The routine finds no camera on each of these frames, so it hides the hand and waits a frame
    // again instead of ending.
    Frames(3, 0.125);
    EXPECT_FALSE(_hand->ActiveSelf()) << "no main camera: hidden, waiting";
    EXPECT_TRUE(run.IsRunning());

    const Ref<engine::SceneObject> cameraObject = engine::SceneObject::Create("Main Camera");
    // The tag is what makes this the main camera that the routine looks for.
    cameraObject->SetTag(std::string(engine::Camera::kMainCameraTag));
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().SetPosition(Vector3(10.0f, 0.0f, -10.0f));
    // The swing runs from x = 11 to x = 9, half a unit per frame. The first frame finds the camera
    // and shows 11, then come 10.5, 10, 9.5 and 9.
    Frames(5, 0.125);
    EXPECT_TRUE(_hand->ActiveSelf());
    // Half a second per swing: at its left end, one unit before the camera and one to its left.
    EXPECT_NEAR(_hand->transform().position().x, 9.0f, 0.26f);
    // Both ends lie one unit ahead of the camera, at -10 + 1 = -9, so z does not change during the
    // swing and the tolerance can be tight.
    EXPECT_NEAR(_hand->transform().position().z, -9.0f, 1e-3f);

    engine::Object::Destroy(_event->sceneObject());
    // The loop reads its condition only after both swings. Ten frames are 1.25 seconds, more than
    // the rest of the pair needs, and the routine then hides the hand as its last act.
    Frames(10, 0.125);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FALSE(_hand->ActiveSelf());
}

} // namespace
} // namespace Velmont::Stockvale::testing
