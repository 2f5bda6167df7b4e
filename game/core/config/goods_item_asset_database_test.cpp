/*
 * Exercises the goods catalogue and its rows: prices, look-ups, spoilage, random draws,
 * validation, sorting, pruning, CSV updates and power-up rows. Most tests build a catalogue in
 * memory with Make, from JSON text or by pushing rows made with MakeRow, and then query it; some
 * work on a lone row. One test instead writes content files and loads them through the asset
 * store, so that sprite references are resolved as in a real load. Sprites and the captured log
 * come from the fixture, and tests that count log entries depend on which rows have a rank.
 */
#include "game/core/config/goods_item_asset_database.h"

#include "engine/assets/asset_store.h"
#include "engine/base/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/serial/record_json.h"
#include "game/core/config/config_test_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velmont::Stockvale {
namespace {

using Catalogue = GoodsItemAssetDatabase;
using Row = GoodsItemAssetDatabase::GoodsItemInfo;

class GoodsItemAssetDatabaseTest : public testing::ConfigAssetTest {
protected:
    // Overlays the JSON on a freshly constructed catalogue, so a key left out keeps its default
    // and "{}" gives a catalogue without goods rows. The caller owns the result, and row pointers
    // taken from it are good only while it lives.
    static std::unique_ptr<Catalogue> Make(const std::string& json = "{}") {
        auto catalogue = engine::Object::New<Catalogue>();
        engine::ReadRecordJsonOverlay(engine::TypeRegistry::Global().Get<Catalogue>(), catalogue.get(), json);
        return catalogue;
    }
    // Sets nothing but the goods, so every other field keeps its default. The rank then stays 0,
    // which validation warns about; a test that expects no warnings has to set one.
    static Row MakeRow(const std::string& type, std::int32_t level) {
        Row row;
        row.SetItem(GoodsItem(type, level));
        return row;
    }
};

TEST_F(GoodsItemAssetDatabaseTest, PriceIsTheUnlockLevelTimesTwentyFive) {
    // The stored prices differ from the expected ones on purpose, to show that they are not used:
    // milk gives 4 × 25 = 100 rather than 7.5, and bread gives 0 × 25 = 0 rather than 3.
    auto catalogue = Make(R"({"_listGoodsItemDisplayInfo": [
        {"_item": {"_itemType": "milk", "_itemLevel": 1}, "_price": 7.5, "_levelUnlock": 4},
        {"_item": {"_itemType": "bread", "_itemLevel": 1}, "_price": 3.0, "_levelUnlock": 0},
        {"_item": {"_itemType": "apple", "_itemLevel": 1}, "_levelUnlock": 2147483647}]})");
    EXPECT_EQ(catalogue->GetPrice(GoodsItem("milk", 1)), 100.0f);
    EXPECT_EQ(catalogue->GetPrice(GoodsItem("bread", 1)), 0.0f);
    // 2147483647 × 25 = 53687091175, no 32-bit wrap; the nearest float is 53687091200.
    EXPECT_EQ(catalogue->GetPrice(GoodsItem("apple", 1)), 53687091200.0f);
    // Goods without a row cost 0 instead of failing.
    EXPECT_EQ(catalogue->GetPrice(GoodsItem("cheese", 1)), 0.0f);
}

