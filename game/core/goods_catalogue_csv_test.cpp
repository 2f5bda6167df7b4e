/*
 * Checks that a CSV table updates the goods catalogue, by two routes. RunCatalogueImport rewrites
 * the catalogue file on disk and is strict: a bad cell stops it and the file keeps its bytes. The
 * catalogue's UpdateCSV changes only the loaded object and is lenient about a bad cell, though a
 * table without data rows still throws. The fixture writes a small catalogue and its sprites
 * before each test, each test supplies its own table, and Run captures the tool's exit code and
 * output.
 */
#include "game/core/goods_catalogue_csv.h"

#include "engine/assets/asset_store.h"
#include "engine/base/file_io.h"
#include "game/core/catalogue_import_tool.h"
#include "game/core/config_test_fixture.h"
#include "game/core/goods_item_asset_database.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Velmont::Stockvale {
namespace {

using Catalogue = GoodsItemAssetDatabase;

// Rows appended to this header must follow its ten columns in order; a row ending in a comma has
// an empty tag.
constexpr const char* kHeader = "Id,item,ItemName,LevelUnlock,Rank,i,ExpireDate,SpoilRate,StoreUpgrade,tag\n";

// Two goods rows share the sprite name "milk"; bread has no display name; a payment row holds a
// reference inside a list of pairs; "_comment" is a key the catalogue does not know.
constexpr const char* kCatalogueJson = R"({
  "itemConfigCSV": {"$asset": "config/goods_catalogue.csv"},
  "_listGoodsItemDisplayInfo": [
    {"_itemName": "Milk", "_itemSpriteName": "milk", "_item": {"_itemType": "milk", "_itemLevel": 1},
     "_itemSprite": {"$asset": "sprites/milk.sprite.json", "$type": "Sprite"}, "_category": 33, "_price": 0.1,
     "_rank": 1, "_levelUnlock": 1, "_size": 2, "_hasPriceTag": true, "_tag": "old", "_comment": "dropped"},
    {"_itemSpriteName": "Bread", "_item": {"_itemType": "bread", "_itemLevel": 2}, "_rank": 4, "_tag": "bakery"},
    {"_itemSpriteName": "milk", "_item": {"_itemType": "milk", "_itemLevel": 2}, "_rank": 9}
  ],
  "_listPaymentInfo": [{"_paymentType": 1, "_sprite": {"$asset": "sprites/cash.sprite.json", "$type": "Sprite"},
    "_listBillValueSprites": [{"Key": 0.5, "Value": {"$asset": "sprites/bill.sprite.json", "$type": "Sprite"}}]}],
  "_listPowerUpInfo": [{"_powerUp": 2, "_durationInMinute": 7.3}]
})";

// Each test starts from the same catalogue on disk, so a test may let the tool rewrite it without
// affecting the others.
class GoodsCatalogueCsvTest : public testing::ConfigAssetTest {
protected:
    void SetUp() override {
        ConfigAssetTest::SetUp();
        // The catalogue refers to these three sprites by path, so they must exist for the checks
        // that the loaded references are alive.
        for (const char* name : {"milk", "cash", "bill"})
            WriteContent(std::string("sprites/") + name + ".sprite.json",
                         R"({"rect": {"x": 0, "y": 0, "width": 4, "height": 4}})");
        // Written under the default key, which is where the tool looks when no catalogue argument
        // is given.
        WriteContent(std::string(kDefaultCatalogueKey), kCatalogueJson);
    }

    std::filesystem::path CataloguePath() const { return contentRoot() / kDefaultCatalogueKey; }

