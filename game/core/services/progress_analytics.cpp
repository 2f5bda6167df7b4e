/*
 * Turns level state changes into analytics events. Enabling subscribes a handler to the global
 * hook; each change then reads the global player record, logs the transition, builds the parameter
 * list and picks the service call from the new state alone. Only the subscription is kept between
 * changes, so each event describes the record as it stands when the change is raised.
 */
#include "game/core/services/progress_analytics.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/analytics.h"
#include "engine/services/application.h"
#include "game/core/manager/game_level_hooks.h"
#include "game/core/manager/game_manager_globals.h"
#include "game/core/save/player_data.h"
#include "game/core/save/player_data_utils.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace Velmont::Stockvale {

namespace {

// The enumerator's name, or its number when it has none.
std::string StateName(GameState state) {
    // Values are compared as 64-bit integers, the form the description is searched in; if two
    // enumerators share a value, the first one listed gives the name.
    const engine::detail::EnumDescription description = EngineDescribeEnum(state);
    for (std::size_t i = 0; i < description.values.size(); ++i) {
        if (description.values[i] == static_cast<std::int64_t>(state))
            return description.names[i];
    }
    return std::to_string(static_cast<int>(state));
}

engine::AnalyticsParameters BuildParameters(const PlayerData& record, std::int32_t dayLevel) {
    std::optional<double> profit = PlayerDataUtils::GetResourceAsDouble(&record, PlayerDataResources::Coin);
    // NaN and both infinities become an empty optional, so the "profit" pair keeps its place in
    // the list and only its value is missing.
    if (profit && !std::isfinite(*profit))
        profit.reset();
    std::int32_t shelfCount = 0;
    for (const auto& shelf : record.ListShelfs()) {
        if (shelf != nullptr)
            ++shelfCount;
    }
    // The tests compare this list in order and also read pairs by index, so a new or moved pair
    // changes what they expect.
    return {
        {"missionName", "Level " + std::to_string(dayLevel)},
        {"profit", profit},
        {"itemCount", record.ItemsCount()},
        {"averageItemLevel", record.AverageItemLevels()},
        {"equipItemCount", record.EquippedItemsCount()},
        {"averageEquipItemLevel", record.AvergeEquipItemLevels()},
        {"equipSlotCount", record.UnlockedShelfSlotsCount()},
        {"shelfCount", shelfCount},
    };
}

} // namespace

ProgressAnalytics::ProgressAnalytics() = default;
ProgressAnalytics::~ProgressAnalytics() = default;

void ProgressAnalytics::Reflect(engine::TypeBuilder<ProgressAnalytics>& type) {
    type.Base<engine::Behaviour>();
}

void ProgressAnalytics::OnEnable() {
    engine::Analytics::Initialize();
    // The member owns the subscription: resetting it in OnDisable ends the listening, so enabling
    // again leaves one listener and not two.
    _stateChanged = GameLevelHooks::OnGameStateChanged.Subscribe(
        [self = engine::Ref<ProgressAnalytics>(this)](engine::Ref<IGameLevel> level, GameState from, GameState to) {
            self->GameLevel_OnGameStateChanged(level, from, to);
        });
}

void ProgressAnalytics::OnDisable() {
    _stateChanged.Reset();
}

void ProgressAnalytics::GameLevel_OnGameStateChanged(const engine::Ref<IGameLevel>& level, GameState from,
                                                     GameState to) {
    (void)level;
    // Leaves before the global record is touched, so an early change is neither logged nor sent.
    if (!GameManagerGlobals::IsInitialized())
        return;
    const PlayerData& record = GameManagerGlobals::GlobalPlayerData();
    const std::int32_t finalLevel = record.FinalPlayerLevel();
    // A final level of 11 gives day 12. At the largest value the addition is skipped, because
    // signed overflow is undefined behaviour.
    const std::int32_t dayLevel = finalLevel == std::numeric_limits<std::int32_t>::max() ? finalLevel : finalLevel + 1;
    engine::Log::Info(engine::Format("[{0}] Level {1} State becomes {2} ---> {3}", "ProgressAnalytics", dayLevel,
                                     StateName(from), StateName(to)),
                      *this);
    // Built before the editor check, so in the editor the record is still read and the change
    // logged, and just the sending is left out.
    engine::AnalyticsParameters parameters = BuildParameters(record, dayLevel);
    if (engine::Application::IsEditor())
        return;
    // The old state plays no part, so a change from Started to Started sends another mission
    // started. That call alone takes the level as its own argument; the others carry it inside
    // "missionName".
    switch (to) {
    case GameState::Started:
        engine::Analytics::MissionStarted(dayLevel, std::move(parameters));
        break;
    case GameState::Win:
    case GameState::Finished:
        engine::Analytics::MissionCompleted(std::move(parameters));
        break;
    case GameState::Lose:
        engine::Analytics::MissionFailed(std::move(parameters));
        break;
    default:
        break;
    }
}

} // namespace Velmont::Stockvale
