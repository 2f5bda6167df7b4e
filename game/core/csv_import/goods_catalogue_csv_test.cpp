/*
 * Checks the import of a CSV table of goods into the JSON catalogue by two routes: the
 * command-line tool, which rejects a malformed table and rewrites the file, and UpdateCSV on a
 * loaded catalogue, which tolerates cells it cannot parse. The tests start from the small
 * catalogue that SetUp writes, supply a table, run one of the routes and look at the exit code,
 * the printed text, the log or the stored rows. Many of them read the file before and after as raw
 * bytes, because an import that is refused or has nothing to change must leave it exactly as it
 * was.
 */
#include "engine/assets/asset_store.h"
#include "engine/base/file_io.h"
#include "game/core/config/config_test_fixture.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/csv_import/catalogue_import_tool.h"
#include "game/core/csv_import/goods_catalogue_csv.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace Velmont::Stockvale {
namespace {

using Catalogue = GoodsItemAssetDatabase;

// Ends with a newline so that a test can append rows directly. A row such as
// "1,milk,Milk,1,1,1,1,1,1," fills all ten columns, the last comma leaving the tag empty.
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

// Gives each test its own catalogue on disk and a way to run the tool in-process, so exit codes
// and messages can be checked without starting another program.
class GoodsCatalogueCsvTest : public testing::ConfigAssetTest {
protected:
    // The base set-up has to run first, since the files below are written under the content root
    // that the fixture provides.
    void SetUp() override {
        ConfigAssetTest::SetUp();
        // These are the sprites that the catalogue refers to; the first test expects the milk and
        // bill references to be alive after the rewrite.
        for (const char* name : {"milk", "cash", "bill"})
            WriteContent(std::string("sprites/") + name + ".sprite.json",
                         R"({"rect": {"x": 0, "y": 0, "width": 4, "height": 4}})");
        // Stored under the default key, so a run without --catalogue and a load through the asset
        // store both reach this same file.
        WriteContent(std::string(kDefaultCatalogueKey), kCatalogueJson);
    }

    std::filesystem::path CataloguePath() const { return contentRoot() / kDefaultCatalogueKey; }

