/*
 * Runs a store day through simulated frames and checks the level's state changes, end conditions,
 * money, equipment, queue and checkout. The LevelTest cases set up a day, change limits, stock or
 * coins, and step the level until the expected result can be read. The CheckoutFlowTest cases
 * build on the same fixture and add the player's actions, such as taking a bag and filling it.
 * Progress must be chosen with SetFinalLevel before the day starts, because the level sets itself
 * up from it.
 */
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "foundation/math/vector_utilities.h"
#include "game/core/save/player_data_utils.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/customers/npc.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/level_test_fixture.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_conveyor_belt.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/station/item_receiver_trash_can.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using ::testing::ElementsAre;
using ::testing::Pair;

// A missing coin record reads as zero, so tests can compare balances without creating one first.
double Coins() {
    return PlayerDataUtils::GetResourceAsDouble(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin)
        .value_or(0.0);
}

TEST_F(LevelTest, RunsThroughItsStatesAndKeepsTheTimerOnlyWhenResumed) {
    StartDay();
    GameLevel& level = *_day.level;
    // Initialization itself reports one change, from NotStarted to NotStarted. It is therefore the
    // first pair in the full list at the end too.
    EXPECT_THAT(StateChanges(), ElementsAre(Pair(GameState::NotStarted, GameState::NotStarted)));
    // With neither a time limit nor a customer count, the day cannot finish by itself while the
    // timer is being checked.
    level.SetTimePerGame(std::nullopt);
    level.SetCustomersCount(std::nullopt);

    level.PauseGame(); // nothing before the start
    EXPECT_EQ(level.CurrentGameState(), GameState::NotStarted);
    level.StartGame();
    Run(1.0, 0.1);
    EXPECT_NEAR(level.CurrentTimer(), 1.0f, 1e-4f);
    EXPECT_TRUE(GameLevel::IsInMiddleOfPlaying());
    level.PauseGame();
    Run(1.0, 0.1);
    EXPECT_NEAR(level.CurrentTimer(), 1.0f, 1e-4f);
    // A paused day still counts as being played; only stopping it changes this.
    EXPECT_TRUE(GameLevel::IsInMiddleOfPlaying());
    level.StartGame(); // resumed: the timer stays
    Run(0.5, 0.1);
    EXPECT_NEAR(level.CurrentTimer(), 1.5f, 1e-4f);
    level.StopGame();
    EXPECT_TRUE(level.IsGameFinished());
    EXPECT_FALSE(GameLevel::IsInMiddleOfPlaying());
    level.StopGame();  // stays Interrupted
    level.StartGame(); // a new start restarts the timer
    EXPECT_EQ(level.CurrentTimer(), 0.0f);
    level.PauseGame();
    level.StopGame(); // a paused level stays paused
    EXPECT_EQ(level.CurrentGameState(), GameState::Paused);
    // Disabling the object clears the global instance and interrupts even a paused day, which
    // StopGame alone does not do.
    level.sceneObject().SetActive(false); // disabled mid-day
    EXPECT_FALSE(GameLevel::Instance());
    // The list also proves which calls did nothing. Pausing before the start, the second stop and
    // the stop while paused leave no pair, so listeners are not told about them.
    EXPECT_THAT(
        StateChanges(),
        ElementsAre(Pair(GameState::NotStarted, GameState::NotStarted), Pair(GameState::NotStarted, GameState::Started),
                    Pair(GameState::Started, GameState::Paused), Pair(GameState::Paused, GameState::Started),
                    Pair(GameState::Started, GameState::Interrupted), Pair(GameState::Interrupted, GameState::Started),
                    Pair(GameState::Started, GameState::Paused), Pair(GameState::Paused, GameState::Interrupted)));
}

