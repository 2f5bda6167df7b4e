#pragma once
// Test fixture of the level controller: the game manager fixture (an initialised manager with its
// save folder and settings asset) plus the store day's types, and the checkout station with the
// level as the "Gameplay" scene builds them.

#include "engine/scene/ref.h"
#include "game/core/manager/game_manager_test_fixture.h"
#include "game/store_day/level/store_day_level.h"
#include "game/store_day/station/checkout_station.h"

#include <cstdint>
#include <vector>

namespace Velmont::Stockvale::testing {

class LevelTest : public GameManagerTest {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override;

    // The player's final level L before the day (the day level is L + 1), as the tutorial level.
    void SetFinalLevel(std::int32_t level);
    // The manager initialised, then the station and the level built and set up.
    void StartDay();
    // Frames until the level has spawned `count` customers in all (at most ~10 s).
    bool StepUntilSpawned(std::size_t count);
    // The level's state changes seen since StartDay, as (previous, new).
    const std::vector<std::pair<GameState, GameState>>& StateChanges() const { return _changes; }

    CheckoutStation _station;
    StoreDayLevel _day;

private:
    engine::Subscription _stateToken;
    std::vector<std::pair<GameState, GameState>> _changes;
};

} // namespace Velmont::Stockvale::testing