    // Runs the tool; `out` and `err` get what it printed.
    int Run(std::vector<std::string_view> args) {
        // Fresh streams for each run, so a message left by an earlier run cannot satisfy a later
        // check.
        std::ostringstream outStream;
        std::ostringstream errStream;
        const int code = RunCatalogueImport(args, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return code;
    }

    // Both hold the text of the latest Run only; a test that runs the tool twice must check the
    // first output before the second call.
    std::string out;
    std::string err;
};

// Covers the whole successful path: matching rows, writing the file in its fixed shape, then
// loading that file as the game does. "MILK" has to find the sprite name "milk" and "bread" has to
// find "Bread", so the match ignores case.
TEST_F(GoodsCatalogueCsvTest, ImportUpdatesMatchingRowsAndKeepsTheFileLoadable) {
    // With the byte-order mark a spreadsheet writes first, before a member's column.
    const std::string table = "\xEF\xBB\xBF"
                              "item,Id,ItemName,LevelUnlock,Rank,i,ExpireDate,SpoilRate,StoreUpgrade,tag\n"
                              "MILK,1,Fresh milk,3,2,1,4,10,0,dairy\n"
                              "bread,2,,5,3,2,3,0,1,\n"
                              "cheese,3,Cheese,1,1,1,1,1,1,x\n";
    // The importer's Trim does not count U+FEFF as white space, so a mark left in the text would
    // stay glued to "item" and that column would find no member.
    WriteContent("config/goods_catalogue.csv", table);
    const std::string csvPath = (contentRoot() / "config/goods_catalogue.csv").string();

    // ASSERT rather than EXPECT, because every later check reads the file this run should have
    // written.
    ASSERT_EQ(Run({csvPath}), 0) << err; // the default catalogue, under the content root
    EXPECT_NE(out.find("Applied 2 of 3 rows"), std::string::npos) << out;
    EXPECT_NE(out.find("\"cheese\""), std::string::npos) << "the row without a goods row is named: " << out;

    const std::string text = engine::ReadWholeFile(CataloguePath()).value();
    // ordered_json keeps keys in file order, whereas the plain json type sorts them and would hide
    // a wrong order.
    const nlohmann::ordered_json file = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : file.items())
        keys.push_back(item.key());
    // The input had four of these seven keys; the three lists it lacked are written as well.
    EXPECT_EQ(keys, (std::vector<std::string>{"itemConfigCSV", "_listGoodsItemDisplayInfo", "_listPaymentInfo",
                                              "_listPowerUpInfo", "_listMiscItemInfo", "_listBagItemInfo",
                                              "_listCustomerMoodInfo"}));
    // The input row had twelve keys. "_comment" is dropped and six members it did not mention are
    // added, which gives the seventeen expected here.
    const nlohmann::ordered_json& milk = file["_listGoodsItemDisplayInfo"][0];
    keys.clear();
    for (const auto& item : milk.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"_itemName", "_itemSpriteName", "_item", "_itemSprite", "_itemPackedSprite",
                                        "_itemRottenSprite", "_category", "_price", "_rank", "_i", "_levelUnlock",
                                        "_expireDate", "_spoilRate", "_storeUpgrade", "_size", "_hasPriceTag", "_tag"}))
        << "declaration order; the unknown key is gone";
    // The reference must come back as the key and type it was read from, not as the content of the
    // sprite.
    EXPECT_EQ(milk["_itemSprite"],
              nlohmann::ordered_json::parse(R"({"$asset": "sprites/milk.sprite.json", "$type": "Sprite"})"));
    EXPECT_EQ(file["itemConfigCSV"], nlohmann::ordered_json::parse(R"({"$asset": "config/goods_catalogue.csv"})"));
    // Checked on the raw text, as parsing would hide the digits. Widening the float 0.1 to a
    // double before printing would give about 0.10000000149.
    EXPECT_NE(text.find("\"_price\": 0.1,"), std::string::npos) << "a float keeps its text";
    EXPECT_NE(text.find("\"_durationInMinute\": 7.3"), std::string::npos);

    // The game reads the rewritten file with every reference in place.
    const engine::Ref<Catalogue> catalogue = engine::AssetStore::Main().Load<Catalogue>(kDefaultCatalogueKey);
    ASSERT_TRUE(catalogue.IsAlive());
    // Goods are looked up by type and level, while the table matched them by sprite name; level 1
    // is the first of the two milk rows.
    const Catalogue::GoodsItemInfo* fresh = catalogue->GetItemInfo(GoodsItem("milk", 1));
    ASSERT_NE(fresh, nullptr);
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
    // The row's LevelUnlock to StoreUpgrade cells are 5,3,2,3,0,1, so the expected rank 3 replaces
    // the 4 from the JSON.
    const Catalogue::GoodsItemInfo* bread = catalogue->GetItemInfo(GoodsItem("bread", 2));
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(bread->ItemName(), "Bread") << "an empty display name cell keeps the row's (empty) name";
    EXPECT_EQ(bread->Rank(), 3);
    EXPECT_EQ(bread->Tag(), "") << "the tag is taken even when empty";
    const Catalogue::GoodsItemInfo* secondMilk = catalogue->GetItemInfo(GoodsItem("milk", 2));
    ASSERT_NE(secondMilk, nullptr);
    EXPECT_EQ(secondMilk->Rank(), 9) << "only the first row of a sprite name";
    const Catalogue::PaymentInfo* cash = catalogue->GetAssetInfo(PaymentType::Bill);
    ASSERT_NE(cash, nullptr);
    // The size is asserted first because the next lines index element 0. This sprite sits inside a
    // list of pairs within a list, the deepest reference in the sample.
    ASSERT_EQ(cash->ListBillValueSprites().size(), 1u);
    ASSERT_TRUE(cash->ListBillValueSprites()[0].Value.IsAlive());
    EXPECT_EQ(cash->ListBillValueSprites()[0].Value->name(), "bill");
    EXPECT_TRUE(catalogue->ItemConfigCSV().IsAlive());
}

