#pragma once
// GameLevel: the level controller, one per "Gameplay" scene, running one store day. It sets the day
// up once the game manager is initialised (feature gates of the checkout by the day level, customer
// pacing, the random-event schedule, the floor look, the timer and the customer count), holds the
// day's state machine and timer, drives the customers each frame while the day runs (spawning, the
// queue and the checkout, removal at the exit: game_level_customers.cpp), ends the day by timer or
// served buyers and charges its bills, and owns the day's statistics.
//
// Choices:
// - The instance and the state-changed event are GameLevelHooks' (game_core), so the game manager
//   and the level share one record of them.
// - The end-of-day charge is taken whole, even when it is more than the coins: the balance may then
//   fall below zero, so the statistics shown equal what was taken. The charge is saved at once.
// - StopGame returns each goods item to stock once, however often the day is stopped.
// - When the current customer is destroyed before being finished, the next live customer becomes
//   current, so the queue never stalls.
// - On a customer-count day with nothing in stock (every draw would be a browser), buyers still come:
//   they find nothing, and the day can reach its count.

#include "engine/base/event.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/routines/fixed_updater.h"
#include "foundation/serialization/serialized_nullable_struct.h"
#include "game/core/common/goods_item.h"
#include "game/core/manager/game_level_hooks.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/level/stage_statistics.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

class BagSlots;
class Customer;
class DraggableGoods;
class DraggablePayment;
class ItemReceiver_Cashier;
class ItemReceiver_ConveyorBelt;
class ItemReceiver_PriceTagScanner;
class ItemReceiver_Scale;
class ItemReceiver_TrashCan;
class NotificationWorker;

class GameLevel : public engine::Behaviour, public IGameLevel {
public:
    GameLevel();
    ~GameLevel() override;
    static void Reflect(engine::TypeBuilder<GameLevel>& type);

    // The enabled level, or none.
    static engine::Ref<GameLevel> Instance();
    // (level, previous state, new state).
    static auto& OnGameStateChanged() { return GameLevelHooks::OnGameStateChanged; }
    static bool IsInMiddleOfPlaying() { return GameLevelHooks::IsInMiddleOfPlaying(); }

    // --- Points (the level's own transform stands in for an unset one) ---
    engine::Ref<engine::Transform> CustomerStartPos() const;
    void SetCustomerStartPos(engine::Ref<engine::Transform> value) { _customerStartPos = std::move(value); }
    engine::Ref<engine::Transform> CustomerWaitPos() const;
    void SetCustomerWaitPos(engine::Ref<engine::Transform> value) { _customerWaitPos = std::move(value); }
    engine::Ref<engine::Transform> CustomerCheckoutPos() const;
    void SetCustomerCheckoutPos(engine::Ref<engine::Transform> value) { _customerCheckoutPos = std::move(value); }
    engine::Ref<engine::Transform> CustomerCashierPos() const;
    void SetCustomerCashierPos(engine::Ref<engine::Transform> value) { _customerCashierPos = std::move(value); }
    engine::Ref<engine::Transform> CustomerFinishPos() const;
    void SetCustomerFinishPos(engine::Ref<engine::Transform> value) { _customerFinishPos = std::move(value); }
    const engine::Ref<engine::Transform>& WorkerIdlePos() const noexcept { return _workerIdlePos; }
    void SetWorkerIdlePos(engine::Ref<engine::Transform> value) { _workerIdlePos = std::move(value); }
    const engine::Ref<engine::Transform>& WorkerPanicPos() const noexcept { return _workerPanicPos; }
    void SetWorkerPanicPos(engine::Ref<engine::Transform> value) { _workerPanicPos = std::move(value); }

