#pragma once
// BattlePassSeason: stored battle-pass progress of one season (a feature the game does not run; the
// record must round-trip and keep its lists consistent). The two lookup sets are built from the lists
// on first use and never stored; a read drops them so they are rebuilt from the new lists.

#include "engine/reflect/fwd.h"

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace Velmont {

class BattlePassSeason {
public:
    BattlePassSeason() = default;
    explicit BattlePassSeason(std::int32_t seasonNumber) : season(seasonNumber) {}

    static void Reflect(engine::TypeBuilder<BattlePassSeason>& type);
    void OnAfterDeserialize() noexcept;

    // Season 0 or more.
    bool IsValid() const noexcept { return season >= 0; }
    // Adds the level to the paid or free set, and to the matching list only when it was new.
    void UnlockLevel(std::int32_t level, bool paid);
    bool IsLevelUnlocked(std::int32_t level, bool paid) const;

    const std::vector<std::int32_t>& ListUnlockedBattlePassLevelFree() const noexcept {
        return _listUnlockedBattlePassLevelFree;
    }
    const std::vector<std::int32_t>& ListUnlockedBattlePassLevelPaid() const noexcept {
        return _listUnlockedBattlePassLevelPaid;
    }

    // -1 marks no season.
    std::int32_t season = 0;
    bool isActivatePaid = false;

private:
    std::unordered_set<std::int32_t>& SetOf(bool paid) const;

    std::vector<std::int32_t> _listUnlockedBattlePassLevelFree;
    std::vector<std::int32_t> _listUnlockedBattlePassLevelPaid;

public:
    bool FinalBonusClaim = false;

private:
    mutable std::optional<std::unordered_set<std::int32_t>> _freeSet;
    mutable std::optional<std::unordered_set<std::int32_t>> _paidSet;
};

// Public season and level of one unlocked entry.
struct UnlockedBattlePassEntryID {
    std::int32_t season = 0;
    std::int32_t level = 0;

    constexpr UnlockedBattlePassEntryID() noexcept = default;
    constexpr UnlockedBattlePassEntryID(std::int32_t seasonNumber, std::int32_t levelNumber) noexcept
        : season(seasonNumber), level(levelNumber) {}
};

namespace BattlePassSeasonUtils {
// The record exists and its season is 0 or more.
inline bool IsBattlePassValid(const BattlePassSeason* record) noexcept {
    return record != nullptr && record->IsValid();
}
} // namespace BattlePassSeasonUtils

} // namespace Velmont