// Covers both ways a day can end, just below and at the limit: 4.9 against 5.05 seconds, and 2
// against 3 served buyers. The last case has no limit, so even 99 served buyers do not end it.
TEST_F(LevelTest, EndsByTimerOrByServedBuyersAndOtherwiseNever) {
    struct Case {
        std::optional<float> timer;
        std::optional<std::int32_t> count;
        std::int32_t served;
        double seconds;
        bool ends;
    };
    const Case cases[] = {
        {5.0f, std::nullopt, 0, 4.9, false},
        {5.0f, std::nullopt, 0, 5.05, true},
        {std::nullopt, 3, 2, 30.0, false},
        {std::nullopt, 3, 3, 0.1, true},
        {std::nullopt, std::nullopt, 99, 30.0, false},
    };
    StartDay();
    GameLevel& level = *_day.level;
    level.ListCustomerTemplates().clear(); // nobody comes: the counts are the test's
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "timer " << c.timer.value_or(-1) << " count " << c.count.value_or(-1)
                                          << " served " << c.served);
        level.SetTimePerGame(c.timer);
        level.SetCustomersCount(c.count);
        // Set before the start, so the case with 3 of 3 served can end within 0.1 seconds only if
        // StartGame keeps this number.
        level.StageStatistics().CustomersDoneCount = c.served;
        level.StartGame();
        Run(c.seconds, 0.05);
        EXPECT_EQ(level.CurrentGameState() == GameState::Finished, c.ends);
        // Interrupts a case that did not end. The next StartGame is then a new start with the
        // timer at zero, not a continuation of 4.9 seconds.
        level.StopGame();
    }
}

// Checks the charge on both sides of the rate steps: 49 pays 5 percent and 50 pays 10, while 1000
// pays 20 and 1000.5 pays 25. The tax part is the rate times the income, taken twice.
TEST_F(LevelTest, TheEndOfDayChargeTakesTheTaxTwiceAtEachRateBoundary) {
    struct Case {
        double gross;
        double rate;
    };
    // The rates are float literals widened to double. A plain 0.1 differs from 0.1f by more than
    // the exact comparison below allows.
    const Case cases[] = {{49.0, 0.05f}, {50.0, 0.1f}, {200.0, 0.1f}, {1000.0, 0.2f}, {1000.5, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gross);
        // Each case needs a new day and new statistics, so the fixture is taken down and set up
        // again within the one test.
        TearDown();
        SetUp();
        StartDay();
        GameLevel& level = *_day.level;
        level.ListCustomerTemplates().clear();
        // Enough for the largest charge in the table, about 507 coins, so the balance stays well
        // above zero.
        PlayerDataUtils::SetResourceOrCreate(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin, 5000.0);
        level.AddIncome(c.gross);
        // Income reaches the coins at once, before the day ends. The charge is a separate
        // deduction later.
        EXPECT_DOUBLE_EQ(Coins(), 5000.0 + c.gross);
        // A count of zero is met with nobody served, so the first step after the start finishes
        // the day and applies the charge.
        level.SetCustomersCount(0);
        level.StartGame();
        Step();
        ASSERT_EQ(level.CurrentGameState(), GameState::Finished);
        const StageStatistics& stats = level.StageStatistics();
        EXPECT_DOUBLE_EQ(stats.TaxesRate, c.rate);
        // The day level was raised to 2 first: L = 1, two goods records.
        const double dailyBill = (static_cast<double>(1.0f / 15.0f) * 0.08 + 1.0) * 7.0;
        EXPECT_DOUBLE_EQ(stats.DailyBill, dailyBill);
        // For an income of 200 the tax part is 2 * 0.1 * 200 = 40, and the daily bill adds about
        // 7.04, which makes about 47.04.
        const double charge = dailyBill + 2.0 * c.rate * c.gross;
        EXPECT_DOUBLE_EQ(Coins(), 5000.0 + c.gross - charge);
        EXPECT_DOUBLE_EQ(stats.TotalProfit(), c.gross - charge);
    }
}

