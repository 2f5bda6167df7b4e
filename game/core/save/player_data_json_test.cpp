/*
 * Checks the save record's JSON form in both directions: what writing produces, and what reading
 * does to a record that already holds data. The writing tests fill a record through its own
 * operations, parse ToJson with an order-keeping JSON type and compare keys and exact text. The
 * reading tests lay text over a record with FromJson and then look at the result through accessors
 * or a second ToJson. The last test joins both directions through CopyTo. Each test builds its own
 * records, so the tests can run in any order.
 */
#include "engine/reflect/serial_context.h"
#include "engine/serial/record_json.h"
#include "game/core/save/core_test_fixture.h"
#include "game/core/save/player_data.h"
#include "game/core/save/player_data_utils.h"
#include "game/core/save/save_file_keys_test_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Velmont {
namespace {

using Json = nlohmann::ordered_json;
using PlayerDataJsonTest = testing::GameCoreTest;

// Relies on the ordered Json alias, which iterates in the order of the text. The default nlohmann
// type sorts its keys, so it would hide a changed field order.
std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Vector equality makes a missing, added or moved key fail alike. A default record is enough
// because fields at their defaults are written too.
TEST_F(PlayerDataJsonTest, TopLevelKeysFollowTheSaveFileOrder) {
    const std::vector<std::string>& expected = testdata::SaveFileTopLevelKeys();
    const PlayerData record;
    const Json json = Json::parse(record.ToJson());
    EXPECT_EQ(KeysOf(json), expected);
    // An optional without a value still writes "_value".
    EXPECT_EQ(json["_lastClaimOfflineReward"].dump(), R"({"_hasValue":false,"_value":0})");
}

TEST_F(PlayerDataJsonTest, NestedRecordsUseTheirStoredForms) {
    // Order matters here: the goods needs a record before it can take stock or a power-up, and a
    // shelf must exist before EquipItem can place it. The results are ignored, so a step that
    // fails shows up as a mismatch in the JSON below.
    PlayerData record;
    record.UnlockItem(GoodsItem("Milk", 2));
    record.RestockItem(GoodsItem("Milk", 2), 10, 5);
    record.PurchasePowerUp(GoodsItem("Milk", 2), ItemPowerUpType::DoublePrice, kNowTicks + 100);
    record.UnlockShelf();
    record.EquipItem(GoodsItem("Milk", 2));
    PlayerDataUtils::SetResourceOrCreate(&record, PlayerDataResources::Coin, 12.5);
    record.UnlockBattlePassLevel(3, 7, true);
    record.SetLastClaimOfflineReward(engine::DateTime(kNowTicks));

    const Json json = Json::parse(record.ToJson());
    const Json& item = json["_listItemsData"][0];
    EXPECT_EQ(KeysOf(item),
              (std::vector<std::string>{"_item", "_level", "_currentPowerUp", "_powerUpExpiration", "_batches"}));
    EXPECT_EQ(item["_item"].dump(), R"({"_itemType":"Milk","_itemLevel":2})");
    EXPECT_EQ(item["_level"], 1);
    // Enums are stored as numbers, so renumbering DoublePrice would change the meaning of existing
    // saves.
    EXPECT_EQ(item["_currentPowerUp"], 2);
    EXPECT_EQ(item["_powerUpExpiration"].dump(),
              R"({"_validUntil":)" + std::to_string(kNowTicks + 100) + R"(,"_useUTC":false})");
    EXPECT_EQ(item["_batches"].dump(),
              R"([{"_initialCount":10,"Count":10,"_expirationDay":{"_hasValue":true,"_value":5}}])");
    EXPECT_EQ(json["_listShelfs"].dump(), R"([{"_level":1,"_items":[{"_itemType":"Milk","_itemLevel":2}]}])");
    EXPECT_EQ(json["_listBasicResource"].dump(), R"([{"_key":1,"_value":12.5}])");
    // The paid flag picks the list: level 7 lands in the paid one and the free one stays empty.
    EXPECT_EQ(json["_listBattlePassSeasons"].dump(),
              R"([{"season":3,"isActivatePaid":false,"_listUnlockedBattlePassLevelFree":[],)"
              R"("_listUnlockedBattlePassLevelPaid":[7],"FinalBonusClaim":false}])");
    EXPECT_EQ(json["_lastClaimOfflineReward"].dump(),
              R"({"_hasValue":true,"_value":)" + std::to_string(kNowTicks) + "}");
}

TEST_F(PlayerDataJsonTest, RoundTripKeepsTicksAndFloatsExact) {
    constexpr std::int64_t kBigTicks = std::numeric_limits<std::int64_t>::max() - 1;
    PlayerData record;
    record.SetPlayerDataVersion(2);
    // The sum has no short decimal form, and EXPECT_EQ on doubles allows no tolerance, so the
    // writer must emit enough digits to restore the same bits.
    record.SetPlayTime(0.1 + 1.0 / 3.0);
    record.SetSessionCount(std::numeric_limits<std::int64_t>::min());
    // This count is above 2^53, so passing it through a double on the way would change its last
    // digits.
    record.SetTimeLostALife(engine::DateTime(638'409'168'123'456'789));
    record.LatestProfits() = {0.1, 1e300, -2.5e-300, 123456789.123456789};
    record.SetLastClaimOfflineReward(engine::DateTime(engine::DateTime::kMaxTicks));
    PlayerDataUtils::SetResourceOrCreate(&record, PlayerDataResources::Coin, 1.0 / 7.0);
    record.ListUnlockedTutorial() = {"0f8fad5b-d9cb-469f-a165-70867728950e"};
    record.SetUnlockMetaTutorial(PlayerData::MetaGameTutorial::ShowHand);
    record.SetCurrentLanguage(GameLanguage::German);
    // A tick count beyond the date range is still stored exactly.
    Json json = Json::parse(record.ToJson());
    // The value is put into the JSON directly because the setter takes a date, which can't hold
    // it.
    json["_timeUntilNoInfiniteVacuum"] = kBigTicks;

    PlayerData read;
    read.FromJson(json.dump());
    EXPECT_EQ(read.PlayTime(), 0.1 + 1.0 / 3.0);
    EXPECT_EQ(read.SessionCount(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(read.TimeLostALifeTicks(), 638'409'168'123'456'789);
    EXPECT_EQ(read.LatestProfits(), (std::vector<double>{0.1, 1e300, -2.5e-300, 123456789.123456789}));
    EXPECT_EQ(read.LastClaimOfflineRewardTicks(), engine::DateTime::kMaxTicks);
    EXPECT_EQ(PlayerDataUtils::GetResourceAsDouble(&read, PlayerDataResources::Coin), 1.0 / 7.0);
    EXPECT_EQ(read.UnlockMetaTutorial(), PlayerData::MetaGameTutorial::ShowHand);
    // Read back through ToJson, since the date accessor would throw for this count.
    EXPECT_EQ(Json::parse(read.ToJson())["_timeUntilNoInfiniteVacuum"].get<std::int64_t>(), kBigTicks);
}

TEST_F(PlayerDataJsonTest, ReadingOverlaysPresentKeysOnly) {
    PlayerData record;
    record.LatestProfits() = {40.0};
    record.SetTutorialLevel(3);
    record.UnlockItem(GoodsItem("Bread", 1));
    // The list in the text replaces the Bread record instead of adding to it, while the absent
    // _latestProfits key leaves 40.0 in place.
    record.FromJson(R"({"_tutorialLevel":5,"_listItemsData":[{"_item":{"_itemType":"Milk","_itemLevel":1}}],)"
                    R"("_unknownKey":[1,2]})");
    EXPECT_EQ(record.TutorialLevel(), 5);
    EXPECT_EQ(record.LatestProfits(), std::vector<double>{40.0});
    // A present list is rebuilt whole; each element starts from its defaults.
    ASSERT_EQ(record.ItemsCount(), 1);
    // The lower-case name still matches, as goods equality ignores letter case.
    EXPECT_EQ(record.ListItemsData()[0]->Item(), GoodsItem("milk", 1));
    // The text gives no _level, so it is 0, not the 1 that UnlockItem would set.
    EXPECT_EQ(record.ListItemsData()[0]->Level(), 0);

    // Bad data is rejected whole.
    EXPECT_THROW(record.FromJson(R"({"_tutorialLevel":"six","_currentPlayerLevel":4})"), engine::SerialError);
    // The level 4 in the rejected text is valid by itself, yet it must not be applied: the
    // tutorial level stays 5 from the earlier read and the player level stays 0.
    EXPECT_EQ(record.TutorialLevel(), 5);
    EXPECT_EQ(record.CurrentPlayerLevel(), 0);
    EXPECT_THROW(record.FromJson("{"), engine::SerialError);
}

TEST_F(PlayerDataJsonTest, ReadingRestoresTheRecordInvariants) {
    PlayerData record;
    record.FromJson(R"({"_tutorialLevel":-3,"_currentPlayerLevel":-1,"_listShelfs":[{"_level":9},null]})");
    EXPECT_EQ(record.TutorialLevel(), 0);
    EXPECT_EQ(record.CurrentPlayerLevel(), 0);
    // A stored shelf level above the limit is lowered on reading, here from 9 to 6.
    EXPECT_EQ(record.GetShelfAt(0)->Level(), 6);
    // A null shelf reads as a missing entry, which the shelf operations skip and drop.
    EXPECT_EQ(record.GetShelfAt(1), nullptr);
    EXPECT_EQ(record.GetItemEquipPosition(GoodsItem("Milk", 1)), ShelfSlotID::Empty());
    // The size drops from 2 to 1 through the GetItemEquipPosition call above; GetShelfAt is const
    // and leaves the null entry in place.
    EXPECT_EQ(record.ListShelfs().size(), 1u);
}

TEST_F(PlayerDataJsonTest, BattlePassLookupsFollowTheReadLists) {
    PlayerData record;
    record.UnlockBattlePassLevel(1, 2, false);
    // Asking before the read matters: an answer remembered from here would be stale once FromJson
    // replaces the seasons.
    EXPECT_TRUE(record.IsBattlePassLevelUnlockedFree(1, 2));
    record.FromJson(R"({"_listBattlePassSeasons":[{"season":1,"_listUnlockedBattlePassLevelFree":[3]}]})");
    EXPECT_FALSE(record.IsBattlePassLevelUnlockedFree(1, 2));
    EXPECT_TRUE(record.IsBattlePassLevelUnlockedFree(UnlockedBattlePassEntryID(1, 3)));
    // Level 3 is already in the list that was read, so unlocking it again must not add a second 3.
    record.UnlockBattlePassLevel(1, 3, false);
    EXPECT_EQ(record.GetBattlePassSeasonOrDefault(1)->ListUnlockedBattlePassLevelFree(), std::vector<std::int32_t>{3});
}

TEST_F(PlayerDataJsonTest, CopyToMakesAnEqualIndependentRecord) {
    PlayerData source;
    source.UnlockItem(GoodsItem("Milk", 1));
    source.RestockItem(GoodsItem("Milk", 1), 4, std::nullopt);
    source.SetCurrentPlayerLevel(3);
    PlayerData target;
    // Gives the target something the source lacks. It disappears because the source writes its
    // empty list as a present key, and present keys replace.
    target.LatestProfits() = {1.0};
    source.CopyTo(&target);
    source.CopyTo(nullptr);
    EXPECT_EQ(target.ToJson(), source.ToJson());
    // Emptying the target's stock must leave the source at 4, which would fail if the two shared
    // batch objects. The batch has no expiration day, so counting at day 3 doesn't prune it.
    target.TryTakeItemFromStock(GoodsItem("Milk", 1), 4);
    EXPECT_EQ(source.GetItemStockCount(GoodsItem("Milk", 1)), 4);
}

} // namespace
} // namespace Velmont
