/*
 * Drives the built main menu through taps, frames and direct calls, and checks coins, panels, the
 * tutorial mask and the active scene. State that start-up depends on, such as the last claim time
 * or the tutorials seen, has to be set before the menu is built, since start-up decides then which
 * panel to open. The start-up flag is static and outlives both the menu and the test, so the
 * fixture clears it before and after a test, while rebuilding the menu without clearing it plays a
 * second visit in the same run.
 */
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/cutout_mask.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/item_data.h"
#include "game/core/save/player_data.h"
#include "game/core/save/player_data_utils.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/inventory/inventory_ui_item_info.h"
#include "game/screens/menu/main_menu_builder.h"
#include "game/screens/menu/main_menu_ui.h"
#include "game/screens/screens_test_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;

// Holds one unlocked goods, milk, and the last menu built. A test that needs the claim or play
// button free marks the walkthrough as seen first, because its overlay would otherwise open on the
// first visit.
class MainMenuTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        MainMenuUI::ForgetStartUp();
        milk = AddGoodsRow("milk");
        AddManagerAndInitialize();
        // Unlocking comes after initialisation because it writes to the player data reached
        // through the manager.
        GameManager::GlobalPlayerData().UnlockItem(milk);
    }
    void TearDown() override {
        MainMenuUI::ForgetStartUp();
        ScreensTest::TearDown();
    }
    // A player without a coin record counts as having 0 coins, so the difference before and after
    // a claim can still be taken.
    static double Coins() {
        return PlayerDataUtils::GetResourceAsDouble(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin)
            .value_or(0.0);
    }
    // A negative span puts the last claim in the future, which the capped income test uses with -1
    // hour.
    static void ClaimedAgo(engine::TimeSpan span) {
        GameManager::GlobalPlayerData().SetLastClaimOfflineReward(engine::DateTime::Now() - span);
    }
    static void SetCoins(double coins) {
        PlayerDataUtils::SetResourceOrCreate(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin, coins);
    }
    // Milk raised to level 2 beside bread at level 1, both quality 1 and rank 1.
    void TwoGoodsOfWhichOneUpgraded() {
        // The assertions at the end pin what OfflineIncome takes for granted: a mean over exactly
        // two records and a limit of 8 hours, which is its 480 minutes.
        AddGoodsRow("bread");
        GameManager::GlobalPlayerData().GetItem(milk)->SetLevel(2);
        ASSERT_EQ(GameManager::GlobalPlayerData().ListItemsData().size(), 2u);
        ASSERT_EQ(GameManager::MaximumProfitHour(), 8.0f);
    }
    // The offline-income rule worked by hand for those two goods. Base profit B = 1.0 x 1.4^0 x 0.45f;
    // a goods' profit is its one-unit restock cost 2.5 B plus B x (0.4 x (level - 1) + 1) (B at
    // level 1); a is the mean over the records; the income is (a + a) x 0.1f x minutes x 0.7f, at most
    // eight hours' worth of minutes.
    static double OfflineIncome(double minutes) {
        // With B = 0.45, milk earns 1.125 + 0.45 x 1.4 = 1.755 and bread 1.125 + 0.45 = 1.575, so
        // a = 1.665. For 180 minutes that gives 3.33 x 0.1 x 180 x 0.7 = 41.958. The constants are
        // floats widened to double, which leaves the result slightly under the decimal value.
        const double b = 1.0 * 1.0 * static_cast<double>(0.45f);
        const double milkProfit = 2.5 * b * 1.0 + b * (0.4 * 1.0 + 1.0);
        const double breadProfit = 2.5 * b * 1.0 + b;
        const double a = (milkProfit + breadProfit) / 2.0;
        return (a + a) * static_cast<double>(0.1f) * std::min(minutes, 480.0) * static_cast<double>(0.7f);
    }
    // A later visit: the inventory walkthrough seen already.
    static void WalkthroughSeen() { GameManager::ShowTutorial(kInventoryTutorialGUID); }
    // The extra frames let the start-up routine get as far as opening its panels before a test
    // looks at them.
    void Open() {
        menu = BuildMainMenu(Canvas());
        Frames(3);
    }
    // Leaving the menu and coming back to it in the same run.
    void Reopen() {
        // Find returns one object at a time, so the inner loop repeats until none of that name is
        // left; it ends because DestroyImmediate removes the object at once. The start-up flag is
        // left alone. When nothing has been built yet, this does the same as Open.
        for (const char* name : {"Main Menu", "Inventory", "Settings", "Tutorial Overlay"})
            while (Ref<engine::SceneObject> object = engine::SceneObject::Find(name))
                engine::Object::DestroyImmediate(object);
        Open();
    }
    GoodsItem milk;
    // Reopen replaces these references, so one copied out before that call refers to a destroyed
    // object.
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

    // Five hours of fresh earnings rule out an empty balance as the reason for the closed panel,
    // which leaves the start-up flag.
    ClaimedAgo(engine::TimeSpan::FromHours(5));
    Reopen();
    EXPECT_FALSE(menu.offlinePanel->IsShown()) << "a second visit in the same run";
    // The timer and its slider still follow the earnings.
    EXPECT_EQ(menu.menu->OfflineRewardTimer()->text(), "5h/8h");
    // The slider counts in hours with the limit as its maximum, so 5 of 8 is stored as 5 and not
    // as a fraction.
    EXPECT_FLOAT_EQ(menu.menu->OfflineRewardTimerSlider()->value(), 5.0f);
    EXPECT_FLOAT_EQ(menu.menu->OfflineRewardTimerSlider()->maxValue(), 8.0f);
}

