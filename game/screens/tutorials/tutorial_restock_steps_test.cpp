#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/events/event_system.h"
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
#include "game/screens/tutorials/tutorial_actions.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/screens/tutorials/tutorial_restock_steps.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/drag/item_mover.h"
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
    // The runner's own search: the steps' identifiers as scene data gives them, the timed day's
    // explanation seen already, the HUD as the item mover's (as the "Gameplay" scene wires it).
    void LeaveItToTheRunner() {
        _runner->OnValidate();
        GameManager::UnlockTutorial(_runner->ShowTimerTutorial()->GUID());
        _station.itemMover->SetGameplayUI(built.hud);
        ASSERT_TRUE(StepUntil([this] { return _day.level->IsPlaying(); }));
        TutorialRunnerHooks::ResetAllTimeToShow();
    }
    // The hand on the control and the focus hole over it.
    ::testing::AssertionResult PointsAt(const engine::Component& control) const {
        const engine::Vector3 at = control.transform().position();
        if (!_uiHand->ActiveSelf())
            return ::testing::AssertionFailure() << "no hand";
        if (!Near(_uiHand->transform().position(), at))
            return ::testing::AssertionFailure() << "the hand is elsewhere";
        if (!_runner->Focus() || !Near(_runner->Focus()->getScreenPosition(), at))
            return ::testing::AssertionFailure() << "the focus is elsewhere";
        return ::testing::AssertionSuccess();
    }
    static bool Near(const engine::Vector3& a, const engine::Vector3& b) {
        return engine::Vector3::SqrMagnitude(a - b) < 1e-6f;
    }
    float HandAngle() const { return _uiHand->transform().localEulerAngles().z; }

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

// The first restock day as the runner plays it: between buyers, once; expired stock counts as none;
// the storage button, each card, the restock button (whose press ends its phase even when the
// restock does nothing) and the close button, with play locked from the first frame to the last.
TEST_F(RestockWalkthroughTest, RunsOnceBetweenBuyersWithPlayLockedFromStorageToClose) {
    GameManager::GlobalPlayerData().RestockItem(milk, 10, 2); // expired on day 2; this is day 6
    ASSERT_EQ(GameManager::GetStockCount(milk), 0);
    ASSERT_EQ(GameManager::GetStockCount(bread), 0);
    LeaveItToTheRunner();
    ASSERT_EQ(_day.level->CustomerBuyerCount(), 0) << "without stock only browsers come";
    Run(2.9);
    EXPECT_EQ(_runner->RunningAction(), nullptr);
    Run(0.2);
    ASSERT_EQ(_runner->RunningAction(), _runner->RestockTutorialFull()) << "after three idle seconds";
    EXPECT_EQ(GameManager::GetStockCount(milk), 4) << "expired stock counts as none: topped up";
    EXPECT_EQ(GameManager::GetStockCount(bread), 4);
    EXPECT_TRUE(GameManager::IsMainGameplayLocked()) << "the item mover refuses gameplay items";
    Run(1.0);
    EXPECT_TRUE(PointsAt(*built.storageButton));
    EXPECT_FLOAT_EQ(HandAngle(), 180.0f);
    TutorialRunnerHooks::ResetAllTimeToShow();
    EXPECT_EQ(_runner->RunningAction(), _runner->RestockTutorialFull()) << "touches do not stop it";

    TapOn(*built.storageButton);
    Run(1.0);
    ASSERT_TRUE(InventoryShown());
    const double coins =
        PlayerDataUtils::GetResourceAsDouble(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin).value_or(0.0);
    for (const GoodsItem& goods : {milk, bread}) {
        SCOPED_TRACE(goods.ItemType());
        const Ref<InventoryUI_Card> card = CardOf(goods);
        ASSERT_TRUE(card);
        const engine::Button& increase = *card->ButtonIncreaseStock();
        EXPECT_TRUE(Near(_uiHand->transform().position(), increase.transform().position()))
            << "the hand on its increase button";
        ASSERT_TRUE(_runner->Focus().has_value());
        EXPECT_TRUE(Near(_runner->Focus()->getScreenPosition(), card->transform().position())) << "the card in focus";
        EXPECT_FLOAT_EQ(HandAngle(), 0.0f);
        EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(),
                  Ref<engine::SceneObject>(&increase.sceneObject()));
        TapOn(increase);
        Run(1.0);
        EXPECT_EQ(card->RestockingCount(), 1);
        EXPECT_TRUE(GameManager::IsMainGameplayLocked());
    }
    const engine::Button& restock = *built.inventory.screen->ButtonRestock();
    EXPECT_TRUE(PointsAt(restock));
    EXPECT_FLOAT_EQ(HandAngle(), 180.0f);
    // Stock filled to the top meanwhile: the restock buys nothing, yet its press ends the phase.
    for (const GoodsItem& goods : {milk, bread})
        GameManager::ReturnItemToStock(goods, GameManager::GetMaxCanRestock(goods));
    Run(0.5);
    ASSERT_TRUE(restock.interactable());
    TapOn(restock);
    Run(1.0);
    EXPECT_EQ(GameManager::GetStockCount(milk), GameManager::GetMaxStockCount(milk));
    EXPECT_DOUBLE_EQ(
        PlayerDataUtils::GetResourceAsDouble(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin).value_or(0.0),
        coins)
        << "nothing bought, nothing charged";
    EXPECT_TRUE(PointsAt(*built.inventory.closeButton));
    EXPECT_FLOAT_EQ(HandAngle(), 0.0f);
    EXPECT_TRUE(GameManager::IsMainGameplayLocked());

    TapOn(*built.inventory.closeButton);
    Run(1.0);
    EXPECT_FALSE(InventoryShown());
    EXPECT_NE(_runner->RunningAction(), _runner->RestockTutorialFull());
    EXPECT_FALSE(_runner->Focus().has_value());
    EXPECT_FALSE(GameManager::IsMainGameplayLocked()) << "play unlocked again";
    // One-time: never again, whatever the stock.
    _runner->StopTutorial(true);
    Run(4.0);
    EXPECT_NE(_runner->RunningAction(), _runner->RestockTutorialFull());
}

