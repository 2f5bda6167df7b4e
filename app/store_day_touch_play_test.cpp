// A whole store day played headless from the "Gameplay" scene of the app's content by simulated
// touches only: every action of the player is a press, drag and release (or a tap) at the screen
// point of a world point through the main camera, which the item mover turns back into a world
// point and an overlap query. The day's statistics, coins and saved level are checked against values
// worked out by hand, as in the day played through the items' own operations.

#include "app/game_scenes.h"
#include "engine/anim/anim_types.h"
#include "engine/audio/audio_types.h"
#include "engine/base/file_io.h"
#include "engine/input/input.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/runtime/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/services/data_folder.h"
#include "engine/services/localization.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "game/core/game_core_types.h"
#include "game/core/game_manager.h"
#include "game/core/game_settings.h"
#include "game/core/player_data_utils.h"
#include "game/store_day/bag_slots.h"
#include "game/store_day/customer.h"
#include "game/store_day/draggable_bag.h"
#include "game/store_day/draggable_goods.h"
#include "game/store_day/draggable_misc.h"
#include "game/store_day/draggable_payment.h"
#include "game/store_day/game_level.h"
#include "game/store_day/item_mover.h"
#include "game/store_day/item_receiver_bag.h"
#include "game/store_day/item_receiver_bag_holder.h"
#include "game/store_day/item_receiver_cashier.h"
#include "game/store_day/item_receiver_customer.h"
#include "game/store_day/item_receiver_price_tag_scanner.h"
#include "game/store_day/item_receiver_trash_can.h"
#include "game/store_day/store_day_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont::Stockvale::App {
namespace {

using engine::Ref;
using engine::Vector3;

// Profit of a goods of quality 1, rank 1, level 1 (milk and bread in the content).
constexpr double kGoodsProfit = 1.5749999582767487;
constexpr double kDt = 0.05;

double Coins() {
    return PlayerDataUtils::GetResourceAsDouble(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin)
        .value_or(0.0);
}

class StoreDayTouchPlayTest : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        engine::RegisterAnimTypes(registry);
        engine::RegisterUiTypes(registry);
        engine::RegisterAudioTypes(registry);
        engine::RegisterLocalizationTypes(registry);
        Kestrov::RegisterFoundationTypes(registry);
        RegisterGameCoreTypes(registry);
        RegisterStoreDayTypes(registry);
    }
    void SetUp() override {
        WorldFixture::SetUp();
        engine::DataFolder::SetPathForTesting(dataFolder() / "data");
        GameSettings::RegisterLoadHook();
        RegisterGameScenes();
    }
    void TearDown() override {
        EndWorld();
        engine::DataFolder::ResetForTesting();
        WorldFixture::TearDown();
    }

    void WriteSave(int tutorialLevel) {
        engine::CreateDirectories(dataFolder() / "data");
        engine::WriteWholeFileAtomic(dataFolder() / "data" / "TillstormSave",
                                     R"({"_playerDataVersion": 2, "_tutorialLevel": )" + std::to_string(tutorialLevel) +
                                         "}");
    }
    void OpenDay() {
        engine::SceneManager::LoadScene(std::string(GameManager::kGameplayScene));
        for (int i = 0; i < 2000 && !(_level && _level->IsGameInitialized()); ++i) {
            Step(kDt);
            _level = GameLevel::Instance();
        }
        ASSERT_TRUE(_level && _level->IsGameInitialized());
        _camera = engine::Camera::main();
        ASSERT_TRUE(_camera.IsAlive());
        ASSERT_TRUE(ItemMover::Instance().IsAlive()) << "the scene holds the item mover";
        _startCoins = Coins();
    }

    // --- The player's finger ---
    // Presses on the item, drags it to `point` over four frames, optionally holds it there, releases.
    void DragTo(const Ref<DraggableItem>& item, const Vector3& point, double holdSeconds = 0.0) {
        const Vector3 from = item->transform().position();
        Press(*_camera, from);
        Step(kDt);
        EXPECT_EQ(ItemMover::Instance()->CurrentItem(), item) << "picked by the touch: " << item->sceneObject().name();
        for (int i = 1; i <= 4; ++i) {
            Move(*_camera, Vector3::Lerp(from, point, static_cast<float>(i) / 4.0f));
            Step(kDt);
        }
        if (holdSeconds > 0.0)
            Run(holdSeconds, kDt);
        Release();
        Step(kDt);
        Step(kDt); // what the drop destroyed is gone before the next look
        ++_touches;
    }
    void TapAt(const Vector3& point) {
        Tap(*_camera, point);
        ++_touches;
    }
    static Vector3 CartOf(const Ref<Customer>& customer) { return customer->CartAndWallet()->transform().position(); }
    // One action of the player, or a frame of waiting when there is nothing to do.
    void PlayerStep() {
        const Ref<Customer> customer = _level->CurrentCustomer();
        const Ref<ItemReceiver_Cashier> cashier = _level->Cashier();
        const Ref<ItemReceiver_BagHolder> holder = ItemDragReceiver::Find<ItemReceiver_BagHolder>();
        Ref<ItemReceiver_Bag> openBag;
        Ref<ItemReceiver_Bag> closedBag;
        for (const Ref<ItemReceiver_Bag>& bag : ItemDragReceiver::FindAll<ItemReceiver_Bag>()) {
            if (bag->IsBagOpenned())
                openBag = bag;
            else if (bag->IsBagClosed() && !bag->IsGivenToCustomer())
                closedBag = bag;
        }
        for (const Ref<DraggableGoods>& goods : DraggableItem::FindAll<DraggableGoods>()) {
            if (!goods->Draggable())
                continue;
            if (goods->IsSpoil()) {
                DragTo(goods, _level->TrashCan()->transform().position());
                return;
            }
            if (!goods->IsMarkedForPrice()) {
                DragTo(goods, _level->Scanner()->transform().position(), 0.7); // held over the scanner
                return;
            }
            if (openBag) {
                DragTo(goods, holder->transform().position());
                ++_packed;
                return;
            }
        }
        if (customer && !customer->IsBrowser() && !openBag && !closedBag && !customer->ReceivedItems()) {
            const BagType type = CustomerUtils::GetCustomerNeedsBag(customer);
            TapAt(_level->BagSlot()->GetBagPosition(type == BagType::None ? BagType::Plastic : type)->position());
            Run(1.2, kDt);
            return;
        }
        if (customer && closedBag && customer->CartAndWallet()->AllowDropBagAndCash()) {
            DragTo(closedBag->DraggableFeature(), CartOf(customer));
            return;
        }
        for (const Ref<DraggablePayment>& payment : DraggableItem::FindAll<DraggablePayment>()) {
            if (!payment->Draggable())
                continue;
            if (!payment->IsFinished() && cashier) {
                DragTo(payment, cashier->transform().position());
                ++_payments;
                return;
            }
            if (payment->IsFinished() && customer && customer->CartAndWallet()->AllowDropBagAndCash()) {
                DragTo(payment, CartOf(customer));
                ++_changes;
                return;
            }
        }
        for (const Ref<DraggableMisc>& receipt : DraggableItem::FindAll<DraggableMisc>()) {
            if (receipt->Draggable() && customer && customer->CartAndWallet()->AllowDropBagAndCash()) {
                DragTo(receipt, CartOf(customer));
                ++_receipts;
                return;
            }
        }
        Step(kDt);
    }
    void PlayUntilTheDayEnds(double maxSeconds) {
        const double until = engine::Time::timeAsDouble() + maxSeconds;
        while (_level->CurrentGameState() == GameState::Started && engine::Time::timeAsDouble() < until &&
               !HasFailure())
            PlayerStep();
    }

    Ref<GameLevel> _level;
    Ref<engine::Camera> _camera;
    double _startCoins = 0.0;
    int _touches = 0;
    int _packed = 0;
    int _payments = 0;
    int _changes = 0;
    int _receipts = 0;
};