// Start-up is marked as done even when it had nothing to offer.
TEST_F(MainMenuTest, NoEarningsKeepThePanelClosed) {
    ASSERT_EQ(GameManager::GetCurrentOfflineProfit(), 0.0);
    Open();
    EXPECT_FALSE(menu.offlinePanel->IsShown());
    EXPECT_TRUE(MainMenuUI::IsStartedUp());
}

TEST_F(MainMenuTest, ClaimingAddsTheEarningsAndRestartsTheTimer) {
    WalkthroughSeen();
    TwoGoodsOfWhichOneUpgraded();
    ClaimedAgo(engine::TimeSpan::FromHours(3));
    Open();
    const double before = Coins();
    const double earnings = OfflineIncome(180.0); // 41.958 coins
    ASSERT_NEAR(earnings, 41.957998799, 1e-8);
    std::vector<bool> raised;
    menu.menu->OnOfflineRewardClaimed().OnEvent.AddListener([&raised](bool value) { raised.push_back(value); });
    TapOn(*menu.claimButton);
    // One minute is worth about 0.233 coins, so this tolerance would catch even a single second
    // too much or too little.
    EXPECT_NEAR(Coins() - before, earnings, 1e-6);
    EXPECT_LT(GameManager::GetCurrentOfflineProfitTimer(), engine::TimeSpan::FromMinutes(1));
    // The tap has closed the panel, so the second claim is called directly. The timer has just
    // restarted and nothing is due, so listeners hear false.
    menu.menu->ClaimOfflineData();
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(MainMenuTest, OfflineIncomeIsCappedAtTheMaximumAndNothingForAClaimAhead) {
    WalkthroughSeen();
    TwoGoodsOfWhichOneUpgraded();
    Open();
    struct Case {
        const char* name;
        double hoursAgo;
        double coins;
    };
    // Ten and eight hours must pay the same, 3.33 x 0.1 x 480 x 0.7 = 111.888 coins, and a future
    // claim time must pay 0 rather than take coins away.
    const Case cases[] = {{"ten hours: eight counted", 10.0, OfflineIncome(600.0)},
                          {"eight hours", 8.0, OfflineIncome(480.0)},
                          {"a claim time ahead", -1.0, 0.0}};
    ASSERT_NEAR(OfflineIncome(600.0), 67.2 * 1.665, 1e-4); // the rule's 67.2 a after eight hours
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A claim restarts the timer, so the claim time has to be set again for each case.
        ClaimedAgo(engine::TimeSpan::FromHours(c.hoursAgo));
        const double before = Coins();
        menu.menu->ClaimOfflineData();
        EXPECT_NEAR(Coins() - before, c.coins, 1e-9);
    }
}

TEST_F(MainMenuTest, PlayLoadsTheNextDay) {
    WalkthroughSeen();
    // The registered builder gives the gameplay scene a single bare object, so the switch is
    // tested without the store's content.
    engine::SceneManager::AddSceneBuilder(std::string(GameManager::kGameplayScene),
                                          [](engine::Scene) { engine::SceneObject::Create("Day"); });
    Open();
    TapOn(*menu.playButton);
    // Loading runs across frames, so the test waits until the scene is active and the loading
    // state has ended as well.
    EXPECT_TRUE(StepUntil([] {
        return engine::SceneManager::GetActiveScene().name() == GameManager::kGameplayScene &&
               !GameManager::IsLoadingScene();
    }));
}