// Starts without coins, so the income is the whole balance and the day's profit must equal what is
// left of it.
TEST_F(LevelTest, AChargeBeyondTheCoinsIsTakenWholeAndSavedAtOnce) {
    StartDay();
    GameLevel& level = *_day.level;
    level.ListCustomerTemplates().clear();
    PlayerDataUtils::SetResourceOrCreate(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin, 0.0);
    level.AddIncome(100.0);
    level.SetCustomersCount(0);
    level.StartGame();
    Step();
    const StageStatistics& stats = level.StageStatistics();
    // An income of 100 falls under the 10 percent rate: 20 in tax plus a bill of about 7.04 leaves
    // about 72.96 coins.
    const double charge = stats.DailyBill + 2.0 * 100.0 * static_cast<double>(0.1f);
    EXPECT_GT(charge, 100.0 * 0.1 * 2.0);      // the tax counts twice
    EXPECT_DOUBLE_EQ(Coins(), 100.0 - charge); // what the statistics show is what was taken
    EXPECT_DOUBLE_EQ(stats.TotalProfit(), Coins());
    // The file holds the charge without waiting for the next save.
    GameManager::GlobalPlayerData() = PlayerData();
    // The data in memory has just been replaced with an empty record, so the balance read next has
    // to come from the save file.
    GameManager::LoadGameData();
    EXPECT_DOUBLE_EQ(Coins(), 100.0 - charge);
}

// Checks which equipment, limits and floor a day gets, with a row for each level where something
// changes. Early days are limited by 1, 2 and 3 customers; from final level 4 the listed days have
// 180 seconds instead.
TEST_F(LevelTest, SetsTheCheckoutUpByTheDayLevel) {
    struct Case {
        std::int32_t finalLevel; // day level L + 1
        bool cashier, bill, card, scale, trash, onlyPlastic;
        std::optional<float> timer;
        std::optional<std::int32_t> customers;
        std::size_t floor;
    };
    // Cards first replace bills, at final level 8, and both are accepted at 13. The floor changes
    // to the second at 9 and is back to the first at 19.
    const Case cases[] = {
        {0, false, true, false, false, false, true, std::nullopt, 1, 0},
        {1, true, true, false, false, false, false, std::nullopt, 2, 0},
        {2, true, true, false, false, true, false, std::nullopt, 3, 0},
        {4, true, true, false, true, true, false, 180.0f, std::nullopt, 0},
        {8, true, false, true, true, true, false, 180.0f, std::nullopt, 0},
        {9, true, false, true, true, true, false, 180.0f, std::nullopt, 1},
        {13, true, true, true, true, true, false, 180.0f, std::nullopt, 1},
        {19, true, true, true, true, true, false, 180.0f, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finalLevel);
        TearDown();
        SetUp();
        // Has to come before the manager is initialized and the level is built, as both happen
        // with this progress in place.
        SetFinalLevel(c.finalLevel);
        AddManagerAndInitialize();
        _station = BuildCheckoutStation();
        const Ref<engine::SceneObject> floorA = engine::SceneObject::Create("Floor A");
        const Ref<engine::SceneObject> floorB = engine::SceneObject::Create("Floor B");
        _day = BuildStoreDayLevel(_station);
        // The floors are filled in before initialization is awaited. The empty entry in the middle
        // must be dropped, so the list shrinks to two and floor number 1 means Floor B.
        _day.level->ListFloors() = {floorA, Ref<engine::SceneObject>(), floorB};
        ASSERT_TRUE(StepUntil([this] { return _day.level->IsGameInitialized(); }));
        GameLevel& level = *_day.level;
        EXPECT_EQ(level.CurrentGameLevel(), c.finalLevel + 1);
        EXPECT_EQ(_day.cashier->sceneObject().ActiveSelf(), c.cashier);
        EXPECT_EQ(_day.cashier->AllowBill(), c.bill);
        EXPECT_EQ(_day.cashier->AllowCard(), c.card);
        EXPECT_EQ(_station.scale->IsUnlocked(), c.scale);
        EXPECT_EQ(_station.trashCan->IsUnlocked(), c.trash);
        // Slot 1 is the one that tells the days apart: it is off when only plastic bags are
        // offered.
        EXPECT_EQ(_station.bagSlots->ListBagPosition()[1].Active(), !c.onlyPlastic);
        EXPECT_EQ(level.TimePerGame(), c.timer);
        EXPECT_EQ(level.CustomersCount(), c.customers);
        EXPECT_EQ(level.ListFloors().size(), 2u);
        EXPECT_EQ(floorA->ActiveSelf(), c.floor == 0);
        EXPECT_EQ(floorB->ActiveSelf(), c.floor == 1);
        EXPECT_EQ(_day.cashier->CurrentLevel(), _day.level);
    }
}

