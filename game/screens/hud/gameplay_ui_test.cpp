/*
 * Plays whole store days through the real HUD and checks them from the outside, by stepping frames
 * and tapping buttons. The fixture adds a picture tutorial for the first day and replaces the
 * scene builders with ones that only record the scene's name. One test follows the start of a day,
 * its timer, settings and an early exit; the other finishes a day and walks through the goods
 * cards to the next one. Both must close the tutorial themselves, because the day does not start
 * while it is showing.
 */
#include "engine/assets/asset_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "game/core/config/tutorial_info.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/gameplay_hud_builder.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/panels/settings_ui.h"
#include "game/screens/panels/win_lose_ui.h"
#include "game/screens/screens_test_fixture.h"
#include "game/screens/tutorials/tutorial_ui_manager.h"
#include "game/store_day/level/game_level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;

// Only has to be the same text in the settings row and in the list of seen tutorials.
constexpr const char* kDayOneTutorial = "5e0c1d2a-0000-4000-8000-00000000d001";

class GameplayUITest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::AssetStore::Main().AddTemplate("tutorials/day-one",
                                               [] { return engine::SceneObject::CreateTemplate("Day one"); });
        TutorialInfo row;
        row.SetGUID(kDayOneTutorial);
        // Matches a fresh record: its tutorial level 0 plus 1 selects this row.
        row.SetAtLevel(1);
        row.ListTutorialObject().emplace_back("tutorials/day-one");
        Settings().ListTutorials().push_back(row);
        for (const char* scene : {"Main Menu", "Gameplay"}) {
            // The builder captures the name pointer by value; it points to a string literal, so it
            // stays valid after the loop. Nothing is built, and a load shows up only as an entry
            // in loaded.
            engine::SceneManager::AddSceneBuilder(scene, [this, scene](engine::Scene) { loaded.push_back(scene); });
        }
    }
    // The day set up with its HUD, before the HUD's start-up has run.
    void OpenDay() {
        // Has to come first, since the next line uses the level it sets up. The length of 60 is
        // what the slider checks divide by.
        StartDay();
        _day.level->SetTimePerGame(60.0f);
        built = BuildGameplayHud(Canvas());
    }

    GameplayHud built;
    // Names of the scenes loaded so far, in order, filled by the builders from SetUp.
    std::vector<std::string> loaded;
};

TEST_F(GameplayUITest, TheDayStartsAfterTheLevelsPictureTutorialAndTheHudFollowsTheLevel) {
    OpenDay();
    // Puts the tutorial on the seen list before the HUD's start-up runs, to check that it is shown
    // all the same and not entered a second time.
    GameManager::GlobalPlayerData().ListUnlockedTutorial().push_back(kDayOneTutorial);
    Step();
    Step();
    EXPECT_TRUE(TutorialUIManager::IsShowingTutorial()) << "shown again although seen before";
    const std::vector<std::string>& seen = GameManager::GlobalPlayerData().ListUnlockedTutorial();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::string(kDayOneTutorial)), 1);
    Run(0.5);
    EXPECT_EQ(_day.level->CurrentGameState(), GameState::NotStarted) << "held while the tutorial shows";
    EXPECT_FALSE(built.hud->GoalUI()->IsShown()) << "no profit goal";
    Run(0.6);
    built.tutorials->DestroyTutorial();
    // The start-up coroutine polls once a frame, so it notices the closed tutorial and starts the
    // level only in the frames after the call.
    Step();
    Step();
    ASSERT_EQ(_day.level->CurrentGameState(), GameState::Started);

    Run(6.0);
    EXPECT_NEAR(built.hud->SliderTimer()->value(), _day.level->CurrentTimer() / 60.0f, 1e-3f);
    // Six seconds of 60 are about 0.1; the lower bound proves that the timer really moves, which
    // the comparison above would not do if both sides stayed at 0.
    EXPECT_GT(built.hud->SliderTimer()->value(), 0.05f);
    // The first days are tutorial maps: the stored tutorial level (not + 1) of the map count.
    ASSERT_TRUE(GameManager::IsInTutorialMap());
    EXPECT_EQ(built.hud->TextLevel()->text(), "Training 0/" + std::to_string(GameManager::TutorialMapCount()));
    EXPECT_FALSE(built.hud->ButtonToGameplayArea()->sceneObject().ActiveSelf());
    EXPECT_TRUE(built.hud->ButtonToSortArea()->sceneObject().ActiveSelf());
    EXPECT_FALSE(built.hud->PanelMoneyGoal()->sceneObject().ActiveSelf());

    // Settings from the HUD pause the day; the timer is kept.
    TapOn(*built.settingsButton);
    ASSERT_TRUE(built.settings.settings->IsShown());
    EXPECT_TRUE(_day.level->IsPause());
    // Taken while paused, then compared after two more seconds: a timer that kept running would be
    // off by far more than 0.1.
    const float timer = _day.level->CurrentTimer();
    Run(2.0);
    TapOn(*built.settings.closeButton);
    EXPECT_TRUE(_day.level->IsPlaying());
    EXPECT_NEAR(_day.level->CurrentTimer(), timer, 0.1f);

    // The storage button waits for the restock mechanics; the inventory screen locks play while shown.
    EXPECT_EQ(built.storageButton->sceneObject().ActiveSelf(), GameManager::HasRestockMechanics());
    EXPECT_FALSE(StoreDayScreenHooks::IsInventoryScreenShown());
    built.inventory.panel->SetIsShown(true);
    EXPECT_TRUE(StoreDayScreenHooks::IsInventoryScreenShown());

    // Home during a day in play stops it at once, without reward cards.
    built.winLose->BackHome();
    // A day in play is neither lost nor finished, so leaving it must not open the card for
    // available goods.
    EXPECT_FALSE(built.hud->AvailableUI()->IsShown());
    EXPECT_EQ(_day.level->CurrentGameState(), GameState::Interrupted);
}