// A card at full stock is passed over while another can still be raised.
TEST_F(RestockWalkthroughTest, PassesOverAFullCardToTheNextOne) {
    SetStock(milk, GameManager::GetMaxStockCount(milk));
    Start();
    TapOn(*built.storageButton);
    Run(1.0);
    ASSERT_TRUE(InventoryShown());
    const Ref<InventoryUI_Card> breadCard = CardOf(bread);
    EXPECT_TRUE(Near(_uiHand->transform().position(), breadCard->ButtonIncreaseStock()->transform().position()));
    TapOn(*breadCard->ButtonIncreaseStock());
    Run(1.0);
    EXPECT_EQ(CardOf(milk)->RestockingCount(), 0);
    EXPECT_TRUE(PointsAt(*built.inventory.screen->ButtonRestock())) << "straight on to the restock button";
}

// Every card already raised: the walkthrough ends once the inventory screen is open, without
// pointing at the restock or the close button.
TEST_F(RestockWalkthroughTest, EveryCardAlreadyRaisedEndsWithTheInventoryOpen) {
    TapOn(*built.storageButton);
    Run(1.0);
    ASSERT_TRUE(InventoryShown());
    for (const GoodsItem& goods : {milk, bread}) {
        TapOn(*CardOf(goods)->ButtonIncreaseStock());
        Run(0.5);
        ASSERT_EQ(CardOf(goods)->RestockingCount(), 1);
    }
    TapOn(*built.inventory.closeButton);
    Run(1.0);
    ASSERT_FALSE(InventoryShown());

    Start();
    EXPECT_TRUE(PointsAt(*built.storageButton));
    TapOn(*built.storageButton);
    Run(1.0);
    EXPECT_TRUE(InventoryShown());
    EXPECT_FALSE(Running());
    EXPECT_FALSE(_uiHand->ActiveSelf());
    EXPECT_FALSE(_runner->Focus().has_value()) << "neither the restock nor the close button";
    EXPECT_EQ(CardOf(milk)->RestockingCount(), 1) << "nothing restocked";
}

// The reminder of an empty shop: only while no goods has stock and no buyer waits; its hand taps on
// the storage button until the inventory screen is open.
TEST_F(RestockWalkthroughTest, EmptyShopReminderTapsTheStorageButtonUntilTheInventoryOpens) {
    TutorialActions* const reminder = _runner->RestockTutorial();
    ASSERT_NE(reminder, nullptr);
    LeaveItToTheRunner();
    GameManager::UnlockTutorial(_runner->RestockTutorialFull()->GUID()); // the first restock day is over
    EXPECT_TRUE(reminder->IsRunnable()) << "out of stock, no buyer";
    SetStock(bread, 1);
    EXPECT_FALSE(reminder->IsRunnable()) << "bread left";
    // A buyer takes the last bread: out of stock, but a buyer waits.
    ASSERT_TRUE(StepUntil([this] { return _day.level->CustomerBuyerCount() > 0; }));
    GameManager::TryTakeItemFromStock(bread, GameManager::GetStockCount(bread));
    EXPECT_FALSE(reminder->IsRunnable()) << "a buyer waits";
    for (const Ref<Customer>& customer : _day.level->CustomersQueue())
        if (customer.IsAlive())
            engine::Object::Destroy(customer->sceneObject());
    Step();
    ASSERT_EQ(_day.level->CustomerBuyerCount(), 0);
    ASSERT_TRUE(reminder->IsRunnable());

    TutorialRunnerHooks::ResetAllTimeToShow();
    Run(3.1);
    ASSERT_EQ(_runner->RunningAction(), reminder);
    EXPECT_FALSE(GameManager::IsMainGameplayLocked()) << "the reminder leaves play free";
    Run(0.5);
    EXPECT_TRUE(_uiHand->ActiveSelf());
    EXPECT_TRUE(Near(_uiHand->transform().position(), built.storageButton->transform().position()));
    EXPECT_FLOAT_EQ(HandAngle(), 180.0f);
    Run(3.0);
    EXPECT_EQ(_runner->RunningAction(), reminder) << "tapping on until the screen opens";
    built.inventory.panel->SetIsShown(true);
    Run(1.6);
    EXPECT_NE(_runner->RunningAction(), reminder);
    EXPECT_FALSE(_uiHand->ActiveSelf());
}

} // namespace
} // namespace Velmont::Stockvale::testing
