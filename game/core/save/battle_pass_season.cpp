/*
 * Tracks one season's unlocked levels on a free and a paid track: the stored lists are the source,
 * and the sets built from them answer both the duplicate check and the lookup.
 */
#include "game/core/save/battle_pass_season.h"

#include "engine/reflect/type_builder.h"

namespace Velmont {

void BattlePassSeason::Reflect(engine::TypeBuilder<BattlePassSeason>& type) {
    type.Field("season", &BattlePassSeason::season)
        .Field("isActivatePaid", &BattlePassSeason::isActivatePaid)
        .Field("_listUnlockedBattlePassLevelFree", &BattlePassSeason::_listUnlockedBattlePassLevelFree)
        .Field("_listUnlockedBattlePassLevelPaid", &BattlePassSeason::_listUnlockedBattlePassLevelPaid)
        .Field("FinalBonusClaim", &BattlePassSeason::FinalBonusClaim);
}

void BattlePassSeason::OnAfterDeserialize() noexcept {
    _freeSet.reset();
    _paidSet.reset();
}

// Can fill the cache from const callers because both sets are mutable.
std::unordered_set<std::int32_t>& BattlePassSeason::SetOf(bool paid) const {
    std::optional<std::unordered_set<std::int32_t>>& set = paid ? _paidSet : _freeSet;
    if (!set.has_value()) {
        const std::vector<std::int32_t>& list =
            paid ? _listUnlockedBattlePassLevelPaid : _listUnlockedBattlePassLevelFree;
        set.emplace(list.begin(), list.end());
    }
    return *set;
}

// Unlocking level 5 twice leaves one 5 in the list. The set is fetched before push_back, so a
// first build cannot already contain the new level.
void BattlePassSeason::UnlockLevel(std::int32_t level, bool paid) {
    if (SetOf(paid).insert(level).second)
        (paid ? _listUnlockedBattlePassLevelPaid : _listUnlockedBattlePassLevelFree).push_back(level);
}

bool BattlePassSeason::IsLevelUnlocked(std::int32_t level, bool paid) const {
    return SetOf(paid).contains(level);
}

} // namespace Velmont