// One bad cell anywhere must stop the whole import: in the first case the milk row is valid and
// comes earlier, yet it may not reach the file either.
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
    // The table lies outside the content root, and the catalogue is named explicitly, so this also
    // covers the --catalogue option with a separate value.
    const std::filesystem::path csvPath = dataFolder() / "table.csv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        engine::WriteWholeFileAtomic(csvPath, c.csv);
        const std::string catalogueArg = CataloguePath().string();
        EXPECT_EQ(Run({csvPath.string(), "--catalogue", catalogueArg}), 1);
        EXPECT_NE(err.find(c.reported), std::string::npos) << err;
        EXPECT_EQ(engine::ReadWholeFile(CataloguePath()).value(), before);
    }
}

// Separates the exit codes: 2 for a wrong command line, 1 for files that cannot be used, 0 for a
// request for help.
TEST_F(GoodsCatalogueCsvTest, ToolRefusesBadUsageAndMissingFiles) {
    struct Case {
        // These are views, so the strings they point to must outlive the table of cases; that is
        // why the paths below are named variables and not temporaries.
        std::vector<std::string_view> args;
        int code;
    };
    const std::string csvPath = (dataFolder() / "table.csv").string();
    // A valid table, so that the case with the missing catalogue can fail for no other reason.
    engine::WriteWholeFileAtomic(csvPath, std::string(kHeader) + "1,milk,Milk,1,1,1,1,1,1,\n");
    const std::string missingCsv = (dataFolder() / "none.csv").string();
    const std::string missingCatalogue = "--catalogue=" + (dataFolder() / "none.json").string();
    // The usage cases are, in order, no argument, two tables, an option without its value and an
    // unknown option. The last case passes the option in its "--catalogue=path" form.
    const Case cases[] = {
        {{}, 2},         {{"a.csv", "b.csv"}, 2}, {{"a.csv", "--catalogue"}, 2},    {{"--bogus", "a.csv"}, 2},
        {{"--help"}, 0}, {{missingCsv}, 1},       {{csvPath, missingCatalogue}, 1},
    };
    const std::string before = engine::ReadWholeFile(CataloguePath()).value();
    for (const Case& c : cases) {
        // The first case has no arguments, so element 0 may be read only after the check for
        // empty.
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : std::string(c.args[0]));
        EXPECT_EQ(Run(c.args), c.code) << err;
    }
    EXPECT_EQ(engine::ReadWholeFile(CataloguePath()).value(), before);
}

// The same kind of cell that makes the tool fail is tolerated here: the rest of the row is still
// applied.
TEST_F(GoodsCatalogueCsvTest, UpdateCsvAppliesTheTextAssetLenientlyAndLogs) {
    // "abc" leaves the new record's rank at its default, which the row then takes.
    WriteContent("config/goods_catalogue.csv", std::string(kHeader) + "1,milk,,2,abc,3,0,0,0,t\n");
    const engine::Ref<Catalogue> catalogue = engine::AssetStore::Main().Load<Catalogue>(kDefaultCatalogueKey);
    ASSERT_TRUE(catalogue.IsAlive());
    // Drops whatever loading the catalogue logged, so the line found below must come from
    // UpdateCSV.
    log().Clear();
    catalogue->UpdateCSV();
    const Catalogue::GoodsItemInfo& milk = catalogue->ListGoodsItemDisplayInfo()[0];
    // The JSON gave this row rank 1, so 0 proves that the record's default was copied over it and
    // not that the cell was skipped.
    EXPECT_EQ(milk.Rank(), 0);
    EXPECT_EQ(milk.i(), 3);
    EXPECT_EQ(milk.LevelUnlock(), 2);
    // The name cell is empty, and an empty name keeps the one already stored.
    EXPECT_EQ(milk.ItemName(), "Milk");
    EXPECT_TRUE(log().ContainsLine("Applied: goods_catalogue"));
}

