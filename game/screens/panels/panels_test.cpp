/*
 * Checks the settings panel, the loading overlay and the skeleton controller against a running
 * manager, level or scene where they need one. Some effects of showing a panel are immediate, such
 * as pausing the day, while others, such as transparency and button visibility, follow on a frame,
 * so the places where a test steps matter. Saved settings are compared as exact file text, and the
 * loading test watches the bar frame by frame through a real scene switch.
 */
#include "engine/anim/skeleton_animation.h"
#include "engine/runtime/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/toggle.h"
#include "game/core/manager/game_manager.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/panels/loading_ui.h"
#include "game/screens/panels/panels_builder.h"
#include "game/screens/panels/settings_ui.h"
#include "game/screens/panels/simple_skeleton_ui_controller.h"
#include "game/screens/screens_test_fixture.h"
#include "game/store_day/level/game_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;

class PanelsTest : public ScreensTest {};

// The day has to be running before the panel opens, or there would be nothing to pause and resume.
TEST_F(PanelsTest, SettingsPauseARunningDayWhileShownAndResumeItWithTheTimerKept) {
    StartDay();
    SettingsPanel built = BuildSettingsPanel(Canvas());
    _day.level->SetTimePerGame(60.0f);
    _day.level->StartGame();
    Run(2.0);
    ASSERT_TRUE(_day.level->IsPlaying());
    EXPECT_FALSE(GameManagerHooks::IsSettingsPanelShown());

    built.settings->SetIsShown(true);
    EXPECT_TRUE(_day.level->IsPause());
    EXPECT_TRUE(GameManagerHooks::IsSettingsPanelShown());
    // The pause was checked before this step because it takes effect at once; the visibility of
    // the day buttons is refreshed on a frame.
    Step();
    EXPECT_TRUE(built.settings->GoBackPanel()->sceneObject().ActiveSelf()) << "a day in play";
    // The expected value comes from the manager's own rule, so the test holds whether or not going
    // home is allowed at this point.
    EXPECT_EQ(built.settings->ButtonHome()->sceneObject().ActiveSelf(), GameManager::CanReturnToMainMenu());
    const float timer = _day.level->CurrentTimer();
    Run(3.0);
    EXPECT_FLOAT_EQ(_day.level->CurrentTimer(), timer);
    EXPECT_TRUE(_day.level->IsPause());

    TapOn(*built.closeButton);
    EXPECT_FALSE(built.settings->IsShown());
    EXPECT_TRUE(_day.level->IsPlaying()) << "restarted on the frame after hiding";
    // The day runs again for a moment after the tap closes the panel, so the timer may differ
    // slightly from the kept value.
    EXPECT_NEAR(_day.level->CurrentTimer(), timer, 0.1f);
}

// A hidden panel's full-screen backdrop must not cover the game: its group's alpha follows the
// shown flag, from the start and on the frame after each change.
TEST_F(PanelsTest, HiddenPanelsAreTransparentAndShownOnesOpaque) {
    AddManagerAndInitialize();
    SettingsPanel settings = BuildSettingsPanel(Canvas());
    const Ref<LoadingUI> loading = BuildLoadingPanel(Canvas());
    // The group is looked up on the panel component's own object, so this works for both the
    // settings and the loading panel.
    const auto alphaOf = [](const engine::Component& panel) {
        return panel.GetComponent<engine::CanvasGroup>()->alpha();
    };
    EXPECT_EQ(alphaOf(*settings.settings), 0.0f) << "before the first frame";
    Step();
    EXPECT_EQ(alphaOf(*settings.settings), 0.0f);
    EXPECT_EQ(alphaOf(*loading), 0.0f) << "no scene loading";

    settings.settings->SetIsShown(true);
    Step();
    EXPECT_EQ(alphaOf(*settings.settings), 1.0f);
    settings.settings->SetIsShown(false);
    Step();
    EXPECT_EQ(alphaOf(*settings.settings), 0.0f);
}

TEST_F(PanelsTest, TogglesShowAndSaveTheSettingsAndTheMenuHidesTheDayButtons) {
    // The file is written before initialisation so that the manager finds it. A volume of 0.5
    // shows as on and 0.0 as off.
    WriteSettings(R"({"_sfxVolume": 0.5, "_musicVolume": 0.0, "_vibration": false})");
    AddManagerAndInitialize();
    SettingsPanel built = BuildSettingsPanel(Canvas());
    Step();
    EXPECT_FALSE(built.settings->ToggleMusic()->isOn()) << "a saved music volume of 0";
    EXPECT_TRUE(built.settings->ToggleSFX()->isOn());
    EXPECT_FALSE(built.settings->ToggleVibration()->isOn());
    EXPECT_FALSE(built.settings->TextVersion()->text().empty());

    built.settings->SetIsShown(true);
    Step();
    EXPECT_FALSE(built.settings->GoBackPanel()->sceneObject().ActiveSelf()) << "no level in the menu";
    EXPECT_FALSE(built.settings->ButtonHome()->sceneObject().ActiveSelf());

    // A toggle stores full volume or none: music goes from 0.0 to 1.0, and sounds go from 0.5 to
    // 0.0, so the earlier 0.5 is not kept.
    TapOn(*built.settings->ToggleMusic());
    TapOn(*built.settings->ToggleSFX());
    TapOn(*built.settings->ToggleVibration());
    EXPECT_EQ(GameManager::GlobalSettingsData().MusicVolume(), 1.0f);
    EXPECT_EQ(GameManager::GlobalSettingsData().SFXVolume(), 0.0f);
    EXPECT_TRUE(GameManager::GlobalSettingsData().Vibration());
    const std::optional<std::string> file = ReadSettings();
    ASSERT_TRUE(file.has_value());
    // The comparison covers key order and spacing too, so a change to how settings are written
    // shows up here.
    EXPECT_EQ(*file, R"({"_sfxVolume":0.0,"_musicVolume":1.0,"_vibration":true})");
}