// Uses one item left unscanned and one already marked for its price, so the stock shows which of
// them comes back when the day is stopped.
TEST_F(LevelTest, StoppingTwiceReturnsEachUnmarkedGoodsItemToStockOnce) {
    StartDay();
    GameLevel& level = *_day.level;
    level.ListCustomerTemplates().clear();
    const GoodsItem milk("milk", 1);
    const std::int32_t before = GameManager::GetStockCount(milk);
    const Ref<DraggableGoods> loose = engine::Instantiate(level.GoodsItemTemplate());
    loose->SetItem(milk);
    const Ref<DraggableGoods> scanned = engine::Instantiate(level.GoodsItemTemplate());
    scanned->SetItem(milk);
    Step();
    scanned->SetIsMarkedForPrice(true);
    level.StartGame();
    level.StopGame();
    level.StopGame();
    // One more, not two or three: the marked item is not returned, and the second stop does not
    // count the loose one again.
    EXPECT_EQ(GameManager::GetStockCount(milk), before + 1);
    const Ref<DraggableGoods> later = engine::Instantiate(level.GoodsItemTemplate());
    later->SetItem(milk);
    Step();
    level.StopGame(); // goods that came after the first stop still go back
    // The level was already interrupted here, so the return of goods must not depend on a change
    // of state.
    EXPECT_EQ(GameManager::GetStockCount(milk), before + 2);
}

TEST_F(LevelTest, SpawnsBuyersInLineAndServesOnlyTheCurrentOne) {
    StartDay();
    GameLevel& level = *_day.level;
    // Removes the day's customer count, which would otherwise stop spawning before there are three
    // buyers in line.
    level.SetCustomersCount(std::nullopt);
    level.StartGame();
    ASSERT_TRUE(StepUntilSpawned(3));
    const Ref<Customer> first = level.CustomersQueue()[0];
    const Ref<Customer> second = level.CustomersQueue()[1];
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(level.CurrentCustomer(), first);
    EXPECT_EQ(level.NextCustomer(), second);
    EXPECT_EQ(level.CustomerBuyerCount(), 3); // before restocking is unlocked every customer buys
    // The first customer still has goods to unload, so it is sent to the checkout and not yet to
    // the register.
    EXPECT_EQ(first->TargetPosition(), _day.level->CustomerCheckoutPos()->position());
    EXPECT_EQ(second->TargetPosition(), _day.level->CustomerWaitPos()->position());
    // The third customer is one place behind the waiting point: slot 2 minus current slot 0 minus
    // 1 gives one spacing of 2 units.
    EXPECT_EQ(level.CustomersQueue()[2]->TargetPosition(),
              _day.level->CustomerWaitPos()->position() + engine::Vector3(0.0f, 2.0f, 0.0f));

    // A finished payment offered to a customer who is not being served is refused, even when its cart
    // was opened for a hand-over.
    const Ref<DraggablePayment> change = engine::Instantiate(level.PaymentTemplate());
    change->SetIsFinished(true);
    second->CartAndWallet()->SetAllowDropBagAndCash(true);
    EXPECT_FALSE(second->CartAndWallet()->CanDropItem(change));
}

// The current customer disappears without being finished. The level has to notice the gap, move
// its index from 0 to 1 and send the second customer to the checkout.
TEST_F(LevelTest, TheNextCustomerIsServedWhenTheCurrentOneIsDestroyed) {
    StartDay();
    GameLevel& level = *_day.level;
    level.SetCustomersCount(std::nullopt);
    level.StartGame();
    ASSERT_TRUE(StepUntilSpawned(2));
    const Ref<Customer> second = level.CustomersQueue()[1];
    engine::Object::Destroy(level.CurrentCustomer()->sceneObject());
    Step();
    Step();
    EXPECT_EQ(level.CurrentCustomer(), second);
    EXPECT_EQ(second->TargetPosition(), _day.level->CustomerCheckoutPos()->position());
}

