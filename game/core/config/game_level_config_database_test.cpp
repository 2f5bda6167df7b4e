/*
 * Checks the level database by feeding it JSON in two ways. Look-ups and rewards use Make, which
 * lays inline text over a new object; tests whose rows refer to other assets write content files
 * and load them through the asset store, so that the references resolve. The base fixture supplies
 * the registered types, the content folder and the log that the warning checks read.
 */
#include "game/core/config/game_level_config_database.h"

#include "engine/assets/asset_store.h"
#include "engine/base/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/serial/record_json.h"
#include "game/core/config/config_test_fixture.h"
#include "game/core/save/player_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Velmont::Stockvale {
namespace {

class GameLevelConfigDatabaseTest : public testing::ConfigAssetTest {
protected:
    template <class T>
    static std::unique_ptr<T> Make(const std::string& json) {
        // The object starts with its member defaults and the JSON changes just the fields it
        // names, which is why "{}" still gives a profit goal of 18.
        auto asset = engine::Object::New<T>();
        engine::ReadRecordJsonOverlay(engine::TypeRegistry::Global().Get<T>(), asset.get(), json);
        return asset;
    }
};

TEST_F(GameLevelConfigDatabaseTest, NewDatabaseHoldsTheDefaults) {
    const auto database = Make<GameLevelConfigDatabase>("{}");
    EXPECT_EQ(database->ProfitGoalAtLevel(), 18);
    EXPECT_TRUE(database->ListItems().empty());
    EXPECT_TRUE(database->ListRewards().empty());
    EXPECT_TRUE(database->ListTutorialRewards().empty());
    EXPECT_TRUE(database->ListRandomEvents().empty());
    EXPECT_TRUE(database->CustomerModifier().empty());
    EXPECT_FALSE(database->GoodsItemDatabase().IsSet());
    EXPECT_FALSE(database->CsvConfig().IsSet());
    EXPECT_EQ(database->GetLevelReward(0), nullptr);
    // Level 0 would be a valid index if there were rows; here the empty list has to be caught
    // before the remainder by the row count is taken.
    EXPECT_EQ(database->GetLevelInfo(0, 5), nullptr);
}

TEST_F(GameLevelConfigDatabaseTest, RewardRowsAreFoundByTheirLevel) {
    // The data has a gap at level 3, two rows for level 6, and no level shared by both lists, so a
    // look-up in the wrong list would show.
    const auto database = Make<GameLevelConfigDatabase>(R"({
        "_listTutorialRewards": [{"LevelID": 1}, {"LevelID": 2}, {"LevelID": 4}],
        "_listRewards": [{"LevelID": 5, "_listUnlockItems": [{"_itemType": "carrot", "_itemLevel": 1}]},
                         {"LevelID": 6}, {"LevelID": 6}, {"LevelID": 9}]})");
    // The expected values are addresses inside the database's own lists, so the checks tell the
    // two level 6 rows apart although their content is equal. The lists must not grow while these
    // pointers are in use.
    const auto& regular = database->ListRewards();
    const auto& tutorial = database->ListTutorialRewards();
    struct Case {
        std::int32_t level;
        const LevelReward* reward;
        const LevelReward* tutorialReward;
    };
    const Case cases[] = {
        {1, nullptr, &tutorial[0]},     // the first configured tutorial level
        {3, nullptr, nullptr},          // a gap
        {4, nullptr, &tutorial[2]},     // the last configured tutorial level
        {5, &regular[0], nullptr},      // the first configured level
        {6, &regular[1], nullptr},      // the first of two rows of one level
        {9, &regular[3], nullptr},      // the last configured level
        {10, nullptr, nullptr},         // beyond
        {-1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(database->GetLevelReward(c.level), c.reward);
        EXPECT_EQ(database->GetTutorialLevelReward(c.level), c.tutorialReward);
    }
    // Confirms that the nested goods list was read along with its reward row.
    ASSERT_EQ(regular[0].ListUnlockItems().size(), 1u);
    EXPECT_EQ(regular[0].ListUnlockItems()[0], GoodsItem("carrot", 1));
}

TEST_F(GameLevelConfigDatabaseTest, LevelRowsWrapPastTheLastRow) {
    // Each Level equals the row's position, so the Level of a returned row shows which index was
    // picked.
    const auto database = Make<GameLevelConfigDatabase>(R"({"_listItems": [
        {"Level": 0}, {"Level": 1}, {"Level": 2}, {"Level": 3},
        {"Level": 4}, {"Level": 5}, {"Level": 6}, {"Level": 7}]})");
    struct Case {
        std::int32_t level;
        std::int32_t row; // -1: none
    };
    // Eight rows, five tutorial maps: 8 → 5 + 0, 10 → 5 + 2, 11 → 5 + 3 = 8 (past the rows).
    const Case cases[] = {{-1, -1}, {0, 0}, {7, 7}, {8, 5}, {10, 7}, {11, -1}, {16, 5},
                          {std::numeric_limits<std::int32_t>::max(), -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The largest level, 2147483647, leaves 7 after division by 8; 5 + 7 = 12 lies past the
        // eight rows, so null is expected.
        const GameLevelConfig* row = database->GetLevelInfo(c.level, 5);
        if (c.row < 0) {
            EXPECT_EQ(row, nullptr);
        } else {
            // Stops the test here on null, before the next line dereferences the pointer.
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Level, c.row);
        }
    }
}

