#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data.h"
#include "game/core/save/player_data_utils.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_item_info.h"
#include "game/screens/menu/main_menu_builder.h"
#include "game/screens/menu/main_menu_ui.h"
#include "game/screens/screens_test_fixture.h"

#include <gtest/gtest.h>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;

class MainMenuTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        MainMenuUI::ForgetStartUp();
        milk = AddGoodsRow("milk");
        AddManagerAndInitialize();
        GameManager::GlobalPlayerData().UnlockItem(milk);
    }
    void TearDown() override {
        MainMenuUI::ForgetStartUp();
        ScreensTest::TearDown();
    }
    static double Coins() {
        return PlayerDataUtils::GetResourceAsDouble(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin)
            .value_or(0.0);
    }
    static void ClaimedAgo(engine::TimeSpan span) {
        GameManager::GlobalPlayerData().SetLastClaimOfflineReward(engine::DateTime::Now() - span);
    }
    // A later visit: the inventory walkthrough seen already.
    static void WalkthroughSeen() { GameManager::ShowTutorial(kInventoryTutorialGUID); }
    void Open() {
        menu = BuildMainMenu(Canvas());
        Frames(3);
    }
    // Leaving the menu and coming back to it in the same run.
    void Reopen() {
        for (const char* name : {"Main Menu", "Inventory", "Settings", "Tutorial Overlay"})
            while (Ref<engine::SceneObject> object = engine::SceneObject::Find(name))
                engine::Object::DestroyImmediate(object);
        Open();
    }
    GoodsItem milk;
    MainMenu menu;
};

TEST_F(MainMenuTest, OfflinePanelOpensOnceARunAndOnlyWithEarnings) {
    WalkthroughSeen();
    ClaimedAgo(engine::TimeSpan::FromHours(2));
    ASSERT_GT(GameManager::GetCurrentOfflineProfit(), 0.0);
    Open();
    EXPECT_TRUE(menu.offlinePanel->IsShown());
    TapOn(*menu.claimButton);
    EXPECT_FALSE(menu.offlinePanel->IsShown());

    ClaimedAgo(engine::TimeSpan::FromHours(5));
    Reopen();
    EXPECT_FALSE(menu.offlinePanel->IsShown()) << "a second visit in the same run";
}

TEST_F(MainMenuTest, NoEarningsKeepThePanelClosed) {
    ASSERT_EQ(GameManager::GetCurrentOfflineProfit(), 0.0);
    Open();
    EXPECT_FALSE(menu.offlinePanel->IsShown());
    EXPECT_TRUE(MainMenuUI::IsStartedUp());
}

TEST_F(MainMenuTest, ClaimingAddsTheEarningsAndRestartsTheTimer) {
    WalkthroughSeen();
    ClaimedAgo(engine::TimeSpan::FromHours(3));
    Open();
    const double before = Coins();
    const double earnings = GameManager::GetCurrentOfflineProfit();
    ASSERT_GT(earnings, 0.0);
    std::vector<bool> raised;
    menu.menu->OnOfflineRewardClaimed().OnEvent.AddListener([&raised](bool value) { raised.push_back(value); });
    TapOn(*menu.claimButton);
    EXPECT_NEAR(Coins() - before, earnings, 1e-6);
    EXPECT_LT(GameManager::GetCurrentOfflineProfitTimer(), engine::TimeSpan::FromMinutes(1));
    menu.menu->ClaimOfflineData();
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(MainMenuTest, PlayLoadsTheNextDay) {
    WalkthroughSeen();
    engine::SceneManager::AddSceneBuilder(std::string(GameManager::kGameplayScene),
                                          [](engine::Scene) { engine::SceneObject::Create("Day"); });
    Open();
    TapOn(*menu.playButton);
    EXPECT_TRUE(StepUntil([] {
        return engine::SceneManager::GetActiveScene().name() == GameManager::kGameplayScene &&
               !GameManager::IsLoadingScene();
    }));
}

TEST_F(MainMenuTest, InventoryWalkthroughEndsOnlyOnAPressInsideTheUpgradeButton) {
    Open();
    ASSERT_TRUE(menu.tutorialPanel->IsShown());
    EXPECT_TRUE(GameManager::HasTutorialShown(kInventoryTutorialGUID));
    TapOn(*menu.inventoryButton);
    Frames(3);
    ASSERT_TRUE(menu.inventory.panel->IsShown());
    menu.inventory.itemInfoPanel->SetIsShown(true);
    Frames(3);
    const Ref<engine::Button> upgrade = menu.inventory.itemInfo->ButtonUpgrade();
    ASSERT_TRUE(upgrade);
    const engine::Vector2 centre = CentreOf(*upgrade);
    Tap(centre + engine::Vector2(400.0f, 0.0f));
    Frames(2);
    EXPECT_TRUE(menu.tutorialPanel->IsShown()) << "a press outside the upgrade button";
    Tap(centre);
    Frames(2);
    EXPECT_FALSE(menu.tutorialPanel->IsShown());

    Reopen();
    EXPECT_FALSE(menu.tutorialPanel->IsShown()) << "seen already";
}

} // namespace
} // namespace Velmont::Stockvale::testing
