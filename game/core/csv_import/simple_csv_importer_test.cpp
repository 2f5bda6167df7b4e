/*
 * Checks the CSV loader from outside: text goes in, and the records, the error line and the
 * message are compared, mostly through a record type declared here. A helper keys records by
 * "name" and leaves the registry option null, so its loads need the fixture's registration to
 * reach the global registry. The last two tests skip the loader and call the cell parser and the
 * member setters directly, where the result tells stored from ignored.
 */
#include "game/core/csv_import/simple_csv_importer.h"

#include "engine/base/culture.h"
#include "engine/base/file_io.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "game/core/common/goods_item.h"
#include "game/core/config/config_test_fixture.h"
#include "game/core/config/goods_item_asset_database.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velmont {
namespace {

using CellRule = SimpleCSVImporter::CellRule;

// A record with one member of each cell type, two lists, a member no cell converts to, a property
// that shadows a field of the same name, and a read-only property.
class CsvRow {
public:
    // Also the key column of the Load helper: the cell chooses the record and is stored as an
    // ordinary member too.
    std::string name;
    std::int32_t count = 0;
    float weight = 0.0f;
    double price = 0.0;
    bool fresh = false;
    std::vector<std::int32_t> numbers;
    std::vector<std::string> tags;
    GoodsItem goods;
    // A string, so any text would fit here. A cell the bool property refuses would show up in this
    // field if the importer ever fell back to it.
    std::string mode;
    // What the "mode" property was given.
    std::vector<bool> modeSets;

    bool Mode() const { return !modeSets.empty() && modeSets.back(); }
    // Appends instead of overwriting, so a test can tell "never called" (empty) from "called with
    // false", and can count the calls.
    void SetMode(bool value) { modeSets.push_back(value); }
    // Has no setter, which makes "doubled" read-only for the importer.
    std::int32_t Doubled() const { return count * 2; }

    // Header cells are matched against these names. "mode" is registered twice on purpose, once as
    // field and once as property; modeSets is left out, so no column can reach it.
    static void Reflect(engine::TypeBuilder<CsvRow>& type) {
        type.Field("name", &CsvRow::name)
            .Field("count", &CsvRow::count)
            .Field("weight", &CsvRow::weight)
            .Field("price", &CsvRow::price)
            .Field("fresh", &CsvRow::fresh)
            .Field("numbers", &CsvRow::numbers)
            .Field("tags", &CsvRow::tags)
            .Field("goods", &CsvRow::goods)
            .Field("mode", &CsvRow::mode)
            .Property("mode", &CsvRow::Mode, &CsvRow::SetMode)
            .Property("doubled", &CsvRow::Doubled);
    }
};

class SimpleCsvImporterTest : public testing::ConfigAssetTest {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        ConfigAssetTest::RegisterTypes(registry);
        registry.Register<CsvRow>("CsvRow");
    }

    static std::vector<CsvRow> Load(std::string_view csv, CellRule cells = CellRule::Lenient) {
        SimpleCSVImporter::Options options;
        options.cells = cells;
        return SimpleCSVImporter::LoadCsvData<CsvRow>(csv, "name", options);
    }
};

TEST_F(SimpleCsvImporterTest, ReadsAFileWithBlankShortAndLongLinesAndContinuations) {
    // As a spreadsheet writes it, with every kind of line end; the comments give the line numbers.
    const std::string csv = " name , count ,weight,price,fresh,numbers,tags,unknown\r\n" // 1: header, padded names
                            "\r\n"                                                       // 2: blank
                            "milk, 3 ,1.5,2.25,TRUE,1, a ,zzz,extra,cells\r\n"           // 3: extra cells dropped
                            " ,,,,,2,b\n"                                                // 4: continuation
                            "   \t \r"                                                   // 5: white space only
                            ",,,,,,c\r\n"                                                // 6: continuation
                            "bread,1\r\n"                                                // 7: short, padded
                            ",4";                                                        // 8: count is no list
    const std::filesystem::path file = dataFolder() / "rows.csv";
    engine::WriteWholeFileAtomic(file, csv);

    const std::vector<CsvRow> rows = Load(engine::ReadWholeFile(file).value());

    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "milk");
    EXPECT_EQ(rows[0].count, 3);
    // 1.5 and 2.25 are exact in binary, so plain equality is enough here.
    EXPECT_EQ(rows[0].weight, 1.5f);
    EXPECT_EQ(rows[0].price, 2.25);
    EXPECT_TRUE(rows[0].fresh);
    EXPECT_EQ(rows[0].numbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(rows[0].tags, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(rows[1].name, "bread");
    EXPECT_EQ(rows[1].count, 1) << "a continuation line does not set single-valued members";
    EXPECT_EQ(rows[1].weight, 0.0f);
    EXPECT_FALSE(rows[1].fresh);
    EXPECT_TRUE(rows[1].numbers.empty());
    EXPECT_TRUE(rows[1].tags.empty());
}

TEST_F(SimpleCsvImporterTest, ContinuationLineChangesNothingWithoutListMembers) {
    using Record = Stockvale::GoodsItemAssetDatabase::GoodsItemCSV;
    // The second data line has an empty Id, so cheese and 3 are offered to milk's record. Both
    // members hold single values, so they are skipped and no second record appears.
    const std::vector<Record> rows =
        SimpleCSVImporter::LoadCsvData<Record>("Id,item,Rank\n1,milk,2\n,cheese,3\n", "Id");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].item, "milk");
    EXPECT_EQ(rows[0].Rank, 2);
}