    // Runs the tool; `out` and `err` get what it printed.
    int Run(std::vector<std::string_view> args) {
        // New streams for each run, so out and err hold the text of the last run alone and a loop
        // over cases can't match an earlier message.
        std::ostringstream outStream;
        std::ostringstream errStream;
        const int code = RunCatalogueImport(args, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return code;
    }

    std::string out;
    std::string err;
};

// Covers the whole path: import, the shape of the rewritten JSON, then a load through the asset
// store as the game does it.
TEST_F(GoodsCatalogueCsvTest, ImportUpdatesMatchingRowsAndKeepsTheFileLoadable) {
    // With the byte-order mark a spreadsheet writes first, before a member's column.
    const std::string table = "\xEF\xBB\xBF"
                              "item,Id,ItemName,LevelUnlock,Rank,i,ExpireDate,SpoilRate,StoreUpgrade,tag\n"
                              "MILK,1,Fresh milk,3,2,1,4,10,0,dairy\n"
                              "bread,2,,5,3,2,3,0,1,\n"
                              "cheese,3,Cheese,1,1,1,1,1,1,x\n";
    WriteContent("config/goods_catalogue.csv", table);
    const std::string csvPath = (contentRoot() / "config/goods_catalogue.csv").string();

    ASSERT_EQ(Run({csvPath}), 0) << err; // the default catalogue, under the content root
    // Milk and bread find a goods row and cheese does not, hence 2 of 3. The table's "MILK" and
    // "bread" meet the catalogue's "milk" and "Bread", so letter case does not matter to the
    // match.
    EXPECT_NE(out.find("Applied 2 of 3 rows"), std::string::npos) << out;
    EXPECT_NE(out.find("\"cheese\""), std::string::npos) << "the row without a goods row is named: " << out;

    const std::string text = engine::ReadWholeFile(CataloguePath()).value();
    const nlohmann::ordered_json file = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : file.items())
        keys.push_back(item.key());
    // The last three lists are not in the fixture's JSON: the rewrite puts out every list of the
    // catalogue, after the four that were there.
    EXPECT_EQ(keys, (std::vector<std::string>{"itemConfigCSV", "_listGoodsItemDisplayInfo", "_listPaymentInfo",
                                              "_listPowerUpInfo", "_listMiscItemInfo", "_listBagItemInfo",
                                              "_listCustomerMoodInfo"}));
    const nlohmann::ordered_json& milk = file["_listGoodsItemDisplayInfo"][0];
    keys.clear();
    for (const auto& item : milk.items())
        keys.push_back(item.key());
    // Columns the fixture row lacked, such as _itemPackedSprite and _i, are written too, in
    // between the ones it had.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"_itemName", "_itemSpriteName", "_item", "_itemSprite", "_itemPackedSprite",
                                        "_itemRottenSprite", "_category", "_price", "_rank", "_i", "_levelUnlock",
                                        "_expireDate", "_spoilRate", "_storeUpgrade", "_size", "_hasPriceTag", "_tag"}))
        << "declaration order; the unknown key is gone";
    EXPECT_EQ(milk["_itemSprite"],
              nlohmann::ordered_json::parse(R"({"$asset": "sprites/milk.sprite.json", "$type": "Sprite"})"));
    EXPECT_EQ(file["itemConfigCSV"], nlohmann::ordered_json::parse(R"({"$asset": "config/goods_catalogue.csv"})"));
    // A 32-bit 0.1 widened to double would print as 0.10000000149011612, so this fails if the
    // writer takes that way. The 7.3 below guards the same in another list.
    EXPECT_NE(text.find("\"_price\": 0.1,"), std::string::npos) << "a float keeps its text";
    EXPECT_NE(text.find("\"_durationInMinute\": 7.3"), std::string::npos);

    // The game reads the rewritten file with every reference in place.
    const engine::Ref<Catalogue> catalogue = engine::AssetStore::Main().Load<Catalogue>(kDefaultCatalogueKey);
    ASSERT_TRUE(catalogue.IsAlive());
    const Catalogue::GoodsItemInfo* fresh = catalogue->GetItemInfo(GoodsItem("milk", 1));
    ASSERT_NE(fresh, nullptr);
    // The values come from the MILK line read by column name: its cells 3,2,1,4,10,0 are
    // LevelUnlock, Rank, i, ExpireDate, SpoilRate and StoreUpgrade, even though item and Id have
    // changed places in this header.
    EXPECT_EQ(fresh->ItemName(), "Fresh milk");
    EXPECT_EQ(fresh->LevelUnlock(), 3);
    EXPECT_EQ(fresh->Rank(), 2);
    EXPECT_EQ(fresh->i(), 1);
    EXPECT_EQ(fresh->ExpireDate(), 4);
    EXPECT_EQ(fresh->SpoilRate(), 10);
    EXPECT_EQ(fresh->StoreUpgrade(), 0);
    EXPECT_EQ(fresh->Tag(), "dairy");
    EXPECT_EQ(static_cast<int>(fresh->Category()), 33) << "what the table does not hold stays";
    EXPECT_EQ(fresh->Size(), 2);
    EXPECT_TRUE(fresh->HasPriceTag());
    ASSERT_TRUE(fresh->Sprite().IsAlive());
    EXPECT_EQ(fresh->Sprite()->name(), "milk");
    const Catalogue::GoodsItemInfo* bread = catalogue->GetItemInfo(GoodsItem("bread", 2));
    ASSERT_NE(bread, nullptr);
    // The stored name is still empty here, and what ItemName() gives equals the row's sprite name.
    EXPECT_EQ(bread->ItemName(), "Bread") << "an empty display name cell keeps the row's (empty) name";
    EXPECT_EQ(bread->Rank(), 3);
    EXPECT_EQ(bread->Tag(), "") << "the tag is taken even when empty";
    const Catalogue::GoodsItemInfo* secondMilk = catalogue->GetItemInfo(GoodsItem("milk", 2));
    ASSERT_NE(secondMilk, nullptr);
    // Two rows have the sprite name "milk"; the table's rank of 2 went to the first, and this one
    // keeps the 9 of the fixture.
    EXPECT_EQ(secondMilk->Rank(), 9) << "only the first row of a sprite name";
    const Catalogue::PaymentInfo* cash = catalogue->GetAssetInfo(PaymentType::Bill);
    ASSERT_NE(cash, nullptr);
    // The sprite sits inside a key and value pair of a nested list, so this shows that references
    // survive the rewrite at that depth too.
    ASSERT_EQ(cash->ListBillValueSprites().size(), 1u);
    ASSERT_TRUE(cash->ListBillValueSprites()[0].Value.IsAlive());
    EXPECT_EQ(cash->ListBillValueSprites()[0].Value->name(), "bill");
    EXPECT_TRUE(catalogue->ItemConfigCSV().IsAlive());
}

