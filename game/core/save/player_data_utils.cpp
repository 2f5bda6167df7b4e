/*
 * Reads and changes the resource ledger in a player record and works out the life timers. The
 * ledger is a list of pairs searched from the front, and a pair is appended here after the search
 * found none, so a key gets one entry. Adding, consuming and exchanging end in
 * SetResourceOrCreate, which also raises the change event. A null record gives nullopt, false, 0
 * or no action.
 */
#include "game/core/save/player_data_utils.h"

#include "engine/base/date_time.h"
#include "engine/base/numeric.h"
#include "game/core/common/utils.h"
#include "game/core/save/player_data.h"

#include <cmath>
#include <limits>

namespace Velmont {

namespace {

// The pointer leads into the record's own list, so writing through it changes the ledger. Null
// means there is no entry.
PlayerDataResourcePair* FindPair(PlayerData& record, PlayerDataResources key) {
    for (PlayerDataResourcePair& pair : record.ListBasicResource()) {
        if (pair.ResourceType() == key)
            return &pair;
    }
    return nullptr;
}

double AmountOf(const PlayerData& record, PlayerDataResources key) {
    for (const PlayerDataResourcePair& pair : record.ListBasicResource()) {
        if (pair.ResourceType() == key)
            return pair.ResourceValue();
    }
    return 0.0;
}

// A double outside float's range becomes the signed infinity, as the hardware conversion gives, without
// the undefined cast.
float ToFloat(double value) noexcept {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::infinity();
    if (value < -kMax)
        return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons and arrives here, where the cast keeps it NaN.
    return static_cast<float>(value);
}

std::int64_t SecondsToTicks(double seconds) noexcept {
    return engine::SaturatingCast<std::int64_t>(seconds * static_cast<double>(engine::TimeSpan::TicksPerSecond));
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) noexcept {
    std::int64_t sum = 0;
    // A sum can overflow only when both signs agree, so the sign of b tells which limit was
    // passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

} // namespace

std::optional<double> PlayerDataUtils::GetResourceAsDouble(const PlayerData* record, PlayerDataResources key) {
    if (record == nullptr)
        return std::nullopt;
    // This key is computed from the player's levels, so a pair stored under it does not show in
    // the getters.
    if (key == PlayerDataResources::CurrentLevel)
        return static_cast<double>(record->FinalPlayerLevel());
    return AmountOf(*record, key);
}

std::optional<std::int32_t> PlayerDataUtils::GetResourceAsInt(const PlayerData* record, PlayerDataResources key) {
    const std::optional<double> amount = GetResourceAsDouble(record, key);
    if (!amount.has_value())
        return std::nullopt;
    return engine::SaturatingCast<std::int32_t>(*amount);
}

std::optional<float> PlayerDataUtils::GetResourceAsFloat(const PlayerData* record, PlayerDataResources key) {
    const std::optional<double> amount = GetResourceAsDouble(record, key);
    if (!amount.has_value())
        return std::nullopt;
    return ToFloat(*amount);
}

void PlayerDataUtils::SetResourceOrCreate(PlayerData* record, PlayerDataResources key, double value) {
    if (record == nullptr || key == PlayerDataResources::None)
        return;
    if (PlayerDataResourcePair* pair = FindPair(*record, key)) {
        pair->SetValue(value);
        return;
    }
    // Appended before the event, so a listener already finds the new amount.
    record->ListBasicResource().emplace_back(key, value);
    // A listener's failure must not disturb the caller.
    Utils::JustInvoke([record, key] { PlayerData::OnResourceChanged.Invoke(*record, key); }, false);
}

void PlayerDataUtils::AddResourceOrCreate(PlayerData* record, PlayerDataResources key, double amount) {
    if (record == nullptr)
        return;
    SetResourceOrCreate(record, key, AmountOf(*record, key) + amount);
}

bool PlayerDataUtils::EnoughResource(const PlayerData* record, PlayerDataResources key, double amount) {
    if (record == nullptr)
        return false;
    // A comparison with NaN is false, so NaN is refused; 0 passes even when the key has no entry.
    return amount <= AmountOf(*record, key);
}

bool PlayerDataUtils::EnoughResource(const PlayerData* record, const PlayerDataResourcePair* pair) {
    if (pair == nullptr)
        return false;
    return EnoughResource(record, pair->ResourceType(), pair->ResourceValue());
}

bool PlayerDataUtils::ConsumeResource(PlayerData* record, PlayerDataResources key, double amount) {
    if (!EnoughResource(record, key, amount))
        return false;
    // Spending 30 of 30 leaves the entry in place with 0.
    AddResourceOrCreate(record, key, -amount);
    return true;
}

bool PlayerDataUtils::Exchange(PlayerData* record, PlayerDataResources key1, double amount1, PlayerDataResources key2,
                               double amount2) {
    // The cost is checked before either write, so a refusal leaves both amounts untouched, and the
    // result of ConsumeResource below needs no test.
    if (!EnoughResource(record, key1, amount1))
        return false;
    ConsumeResource(record, key1, amount1);
    AddResourceOrCreate(record, key2, amount2);
    return true;
}

std::int64_t PlayerDataUtils::TimeUntilNextLivesAsTick(const PlayerData* record, double timePerLivesInSeconds) {
    if (record == nullptr)
        return 0;
    // The due time is the loss plus one period: lost 90 seconds ago with a period of 120 gives 30
    // seconds left, with 60 it is past and becomes 0. The additions saturate, so a huge period
    // cannot wrap round to a past time.
    const std::int64_t due = SaturatingAdd(SecondsToTicks(timePerLivesInSeconds), record->TimeLostALifeTicks());
    const std::int64_t left = SaturatingAdd(due, -engine::DateTime::Now().Ticks());
    return left > 0 ? left : 0;
}

engine::TimeSpan PlayerDataUtils::TimeUntilNextLives(const PlayerData* record, double timePerLivesInSeconds) {
    return engine::TimeSpan(TimeUntilNextLivesAsTick(record, timePerLivesInSeconds));
}

std::int32_t PlayerDataUtils::GetLifeRecoverCount(const PlayerData* record, double timePerLivesInSeconds) {
    if (record == nullptr)
        return 0;
    const std::int64_t elapsed = SaturatingAdd(engine::DateTime::Now().Ticks(), -record->TimeLostALifeTicks());
    const double seconds = static_cast<double>(elapsed) / static_cast<double>(engine::TimeSpan::TicksPerSecond);
    // Counts whole periods gone: 90 seconds at 40 each is 2.25, cut to 2.
    return engine::SaturatingCast<std::int32_t>(seconds / timePerLivesInSeconds);
}

} // namespace Velmont
