/*
 * Prepares a running store day for tests: types are registered, the manager is initialised, the
 * station and then the level wired to it are built, and frames run until the level reports itself
 * initialised.
 */
#include "game/store_day/level/level_test_fixture.h"

#include "engine/anim/anim_types.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/store_day_types.h"

namespace Velmont::Stockvale::testing {

void LevelTest::RegisterTypes(engine::TypeRegistry& registry) {
    GameManagerTest::RegisterTypes(registry);
    engine::RegisterAnimTypes(registry);
    RegisterStoreDayTypes(registry);
}

void LevelTest::SetFinalLevel(std::int32_t level) {
    Settings().DefaultPlayerData().SetTutorialLevel(level);
}

void LevelTest::StartDay() {
    AddManagerAndInitialize();
    _changes.clear();
    // Subscribed before the level is built, so the changes it makes while starting up are recorded
    // too.
    _stateToken = GameLevelHooks::OnGameStateChanged.Subscribe(
        [this](engine::Ref<IGameLevel>, GameState from, GameState to) { _changes.emplace_back(from, to); });
    _station = BuildCheckoutStation();
    _day = BuildStoreDayLevel(_station);
    Step();
    EXPECT_TRUE(StepUntil([this] { return _day.level->IsGameInitialized(); }));
}

bool LevelTest::StepUntilSpawned(std::size_t count) {
    // Unset queue entries are not counted, so a long queue alone does not end the wait.
    return StepUntil([this, count] {
        std::size_t spawned = 0;
        for (const engine::Ref<Customer>& customer : _day.level->CustomersQueue())
            spawned += customer.IsSet() ? 1 : 0;
        return spawned >= count;
    });
}

} // namespace Velmont::Stockvale::testing