TEST_F(PanelsTest, LoadingBarShowsWhileASceneLoadsAndNeverRunsAheadOfTheProgress) {
    const engine::Ref<GameSettings> settings = SettingsRef();
    for (const std::string name : {"Main Menu", "Gameplay"}) {
        // The builder runs later, when the scene loads, so it copies the name and the settings
        // reference; a reference to the loop's name would dangle by then. Both scenes get their
        // own manager, canvas and loading panel.
        engine::SceneManager::AddSceneBuilder(name, [name, settings](engine::Scene) {
            engine::SceneObject::Create(name + " Manager")->AddComponent<GameManager>()->SetGameSettingsAsset(settings);
            engine::Ref<engine::SceneObject> canvas = engine::SceneObject::Create("Canvas");
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            BuildLoadingPanel(canvas->transform());
        });
    }
    engine::SceneManager::LoadScene("Main Menu");
    ASSERT_TRUE(StepUntil([] { return GameManager::IsInitialized() && !GameManager::IsInitializing(); }));
    const Ref<LoadingUI> loading = LoadingUI::Instance();
    ASSERT_TRUE(loading);
    EXPECT_FALSE(loading->UIController()->IsShown());

    // The routine is started and let go, and the loop below drives it by stepping frames.
    GameManager::StartGame(true).Forget();
    float previous = loading->SliderProgress()->value();
    bool reachedOne = false;
    int frames = 0;
    // The panel belongs to the old scene and is destroyed by the switch, so its reference is
    // tested before use. The count of 1000 frames keeps a load that never ends from hanging the
    // test.
    while (loading.IsAlive() && GameManager::IsLoadingScene() && ++frames < 1000) {
        Step();
        // The step itself may have switched scenes, so the reference is tested again before the
        // slider is read.
        if (!loading.IsAlive())
            break;
        const float value = loading->SliderProgress()->value();
        const float progress = GameManager::LoadingProgress();
        EXPECT_TRUE(loading->UIController()->IsShown());
        EXPECT_LE(value, progress);
        // The rise in a frame is limited to 3 times its real duration, 0.06 for 0.02 s, with a
        // little room for float rounding. A drop passes, since the bar may fall at once.
        EXPECT_LE(value - previous, LoadingUI::kProgressSpeed * engine::Time::unscaledDeltaTime() + 1e-5f);
        // This is noted inside the loop because the slider may be gone once loading ends.
        reachedOne = reachedOne || value == 1.0f;
        previous = value;
    }
    EXPECT_TRUE(reachedOne) << "the bar eases up to the end before the switch";
}

TEST_F(PanelsTest, SkeletonControllerPlaysNamedAnimationsOnTrackZero) {
    Ref<engine::SceneObject> object = engine::SceneObject::Create("Skeleton");
    Ref<engine::SkeletonAnimation> skeleton = object->AddComponent<engine::SkeletonAnimation>();
    skeleton->SetAnimations({{"idle", 1.0f}, {"cheer", 0.5f}});
    Ref<SimpleSkeletonUIController> controller = object->AddComponent<SimpleSkeletonUIController>();
    EXPECT_EQ(controller->SkeletonView(), nullptr);
    // The controller has no view until Validate looks for a skeleton on its own object.
    controller->Validate();
    ASSERT_NE(controller->SkeletonView(), nullptr) << "the object's own skeleton is taken";
    controller->PlayAnimationLoop("cheer");
    ASSERT_NE(skeleton->animationState().GetCurrent(0), nullptr);
    EXPECT_EQ(skeleton->animationState().GetCurrent(0)->animationName(), "cheer");
    EXPECT_TRUE(skeleton->animationState().GetCurrent(0)->loop());
    // Playing once replaces the looping animation on the same track, so the current entry changes
    // its name and its loop flag together.
    controller->PlayAnimationOnce("idle");
    EXPECT_EQ(skeleton->animationState().GetCurrent(0)->animationName(), "idle");
    EXPECT_FALSE(skeleton->animationState().GetCurrent(0)->loop());

    // The controller is passed as its own view: it is a valid component but has no animation
    // state, so the view reads as null.
    controller->SetSkeletonView(object->GetComponent<SimpleSkeletonUIController>());
    EXPECT_EQ(controller->SkeletonView(), nullptr) << "a component without an animation state";
}

} // namespace
} // namespace Velmont::Stockvale::testing