TEST_F(StoreDayTouchPlayTest, ADayOfTheTutorialIsPlayedByTouchesUntilItsBuyersAreServed) {
    WriteSave(1); // day 2: the cash register and both bag types are unlocked, two buyers end the day
    OpenDay();
    ASSERT_EQ(_level->CustomersCount(), 2);
    _level->StartGame();
    PlayUntilTheDayEnds(300.0);
    ASSERT_EQ(_level->CurrentGameState(), GameState::Finished);

    const StageStatistics& stats = _level->StageStatistics();
    const double gross = _packed * kGoodsProfit;
    // Raised to tutorial level 2, whose reward adds juice: three goods records.
    const double dailyBill = (static_cast<double>(2.0f / 15.0f) * 0.08 + 1.0) * 9.0;
    const double charge = dailyBill + 2.0 * static_cast<double>(0.05f) * gross;
    EXPECT_GE(_packed, 2);
    EXPECT_EQ(_payments, 2);
    EXPECT_EQ(_changes, 2);
    EXPECT_EQ(_receipts, 2);
    EXPECT_EQ(stats.CustomersDoneCount, 2);
    EXPECT_EQ(stats.WrongBagCount, 0);
    EXPECT_NEAR(stats.GrossIncome, gross, 1e-9);
    EXPECT_DOUBLE_EQ(stats.TipsCollected, 2.0);
    EXPECT_EQ(stats.ListCustomerMoods(), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_DOUBLE_EQ(stats.DailyBill, dailyBill);
    EXPECT_NEAR(Coins(), _startCoins + gross + 2.0 - charge, 1e-9);
    EXPECT_EQ(GameManager::GlobalPlayerData().TutorialLevel(), 2);
    EXPECT_FALSE(ItemMover::Instance()->IsHolding());
    // Two buyers: per goods a scan and a packing drag, per buyer a bag tap and four hand-overs.
    EXPECT_EQ(_touches, 2 * _packed + 2 * 5);
}

TEST_F(StoreDayTouchPlayTest, ATimedDayIsPlayedByTouchesUntilItsTimerRunsOut) {
    WriteSave(4); // day 5: the stage timer
    OpenDay();
    ASSERT_EQ(_level->TimePerGame(), 180.0f);
    for (const char* goods : {"milk", "bread"})
        GameManager::ReturnItemToStock(GoodsItem(goods, 1), 20);
    _level->StartGame();
    PlayUntilTheDayEnds(400.0);
    ASSERT_EQ(_level->CurrentGameState(), GameState::Finished);
    EXPECT_GE(_level->CurrentTimer(), 180.0f);
    EXPECT_LT(_level->CurrentTimer(), 181.0f);

    const StageStatistics& stats = _level->StageStatistics();
    EXPECT_GE(stats.CustomersDoneCount, 3);
    const double gross = _packed * kGoodsProfit;
    EXPECT_NEAR(stats.GrossIncome, gross, 1e-9);
    EXPECT_DOUBLE_EQ(stats.TipsCollected, 1.0 * stats.CustomersDoneCount);
    const double rate = gross < 50.0 ? static_cast<double>(0.05f) : static_cast<double>(0.1f);
    EXPECT_NEAR(Coins(), _startCoins + gross + stats.TipsCollected - stats.DailyBill - 2.0 * rate * gross, 1e-9);
}

} // namespace
} // namespace Velmont::Stockvale::App
