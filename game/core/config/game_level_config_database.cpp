/*
 * Answers look-ups over the level and reward lists held by the asset. Rewards are matched by their
 * LevelID, while level rows are taken by position, whatever their Level field says. Validation is
 * the step that writes: it passes the catalogue to every level row.
 */
#include "game/core/config/game_level_config_database.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

namespace Velmont::Stockvale {

namespace {

const LevelReward* FindReward(const std::vector<LevelReward>& rows, std::int32_t level) {
    for (const LevelReward& row : rows) {
        if (row.LevelID == level)
            return &row;
    }
    return nullptr;
}

} // namespace

void GameLevelConfigDatabase::Reflect(engine::TypeBuilder<GameLevelConfigDatabase>& type) {
    type.Base<CSVConfigurableDatabaseT<GameLevelConfig>>()
        .Field("_goodsItemDatabase", &GameLevelConfigDatabase::_goodsItemDatabase)
        .Field("_profitGoalAtLevel", &GameLevelConfigDatabase::_profitGoalAtLevel)
        .Field("_customerModifier", &GameLevelConfigDatabase::_customerModifier)
        .Field("_listTutorialRewards", &GameLevelConfigDatabase::_listTutorialRewards)
        .Field("_listRewards", &GameLevelConfigDatabase::_listRewards)
        .Field("_listRandomEvents", &GameLevelConfigDatabase::_listRandomEvents);
}

const LevelReward* GameLevelConfigDatabase::GetLevelReward(std::int32_t level) const {
    return FindReward(_listRewards, level);
}

const LevelReward* GameLevelConfigDatabase::GetTutorialLevelReward(std::int32_t level) const {
    return FindReward(_listTutorialRewards, level);
}

const GameLevelConfig* GameLevelConfigDatabase::GetLevelInfo(std::int32_t level, std::int32_t tutorialMapCount) const {
    const std::vector<GameLevelConfig>& rows = ListItems();
    // Without rows the wrap would divide by zero.
    if (level < 0 || rows.empty())
        return nullptr;
    // Widened to 64 bits so that adding tutorialMapCount to the remainder cannot overflow.
    const auto count = static_cast<std::int64_t>(rows.size());
    std::int64_t index = level;
    // With 8 rows and 5 tutorial maps, level 10 gives 5 + 10 % 8 = 7, the last row; level 11 gives
    // 8, which is past the end.
    if (index >= count)
        index = static_cast<std::int64_t>(tutorialMapCount) + index % count;
    // Also catches a negative index, which a negative tutorialMapCount can produce.
    if (index < 0 || index >= count)
        return nullptr;
    return &rows[static_cast<std::size_t>(index)];
}

void GameLevelConfigDatabase::OnValidate() {
    CSVConfigurableDatabaseT<GameLevelConfig>::OnValidate();
    // May be null; each row then leaves its goods as they are.
    const GoodsItemAssetDatabase* catalogue = _goodsItemDatabase.TryGet();
    for (GameLevelConfig& row : ListItems())
        row.FillUpMissingData(catalogue);
}

} // namespace Velmont::Stockvale
