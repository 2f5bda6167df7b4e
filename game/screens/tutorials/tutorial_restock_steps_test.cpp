#include "engine/scene/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data.h"
#include "game/core/save/player_data_utils.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/gameplay_hud_builder.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/screens_test_fixture.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/screens/tutorials/tutorial_restock_steps.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/tutorial_runner_hooks.h"

#include <gtest/gtest.h>

#include <optional>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;

// A store day with its HUD: milk and bread on the shelf, a runner with a UI hand running the
// walkthrough directly (the level's own buyers are left out of it).
class RestockWalkthroughTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        milk = AddGoodsRow("milk");
        bread = AddGoodsRow("bread");
        PlayerDataUtils::SetResourceOrCreate(&Settings().DefaultPlayerData(), PlayerDataResources::Coin, 100000.0);
        SetFinalLevel(5); // restocking is unlocked from day level 4
        StartDay();
        ASSERT_TRUE(GameManager::HasRestockMechanics());
        built = BuildGameplayHud(Canvas());
        ASSERT_TRUE(StepUntil([this] { return built.inventory.screen->ListCards().size() >= 2; }));
        _uiHand = engine::SceneObject::Create("UI hand");
        _runner = engine::SceneObject::Create("Runner")->AddComponent<TutorialObject>();
        _runner->SetUIHandObject(_uiHand);
        Step();
    }
    static void SetStock(const GoodsItem& goods, std::int32_t count) {
        const std::int32_t now = GameManager::GetStockCount(goods);
        if (count > now)
            GameManager::GlobalPlayerData().RestockItem(goods, count - now, std::nullopt);
        ASSERT_EQ(GameManager::GetStockCount(goods), count);
    }
    Ref<InventoryUI_Card> CardOf(const GoodsItem& goods) {
        for (const Ref<InventoryUI_Card>& card : built.inventory.screen->ListCards())
            if (card->DisplayingItem() == goods)
                return card;
        return {};
    }
    bool Running() const { return _runner->RunningAction() != nullptr; }
    void Start() {
        TutorialActions* const walkthrough = _runner->RestockTutorialFull();
        ASSERT_NE(walkthrough, nullptr);
        _runner->StartTutorial(walkthrough, true);
        Run(1.0);
    }
    bool InventoryShown() const { return built.inventory.panel->IsShown(); }

    GoodsItem milk, bread;
    GameplayHud built;
    Ref<engine::SceneObject> _uiHand;
    Ref<TutorialObject> _runner;
};

TEST_F(RestockWalkthroughTest, TopsUpLowStockThenLeadsThroughStorageCardsRestockAndClose) {
    SetStock(milk, 3);
    SetStock(bread, 4);
    Start();
    EXPECT_EQ(GameManager::GetStockCount(milk), 7) << "3 or less: 4 units free";
    EXPECT_EQ(GameManager::GetStockCount(bread), 4);
    EXPECT_TRUE(Running());
    EXPECT_TRUE(TutorialRunnerHooks::NeedsLockGamePlay());
    EXPECT_TRUE(_uiHand->ActiveSelf());
    TutorialRunnerHooks::ResetAllTimeToShow();
    EXPECT_TRUE(Running()) << "touches do not stop it";

    TapOn(*built.storageButton);
    Run(1.0);
    ASSERT_TRUE(InventoryShown());
    for (const GoodsItem& goods : {milk, bread}) {
        SCOPED_TRACE(goods.ItemType());
        const Ref<InventoryUI_Card> card = CardOf(goods);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->RestockingCount(), 0);
        TapOn(*card->ButtonIncreaseStock());
        Run(1.0);
        EXPECT_EQ(card->RestockingCount(), 1);
    }
    EXPECT_TRUE(Running());
    TapOn(*built.inventory.screen->ButtonRestock());
    Run(1.0);
    EXPECT_EQ(GameManager::GetStockCount(milk), 8);
    EXPECT_TRUE(Running()) << "the close button remains";
    TapOn(*built.inventory.closeButton);
    Run(1.0);
    EXPECT_FALSE(InventoryShown());
    EXPECT_FALSE(Running());
    EXPECT_FALSE(TutorialRunnerHooks::NeedsLockGamePlay()) << "play unlocked again";
    EXPECT_FALSE(_uiHand->ActiveSelf());
}

// A card the player cannot raise (stock full, or too few coins) is passed over instead of waited on
// for ever with play locked.
TEST_F(RestockWalkthroughTest, NeverWaitsOnACardThatCannotBeRaised) {
    struct Case {
        const char* name;
        bool fullStock;
        bool broke;
    };
    const Case cases[] = {{"full stock", true, false}, {"no coins", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fullStock) {
            SetStock(milk, GameManager::GetMaxStockCount(milk));
            SetStock(bread, GameManager::GetMaxStockCount(bread));
        }
        if (c.broke)
            PlayerDataUtils::SetResourceOrCreate(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin, 0.0);
        Start();
        TapOn(*built.storageButton);
        Run(2.0);
        EXPECT_TRUE(InventoryShown());
        EXPECT_FALSE(Running()) << "nothing to raise: ends with the inventory screen open";
        EXPECT_FALSE(TutorialRunnerHooks::NeedsLockGamePlay());
        TapOn(*built.inventory.closeButton);
        Run(1.0);
    }
}

} // namespace
} // namespace Velmont::Stockvale::testing