TEST_F(GameLevelConfigDatabaseTest, ValidationResolvesLevelGoodsFromTheCatalogue) {
    // "Milk" and "MILK" are equal once case is ignored; their item levels 1 and 3 reveal which row
    // was taken.
    WriteContent("config/Goods.json", R"({"_listGoodsItemDisplayInfo": [
        {"_itemSpriteName": "Milk", "_item": {"_itemType": "milk", "_itemLevel": 1}},
        {"_itemSpriteName": "bread", "_item": {"_itemType": "bread", "_itemLevel": 2}},
        {"_itemSpriteName": "MILK", "_item": {"_itemType": "milk", "_itemLevel": 3}}]})");
    // The row names milk twice, to show that duplicates are kept, and cheese, which has no
    // catalogue row. The stale entry must be gone after validation.
    WriteContent("config/Levels.json", R"({
        "_goodsItemDatabase": {"$asset": "config/Goods.json", "$type": "GoodsItemAssetDatabase"},
        "_listItems": [{"Level": 1, "_customerItems": ["milk", "BREAD", "cheese", "milk"],
                        "_listGoodsItems": [{"_itemType": "stale", "_itemLevel": 9}]}]})");
    const engine::Ref<GameLevelConfigDatabase> database =
        engine::AssetStore::Main().Load<GameLevelConfigDatabase>("config/Levels.json");
    ASSERT_TRUE(database.IsAlive());
    // Each pass logs one warning for cheese, so the count of 1 below relies on a single pass.
    database->OnValidate();

    // Both milk entries have level 1 from the first matching row, and cheese leaves no placeholder
    // between bread and the second milk.
    const std::vector<GoodsItem> expected{GoodsItem("milk", 1), GoodsItem("bread", 2), GoodsItem("milk", 1)};
    EXPECT_EQ(database->ListItems()[0].ListGoodsItem(), expected);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log().ContainsLine("Missing item cheese"));
}

TEST_F(GameLevelConfigDatabaseTest, LevelRowWithoutCatalogueKeepsItsGoods) {
    GameLevelConfig row;
    row.CustomerItems().push_back("milk");
    row.ListGoodsItem().push_back(GoodsItem("bread", 1));
    // The null check returns before the list is cleared, so bread stays even though the row names
    // milk.
    row.FillUpMissingData(nullptr);
    EXPECT_EQ(row.ListGoodsItem(), std::vector<GoodsItem>{GoodsItem("bread", 1)});
}