TEST_F(GoodsItemAssetDatabaseTest, GoodsLookUpsIgnoreLetterCaseButNotTheLevel) {
    auto catalogue = Make();
    Row milk = MakeRow("milk", 1);
    milk.SetSize(3);
    milk.SetHasPriceTag(true);
    milk.SetItemRottenSprite(MakeSprite("milk_rotten"));
    milk.SetSprite(MakeSprite("milk"));
    // The list takes a copy, so the row must be filled in before this point; later changes to the
    // local would not reach the catalogue.
    catalogue->ListGoodsItemDisplayInfo().push_back(milk);
    catalogue->ListGoodsItemDisplayInfo().push_back(MakeRow("MILK", 1)); // a later duplicate is never found

    const Row* found = catalogue->GetItemInfo(GoodsItem("Milk", 1));
    ASSERT_NE(found, nullptr);
    // Comparing addresses shows that the look-up returns the first matching row inside the list,
    // not a copy and not the later duplicate.
    EXPECT_EQ(found, &catalogue->ListGoodsItemDisplayInfo()[0]);
    EXPECT_EQ(catalogue->GetItemInfo(GoodsItem("Milk", 2)), nullptr);

    struct Case {
        GoodsItem goods;
        std::int32_t size;
        bool priceTag;
        bool spoils;
        bool sprite;
    };
    // Size 3 in the first case can only come from the first row, as the duplicate was left at its
    // defaults. The other two cases match no row, level 2 because the level must be equal, and get
    // the fallbacks: size 1, no price tag, no spoiling and no sprite.
    const Case cases[] = {
        {GoodsItem("mILK", 1), 3, true, true, true},
        {GoodsItem("milk", 2), 1, false, false, false},
        {GoodsItem(), 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods.ToString());
        EXPECT_EQ(catalogue->GetSize(c.goods), c.size);
        EXPECT_EQ(catalogue->HasPriceTag(c.goods), c.priceTag);
        EXPECT_EQ(catalogue->CanBeSpoiled(c.goods), c.spoils);
        EXPECT_EQ(catalogue->GetSprite(c.goods).IsAlive(), c.sprite);
    }
}

TEST_F(GoodsItemAssetDatabaseTest, GoodsWhoseRottenPictureIsGoneCannotSpoil) {
    auto catalogue = Make();
    Row milk = MakeRow("milk", 1);
    const engine::Ref<engine::Sprite> rotten = MakeSprite("milk_rotten");
    milk.SetItemRottenSprite(rotten);
    catalogue->ListGoodsItemDisplayInfo().push_back(milk);
    EXPECT_TRUE(catalogue->CanBeSpoiled(GoodsItem("milk", 1)));
    // The row still holds its reference to the sprite, so the changed answer shows that spoiling
    // depends on the picture being alive at the time of the call, not on a reference having been
    // assigned.
    DestroySprite(rotten);
    EXPECT_FALSE(catalogue->CanBeSpoiled(GoodsItem("milk", 1)));
}

TEST_F(GoodsItemAssetDatabaseTest, StockLastsFiveDaysWhateverTheRowSays) {
    // The row asks for 3 days, yet the answer is 5, the same as for cheese, which has no row at
    // all.
    auto catalogue = Make(R"({"_listGoodsItemDisplayInfo": [
        {"_item": {"_itemType": "milk", "_itemLevel": 1}, "_expireDate": 3}]})");
    EXPECT_EQ(catalogue->GetExpirationDuration(GoodsItem("milk", 1)), 5);
    EXPECT_EQ(catalogue->GetExpirationDuration(GoodsItem("cheese", 1)), 5);
}