// Two different outcomes: a catalogue with no table attached returns quietly, while a table
// without data lines throws.
TEST_F(GoodsCatalogueCsvTest, UpdateCsvWithoutTableOrWithBadTableChangesNothing) {
    const auto catalogue = engine::Object::New<Catalogue>();
    catalogue->UpdateCSV();
    EXPECT_EQ(log().Count(), 0);

    WriteContent("config/goods_catalogue.csv", kHeader);
    const engine::Ref<Catalogue> loaded = engine::AssetStore::Main().Load<Catalogue>(kDefaultCatalogueKey);
    ASSERT_TRUE(loaded.IsAlive());
    log().Clear();
    // A header alone is fewer than the two non-blank lines LoadCsvRecords needs. That is an error
    // even in lenient reading, and it comes before any goods row is touched, so the rank stays 1.
    EXPECT_THROW(loaded->UpdateCSV(), CsvError);
    EXPECT_EQ(loaded->ListGoodsItemDisplayInfo()[0].Rank(), 1);
    EXPECT_FALSE(log().Contains("Applied: "));
}

// Guards against a mistyped --catalogue path: any other JSON file must be refused and kept,
// although the table itself is valid.
TEST_F(GoodsCatalogueCsvTest, ToolWritesOnlyOverAGoodsCatalogue) {
    const std::string csvPath = (dataFolder() / "table.csv").string();
    engine::WriteWholeFileAtomic(csvPath, std::string(kHeader) + "1,milk,Milk,1,1,1,1,1,1,\n");
    struct Case {
        const char* name;
        std::string json;
        const char* why;
    };
    // An unknown key at the top level is refused, unlike the unknown key inside a goods row, which
    // the first test expects to be dropped. An empty goods list is accepted as a list, so the
    // fourth case is refused for its extra key.
    const Case cases[] = {
        {"another asset", R"({"_tutorialMapCount": 5, "_saveFileName": "TillstormSave"})", "a catalogue has no"},
        {"no goods list", "{}", "it has no \"_listGoodsItemDisplayInfo\" list"},
        {"goods list of another kind", R"({"_listGoodsItemDisplayInfo": {"milk": 1}})", "it has no"},
        {"a key beside the goods", R"({"_listGoodsItemDisplayInfo": [], "_tutorialMapCount": 5})",
         "a catalogue has no \"_tutorialMapCount\""},
        {"an array", "[]", "holds one JSON object"},
    };
    const std::filesystem::path other = dataFolder() / "other.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::WriteWholeFileAtomic(other, c.json);
        EXPECT_EQ(Run({csvPath, "--catalogue", other.string()}), 1);
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_EQ(engine::ReadWholeFile(other), c.json);
    }
}

// A run that applies no row fails, whereas a run whose rows all match what is stored succeeds;
// neither may write.
TEST_F(GoodsCatalogueCsvTest, ToolWritesNothingWhenNoRowAppliesOrNothingChanges) {
    const std::filesystem::path csv = dataFolder() / "table.csv";
    const std::string catalogue = CataloguePath().string();
    const std::string before = engine::ReadWholeFile(CataloguePath()).value();

    engine::WriteWholeFileAtomic(csv, std::string(kHeader) + "1,cheese,Cheese,1,1,1,1,1,1,\n");
    EXPECT_EQ(Run({csv.string(), "--catalogue", catalogue}), 1);
    EXPECT_NE(out.find("Applied 0 of 1 rows"), std::string::npos) << out;
    EXPECT_NE(err.find("no row was applied"), std::string::npos) << err;
    EXPECT_EQ(engine::ReadWholeFile(CataloguePath()), before);
    // A path that does not exist must not be created as a side effect of the failed import.
    const std::filesystem::path fresh = dataFolder() / "new.json";
    EXPECT_EQ(Run({csv.string(), "--catalogue", fresh.string()}), 1) << "a new catalogue has no goods row";
    EXPECT_FALSE(std::filesystem::exists(fresh));

    // A change is written and the file keeps its permissions; the same import again writes nothing.
    std::filesystem::permissions(CataloguePath(), std::filesystem::perms(0640));
    // LevelUnlock goes from 1 to 7, so the content really differs and the file has to be written.
    engine::WriteWholeFileAtomic(csv, std::string(kHeader) + "1,milk,Milk,7,1,1,1,1,1,\n");
    EXPECT_EQ(Run({csv.string(), "--catalogue", catalogue}), 0) << err;
    const std::string changed = engine::ReadWholeFile(CataloguePath()).value();
    EXPECT_NE(changed, before);
    // Writing by replacement creates a new file, so the mode 0640 survives only if it is carried
    // over.
    EXPECT_EQ(std::filesystem::status(CataloguePath()).permissions() & std::filesystem::perms::mask,
              std::filesystem::perms(0640));
    // The inode number tells a file that was left alone from one replaced by an identical copy,
    // which comparing the bytes cannot do.
    struct stat first {};
    ASSERT_EQ(::stat(CataloguePath().c_str(), &first), 0);
    EXPECT_EQ(Run({csv.string(), "--catalogue", catalogue}), 0) << err;
    EXPECT_NE(out.find("it was not rewritten"), std::string::npos) << out;
    struct stat second {};
    ASSERT_EQ(::stat(CataloguePath().c_str(), &second), 0);
    EXPECT_EQ(second.st_ino, first.st_ino) << "an atomic write would have replaced the file";
    EXPECT_EQ(engine::ReadWholeFile(CataloguePath()), changed);
}