TEST_F(GameLevelConfigDatabaseTest, RewardUnlocksOnceAndPlacesOnShelves) {
    // Juice is in both lists, milk is only unlocked and toy is only in the equip list, which
    // covers each combination.
    const auto database = Make<GameLevelConfigDatabase>(R"({"_listRewards": [{"LevelID": 3,
        "_listUnlockItems": [{"_itemType": "juice", "_itemLevel": 1}, {"_itemType": "milk", "_itemLevel": 1}],
        "_listUnlockAndEquipItems": [{"_itemType": "juice", "_itemLevel": 1}, {"_itemType": "toy", "_itemLevel": 1}]}]})");
    const LevelReward* reward = database->GetLevelReward(3);
    ASSERT_NE(reward, nullptr);

    PlayerData player;
    // Milk is already owned at level 4 before the reward is applied, so an unlock that reset its
    // level would be noticed.
    player.UnlockItem(GoodsItem("milk", 1));
    player.SetItemLevel(GoodsItem("milk", 1), 4);
    reward->ApplyToPlayerData(&player);
    reward->ApplyToPlayerData(&player); // a second time changes nothing
    reward->ApplyToPlayerData(nullptr);

    // Milk, juice and toy: juice counts once despite standing in both lists and the reward being
    // applied twice.
    EXPECT_EQ(player.ItemsCount(), 3);
    EXPECT_EQ(player.GetItemLevel(GoodsItem("milk", 1)), 4);
    EXPECT_EQ(player.GetItemLevel(GoodsItem("juice", 1)), 1);
    EXPECT_FALSE(player.IsItemEquipped(GoodsItem("milk", 1)));
    // No shelf at first: one is added for the juice and grown by a slot for the toy.
    ASSERT_EQ(player.ListShelfs().size(), 1u);
    EXPECT_EQ(player.ListShelfs()[0]->Level(), 2);
    EXPECT_EQ(player.ListShelfs()[0]->Items(), (std::vector<GoodsItem>{GoodsItem("juice", 1), GoodsItem("toy", 1)}));
}

TEST_F(GameLevelConfigDatabaseTest, RandomEventRowsNameTheirTemplates) {
    // Counts how often the store runs the template's factory.
    int builds = 0;
    engine::AssetStore& store = engine::AssetStore::Main();
    store.AddTemplate("templates/events/fire", [&builds] {
        ++builds;
        return engine::SceneObject::CreateTemplate("FireEvent");
    });
    // The rows cover an event with the default start level, an event with its own start level, and
    // a start level without an event.
    WriteContent("config/Levels.json", R"({"_listRandomEvents": [
        {"_event": {"$asset": "templates/events/fire"}},
        {"_event": {"$asset": "templates/events/fire"}, "_startAtLevel": 12},
        {"_startAtLevel": 3}]})");
    const engine::Ref<GameLevelConfigDatabase> database = store.Load<GameLevelConfigDatabase>("config/Levels.json");
    ASSERT_TRUE(database.IsAlive());

    const auto& events = database->ListRandomEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].StartAtLevel(), 8);
    EXPECT_EQ(events[1].StartAtLevel(), 12);
    EXPECT_EQ(events[2].StartAtLevel(), 3);
    ASSERT_TRUE(events[0].Event().IsAlive());
    EXPECT_EQ(events[0].Event()->name(), "FireEvent");
    // One template, shared by identity.
    EXPECT_EQ(events[0].Event().TryGet(), events[1].Event().TryGet());
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(events[2].Event().IsSet());
    // A row built without any JSON has the same 8 as the first loaded row, so that value comes
    // from the type's default.
    EXPECT_EQ(RandomEventInfo().StartAtLevel(), 8);
}

} // namespace
} // namespace Velmont::Stockvale