TEST_F(GoodsItemAssetDatabaseTest, RandomItemIsAlwaysARowsGoods) {
    // With no rows to draw from, the result is the empty goods.
    EXPECT_EQ(Make()->GetRandomItem(), GoodsItem::Empty());

    auto catalogue = Make(R"({"_listGoodsItemDisplayInfo": [
        {"_item": {"_itemType": "milk", "_itemLevel": 1}},
        {"_item": {"_itemType": "bread", "_itemLevel": 1}},
        {"_item": {"_itemType": "milk", "_itemLevel": 2}}]})");
    std::set<std::string> seen;
    // If each of the three rows is equally likely, the chance of missing a given one in 300 draws
    // is (2/3)^300, about 10^-53, so the final count does not make the test flaky. The two milk
    // rows count separately because the text of a goods includes its level.
    for (int draw = 0; draw < 300; ++draw) {
        const GoodsItem goods = catalogue->GetRandomItem();
        ASSERT_NE(catalogue->GetItemInfo(goods), nullptr) << goods.ToString();
        seen.insert(goods.ToString());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(GoodsItemAssetDatabaseTest, PictureRowsAreFoundByTheirType) {
    // Enum fields are given as integers. Payment type 2 appears twice so that the check for Card,
    // which expects index 1, also proves that the first match wins.
    auto catalogue = Make(R"({
        "_listPaymentInfo": [{"_paymentType": 1}, {"_paymentType": 2}, {"_paymentType": 2}],
        "_listPowerUpInfo": [{"_powerUp": 2}],
        "_listMiscItemInfo": [{"_type": 1}],
        "_listBagItemInfo": [{"_type": 1}, {"_type": 2}],
        "_listCustomerMoodInfo": [{"_type": 1}]})");
    EXPECT_EQ(catalogue->GetAssetInfo(PaymentType::Card), &catalogue->ListPaymentInfo()[1]);
    EXPECT_EQ(catalogue->GetAssetInfo(PaymentType::None), nullptr);
    EXPECT_EQ(catalogue->GetAssetInfo(ItemPowerUpType::DoublePrice), &catalogue->ListPowerUpInfo()[0]);
    EXPECT_EQ(catalogue->GetAssetInfo(ItemPowerUpType::ItemOfTheDay), nullptr);
    EXPECT_EQ(catalogue->GetAssetInfo(DraggableMiscType::Receipt), &catalogue->ListMiscItemInfo()[0]);
    EXPECT_EQ(catalogue->GetAssetInfo(DraggableMiscType::Reserved1), nullptr);
    EXPECT_EQ(catalogue->GetAssetInfo(BagType::PaperBag), &catalogue->ListBagItemInfo()[1]);
    EXPECT_EQ(catalogue->GetAssetInfo(CharacterMood::Happy), &catalogue->ListCustomerMoodInfo()[0]);
    EXPECT_EQ(catalogue->GetAssetInfo(CharacterMood::Sad), nullptr);
    // The sprite is unset in two different situations: Sad has no row, while Card has a row that
    // names no picture.
    EXPECT_FALSE(catalogue->GetSprite(CharacterMood::Sad).IsSet());
    EXPECT_FALSE(catalogue->GetSprite(PaymentType::Card).IsSet());
}