TEST_F(GameplayUITest, AFinishedDayPresentsTheGoodsOfTheNewLevelInTurnThenStartsTheNextDay) {
    OpenDay();
    // Goods of level 1 (the final level once this first day is counted), one of them unlocked already.
    AddGoodsRow("milk", 1);
    AddGoodsRow("tea", 1);
    AddGoodsRow("jam", 1);
    // Unlocks at level 2, so it must not turn up among the cards for level 1.
    AddGoodsRow("cheese", 2);
    // The result is not checked here, because the tutorial still holds the day back. The same wait
    // is asserted after the tutorial is closed.
    StepUntil([this] { return _day.level->IsPlaying(); });
    Run(1.1);
    built.tutorials->DestroyTutorial();
    ASSERT_TRUE(StepUntil([this] { return _day.level->IsPlaying(); }));
    _day.level->SetCurrentGameState(GameState::Finished);
    Step();
    ASSERT_TRUE(built.hud->FinishedPanel()->IsShown());
    // The finished day is counted by now, so goods are matched against level 1 rather than 0.
    ASSERT_EQ(GameManager::GlobalPlayerData().FinalPlayerLevel(), 1);
    Run(0.6);
    for (const Ref<engine::Transform>& star : built.winLose->ListStars())
        EXPECT_FALSE(star->sceneObject().ActiveSelf()) << "stars are hidden after a state change";

    TapOn(*built.nextDayButton);
    std::vector<std::string> cards;
    // Two cards are expected: of the three goods at level 1, the one already unlocked is left out.
    // Each pass needs its own tap, which shows that one press does not carry over to the next
    // card.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(built.hud->AvailableUI()->IsShown());
        cards.push_back(built.hud->TextAvailableItemUnlock()->text());
        Run(0.5);
        EXPECT_TRUE(built.hud->AvailableUI()->IsShown()) << "waits for the continue press";
        TapOn(*built.availableContinueButton);
    }
    // The cards keep the order in which the rows were added.
    EXPECT_EQ(cards, (std::vector<std::string>{"tea", "jam"}));
    EXPECT_FALSE(built.hud->AvailableUI()->IsShown());
    // The next game starts only after the last card is dismissed, so the load is awaited here and
    // not expected at once.
    ASSERT_TRUE(StepUntil([this] { return !loaded.empty(); }));
    EXPECT_EQ(loaded.back(), "Gameplay") << "days follow one another before the menu opens";
}

} // namespace
} // namespace Velmont::Stockvale::testing