TEST_F(MainMenuTest, InventoryWalkthroughEndsOnlyOnAPressInsideTheUpgradeButton) {
    Open();
    ASSERT_TRUE(menu.tutorialPanel->IsShown());
    // The tutorial is recorded as shown while its overlay is still open, not when the player
    // finishes it.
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

// Step 4 of the walkthrough: the mask moves to the upgrade button of the first card that can be
// upgraded; with none it stays on the inventory button and the walkthrough waits for the details
// panel. Then only a press inside the details panel's upgrade button (left and bottom edges in,
// right and top out) ends it.
TEST_F(MainMenuTest, InventoryWalkthroughMaskFollowsTheFirstUpgradableCardOrStaysOnTheInventoryButton) {
    for (const bool upgradable : {true, false}) {
        SCOPED_TRACE(upgradable ? "coins for an upgrade" : "no goods can be upgraded");
        // Both passes share one test, so the tutorial record and the start-up flag are reset here;
        // with the record kept, the second pass would have no walkthrough. Milk can be upgraded
        // with 100 coins and not with 0, which the assertion confirms before the menu is built.
        GameManager::GlobalPlayerData().ListUnlockedTutorial().clear();
        MainMenuUI::ForgetStartUp();
        SetCoins(upgradable ? 100.0 : 0.0);
        ASSERT_EQ(GameManager::CanUpgradeItem(milk), upgradable);
        Reopen();
        ASSERT_TRUE(menu.tutorialPanel->IsShown());
        const Ref<engine::RectTransform> inventoryButton = menu.inventoryButton->GetComponent<engine::RectTransform>();
        EXPECT_EQ(menu.focusMask->fitTarget(), inventoryButton);
        TapOn(*menu.inventoryButton);
        Frames(4);
        ASSERT_TRUE(menu.inventory.panel->IsShown());
        Ref<engine::Button> cardUpgrade;
        // Cards are matched by the goods they display, so the test does not depend on their order.
        for (const Ref<InventoryUI_Card>& card : menu.inventory.screen->ListCards())
            if (card->DisplayingItem() == milk)
                cardUpgrade = card->ButtonUpgradeItem();
        ASSERT_TRUE(cardUpgrade);
        if (upgradable) {
            EXPECT_EQ(menu.focusMask->fitTarget(), cardUpgrade->GetComponent<engine::RectTransform>());
            EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(),
                      Ref<engine::SceneObject>(&cardUpgrade->sceneObject()));
        } else {
            EXPECT_EQ(menu.focusMask->fitTarget(), inventoryButton);
        }
        Frames(10);
        EXPECT_TRUE(menu.tutorialPanel->IsShown()) << "waits for the details panel";

        menu.inventory.itemInfoPanel->SetIsShown(true);
        Frames(3);
        const Ref<engine::Button> upgrade = menu.inventory.itemInfo->ButtonUpgrade();
        ASSERT_TRUE(upgrade);
        EXPECT_EQ(menu.focusMask->fitTarget(), upgrade->GetComponent<engine::RectTransform>());
        // Corner 0 is the bottom left and corner 2 the top right. The hit area is half open: for a
        // button from x = 100 to x = 300, a press at 100 counts and one at 300 does not. The first
        // two taps put one coordinate on an excluded edge and keep the other central, so a failure
        // points to that edge.
        const std::array<engine::Vector3, 4> corners =
            upgrade->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const engine::Vector2 centre = CentreOf(*upgrade);
        Tap(engine::Vector2(corners[2].x, centre.y));
        Frames(2);
        EXPECT_TRUE(menu.tutorialPanel->IsShown()) << "the right edge is outside";
        Tap(engine::Vector2(centre.x, corners[2].y));
        Frames(2);
        EXPECT_TRUE(menu.tutorialPanel->IsShown()) << "the top edge is outside";
        Tap(engine::Vector2(corners[0].x, corners[0].y));
        Frames(2);
        EXPECT_FALSE(menu.tutorialPanel->IsShown()) << "the bottom-left corner is inside";
        menu.inventory.itemInfoPanel->SetIsShown(false);
        menu.inventory.panel->SetIsShown(false);
        Frames(3);
    }
}

} // namespace
} // namespace Velmont::Stockvale::testing