TEST_F(GoodsItemAssetDatabaseTest, LoadedCatalogueWiresEveryPicture) {
    // Every picture has its own name, so a field wired to the wrong key shows up below as a wrong
    // name.
    const char* sprites[] = {"milk", "milk_packed", "milk_rotten", "card", "bill_5", "boost", "receipt", "paper",
                             "sad"};
    // These files are written before the catalogue is loaded, so that its references have
    // something to resolve to.
    for (const char* name : sprites)
        WriteContent(std::string("sprites/") + name + ".sprite.json", R"({"rect": {"x": 0, "y": 0, "width": 4, "height": 4}})");
    // Builds the reference object for one sprite; "milk" becomes {"$asset":
    // "sprites/milk.sprite.json", "$type": "Sprite"}.
    auto sprite = [](const char* name) {
        return std::string(R"({"$asset": "sprites/)") + name + R"(.sprite.json", "$type": "Sprite"})";
    };
    WriteContent("config/Goods.json", std::string(R"({"_listGoodsItemDisplayInfo": [{)") +
                                          R"("_item": {"_itemType": "milk", "_itemLevel": 1}, "_itemSprite": )" +
                                          sprite("milk") + R"(, "_itemPackedSprite": )" + sprite("milk_packed") +
                                          R"(, "_itemRottenSprite": )" + sprite("milk_rotten") +
                                          R"(}], "_listPaymentInfo": [{"_paymentType": 2, "_sprite": )" +
                                          sprite("card") + R"(, "_listBillValueSprites": [{"Key": 5.0, "Value": )" +
                                          sprite("bill_5") + R"(}]}], "_listPowerUpInfo": [{"_powerUp": 2, "_powerUpSprite": )" +
                                          sprite("boost") + R"(}], "_listMiscItemInfo": [{"_type": 1, "_itemSprite": )" +
                                          sprite("receipt") + R"(}], "_listBagItemInfo": [{"_type": 2, "_itemSprite": )" +
                                          sprite("paper") + R"(}], "_listCustomerMoodInfo": [{"_type": 2, "_itemSprite": )" +
                                          sprite("sad") + "}]}");
    const engine::Ref<Catalogue> catalogue = engine::AssetStore::Main().Load<Catalogue>("config/Goods.json");
    ASSERT_TRUE(catalogue.IsAlive());
    // Turns a dead or unset reference into "(none)", so a missing picture fails the comparison
    // instead of being dereferenced.
    auto nameOf = [](const engine::Ref<engine::Sprite>& picture) {
        return picture.IsAlive() ? picture->name() : std::string("(none)");
    };
    const GoodsItem milk("milk", 1);
    EXPECT_EQ(nameOf(catalogue->GetSprite(milk)), "milk");
    EXPECT_EQ(nameOf(catalogue->GetItemInfo(milk)->ItemPackedSprite()), "milk_packed");
    EXPECT_TRUE(catalogue->CanBeSpoiled(milk));
    EXPECT_EQ(nameOf(catalogue->GetSprite(PaymentType::Card)), "card");
    const auto& bills = catalogue->GetAssetInfo(PaymentType::Card)->ListBillValueSprites();
    // Stops the test here if the list is not of size one, since the next checks index its first
    // entry.
    ASSERT_EQ(bills.size(), 1u);
    EXPECT_EQ(bills[0].Key, 5.0);
    EXPECT_EQ(nameOf(bills[0].Value), "bill_5");
    EXPECT_EQ(nameOf(catalogue->GetSprite(ItemPowerUpType::DoublePrice)), "boost");
    EXPECT_EQ(nameOf(catalogue->GetSprite(DraggableMiscType::Receipt)), "receipt");
    EXPECT_EQ(nameOf(catalogue->GetSprite(BagType::PaperBag)), "paper");
    EXPECT_EQ(nameOf(catalogue->GetSprite(CharacterMood::Sad)), "sad");

    // Drops whatever loading may have logged, so the count below covers LogItemDisplay alone.
    log().Clear();
    catalogue->LogItemDisplay();
    ASSERT_EQ(log().Count(engine::LogLevel::Info), 1);
    const nlohmann::json logged = nlohmann::json::parse(log().Entries().back().text);
    EXPECT_EQ(logged["_listGoodsItemDisplayInfo"][0]["_item"]["_itemType"], "milk");
    // In the logged JSON a sprite appears as its instance id, not as the asset path that the
    // config file uses.
    EXPECT_EQ(logged["_listGoodsItemDisplayInfo"][0]["_itemSprite"], catalogue->GetSprite(milk).InstanceId());
}

TEST_F(GoodsItemAssetDatabaseTest, ValidationFollowsThePackedPicture) {
    struct Case {
        const char* name;
        bool packed;
        bool strick;
        bool before;
        bool after;
    };
    // Strict validation derives the price tag from the packed picture: cleared when there is one,
    // set when there is none. Lenient validation leaves the tag as it was in each of these cases.
    const Case cases[] = {
        {"packed, lenient", true, false, true, false},   {"packed, strict", true, true, true, false},
        {"loose, lenient, set", false, false, true, true}, {"loose, lenient, clear", false, false, false, false},
        {"loose, strict", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row = MakeRow("milk", 1);
        row.SetRank(1);
        row.SetHasPriceTag(c.before);
        if (c.packed)
            row.SetItemPackedSprite(MakeSprite("milk_packed"));
        row.Validate(c.strick);
        EXPECT_EQ(row.HasPriceTag(), c.after);
    }
}

TEST_F(GoodsItemAssetDatabaseTest, ValidationTakesNamesFromThePlainPicture) {
    Row unnamed = MakeRow("milk", 1);
    unnamed.SetItemSpriteName("stale");
    unnamed.SetSprite(MakeSprite("milk_carton"));
    unnamed.SetRank(2);
    // Replaces the stale sprite name with the name of the assigned picture. No item name was set,
    // so the display name comes out as milk_carton too, and both leading parts of the ToString
    // text are the same.
    unnamed.Validate(false);
    EXPECT_EQ(unnamed.ItemSpriteName(), "milk_carton");
    EXPECT_EQ(unnamed.ItemName(), "milk_carton");
    EXPECT_EQ(unnamed.ToString(), "milk_carton/milk_carton/[milk, 1]");

    Row named = MakeRow("bread", 1);
    named.SetItemName("Fresh bread");
    named.SetItemSpriteName("stale");
    // This row has no picture, so its stale sprite name becomes empty, while the item name that
    // was set by hand is kept.
    named.Validate(false);
    EXPECT_EQ(named.ItemSpriteName(), "");
    EXPECT_EQ(named.ItemName(), "Fresh bread");
    // Only the second row was left at rank 0; the first has rank 2 and adds no warning.
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
    // The two spaces after "item" surround an empty value. The message therefore does not print
    // the item name, which is "Fresh bread" here.
    EXPECT_TRUE(log().ContainsLine("item  has rank 0. Please check if this is intentional."));
}

TEST_F(GoodsItemAssetDatabaseTest, DisplayNameFallsBackToTheSpriteNames) {
    Row row = MakeRow("milk", 1);
    // The sources are added from the weakest to the strongest, so each step must override the one
    // before: picture name, then sprite name, then item name.
    EXPECT_EQ(row.ItemName(), "");
    row.SetSprite(MakeSprite("carton"));
    EXPECT_EQ(row.ItemName(), "carton");
    row.SetItemSpriteName("milk");
    EXPECT_EQ(row.ItemName(), "milk");
    row.SetItemName("Milk");
    EXPECT_EQ(row.ItemName(), "Milk");
}

TEST_F(GoodsItemAssetDatabaseTest, EditorValidationSortsRowsByName) {
    auto catalogue = Make();
    const char* names[] = {"banana", "Apple", "cherry", "apple", "Banana"};
    std::int32_t level = 0;
    for (const char* name : names) {
        // Each row gets its own level, because goods types that differ only in letter case would
        // otherwise count as the same goods.
        Row row = MakeRow(name, ++level);
        row.SetSprite(MakeSprite(name));
        row.SetRank(1);
        catalogue->ListGoodsItemDisplayInfo().push_back(row);
    }
    catalogue->OnValidate();
    std::vector<std::string> order;
    for (const Row& row : catalogue->ListGoodsItemDisplayInfo())
        order.push_back(row.ItemName());
    // Letter case is ignored first, then lower case goes before upper case. "Apple" was added
    // before "apple" but ends up after it, so the tie is not settled by insertion order.
    EXPECT_EQ(order, (std::vector<std::string>{"apple", "Apple", "banana", "Banana", "cherry"}));
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
}

TEST_F(GoodsItemAssetDatabaseTest, RemovingInvalidRowsKeepsRowsWithPictureAndName) {
    auto catalogue = Make();
    Row good = MakeRow("milk", 1);
    good.SetSprite(MakeSprite("milk"));
    good.SetItemSpriteName("milk");
    Row noPicture = MakeRow("bread", 1);
    noPicture.SetItemSpriteName("bread");
    // The display name of this row would fall back to "apple" from its picture, yet the row is
    // removed, so that fallback does not count as having a name.
    Row noName = MakeRow("apple", 1);
    noName.SetSprite(MakeSprite("apple"));
    Row gonePicture = MakeRow("pear", 1);
    const engine::Ref<engine::Sprite> pear = MakeSprite("pear");
    gonePicture.SetSprite(pear);
    gonePicture.SetItemSpriteName("pear");
    for (const Row& row : {good, noPicture, noName, gonePicture})
        catalogue->ListGoodsItemDisplayInfo().push_back(row);
    // Destroyed only after the rows were copied into the list, so the stored row holds a reference
    // that is set but no longer alive.
    DestroySprite(pear);

    catalogue->RemoveAllInvalidItems();
    ASSERT_EQ(catalogue->ListGoodsItemDisplayInfo().size(), 1u);
    EXPECT_EQ(catalogue->ListGoodsItemDisplayInfo()[0].Item(), GoodsItem("milk", 1));
}

TEST_F(GoodsItemAssetDatabaseTest, CsvRecordUpdatesOnlyTheBalancingColumns) {
    Row row = MakeRow("milk", 1);
    row.SetItemName("Milk");
    row.SetItemSpriteName("milk");
    row.SetCategory(GoodsItemCategory::Dairy | GoodsItemCategory::Drink);
    row.SetSize(2);
    row.SetHasPriceTag(true);
    row.SetTag("fresh");

    Catalogue::GoodsItemCSV record;
    record.item = "MILK";
    record.LevelUnlock = 3;
    record.Rank = 4;
    record.i = 2;
    record.ExpireDate = 6;
    record.SpoilRate = 15;
    record.StoreUpgrade = 7;
    row.FromCsv(&record);
    // A null record is ignored; the checks below still see the values from the call before.
    row.FromCsv(nullptr);

    EXPECT_EQ(row.ItemName(), "Milk"); // an empty name cell keeps the name
    EXPECT_EQ(row.LevelUnlock(), 3);
    EXPECT_EQ(row.Rank(), 4);
    EXPECT_EQ(row.i(), 2);
    EXPECT_EQ(row.ExpireDate(), 6);
    EXPECT_EQ(row.SpoilRate(), 15);
    EXPECT_EQ(row.StoreUpgrade(), 7);
    EXPECT_EQ(row.Tag(), ""); // the tag is taken even when empty
    EXPECT_EQ(row.Item(), GoodsItem("milk", 1));
    EXPECT_EQ(row.Category(), GoodsItemCategory::Dairy | GoodsItemCategory::Drink);
    EXPECT_EQ(row.Size(), 2);
    EXPECT_TRUE(row.HasPriceTag());

    // Once the name cell has text, it replaces the current name.
    record.ItemName = "Whole milk";
    row.FromCsv(&record);
    EXPECT_EQ(row.ItemName(), "Whole milk");
}

TEST_F(GoodsItemAssetDatabaseTest, PowerUpRowNameAndDuration) {
    auto catalogue = Make(R"({"_listPowerUpInfo": [
        {"_powerUp": 2},
        {"_powerUp": 1, "_overridedName": "Star item", "_durationInMinute": 1.5},
        {"_powerUp": 7, "_durationInMinute": -3},
        {"_powerUp": 0, "_durationInMinute": "NaN"}]})");
    const auto& rows = catalogue->ListPowerUpInfo();
    struct Case {
        std::string name;
        std::int64_t seconds;
    };
    // A missing duration defaults to 15 minutes, 900 seconds, and 1.5 minutes give 90. Negative
    // and NaN durations become 0. The overriding name wins over the enum name, and value 7, which
    // has no enum name, is shown as its number.
    const Case expected[] = {{"DoublePrice", 900}, {"Star item", 90}, {"7", 0}, {"None", 0}};
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Name(), expected[i].name);
        EXPECT_EQ(rows[i].Duration().Ticks(), expected[i].seconds * engine::TimeSpan::TicksPerSecond);
    }
    // The first row gives no price, so this is the default.
    EXPECT_EQ(rows[0].Price(), 100.0f);
}

} // namespace
} // namespace Velmont::Stockvale