// Each table has one fault, and the tool must report it, exit with 1 and write nothing, even when
// rows before the fault were good.
TEST_F(GoodsCatalogueCsvTest, MalformedTableLeavesTheFileByteIdenticalAndNamesTheLine) {
    struct Case {
        std::string csv;
        const char* reported;
    };
    const Case cases[] = {
        {"Id,item,Rank\n1,milk,2\n\n2,bread,x\n", "line 4: column \"Rank\": \"x\" is not a 32-bit integer"},
        {"Id,item,LevelUnlock\r\n1,milk,1.5\r\n", "line 2: column \"LevelUnlock\""},
        {"Id,item,Rank\n1,milk,99999999999\n", "line 2:"},
        {"Id,item,Rank\n1,milk,2\n,,x\n", "line 3:"}, // a continuation line is checked too
        {"Id,item,Rank\n,milk,2\n", "line 2:"},
        {"Id,item,Rank\n", "CSV must have at least one header and one data line."},
    };
    const std::string before = engine::ReadWholeFile(CataloguePath()).value();
    const std::filesystem::path csvPath = dataFolder() / "table.csv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        engine::WriteWholeFileAtomic(csvPath, c.csv);
        const std::string catalogueArg = CataloguePath().string();
        // Gives the option and its value as two arguments; the test below uses the form joined by
        // an equals sign.
        EXPECT_EQ(Run({csvPath.string(), "--catalogue", catalogueArg}), 1);
        EXPECT_NE(err.find(c.reported), std::string::npos) << err;
        // Compared inside the loop, so a case that did write is the one named by the trace.
        EXPECT_EQ(engine::ReadWholeFile(CataloguePath()).value(), before);
    }
}

