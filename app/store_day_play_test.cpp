// Whole store days played headless from the "Gameplay" scene of the app's content, checked against
// the day's statistics, the coins and the saved file as worked out by hand. The scripted player
// (store_day_player.h) looks at the counter each step and does the one thing it needs next, with one
// of two hands: the items' and receivers' own operations (pick up, carry, put down, touch-down), or
// simulated touches only: presses, drags and releases (or taps) at the screen points of world points
// through the main camera, which the item mover turns back into world points and overlap queries.
// A payment taken at the register opens the HUD's change panel (cash) or card keypad: the player
// gives the exact change or types the bill and submits, by the panel's operations or by tapping its
// buttons; the day starts from the HUD once the level's picture tutorial, if any, is closed.

#include "app/game_scenes.h"
#include "app/store_day_player.h"
#include "engine/base/file_io.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/runtime/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/services/data_folder.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/widgets/button.h"
#include "game/core/common/utils.h"
#include "game/core/config/game_settings.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data_utils.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/cashier_game_ui.h"
#include "game/screens/hud/customer_ui.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/screens/tutorials/tutorial_ui_manager.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/drag/item_mover.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_misc.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_trash_can.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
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

enum class PlayerHand { Operations, Touches };

class StoreDayPlayTest : public engine::testing::WorldFixture, public ::testing::WithParamInterface<PlayerHand> {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterGameTypes(registry);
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
    std::filesystem::path SavePath() const { return dataFolder() / "data" / "TillstormSave"; }

    // Saved progress with the tutorial and player levels given and the content's two goods.
    void WriteSave(int tutorialLevel, int playerLevel = 0) {
        engine::CreateDirectories(dataFolder() / "data");
        engine::WriteWholeFileAtomic(SavePath(), R"({"_playerDataVersion": 2, "_tutorialLevel": )" +
                                                     std::to_string(tutorialLevel) + R"(, "_currentPlayerLevel": )" +
                                                     std::to_string(playerLevel) + "}");
    }
    // Loads "Gameplay" and waits for the manager and the level's set-up; the HUD starts the day.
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
        _hud = GameplayUI::Instance();
        ASSERT_TRUE(_hud.IsAlive()) << "the scene holds the HUD";
        EXPECT_EQ(ItemMover::Instance()->GameplayUI(), engine::Ref<engine::Behaviour>(_hud));
        // These days check the day's own rules and figures: the idle hints, which slow the clock
        // while they explain and so change the customers' patience, stay off.
        if (const Ref<TutorialObject> hints = TutorialObject::Instance())
            hints->SetEnabled(false);
        _startCoins = Coins();
        _player.emplace(GetParam() == PlayerHand::Touches ? static_cast<StoreDayHand&>(_touches) : _operations, _level,
                        _hud);
    }
    // Closes the level's picture tutorial (when it shows one) and waits for the HUD to start the day.
    void WaitForTheDayToStart() {
        for (int i = 0; i < 2000 && _level->CurrentGameState() != GameState::Started; ++i) {
            if (const Ref<TutorialUIManager> tutorials = TutorialUIManager::Instance();
                tutorials && TutorialUIManager::IsShowingTutorial())
                tutorials->DestroyTutorial();
            Step(kDt);
        }
        ASSERT_EQ(_level->CurrentGameState(), GameState::Started);
        EXPECT_LT(_level->CurrentTimer(), 0.5f);
    }

    // The player's hand by touches only: presses, moves and releases at the screen points of world
    // points through the main camera, and taps on the change panel's buttons.
    class TouchHand final : public StoreDayHand {
    public:
        explicit TouchHand(StoreDayPlayTest& test) : _test(test) {}
        void Step(double dt) override { _test.Step(dt); }
        void Carry(const Ref<DraggableItem>& item, const std::function<Vector3()>& target,
                   double holdSeconds) override {
            const Vector3 start = item->transform().position();
            _test.Press(*_test._camera, start);
            Step(kDt);
            EXPECT_EQ(ItemMover::Instance()->CurrentItem(), item)
                << "picked by the touch: " << item->sceneObject().name();
            for (int i = 1; i <= 4; ++i) {
                _test.Move(*_test._camera, Vector3::Lerp(start, target(), static_cast<float>(i) / 4.0f));
                Step(kDt);
            }
            if (holdSeconds > 0.0)
                _test.Run(holdSeconds, kDt);
            _test.Release();
            Step(kDt);
        }
        void TapBagSlot(const Vector3& point) override { _test.Tap(*_test._camera, point); }
        void PressPanelButton(const Ref<CashierGameUI>& panel, const std::string& name,
                              const std::function<void()>&) override {
            engine::Transform* button = panel->transform().Find(name);
            ASSERT_NE(button, nullptr) << name;
            const std::array<Vector3, 4> corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
            const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
            _test.Tap(engine::Vector2(centre.x, centre.y));
            Step(kDt);
        }

    private:
        StoreDayPlayTest& _test;
    };

    void PlayUntilTheDayEnds(double maxSeconds) {
        _player->PlayUntilTheDayEnds(maxSeconds, [] { return HasFailure(); });
    }

    Ref<GameLevel> _level;
    Ref<engine::Camera> _camera;
    Ref<GameplayUI> _hud;
    double _startCoins = 0.0;
    TouchHand _touches{*this};
    OperationsHand _operations{[this](double dt) { Step(dt); }};
    std::optional<StoreDayPlayer> _player; // from OpenDay
};

