#pragma once
// PlayerDataUtils: the resource ledger over a record's list of (key, amount) pairs. Each operation
// takes the record first; a missing record gives none, false or nothing. The first pair of a key
// holds its amount; OnResourceChanged is raised only when a key gets its first pair.

#include "engine/base/time_span.h"
#include "game/core/common/game_enums.h"

#include <cstdint>
#include <optional>

namespace Velmont {

class PlayerData;
class PlayerDataResourcePair;

class PlayerDataUtils {
public:
    PlayerDataUtils() = delete;

    // CurrentLevel gives FinalPlayerLevel whatever the ledger holds; any other key its amount, 0
    // without a pair. None only for a missing record.
    static std::optional<double> GetResourceAsDouble(const PlayerData* record, PlayerDataResources key);
    // Truncated toward zero (saturating at the 32-bit limits).
    static std::optional<std::int32_t> GetResourceAsInt(const PlayerData* record, PlayerDataResources key);
    static std::optional<float> GetResourceAsFloat(const PlayerData* record, PlayerDataResources key);

    // Nothing for a missing record or the key None.
    static void SetResourceOrCreate(PlayerData* record, PlayerDataResources key, double value);
    static void AddResourceOrCreate(PlayerData* record, PlayerDataResources key, double amount);
    // amount <= the current amount (0 without a pair).
    static bool EnoughResource(const PlayerData* record, PlayerDataResources key, double amount);
    static bool EnoughResource(const PlayerData* record, const PlayerDataResourcePair* pair);
    // Subtracts only when enough; otherwise nothing changes.
    static bool ConsumeResource(PlayerData* record, PlayerDataResources key, double amount);
    static bool Exchange(PlayerData* record, PlayerDataResources key1, double amount1, PlayerDataResources key2,
                         double amount2);

    // Lives (no part of the game calls these).
    static std::int64_t TimeUntilNextLivesAsTick(const PlayerData* record, double timePerLivesInSeconds);
    static engine::TimeSpan TimeUntilNextLives(const PlayerData* record, double timePerLivesInSeconds);
    static std::int32_t GetLifeRecoverCount(const PlayerData* record, double timePerLivesInSeconds);
};

} // namespace Velmont
