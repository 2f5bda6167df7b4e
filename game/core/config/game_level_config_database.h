#pragma once
// GameLevelConfigDatabase: the level database, a configuration asset with level rows, the rewards of
// tutorial and regular days, and the random events.
//
// Choices:
// - Look-ups give a pointer into the asset's lists (null for none); the asset is read-only in play.
// - GetLevelInfo wraps a level at or beyond the row count to tutorialMapCount + (level mod rows); a
//   wrapped index that still falls outside the rows gives none (no part of the game asks for one).

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/config/csv_configurable_database.h"
#include "game/core/config/game_level_config.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/config/level_reward.h"
#include "game/core/config/random_event_info.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Velmont::Stockvale {

class GameLevelConfigDatabase : public CSVConfigurableDatabaseT<GameLevelConfig> {
public:
    static constexpr std::int32_t kDefaultProfitGoalAtLevel = 18;

    GameLevelConfigDatabase() = default;

    static void Reflect(engine::TypeBuilder<GameLevelConfigDatabase>& type);

    const engine::Ref<GoodsItemAssetDatabase>& GoodsItemDatabase() const noexcept { return _goodsItemDatabase; }
    void SetGoodsItemDatabase(engine::Ref<GoodsItemAssetDatabase> database) {
        _goodsItemDatabase = std::move(database);
    }
    std::int32_t ProfitGoalAtLevel() const noexcept { return _profitGoalAtLevel; }
    const std::vector<float>& CustomerModifier() const noexcept { return _customerModifier; }
    std::vector<LevelReward>& ListTutorialRewards() noexcept { return _listTutorialRewards; }
    const std::vector<LevelReward>& ListTutorialRewards() const noexcept { return _listTutorialRewards; }
    std::vector<LevelReward>& ListRewards() noexcept { return _listRewards; }
    const std::vector<LevelReward>& ListRewards() const noexcept { return _listRewards; }
    std::vector<RandomEventInfo>& ListRandomEvents() noexcept { return _listRandomEvents; }
    const std::vector<RandomEventInfo>& ListRandomEvents() const noexcept { return _listRandomEvents; }

    // The first row of ListRewards whose LevelID equals `level`, or null.
    const LevelReward* GetLevelReward(std::int32_t level) const;
    // The same over ListTutorialRewards.
    const LevelReward* GetTutorialLevelReward(std::int32_t level) const;
    // Null for a negative level or without rows; a level at or beyond the row count is wrapped (see
    // the header comment).
    const GameLevelConfig* GetLevelInfo(std::int32_t level, std::int32_t tutorialMapCount) const;

    // The editor's validation: the base step, then every level row resolves its goods from the
    // catalogue.
    void OnValidate() override;

private:
    engine::Ref<GoodsItemAssetDatabase> _goodsItemDatabase;
    std::int32_t _profitGoalAtLevel = kDefaultProfitGoalAtLevel;
    std::vector<float> _customerModifier;
    std::vector<LevelReward> _listTutorialRewards;
    std::vector<LevelReward> _listRewards;
    std::vector<RandomEventInfo> _listRandomEvents;
};

} // namespace Velmont::Stockvale