TEST_P(StoreDayPlayTest, ADayOfTheTutorialEndsWhenItsBuyersAreServed) {
    WriteSave(1); // day 2: the cash register and both bag types are unlocked, two buyers end the day
    OpenDay();
    ASSERT_EQ(_level->CurrentGameLevel(), 2);
    ASSERT_EQ(_level->CustomersCount(), 2);
    ASSERT_FALSE(_level->TimePerGame().has_value());
    WaitForTheDayToStart();
    PlayUntilTheDayEnds(300.0);
    ASSERT_EQ(_level->CurrentGameState(), GameState::Finished);

    const StageStatistics& stats = _level->StageStatistics();
    const double gross = _player->sold * kGoodsProfit;
    // Raised to tutorial level 2, whose reward adds juice: three goods records.
    const double dailyBill = (static_cast<double>(2.0f / 15.0f) * 0.08 + 1.0) * 9.0;
    const double charge = dailyBill + 2.0 * static_cast<double>(0.05f) * gross;
    EXPECT_GE(_player->sold, 2);
    EXPECT_EQ(_player->payments, 2); // cash only before the card terminal
    EXPECT_EQ(_player->settled, 2);
    EXPECT_TRUE(_player->panelsHidAfterSubmit);
    EXPECT_TRUE(_player->overheadSeen) << "customers carry their overhead UI";
    EXPECT_EQ(_player->changes, 2);
    EXPECT_EQ(_player->receipts, 2);
    EXPECT_EQ(stats.CustomersDoneCount, 2);
    EXPECT_EQ(stats.WrongBagCount, 0);
    EXPECT_EQ(stats.ProductNotFoundCount, 0);
    EXPECT_NEAR(stats.GrossIncome, gross, 1e-9);
    EXPECT_DOUBLE_EQ(stats.TaxesRate, static_cast<double>(0.05f));
    EXPECT_DOUBLE_EQ(stats.TipsCollected, 2.0); // both Happy: satisfaction is not counted before day 6
    EXPECT_EQ(stats.ListCustomerMoods(), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_DOUBLE_EQ(stats.DailyBill, dailyBill);
    EXPECT_DOUBLE_EQ(stats.LastBalance, _startCoins);
    // Sums in another order than the day's: equal up to rounding.
    EXPECT_NEAR(Coins(), _startCoins + gross + 2.0 - charge, 1e-9);
    EXPECT_NEAR(stats.TotalProfit(), gross + 2.0 - charge, 1e-9);

    PlayerData& record = GameManager::GlobalPlayerData();
    EXPECT_EQ(record.TutorialLevel(), 2);
    EXPECT_EQ(record.ListItemsData().size(), 3u);
    // The file holds the raised level, the reward and the coins after the charge.
    const double coins = Coins();
    record = PlayerData();
    GameManager::LoadGameData();
    EXPECT_EQ(GameManager::GlobalPlayerData().TutorialLevel(), 2);
    EXPECT_EQ(GameManager::GlobalPlayerData().ListItemsData().size(), 3u);
    EXPECT_DOUBLE_EQ(Coins(), coins);

    if (GetParam() == PlayerHand::Touches) {
        // Per goods a scan and a packing drag, per buyer a bag tap and four hand-overs.
        EXPECT_EQ(_player->handActions, 2 * _player->sold + 2 * 5);
        EXPECT_FALSE(ItemMover::Instance()->IsHolding());
    }
}

TEST_P(StoreDayPlayTest, ATimedDayEndsWhenItsTimerRunsOut) {
    WriteSave(4); // day 5: the stage timer
    OpenDay();
    ASSERT_EQ(_level->TimePerGame(), 180.0f);
    ASSERT_FALSE(_level->CustomersCount().has_value());
    for (const char* goods : {"milk", "bread"})
        GameManager::ReturnItemToStock(GoodsItem(goods, 1), 20);
    WaitForTheDayToStart();
    PlayUntilTheDayEnds(400.0);
    ASSERT_EQ(_level->CurrentGameState(), GameState::Finished);
    EXPECT_GE(_level->CurrentTimer(), 180.0f);
    EXPECT_LT(_level->CurrentTimer(), 181.0f);

    const StageStatistics& stats = _level->StageStatistics();
    EXPECT_GE(stats.CustomersDoneCount, 3);
    const double gross = _player->sold * kGoodsProfit;
    EXPECT_NEAR(stats.GrossIncome, gross, 1e-9);
    EXPECT_DOUBLE_EQ(stats.TipsCollected, 1.0 * stats.CustomersDoneCount);
    const double rate = gross < 50.0 ? static_cast<double>(0.05f) : static_cast<double>(0.1f);
    const std::size_t goods = GameManager::GlobalPlayerData().ListItemsData().size();
    const double dailyBill =
        (static_cast<double>(static_cast<float>(GameManager::GlobalPlayerData().FinalPlayerLevel()) / 15.0f) * 0.08 +
         1.0) *
        static_cast<double>(2.0f * static_cast<float>(goods) + 3.0f);
    EXPECT_DOUBLE_EQ(stats.DailyBill, dailyBill);
    EXPECT_NEAR(Coins(), _startCoins + gross + stats.TipsCollected - dailyBill - 2.0 * rate * gross, 1e-9);
}

// The tips of a finished buyer by satisfaction: happy from one half, neutral from three tenths.
double TipsOf(const std::vector<float>& moods) {
    double tips = 0.0;
    for (const float mood : moods)
        tips += mood >= 0.5f ? 1.0 : mood >= 0.3f ? 0.5 : 0.0;
    return tips;
}

TEST_P(StoreDayPlayTest, ACardDayIsPaidOnTheKeypadAndTheCardSwipe) {
    WriteSave(5, 3); // day 9: the card terminal opens, and cash is not taken again before day 14
    OpenDay();
    ASSERT_EQ(_level->CurrentGameLevel(), 9);
    ASSERT_TRUE(_level->Cashier()->AllowCard());
    ASSERT_FALSE(_level->Cashier()->AllowBill());
    ASSERT_TRUE(_level->ListWillSpawnEvents().empty()) << "no event is due on day 9";
    for (const char* goods : {"milk", "bread"})
        GameManager::ReturnItemToStock(GoodsItem(goods, 1), 20);
    WaitForTheDayToStart();
    PlayUntilTheDayEnds(400.0);
    ASSERT_EQ(_level->CurrentGameState(), GameState::Finished);

    const StageStatistics& stats = _level->StageStatistics();
    const int buyers = stats.CustomersDoneCount;
    EXPECT_GE(buyers, 2);
    // Every buyer paid by card: the keypad took the bill, the swipe finished the card, and the card
    // went back to its owner with the receipt; no cash panel opened.
    EXPECT_EQ(_player->cardsSettled, buyers);
    EXPECT_EQ(_player->cashSettled, 0);
    EXPECT_EQ(_player->payments, buyers);
    EXPECT_EQ(_player->changes, buyers);
    EXPECT_EQ(_player->receipts, buyers);
    EXPECT_TRUE(DraggableItem::FindAll<DraggablePayment>().empty()) << "no card is left on the counter";

    const double gross = _player->sold * kGoodsProfit;
    EXPECT_NEAR(stats.GrossIncome, gross, 1e-9);
    ASSERT_EQ(stats.ListCustomerMoods().size(), static_cast<std::size_t>(buyers));
    const double tips = TipsOf(stats.ListCustomerMoods());
    EXPECT_DOUBLE_EQ(stats.TipsCollected, tips);
    const double rate = gross < 50.0 ? static_cast<double>(0.05f) : static_cast<double>(0.1f);
    EXPECT_DOUBLE_EQ(stats.TaxesRate, rate);
    // Charged once the day has raised the level to 9 (no reward on day 9): the save's two goods.
    const double dailyBill = (static_cast<double>(9.0f / 15.0f) * 0.08 + 1.0) * 7.0;
    EXPECT_DOUBLE_EQ(stats.DailyBill, dailyBill);
    EXPECT_DOUBLE_EQ(stats.InsuranceBill, 0.0);
    EXPECT_DOUBLE_EQ(stats.LastBalance, _startCoins);
    EXPECT_NEAR(Coins(), _startCoins + gross + tips - dailyBill - 2.0 * rate * gross, 1e-9);

    // The file holds the coins after the charge and the next day's level.
    const double coins = Coins();
    GameManager::GlobalPlayerData() = PlayerData();
    GameManager::LoadGameData();
    EXPECT_EQ(GameManager::GlobalPlayerData().FinalPlayerLevel(), 9);
    EXPECT_DOUBLE_EQ(Coins(), coins);
}

INSTANTIATE_TEST_SUITE_P(Hands, StoreDayPlayTest, ::testing::Values(PlayerHand::Operations, PlayerHand::Touches),
                         [](const ::testing::TestParamInfo<PlayerHand>& info) {
                             return info.param == PlayerHand::Touches ? "ByTouches" : "ByOperations";
                         });

// The "Gameplay" scene's level database lists one random event of every registered event type.
class GameplaySceneEventsTest : public StoreDayPlayTest {};

TEST_F(GameplaySceneEventsTest, TheLevelDatabaseNamesEveryEventType) {
    engine::SceneManager::LoadScene(std::string(GameManager::kGameplayScene));
    for (int i = 0; i < 200 && !GameManager::IsInitialized(); ++i)
        Step(kDt);
    ASSERT_TRUE(GameManager::IsInitialized());

    const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    const engine::TypeInfo& base = registry.Get<GameLevelEvent>();
    std::set<std::string> registered;
    for (const engine::TypeInfo* type : registry.Types()) {
        if (type->IsA(base) && type->CanCreate())
            registered.insert(type->Name());
    }
    EXPECT_TRUE(registered.contains("FireEvent")) << "the registry is walked";

    std::multiset<std::string> listed;
    for (const Ref<engine::SceneObject>& eventTemplate :
         GameManager::GetRandomEventListByLevel(std::numeric_limits<std::int32_t>::max())) {
        const Ref<GameLevelEvent> event = eventTemplate->GetComponent<GameLevelEvent>();
        ASSERT_TRUE(event.IsAlive()) << eventTemplate->name();
        const GameLevelEvent& component = *event.TryGet();
        const engine::TypeInfo* type = registry.Find(typeid(component));
        ASSERT_NE(type, nullptr) << eventTemplate->name();
        listed.insert(type->Name());
    }
    // Each once, and nothing missing: every row's template was built.
    EXPECT_EQ(listed, std::multiset<std::string>(registered.begin(), registered.end()));
    // Each type opens as the must-have event of its own first day.
    std::set<std::int32_t> debuts;
    for (const Ref<engine::SceneObject>& eventTemplate :
         GameManager::GetRandomEventListByLevel(std::numeric_limits<std::int32_t>::max())) {
        const std::int32_t level = GameManager::GetRandomEventLevelRequirements(eventTemplate);
        EXPECT_GE(level, GameManager::GlobalGameSettings()->EventStartAtLevel());
        EXPECT_EQ(GameManager::GetMustHaveEventAtLevel(level), eventTemplate);
        debuts.insert(level);
    }
    EXPECT_EQ(debuts.size(), registered.size());
}

} // namespace
} // namespace Velmont::Stockvale::App