    // --- The checkout ---
    const engine::Ref<ItemReceiver_Cashier>& Cashier() const noexcept { return _cashier; }
    void SetCashier(engine::Ref<ItemReceiver_Cashier> value) { _cashier = std::move(value); }
    const engine::Ref<BagSlots>& BagSlot() const noexcept { return _bagSlot; }
    void SetBagSlot(engine::Ref<BagSlots> value) { _bagSlot = std::move(value); }
    const engine::Ref<ItemReceiver_PriceTagScanner>& Scanner() const noexcept { return _scanner; }
    void SetScanner(engine::Ref<ItemReceiver_PriceTagScanner> value) { _scanner = std::move(value); }
    const engine::Ref<ItemReceiver_Scale>& Scale() const noexcept { return _scale; }
    void SetScale(engine::Ref<ItemReceiver_Scale> value) { _scale = std::move(value); }
    const engine::Ref<ItemReceiver_ConveyorBelt>& ConveyorBelt() const noexcept { return _conveyorBelt; }
    void SetConveyorBelt(engine::Ref<ItemReceiver_ConveyorBelt> value) { _conveyorBelt = std::move(value); }
    const engine::Ref<ItemReceiver_TrashCan>& TrashCan() const noexcept { return _trashCan; }
    void SetTrashCan(engine::Ref<ItemReceiver_TrashCan> value) { _trashCan = std::move(value); }
    const engine::Ref<NotificationWorker>& Worker() const noexcept { return _worker; }
    void SetWorker(engine::Ref<NotificationWorker> value) { _worker = std::move(value); }
    std::vector<engine::Ref<engine::SceneObject>>& ListFloors() noexcept { return _listFloors; }
    std::vector<engine::Ref<Customer>>& ListCustomerTemplates() noexcept { return _listCustomerTemplates; }
    std::vector<engine::Ref<Customer>>& ListVIPCustomerTemplates() noexcept { return _listVIPCustomerTemplates; }
    const engine::Ref<DraggablePayment>& PaymentTemplate() const noexcept { return _paymentTemplate; }
    void SetPaymentTemplate(engine::Ref<DraggablePayment> value) { _paymentTemplate = std::move(value); }
    const engine::Ref<DraggableGoods>& GoodsItemTemplate() const noexcept { return _goodsItemTemplate; }
    void SetGoodsItemTemplate(engine::Ref<DraggableGoods> value) { _goodsItemTemplate = std::move(value); }

    // --- The day ---
    std::optional<std::int32_t> CustomersCount() const { return _customersCount.Value(); }
    void SetCustomersCount(std::optional<std::int32_t> value) { _customersCount.SetValue(value); }
    float CustomerReachedDistance() const noexcept { return _customerReachedDistance; }
    void SetCustomerReachedDistance(float value) noexcept { _customerReachedDistance = value; }
    std::optional<float> TimePerGame() const { return _timePerGame.Value(); }
    void SetTimePerGame(std::optional<float> value) { _timePerGame.SetValue(value); }
    std::int32_t CurrentGameLevel() const noexcept { return _currentGameLevel; }
    void SetCurrentGameLevel(std::int32_t value) noexcept { _currentGameLevel = value; }
    GameState CurrentGameState() const override { return _currentGameState; }
    // Raises OnGameStateChanged when the value changes.
    void SetCurrentGameState(GameState value);
    float CurrentTimer() const noexcept { return _currentTimer; }
    void SetCurrentTimer(float value) noexcept { _currentTimer = value; }
    // Never below 0; infinity without a timer.
    float TimeLeft() const;
    const std::vector<engine::Ref<Customer>>& CustomersQueue() const noexcept { return _customersQueue; }
    Velmont::Stockvale::StageStatistics& StageStatistics() noexcept { return _stageStatistics; }
    bool IsGameInitialized() const noexcept { return _isGameInitialized; }
    bool IsInPlayArea() const noexcept { return _isInPlayArea; }
    // Stores the flag and moves the camera to that area.
    void SetIsInPlayArea(bool value);

    bool IsPlaying() const { return _currentGameState == GameState::Started; }
    bool IsPause() const { return _currentGameState == GameState::Paused; }
    bool IsWon() const { return _currentGameState == GameState::Win; }
    bool IsLose() const { return _currentGameState == GameState::Lose; }
    bool IsGameFinished() const;

    std::int32_t CustomerBuyerCount() const override;
    std::int32_t CustomerBrowserCount() const;
    engine::Ref<Customer> CurrentCustomer() const;
    engine::Ref<Customer> NextCustomer() const;
    bool IsWorkerSummoned() const;

    // Unless paused, the timer restarts from 0; then Started.
    void StartGame();
    void PauseGame();
    // Started becomes Interrupted; goods in play not yet marked for their price go back to stock.
    void StopGame() override;
    void SwitchToGameplayArea();
    void SwitchToSortArea();
    void AddIncome(double income);