// Checks the exception to the browser roll. A chance of 1 would turn every roll into a browser,
// and since browsers are not counted as served, the day's customer count could never be reached.
TEST_F(LevelTest, ACustomerCountDayWithNothingInStockStillGetsBuyers) {
    SetFinalLevel(3); // day 4: restocking is unlocked, no timer yet
    StartDay();
    GameLevel& level = *_day.level;
    ASSERT_TRUE(level.CustomersCount().has_value());
    ASSERT_FLOAT_EQ(GameManager::GetBrowserChance(&level), 1.0f);
    level.StartGame();
    ASSERT_TRUE(StepUntilSpawned(1));
    const Ref<Customer> customer = level.CustomersQueue()[0];
    EXPECT_FALSE(customer->IsBrowser());
    // The buyer has nothing to pack, yet its wishes are kept as needs, which a later restock can
    // still fill.
    EXPECT_TRUE(customer->ListItems().empty());
    EXPECT_FALSE(customer->AdditionalNeeds().empty()); // what it wanted is out of stock
}

TEST_F(LevelTest, OnlyTheCurrentCustomerLosesSatisfactionOnceItIsUnlocked) {
    SetFinalLevel(5); // day 6
    StartDay();
    GameLevel& level = *_day.level;
    // Stock decides whether customers buy on this day, as restocking is already unlocked. Fifty of
    // each keeps the shelves from running out while the test waits.
    for (const char* goods : {"milk", "bread"})
        GameManager::ReturnItemToStock(GoodsItem(goods, 1), 50); // shelves full: every customer buys
    level.StartGame();
    Ref<Customer> first;
    Ref<Customer> second;
    // Browsers walk out at once: wait for a current buyer and one in line behind it.
    ASSERT_TRUE(StepUntil([&] {
        first = level.CurrentCustomer();
        second = level.NextCustomer();
        return first && second && !first->IsBrowser() && !second->IsBrowser();
    }));
    // Read only after the wait, since satisfaction may already have dropped during it. The test
    // compares the change over the next two seconds.
    const float firstBefore = first->CurrentSatisfaction();
    const float secondBefore = second->CurrentSatisfaction();
    Run(2.0, 0.1);
    // The loss is the elapsed time as a share of the customer's own satisfaction time: with 40
    // seconds, for example, two seconds would cost 0.05.
    EXPECT_NEAR(first->CurrentSatisfaction(), firstBefore - 2.0f / first->SatisfactionTime(), 1e-4f);
    EXPECT_FLOAT_EQ(second->CurrentSatisfaction(), secondBefore);
}

} // namespace
} // namespace Velmont::Stockvale::testing