TEST_F(SimpleCsvImporterTest, LaterLineWithTheSameKeyStartsAFreshRecordInTheFirstPlace) {
    // Milk takes index 0 and bread index 1. The second milk line resets index 0 in place, then
    // stores count 3 and numbers {7}. The last line continues the record keyed most recently,
    // which is milk and not bread at the end of the list, giving {7, 8}.
    const std::vector<CsvRow> rows = Load("name,count,numbers\nmilk,1,1\nbread,2,\nmilk,3,7\n,,8\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "milk");
    EXPECT_EQ(rows[0].count, 3);
    EXPECT_EQ(rows[0].numbers, (std::vector<std::int32_t>{7, 8})) << "the first milk line's list is gone";
    EXPECT_EQ(rows[1].name, "bread");
    EXPECT_EQ(rows[1].count, 2);
}

TEST_F(SimpleCsvImporterTest, KeyColumnMissingFromTheHeaderIsTheFirstColumn) {
    // The header has no "Id", so "name" decides the records: the line ",2" has an empty first cell
    // and continues milk.
    const std::vector<CsvRow> rows =
        SimpleCSVImporter::LoadCsvData<CsvRow>("name,numbers\nmilk,1\n,2\nbread,3\n", "Id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].numbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(rows[1].name, "bread");
}

TEST_F(SimpleCsvImporterTest, LenientCellsThatDoNotConvertLeaveTheirMembers) {
    // Every cell after milk's key fails to convert or has no place to go, yet the load goes on.
    // The continuation line then shows that the record still accepts good cells.
    const std::vector<CsvRow> rows = Load("name,count,fresh,numbers,goods,mode,doubled\n"
                                          "milk,abc,maybe,x,[milk],maybe,9\n"
                                          ",,,5,,,\n"
                                          "bread,2,,,,true,\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].count, 0);
    EXPECT_FALSE(rows[0].fresh);
    // The refused "x" leaves no placeholder element, so 5 is the first entry.
    EXPECT_EQ(rows[0].numbers, (std::vector<std::int32_t>{5}));
    EXPECT_FALSE(rows[0].goods.IsValid());
    EXPECT_TRUE(rows[0].modeSets.empty());
    EXPECT_EQ(rows[0].mode, "") << "a property that does not take the cell does not fall back to the field";
    EXPECT_EQ(rows[1].modeSets, (std::vector<bool>{true})) << "the property comes before the field";
    EXPECT_EQ(rows[1].mode, "");
}

TEST_F(SimpleCsvImporterTest, StrictReadRefusesARowItCannotStoreAndNamesItsLine) {
    struct Case {
        const char* csv;
        std::size_t line;
        const char* message;
    };
    const Case cases[] = {
        {"name,count\n\nmilk,abc\n", 3, "line 3: column \"count\": \"abc\" is not a 32-bit integer"},
        {"name,count\nmilk,2147483648\n", 2, "line 2: column \"count\": \"2147483648\" is not a 32-bit integer"},
        {"name,weight\nmilk,1.5.2\n", 2, "line 2: column \"weight\": \"1.5.2\" is not a 32-bit float"},
        {"name,fresh\nmilk,yes\n", 2, "line 2: column \"fresh\": \"yes\" is not a boolean (True or False)"},
        {"name,numbers\r\nmilk,1\r\n,x\r\n", 3, "line 3: column \"numbers\": \"x\" is not a 32-bit integer"},
        {"name,count\nmilk,1\n,x\n", 3, "line 3: column \"count\": \"x\" is not a 32-bit integer"},
        {"name,doubled\nmilk,4\n", 2, "line 2: column \"doubled\" names a read-only property"},
        {"name,goods\nmilk,x\n", 2, "line 2: column \"goods\" names a member of a type that no cell converts to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        // Starts with one record, so the size check after the failure catches a cleared list as
        // well as an appended one.
        std::vector<CsvRow> rows(1);
        SimpleCSVImporter::Options options;
        options.cells = CellRule::Strict;
        try {
            SimpleCSVImporter::LoadCsvData(c.csv, "name", rows, options);
            ADD_FAILURE() << "no error";
        } catch (const CsvError& e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(rows.size(), 1u) << "nothing appended";
    }
    // Empty cells and columns without a member pass.
    EXPECT_EQ(Load("name,count,unknown\nmilk,,whatever\n", CellRule::Strict).size(), 1u);
}

TEST_F(SimpleCsvImporterTest, RefusesTextWithoutAHeaderAndADataLine) {
    // Each text has fewer than two lines that are not blank: none, a header alone, and a header
    // among lines of white space. The fault belongs to the whole text, so the line is 0.
    for (const char* csv : {"", "name,count", "\n  \nname,count\r\n\t\n"}) {
        SCOPED_TRACE(csv);
        try {
            Load(csv);
            ADD_FAILURE() << "no error";
        } catch (const CsvError& e) {
            EXPECT_STREQ(e.what(), "CSV must have at least one header and one data line.");
            EXPECT_EQ(e.Line(), 0u);
        }
    }
}

TEST_F(SimpleCsvImporterTest, ContinuationBeforeAnyKeyedLineFailsTheWholeLoad) {
    std::vector<CsvRow> rows(2);
    try {
        SimpleCSVImporter::LoadCsvData("name,count\nmilk,1\n", "name", rows);
        SimpleCSVImporter::LoadCsvData("name,count\n\n,3\nmilk,1\n", "name", rows);
        ADD_FAILURE() << "no error";
    } catch (const CsvError& e) {
        EXPECT_EQ(e.Line(), 3u);
    }
    EXPECT_EQ(rows.size(), 3u) << "only the first load appended";
}

TEST_F(SimpleCsvImporterTest, ParsesCellsOfEachTypeInTheInvariantCulture) {
    // A current culture with a decimal comma must not change how cells read.
    engine::Culture::SetCurrentForTesting(engine::Culture::Get("de-DE"));
    struct Case {
        std::type_index type;
        const char* text;
        std::optional<engine::Value> expected;
    };
    // "1,5" separates the cultures: German reads it as 1.5, the invariant culture as 15. The
    // lowest integer is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    const Case cases[] = {
        {typeid(std::int32_t), "42", engine::Value(std::int32_t{42})},
        {typeid(std::int32_t), "-7", engine::Value(std::int32_t{-7})},
        {typeid(std::int32_t), "+5", engine::Value(std::int32_t{5})},
        {typeid(std::int32_t), "-2147483648", engine::Value(std::int32_t{-2147483647 - 1})},
        {typeid(std::int32_t), "1.0", std::nullopt},
        {typeid(std::int32_t), "", std::nullopt},
        {typeid(float), "1.5", engine::Value(1.5f)},
        {typeid(float), "-2.5e2", engine::Value(-250.0f)},
        {typeid(float), "1,5", engine::Value(15.0f)}, // the invariant group separator
        {typeid(double), "0.1", engine::Value(0.1)},
        {typeid(double), "abc", std::nullopt},
        {typeid(bool), "True", engine::Value(true)},
        {typeid(bool), "fALSE", engine::Value(false)},
        {typeid(bool), "1", std::nullopt},
        {typeid(std::string), " kept as it is ", engine::Value(" kept as it is ")},
        {typeid(std::int64_t), "5", std::nullopt}, // not a cell type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type.name()) + " '" + c.text + "'");
        const std::optional<engine::Value> value = SimpleCSVImporter::ParseValue(c.type, c.text);
        // Stops the test on a mismatch, so c.expected can be dereferenced below whenever value is
        // set.
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value.has_value()) {
            // Compared apart from the value, so a float cell that came back as a double fails
            // whatever == makes of the two.
            EXPECT_EQ(value->Kind(), c.expected->Kind());
            EXPECT_TRUE(*value == *c.expected) << value->ToString();
        }
    }
}

TEST_F(SimpleCsvImporterTest, MemberOperationsSayWhetherTheyStoredTheCell) {
    // One record goes through all the calls, so the final checks also prove that the refused ones
    // changed nothing: count is still 6 after the append of "3" and the raw "x".
    CsvRow row;
    EXPECT_FALSE(SimpleCSVImporter::SetMemberValue(row, "count", "")) << "an empty cell";
    EXPECT_FALSE(SimpleCSVImporter::SetMemberValue(row, "missing", "1"));
    EXPECT_FALSE(SimpleCSVImporter::SetMemberValue(row, "numbers", "1")) << "lists are left to the append";
    EXPECT_TRUE(SimpleCSVImporter::SetMemberValue(row, "count", "6"));
    EXPECT_FALSE(SimpleCSVImporter::AppendToListOrArray(row, "count", "3")) << "not a list";
    EXPECT_TRUE(SimpleCSVImporter::AppendToListOrArray(row, "numbers", "3"));
    const engine::TypeInfo& type = engine::TypeRegistry::Global().Get<CsvRow>();
    // The value has the property's own type, so only the missing setter can explain the refusal.
    EXPECT_FALSE(SimpleCSVImporter::SetMemberRawValue(type, &row, "doubled", engine::Value(std::int32_t{1})));
    EXPECT_FALSE(SimpleCSVImporter::SetMemberRawValue(type, &row, "count", engine::Value("x"))) << "wrong kind";
    EXPECT_TRUE(SimpleCSVImporter::SetMemberRawValue(type, &row, "weight", engine::Value(0.5f)));
    EXPECT_EQ(row.count, 6);
    EXPECT_EQ(row.numbers, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(row.weight, 0.5f);
    // A null record throws instead of giving false. The type is passed explicitly because the
    // template form takes a reference and cannot express null.
    EXPECT_THROW(SimpleCSVImporter::SetMemberValue(type, nullptr, "count", "1"), engine::ArgumentNullError);
}

} // namespace
} // namespace Velmont