    // --- Random events (game_level_events.cpp) ---
    // The day's schedule, first entry next.
    std::vector<EventSpawning>& ListWillSpawnEvents() noexcept { return _listWillSpawnEvents; }
    // Instantiates the event (nothing for a missing template), summons the worker when the event asks
    // for it, and resets the idle hints.
    void SpawnRandomEvent(const engine::Ref<GameLevelEvent>& eventTemplate);
    // Moves the camera to the live event's area and opens its game; nothing without an event.
    void HandleRandomAction();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetUp();
    void EndOfDay();
    // --- Customers (game_level_customers.cpp) ---
    engine::Ref<Customer> DoSpawnNewCustomer();
    engine::Ref<Customer> SpawnNewCustomer(const std::vector<engine::Ref<Customer>>& templates, bool isBuyer);
    void SpawnItemsForCustomer(const engine::Ref<Customer>& customer);
    engine::Ref<DraggableGoods> SpawnItemToCustomer(const engine::Ref<Customer>& customer, const GoodsItem& item);
    static void CalculateCustomerSatisfaction(const engine::Ref<Customer>& customer);
    void RefillMissingItem(const engine::Ref<Customer>& customer);
    void GameManager_OnRestock(double amount);
    void SpawnStep();
    // The queue and checkout of every queued customer; true when the current customer is served and
    // its cart holds no unmarked goods.
    bool ProgressQueue();
    void ProgressCurrentCustomer(Customer& customer, engine::Vector3& target, bool& ready);
    void FinishCustomer(Customer& customer);
    void SpawnPayment(Customer& customer);
    void RemoveDepartedCustomers();
    void SkipGoneCurrentCustomer();
    std::int32_t NextCustomerIndex() { return startCustomerIndex++; }
    // --- Random events (game_level_events.cpp) ---
    void BuildRandomEventSchedule(std::int32_t level);
    // The first entry counts down while no event is alive and spawns once due on a ready frame.
    void CountdownRandomEvent(bool ready);
    void SummonWorker();
    void ReturnWorker();

    engine::Ref<engine::Transform> _customerStartPos;
    engine::Ref<engine::Transform> _customerWaitPos;
    engine::Ref<engine::Transform> _customerCheckoutPos;
    engine::Ref<engine::Transform> _customerCashierPos;
    engine::Ref<engine::Transform> _customerFinishPos;
    engine::Ref<engine::Transform> _workerIdlePos;
    engine::Ref<engine::Transform> _workerPanicPos;
    engine::Ref<ItemReceiver_Cashier> _cashier;
    engine::Ref<BagSlots> _bagSlot;
    engine::Ref<ItemReceiver_PriceTagScanner> _scanner;
    engine::Ref<ItemReceiver_Scale> _scale;
    engine::Ref<ItemReceiver_ConveyorBelt> _conveyorBelt;
    engine::Ref<ItemReceiver_TrashCan> _trashCan;
    engine::Ref<NotificationWorker> _worker;
    std::vector<engine::Ref<engine::SceneObject>> _listFloors;
    std::vector<engine::Ref<Customer>> _listCustomerTemplates;
    std::vector<engine::Ref<Customer>> _listVIPCustomerTemplates;
    engine::Ref<DraggablePayment> _paymentTemplate;
    engine::Ref<DraggableGoods> _goodsItemTemplate;
    Kestrov::EngineExtension::SerializedNullableStruct<std::int32_t> _customersCount;
    float _customerReachedDistance = 0.1f;
    Kestrov::EngineExtension::SerializedNullableStruct<float> _timePerGame;
    std::int32_t _currentGameLevel = 0;
    GameState _currentGameState = GameState::NotStarted;
    float _currentTimer = 0.0f;
    std::vector<engine::Ref<Customer>> _customersQueue;
    std::int32_t customerIndex = 0;
    std::int32_t startCustomerIndex = 0;
    Velmont::Stockvale::StageStatistics _stageStatistics;
    std::vector<EventSpawning> _listWillSpawnEvents;
    bool _isGameInitialized = false;
    bool _isInPlayArea = true;
    Kestrov::Utilities::FixedUpdater customerSpawner;
    engine::Subscription _restockSubscription;
    // Goods already given back to stock by StopGame.
    std::vector<engine::Ref<DraggableGoods>> _returnedToStock;
};

} // namespace Velmont::Stockvale