// Keeps the output readable for a large table that mostly does not match: the first five skipped
// rows are named and the others only counted.
TEST_F(GoodsCatalogueCsvTest, ManySkippedRowsAreSummarised) {
    // One row that applies, so the run ends with 0. The Ids run from 0 to 1000 without repeats, so
    // no row replaces another.
    std::string table = std::string(kHeader) + "0,milk,Milk,1,1,1,1,1,1,\n";
    for (int i = 1; i <= 1000; ++i)
        table += std::to_string(i) + ",gone" + std::to_string(i) + ",,1,1,1,1,1,1,\n";
    const std::filesystem::path csv = dataFolder() / "table.csv";
    engine::WriteWholeFileAtomic(csv, table);
    EXPECT_EQ(Run({csv.string(), "--catalogue", CataloguePath().string()}), 0) << err;
    std::size_t skipped = 0;
    for (std::size_t at = out.find("Skipped the row of"); at != std::string::npos;
         at = out.find("Skipped the row of", at + 1))
        ++skipped;
    EXPECT_EQ(skipped, 5u) << out;
    // The closing quote matters, as "gone5" without it would also match "gone50". With 1000
    // skipped rows and five named, 995 remain for the summary.
    EXPECT_NE(out.find("Skipped the row of \"gone5\""), std::string::npos) << out;
    EXPECT_NE(out.find("... and 995 more rows without a goods row."), std::string::npos) << out;
}

// The shipped table imports onto the shipped catalogue without a change: the tracked content is
// what the tool makes of it.
TEST_F(GoodsCatalogueCsvTest, ShippedTableLeavesTheShippedCatalogueAsItIs) {
    const std::filesystem::path shipped = TILLSTORM_SHIPPED_CONTENT_DIR;
    const std::filesystem::path copy = dataFolder() / "GoodsCatalogue.json";
    const std::optional<std::string> tracked = engine::ReadWholeFile(shipped / "config/GoodsCatalogue.json");
    ASSERT_TRUE(tracked.has_value());
    // The tool runs on a copy, so a failing test cannot alter the shipped file.
    engine::WriteWholeFileAtomic(copy, *tracked);
    EXPECT_EQ(Run({(shipped / "config/GoodsCatalogue.csv").string(), "--catalogue", copy.string()}), 0) << err;
    EXPECT_NE(out.find("Applied 6 of 6 rows"), std::string::npos) << out;
    EXPECT_NE(out.find("it was not rewritten"), std::string::npos) << out;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
    EXPECT_TRUE(engine::ReadWholeFile(copy) == tracked) << "the import changed the shipped catalogue";
}

} // namespace
} // namespace Velmont::Stockvale