TEST_F(GoodsCatalogueCsvTest, ToolRefusesBadUsageAndMissingFiles) {
    struct Case {
        std::vector<std::string_view> args;
        int code;
    };
    const std::string csvPath = (dataFolder() / "table.csv").string();
    // This table is valid, so the case that uses it can fail only through its missing catalogue.
    engine::WriteWholeFileAtomic(csvPath, std::string(kHeader) + "1,milk,Milk,1,1,1,1,1,1,\n");
    const std::string missingCsv = (dataFolder() / "none.csv").string();
    const std::string missingCatalogue = "--catalogue=" + (dataFolder() / "none.json").string();
    // The arguments are views, so the path strings above must outlive this array. A wrong command
    // line gives 2, a file that is not there gives 1, and asking for help gives 0.
    const Case cases[] = {
        {{}, 2},
        {{"a.csv", "b.csv"}, 2},
        {{"a.csv", "--catalogue"}, 2},
        {{"--bogus", "a.csv"}, 2},
        {{"--help"}, 0},
        {{missingCsv}, 1},
        {{csvPath, missingCatalogue}, 1},
    };
    const std::string before = engine::ReadWholeFile(CataloguePath()).value();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : std::string(c.args[0]));
        EXPECT_EQ(Run(c.args), c.code) << err;
    }
    EXPECT_EQ(engine::ReadWholeFile(CataloguePath()).value(), before);
}

// Same catalogue, other route: the loaded object is changed in place, and a cell that is not a
// number does not stop the update.
TEST_F(GoodsCatalogueCsvTest, UpdateCsvAppliesTheTextAssetLenientlyAndLogs) {
    // "abc" leaves the new record's rank at its default, which the row then takes.
    WriteContent("config/goods_catalogue.csv", std::string(kHeader) + "1,milk,,2,abc,3,0,0,0,t\n");
    const engine::Ref<Catalogue> catalogue = engine::AssetStore::Main().Load<Catalogue>(kDefaultCatalogueKey);
    ASSERT_TRUE(catalogue.IsAlive());
    // Loading may log as well; clearing here leaves only the lines of UpdateCSV to be checked.
    log().Clear();
    catalogue->UpdateCSV();
    const Catalogue::GoodsItemInfo& milk = catalogue->ListGoodsItemDisplayInfo()[0];
    // The fixture's rank was 1, so 0 shows that the default really replaced it, while the empty
    // name cell below left "Milk" alone.
    EXPECT_EQ(milk.Rank(), 0);
    EXPECT_EQ(milk.i(), 3);
    EXPECT_EQ(milk.LevelUnlock(), 2);
    EXPECT_EQ(milk.ItemName(), "Milk");
    EXPECT_TRUE(log().ContainsLine("Applied: goods_catalogue"));
}

TEST_F(GoodsCatalogueCsvTest, UpdateCsvWithoutTableOrWithBadTableChangesNothing) {
    // A catalogue made directly has no table reference, and then UpdateCSV returns without a word
    // in the log.
    const auto catalogue = engine::Object::New<Catalogue>();
    catalogue->UpdateCSV();
    EXPECT_EQ(log().Count(), 0);

    // A header with no data row is not a bad cell but a bad table, so here even the lenient route
    // throws.
    WriteContent("config/goods_catalogue.csv", kHeader);
    const engine::Ref<Catalogue> loaded = engine::AssetStore::Main().Load<Catalogue>(kDefaultCatalogueKey);
    ASSERT_TRUE(loaded.IsAlive());
    log().Clear();
    EXPECT_THROW(loaded->UpdateCSV(), CsvError);
    // The rank is still the fixture's 1: the exception came before any row was touched.
    EXPECT_EQ(loaded->ListGoodsItemDisplayInfo()[0].Rank(), 1);
    EXPECT_FALSE(log().Contains("Applied: "));
}

} // namespace
} // namespace Velmont::Stockvale
