/*
 * Runs one store day from set-up to the final charge. OnEnable publishes the level through
 * GameLevelHooks, Start waits for the game manager, and SetUp then fills in the gates, pacing,
 * schedule, floor and timer. Update advances the day only while it is Started and set up, in a
 * fixed order: spawning, queue, timer, end check, event countdown, removal. State changes here go
 * through SetCurrentGameState, which tells listeners, and the statistics gather income until
 * EndOfDay takes the charge and saves. OnDisable withdraws the level, destroys the queued
 * customers and interrupts a day still under way.
 */
#include "game/store_day/level/game_level.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "foundation/routines/routine_utils.h"
#include "foundation/scene/scene_object_utils.h"
#include "game/core/config/game_settings.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data_utils.h"
#include "game/store_day/camera/camera_control.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/npc.h"
#include "game/store_day/drag/draggable_item_utils.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/store_day_screen_hooks.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_conveyor_belt.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/station/item_receiver_trash_can.h"

#include <algorithm>
#include <cmath>

namespace Velmont::Stockvale {

namespace {

// A destroyed target falls back just like an unset one, since IsAlive covers both. The const_cast
// is needed because the const getters see their own transform as const, while Ref takes a mutable
// object.
engine::Ref<engine::Transform> OrOwn(const engine::Ref<engine::Transform>& field, const engine::Transform& own) {
    return field.IsAlive() ? field : engine::Ref<engine::Transform>(const_cast<engine::Transform&>(own));
}

} // namespace

GameLevel::GameLevel() = default;
GameLevel::~GameLevel() = default;

// The customer counters, the spawner, the restock subscription and the returned goods are not
// registered, so they exist at run time only. The strings are the names by which data refers to
// the members, so they must stay stable when a member is renamed.
void GameLevel::Reflect(engine::TypeBuilder<GameLevel>& type) {
    type.Base<engine::Behaviour>()
        .Field("_customerStartPos", &GameLevel::_customerStartPos)
        .Field("_customerWaitPos", &GameLevel::_customerWaitPos)
        .Field("_customerCheckoutPos", &GameLevel::_customerCheckoutPos)
        .Field("_customerCashierPos", &GameLevel::_customerCashierPos)
        .Field("_customerFinishPos", &GameLevel::_customerFinishPos)
        .Field("_workerIdlePos", &GameLevel::_workerIdlePos)
        .Field("_workerPanicPos", &GameLevel::_workerPanicPos)
        .Field("_cashier", &GameLevel::_cashier)
        .Field("_bagSlot", &GameLevel::_bagSlot)
        .Field("_scanner", &GameLevel::_scanner)
        .Field("_scale", &GameLevel::_scale)
        .Field("_conveyorBelt", &GameLevel::_conveyorBelt)
        .Field("_trashCan", &GameLevel::_trashCan)
        .Field("_worker", &GameLevel::_worker)
        .Field("_listFloors", &GameLevel::_listFloors)
        .Field("_listCustomerTemplates", &GameLevel::_listCustomerTemplates)
        .Field("_listVIPCustomerTemplates", &GameLevel::_listVIPCustomerTemplates)
        .Field("_paymentTemplate", &GameLevel::_paymentTemplate)
        .Field("_goodsItemTemplate", &GameLevel::_goodsItemTemplate)
        .Field("_customersCount", &GameLevel::_customersCount)
        .Field("_customerReachedDistance", &GameLevel::_customerReachedDistance)
        .Field("_timePerGame", &GameLevel::_timePerGame)
        .Field("_currentGameLevel", &GameLevel::_currentGameLevel)
        .Field("_currentGameState", &GameLevel::_currentGameState)
        .Field("_currentTimer", &GameLevel::_currentTimer)
        .Field("_customersQueue", &GameLevel::_customersQueue)
        .Field("_stageStatistics", &GameLevel::_stageStatistics)
        .Field("_listWillSpawnEvents", &GameLevel::_listWillSpawnEvents)
        .Field("_isGameInitialized", &GameLevel::_isGameInitialized)
        .Field("_isInPlayArea", &GameLevel::_isInPlayArea)
        .Method("HandleRandomAction", &GameLevel::HandleRandomAction);
}

engine::Ref<GameLevel> GameLevel::Instance() {
    return GameLevelHooks::Instance().As<GameLevel>();
}

engine::Ref<engine::Transform> GameLevel::CustomerStartPos() const {
    return OrOwn(_customerStartPos, transform());
}

engine::Ref<engine::Transform> GameLevel::CustomerWaitPos() const {
    return OrOwn(_customerWaitPos, transform());
}

engine::Ref<engine::Transform> GameLevel::CustomerCheckoutPos() const {
    return OrOwn(_customerCheckoutPos, transform());
}

engine::Ref<engine::Transform> GameLevel::CustomerCashierPos() const {
    return OrOwn(_customerCashierPos, transform());
}

engine::Ref<engine::Transform> GameLevel::CustomerFinishPos() const {
    return OrOwn(_customerFinishPos, transform());
}

void GameLevel::SetCurrentGameState(GameState value) {
    if (_currentGameState == value)
        return;
    const GameState previous = _currentGameState;
    // Stored before the event is raised, so a listener that asks the level for its state already
    // gets the new one.
    _currentGameState = value;
    GameLevelHooks::OnGameStateChanged.Invoke(engine::Ref<IGameLevel>(engine::Ref<GameLevel>(this)), previous, value);
}

float GameLevel::TimeLeft() const {
    const std::optional<float> total = _timePerGame.Value();
    if (!total.has_value())
        return std::numeric_limits<float>::infinity();
    // With a total of 300 and a timer at 310 the result is 0, not -10.
    return std::max(*total - _currentTimer, 0.0f);
}

// A false value lasts only until Update finds no live event and an item mover that holds nothing;
// it then sets the flag back and returns the camera.
void GameLevel::SetIsInPlayArea(bool value) {
    _isInPlayArea = value;
    if (value)
        SwitchToGameplayArea();
    else
        SwitchToSortArea();
}

bool GameLevel::IsGameFinished() const {
    return _currentGameState == GameState::Win || _currentGameState == GameState::Lose ||
           _currentGameState == GameState::Finished || _currentGameState == GameState::Interrupted;
}

// Destroyed customers can still have entries in the queue, so they count neither here nor in
// CustomerBrowserCount; the two counts may add up to less than the queue's size.
std::int32_t GameLevel::CustomerBuyerCount() const {
    return static_cast<std::int32_t>(
        std::count_if(_customersQueue.begin(), _customersQueue.end(),
                      [](const engine::Ref<Customer>& c) { return c.IsAlive() && !c->IsBrowser(); }));
}

std::int32_t GameLevel::CustomerBrowserCount() const {
    return static_cast<std::int32_t>(
        std::count_if(_customersQueue.begin(), _customersQueue.end(),
                      [](const engine::Ref<Customer>& c) { return c.IsAlive() && c->IsBrowser(); }));
}

// Matches the customer's own index, not its place in the vector, so removing earlier entries does
// not change who is current. The result is empty while no live customer carries that index.
engine::Ref<Customer> GameLevel::CurrentCustomer() const {
    for (const engine::Ref<Customer>& customer : _customersQueue) {
        if (customer.IsAlive() && customer->Index() == customerIndex)
            return customer;
    }
    return {};
}

engine::Ref<Customer> GameLevel::NextCustomer() const {
    for (const engine::Ref<Customer>& customer : _customersQueue) {
        if (customer.IsAlive() && customer->Index() == customerIndex + 1)
            return customer;
    }
    return {};
}

bool GameLevel::IsWorkerSummoned() const {
    return _worker.IsAlive() && _worker->IsPanic();
}

void GameLevel::StartGame() {
    // Resuming keeps the elapsed time: a day paused at 42 seconds goes on from 42, while a start
    // from any other state begins at 0.
    if (_currentGameState != GameState::Paused)
        _currentTimer = 0.0f;
    SetCurrentGameState(GameState::Started);
}

void GameLevel::PauseGame() {
    if (_currentGameState == GameState::Started)
        SetCurrentGameState(GameState::Paused);
}

void GameLevel::StopGame() {
    if (_currentGameState == GameState::Started)
        SetCurrentGameState(GameState::Interrupted);
    for (const engine::Ref<DraggableGoods>& goods : DraggableItem::FindAll<DraggableGoods>()) {
        if (goods->IsMarkedForPrice())
            continue;
        // Returned goods may still be in the scene when the day is stopped again. With two
        // unmarked goods the first call gives back two units, and a second call finds both in the
        // list and gives back none.
        if (std::find(_returnedToStock.begin(), _returnedToStock.end(), goods) != _returnedToStock.end())
            continue;
        _returnedToStock.push_back(goods);
        GameManager::ReturnItemToStock(goods->Item(), 1);
    }
    // Destroyed goods can no longer be found by FindAll, so their entries are dropped to keep the
    // list short; live ones must stay to prevent a second return.
    std::erase_if(_returnedToStock, [](const engine::Ref<DraggableGoods>& goods) { return !goods.IsAlive(); });
}

void GameLevel::SwitchToGameplayArea() {
    if (const engine::Ref<CameraControl> camera = CameraControl::Instance())
        camera->SwitchToGameplayArea();
}

void GameLevel::SwitchToSortArea() {
    if (const engine::Ref<CameraControl> camera = CameraControl::Instance())
        camera->SwitchToSortArea();
}

void GameLevel::AddIncome(double income) {
    _stageStatistics.GrossIncome += income;
    // The rate is looked up from the day's whole gross income so far, not from this sale alone.
    // The coins are credited in full here; the day's charge comes off in EndOfDay.
    _stageStatistics.TaxesRate = static_cast<double>(GameManager::GetIncomeTaxesRate(_stageStatistics.GrossIncome));
    PlayerDataUtils::AddResourceOrCreate(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin, income);
}

void GameLevel::OnEnable() {
    const engine::Ref<GameLevel> self(this);
    GameLevelHooks::SetInstance(engine::Ref<IGameLevel>(self));
    // Invoked directly with the same state twice to announce the level to listeners, because
    // SetCurrentGameState would return early on an unchanged value.
    GameLevelHooks::OnGameStateChanged.Invoke(engine::Ref<IGameLevel>(self), _currentGameState, _currentGameState);
    _restockSubscription = GameManager::OnRestock.Subscribe([self](double amount) {
        if (self.IsAlive())
            self->GameManager_OnRestock(amount);
    });
}

void GameLevel::Start() {
    _isGameInitialized = false;
    if (_cashier.IsAlive())
        _cashier->SetCurrentLevel(engine::Ref<GameLevel>(this));
    const engine::Ref<GameLevel> self(this);
    // SetUp reads the player data and settings from the game manager, so it must wait until they
    // are ready. The callback holds a Ref and checks it, since the level may be destroyed during
    // the wait.
    StartRoutine(Kestrov::EngineExtension::RoutineUtils::WaitUntil([] { return GameManager::IsInitialized(); },
                                                                   [self] {
                                                                       if (self.IsAlive())
                                                                           self->SetUp();
                                                                   }));
}

void GameLevel::SetUp() {
    _isGameInitialized = false;
    PlayerData& record = GameManager::GlobalPlayerData();
    // The day played is the one after the recorded level: a record of 4 gives day 5.
    const std::int32_t level = record.FinalPlayerLevel() + 1;
    _currentGameLevel = level;
    // Read before the day earns anything, so it holds the opening balance; a player without a coin
    // entry counts as 0.
    _stageStatistics.LastBalance =
        PlayerDataUtils::GetResourceAsDouble(&record, PlayerDataResources::Coin).value_or(0.0);

    const float interval = GameManager::GetCustomerSpawnInterval(this);
    customerSpawner.SetFixedDeltaTime(interval);
    customerSpawner.SetCurrentDeltaTime(interval);
    _customersCount.SetValue(GameManager::GetCustomerCount(level));

    if (const engine::Ref<GameSettings> settings = GameManager::GlobalGameSettings()) {
        if (_cashier.IsAlive()) {
            _cashier->sceneObject().SetActive(level >= settings->CasherAtLevel());
            // If the ATM level were 5 and the mixed level 8, days 1 to 4 would take bills only,
            // days 5 to 7 cards only, and days from 8 on both.
            _cashier->SetAllowBill(level < settings->AtmAtLevel() || level >= settings->MixedPaymentAtLevel());
            _cashier->SetAllowCard(level >= settings->AtmAtLevel());
        }
        ItemDragReceiverUtils::SetUnlockState(_scale, level >= settings->ItemScalingAtLevel());
        ItemDragReceiverUtils::SetUnlockState(_trashCan, GameManager::HasTrashCan());
        if (_bagSlot.IsAlive() && !GameManager::HasMultipleBags())
            _bagSlot->SetAllowedBagType(BagType::Plastic);
        // Cleared even below the event level, so entries from scene data or an earlier set-up do
        // not remain.
        _listWillSpawnEvents.clear();
        if (level >= settings->EventStartAtLevel())
            BuildRandomEventSchedule(level);
    }

    // Dead floors go first, so the modulo counts only usable ones and the loop never touches a
    // destroyed object; the empty check prevents a division by zero.
    std::erase_if(_listFloors, [](const engine::Ref<engine::SceneObject>& floor) { return !floor.IsAlive(); });
    if (!_listFloors.empty()) {
        // The floor changes every ten levels and then wraps around: with three floors, levels 1 to
        // 9 use index 0, 10 to 19 index 1, 20 to 29 index 2, and 30 starts again at 0.
        const std::size_t active = static_cast<std::size_t>(level / 10) % _listFloors.size();
        for (std::size_t i = 0; i < _listFloors.size(); ++i)
            _listFloors[i]->SetActive(i == active);
    }

    _timePerGame.SetValue(GameManager::GetTotalTimePerLevel(level));
    _currentTimer = 0.0f;
    // Update holds the day back until this is set, so a game started before the manager is ready
    // neither spawns customers nor uses up time.
    _isGameInitialized = true;
}

void GameLevel::Update() {
    if (_currentGameState == GameState::Started && _isGameInitialized &&
        !StoreDayScreenHooks::IsShowingPictureTutorial()) {
        SpawnStep();
        const bool ready = ProgressQueue();
        _currentTimer += engine::Time::deltaTime();
        const std::optional<float> total = _timePerGame.Value();
        const std::optional<std::int32_t> count = _customersCount.Value();
        // Either limit ends the day, and an unset limit is ignored. Setting the state to Finished
        // stops this branch from the next frame on, so the charge is not repeated.
        if ((total.has_value() && _currentTimer >= *total) ||
            (count.has_value() && _stageStatistics.CustomersDoneCount >= *count))
            EndOfDay();
        CountdownRandomEvent(ready);
        RemoveDepartedCustomers();
        // The worker stays summoned while an event is alive and is sent back on a running frame
        // once none is left.
        if (IsWorkerSummoned() && !GameLevelEvent::Instance())
            ReturnWorker();
    }

    // Kept outside the running-day branch, so an event is also removed after the day has ended.
    // While one exists, the camera is not pulled back to the gameplay area.
    if (const engine::Ref<GameLevelEvent> event = GameLevelEvent::Instance()) {
        if (event->IsDone() || IsGameFinished())
            engine::Object::Destroy(event->sceneObject());
    } else if (!_isInPlayArea) {
        // Waits until the mover's hands are empty, so the view does not change in the middle of a
        // drag; without a mover the camera stays where it is.
        if (const engine::Ref<IItemMoverState> mover = StoreDayScreenHooks::ItemMover(); mover && !mover->HoldsItem()) {
            _isInPlayArea = true;
            SwitchToGameplayArea();
        }
    }
}

void GameLevel::EndOfDay() {
    SetCurrentGameState(GameState::Finished);
    // The bills and the tax rate are written before EndOfDayCharge is read from the same
    // statistics.
    _stageStatistics.InsuranceBill = GameManager::GetInsuranceBill();
    _stageStatistics.DailyBill = GameManager::GetDailyBill();
    _stageStatistics.TaxesRate = static_cast<double>(GameManager::GetIncomeTaxesRate(_stageStatistics.GrossIncome));
    // Taken whole (the balance may go below zero), so what the statistics show is what was taken;
    // saved at once, so the charge is not lost when the game ends before its next save.
    PlayerDataUtils::AddResourceOrCreate(&GameManager::GlobalPlayerData(), PlayerDataResources::Coin,
                                         -_stageStatistics.EndOfDayCharge());
    GameManager::SaveGame();
}

void GameLevel::OnDisable() {
    _restockSubscription.Reset();
    // Withdraws the instance only if it is still this level, so another level that has registered
    // in the meantime stays published.
    if (GameLevelHooks::Instance().TryGet() == static_cast<IGameLevel*>(this))
        GameLevelHooks::SetInstance({});
    for (const engine::Ref<Customer>& customer : _customersQueue) {
        if (customer.IsAlive())
            engine::Object::Destroy(customer->sceneObject());
    }
    // A paused day is interrupted here too, unlike in StopGame, which changes the state only from
    // Started.
    if (_currentGameState == GameState::Started || _currentGameState == GameState::Paused)
        SetCurrentGameState(GameState::Interrupted);
}

} // namespace Velmont::Stockvale