namespace Velmont::Stockvale::testing {
namespace {

// The checkout of the current customer with the player's part done directly on the receivers.
class CheckoutFlowTest : public LevelTest {
protected:
    // Runs until the current buyer has unloaded its cart and waits at the cash register point.
    Ref<Customer> CurrentBuyerAtTheRegister() {
        GameLevel& level = *_day.level;
        Ref<Customer> customer;
        // The cart is opened when the level finds no unmarked goods left in it, so this flag marks
        // the end of unloading. EXPECT is used because ASSERT cannot return from a function with a
        // result; callers check the returned customer themselves.
        EXPECT_TRUE(StepUntil([&] {
            customer = level.CurrentCustomer();
            return customer && !customer->IsBrowser() && customer->CartAndWallet()->AllowDropBagAndCash();
        }));
        return customer;
    }
    // A plastic bag from the dispenser, open on the holder, holding every goods item in play
    // (marked for its price as the scanner would).
    Ref<ItemReceiver_Bag> PackEverything() {
        // The bag is requested by a touch on the plastic slot, the same way in as for a player.
        ItemReceiverPointerData tap;
        tap.clickWorldPos = CheckoutStationLayout::kPlasticSlot;
        _station.bagSlots->OnTouchDown(tap);
        // Gives the bag time to reach the holder and open. No frame runs after the packing below,
        // so the caller's next step is the first to see the full bag.
        Run(1.2, 0.05);
        const Ref<ItemReceiver_Bag> bag = ItemDragReceiver::Find<ItemReceiver_Bag>();
        EXPECT_TRUE(bag && bag->IsBagOpenned());
        for (const Ref<DraggableGoods>& goods : DraggableItem::FindAll<DraggableGoods>()) {
            // Goods that cannot be dragged are not in the player's reach, such as those still in a
            // cart, and would make the bag's item count wrong.
            if (!goods->Draggable())
                continue;
            goods->SetIsMarkedForPrice(true);
            bag->DropAndAddItem(goods);
        }
        return bag;
    }
    static std::vector<Ref<DraggablePayment>> Payments() { return DraggableItem::FindAll<DraggablePayment>(); }
};

// Follows the passed bag check on a day with a cash register: the bag closes and one payment
// appears, but the customer has not yet paid.
TEST_F(CheckoutFlowTest, APassedBagCheckClosesTheBagAndPricesThePaymentAtOneAndAHalfBills) {
    SetFinalLevel(1); // day 2: the cash register is unlocked
    StartDay();
    _day.level->StartGame();
    const Ref<Customer> customer = CurrentBuyerAtTheRegister();
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->TargetPosition(), _day.level->CustomerCashierPos()->position());
    const Ref<ItemReceiver_Bag> bag = PackEverything();
    // Nothing went through the scanner, so the bill is set by hand, before the step that creates
    // the payment from it: 20 * 1.5 = 30.
    _day.cashier->SetCurrentBill(20.0);
    Step();
    EXPECT_TRUE(bag->IsBagClosed());
    const std::vector<Ref<DraggablePayment>> payments = Payments();
    // Exactly one payment, although the bag check is repeated on each pass.
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_DOUBLE_EQ(payments[0]->Price(), 30.0);
    EXPECT_EQ(payments[0]->PaymentType(), PaymentType::Bill); // no card terminal before day 9
    EXPECT_FALSE(payments[0]->IsFinished());
    EXPECT_EQ(payments[0]->transform().position(), customer->PaymentOutput()->position());
    EXPECT_FALSE(customer->DonePayment());
}

// On the first day there is no register to take money, so a correct bag settles the payment and
// handing it over is all that remains.
TEST_F(CheckoutFlowTest, BeforeTheCashRegisterIsUnlockedTheBagCheckSettlesThePayment) {
    StartDay(); // day 1
    _day.level->StartGame();
    const Ref<Customer> customer = CurrentBuyerAtTheRegister();
    ASSERT_TRUE(customer);
    PackEverything();
    Step();
    // Final level 0 gives 0 + 1, which is below the register's level, so the level marks the
    // payment as done and creates no payment object.
    EXPECT_TRUE(customer->DonePayment());
    EXPECT_TRUE(Payments().empty());
    // Handing over the bag serves the customer: it is counted, tipped and sent to the exit.
    const Ref<ItemReceiver_Bag> bag = ItemDragReceiver::Find<ItemReceiver_Bag>();
    // The cart takes the bag's draggable part, not the receiver that holds the goods. It accepts
    // it because the cart was opened at the register.
    customer->CartAndWallet()->DropAndAddItem(bag->DraggableFeature());
    Step();
    const StageStatistics& stats = _day.level->StageStatistics();
    EXPECT_EQ(stats.CustomersDoneCount, 1);
    EXPECT_DOUBLE_EQ(stats.TipsCollected, 1.0); // Happy
    EXPECT_EQ(customer->TargetPosition(), _day.level->CustomerFinishPos()->position());
    // The cart is closed again on leaving, so the next customer's bag or payment cannot end up
    // with this one.
    EXPECT_FALSE(customer->CartAndWallet()->AllowDropBagAndCash());
    EXPECT_EQ(_day.level->CurrentGameState(), GameState::Finished); // day 1 ends with its one buyer
}

// Puts both obstacles in place, then removes them one at a time. The customer has its bag and is
// done, yet may not leave or be counted until the second is gone.
TEST_F(CheckoutFlowTest, ASpoiledGoodsItemInPlayOrASummonedWorkerKeepsAServedCustomerAtTheCounter) {
    StartDay();
    GameLevel& level = *_day.level;
    const Ref<NotificationWorker> worker = engine::SceneObject::Create("Worker")->AddComponent<NotificationWorker>();
    level.SetWorker(worker);
    level.StartGame();
    const Ref<Customer> customer = CurrentBuyerAtTheRegister();
    ASSERT_TRUE(customer);
    PackEverything();
    Step();
    // A loose item that belongs to no cart. The level searches all goods in play, so it holds this
    // customer back all the same.
    const Ref<DraggableGoods> spoiled = engine::Instantiate(level.GoodsItemTemplate());
    spoiled->SetItem(GoodsItem("milk", 1));
    spoiled->SetIsSpoil(true);
    // The worker is summoned by a live event; without one the level sends it back at once.
    struct RunningEvent : GameLevelEvent {
        // The event reports that it is in the play area and not done for the whole test, which
        // keeps the worker from being dismissed.
        bool IsInPlayArea() const override { return true; }
        void SetIsInPlayArea(bool) override {}
        bool IsGameDone() const override { return false; }
    };
    engine::SceneObject::Create("Event")->AddComponent<RunningEvent>();
    worker->SetIsPanic(true);
    customer->CartAndWallet()->DropAndAddItem(ItemDragReceiver::Find<ItemReceiver_Bag>()->DraggableFeature());
    Run(0.5, 0.05);
    // Rules out the ordinary reason for staying. From here on, only the spoiled goods and the
    // worker can keep the customer at the register.
    ASSERT_TRUE(customer->IsDone());
    // Both obstacles are present here, but spoiled goods are tested before the worker.
    EXPECT_EQ(customer->TargetPosition(), level.CustomerCashierPos()->position()); // the spoiled goods
    engine::Object::Destroy(spoiled->sceneObject());                               // thrown away
    Run(0.5, 0.05);
    EXPECT_EQ(customer->TargetPosition(), level.CustomerCashierPos()->position()); // the worker in panic
    // Standing at the register is not enough: the customer must also stay uncounted until it is
    // released.
    EXPECT_EQ(level.StageStatistics().CustomersDoneCount, 0);
    // With the last obstacle gone, one step is enough to count the customer and send it to the
    // exit.
    worker->SetIsPanic(false);
    Step();
    EXPECT_EQ(level.StageStatistics().CustomersDoneCount, 1);
    EXPECT_EQ(customer->TargetPosition(), level.CustomerFinishPos()->position());
}

TEST_F(CheckoutFlowTest, UnloadsOneGoodsItemPerFrameOnceTheCustomerIsAtTheCheckout) {
    StartDay();
    GameLevel& level = *_day.level;
    level.StartGame();
    Ref<Customer> customer;
    ASSERT_TRUE(StepUntil([&] {
        customer = level.CurrentCustomer();
        // Cart and list start with equal numbers on this day, so the first frame in which the cart
        // has fewer is the one where unloading began.
        return customer && customer->CartAndWallet()->ListStoringItems().size() < customer->ListItems().size();
    }));
    const std::size_t total = customer->ListItems().size();
    // With fewer than two items there would be no second one to unload, and total - 2 would wrap
    // around, as the size is unsigned.
    ASSERT_GE(total, 2u);
    // Exactly one item has left, which shows that the cart is not emptied in a single frame.
    EXPECT_EQ(customer->CartAndWallet()->ListStoringItems().size(), total - 1);
    EXPECT_TRUE(Kestrov::EngineExtension::VectorUtilities::IsReachedPosition(
        customer->transform().position(), level.CustomerCheckoutPos()->position(), level.CustomerReachedDistance()));
    const std::vector<Ref<DraggableItem>>& belt = level.ConveyorBelt()->ListStoringItems();
    EXPECT_EQ(belt.size(), 1u);
    // Unloading makes the item draggable, so the player can pick it up from the belt.
    EXPECT_TRUE(belt[0]->Draggable());
    Step();
    // The next frame moves one more item or none, since a blocked belt holds the rest back. From 3
    // items, 2 are left after the first frame and 1 or 2 after this one.
    EXPECT_LE(customer->CartAndWallet()->ListStoringItems().size(), total - 1);
    EXPECT_GE(customer->CartAndWallet()->ListStoringItems().size(), total - 2);
}

} // namespace
} // namespace Velmont::Stockvale::testing
