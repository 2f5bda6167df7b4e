/*
 * Copies the rows of a CSV table into the goods rows of a catalogue, matching them by sprite name
 * without regard to letter case. ApplyGoodsCatalogueCsv does the matching for both callers.
 * UpdateCSV runs it on a catalogue in memory with the text asset that the catalogue holds.
 * ImportGoodsCatalogueCsvFile checks both files, loads the catalogue into a temporary object,
 * applies the table and saves only if a row was applied.
 */
#include "game/core/csv_import/goods_catalogue_csv.h"

#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/object.h"
#include "game/core/common/utils.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/csv_import/config_asset_file.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace Velmont::Stockvale {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The key of the goods rows, which every catalogue file has.
constexpr std::string_view kGoodsListKey = "_listGoodsItemDisplayInfo";

} // namespace

GoodsCatalogueCsvResult ApplyGoodsCatalogueCsv(GoodsItemAssetDatabase& catalogue, std::string_view csvText,
                                               SimpleCSVImporter::CellRule cells) {
    SimpleCSVImporter::Options options;
    options.cells = cells;
    // Read whole before any row changes, so a failure leaves the catalogue as it was.
    const std::vector<GoodsItemAssetDatabase::GoodsItemCSV> records =
        SimpleCSVImporter::LoadCsvData<GoodsItemAssetDatabase::GoodsItemCSV>(csvText, kGoodsCatalogueCsvKeyColumn,
                                                                             options);
    GoodsCatalogueCsvResult result;
    result.records = records.size();
    // A reference, not a copy: the changes below must land in the catalogue itself.
    std::vector<GoodsItemAssetDatabase::GoodsItemInfo>& rows = catalogue.ListGoodsItemDisplayInfo();
    // Records are applied in table order, so when two name the same item both go to the same row
    // and both count as applied.
    for (const GoodsItemAssetDatabase::GoodsItemCSV& record : records) {
        const std::string item = Utils::ExToLower(record.item);
        GoodsItemAssetDatabase::GoodsItemInfo* match = nullptr;
        for (GoodsItemAssetDatabase::GoodsItemInfo& row : rows) {
            if (Utils::ExToLower(row.ItemSpriteName()) == item) {
                // The pointer stays good because nothing adds or removes rows during the loop; the
                // break makes the first of several equal names win.
                match = &row;
                break;
            }
        }
        if (match == nullptr) {
            // Keeps the table's own spelling rather than the lower-cased one, so a message shows
            // what the author typed.
            result.unmatched.push_back(record.item);
            continue;
        }
        match->FromCsv(&record);
        ++result.applied;
    }
    return result;
}

// Does nothing without a live table. The result is dropped, so the log line appears even when no
// row matched.
void GoodsItemAssetDatabase::UpdateCSV() {
    if (!itemConfigCSV.IsAlive())
        return;
    ApplyGoodsCatalogueCsv(*this, itemConfigCSV->text());
    engine::Log::Info("Applied: " + itemConfigCSV->name());
}

GoodsCatalogueCsvResult ImportGoodsCatalogueCsvFile(const std::filesystem::path& csvFile,
                                                    const std::filesystem::path& catalogueFile) {
    const std::optional<std::string> bytes = engine::ReadWholeFile(csvFile);
    if (!bytes.has_value())
        throw engine::IoError("Cannot read '" + csvFile.string() + "'.");
    // A view into `bytes`, which must live until the table has been applied.
    std::string_view csv = *bytes;
    // Removed before parsing, since the mark would otherwise become part of the first column's
    // name.
    if (csv.starts_with(kByteOrderMark))
        csv.remove_prefix(kByteOrderMark.size());
    if (!engine::IsValidUtf8(csv))
        throw CsvError("the file is not UTF-8 text", 0);

    const std::unique_ptr<GoodsItemAssetDatabase> catalogue = engine::Object::New<GoodsItemAssetDatabase>();
    // Receives the error of the existence test. If the test itself fails, the file is not treated
    // as missing, and the code goes on to Read, which reports what it cannot open.
    std::error_code missing;
    if (!std::filesystem::exists(catalogueFile, missing) && !missing) {
        // A new catalogue has no goods row to apply a row to, so nothing is ever written here.
        return ApplyGoodsCatalogueCsv(*catalogue, csv, SimpleCSVImporter::CellRule::Strict);
    }
    const ConfigAssetFile file = ConfigAssetFile::Read(catalogueFile);
    const engine::TypeInfo& type = engine::TypeRegistry::Global().Get<GoodsItemAssetDatabase>();
    const std::vector<std::string> unknown = file.UnknownKeys(type);
    // An absent list gives an empty kind, which also differs from Array. When both conditions
    // fail, the message names the first unknown key rather than the list.
    if (file.KindOf(kGoodsListKey) != engine::DataKind::Array || !unknown.empty()) {
        throw engine::InvalidOperationError("'" + catalogueFile.string() + "' is not a goods catalogue (" +
                                            (unknown.empty() ? "it has no \"" + std::string(kGoodsListKey) + "\" list"
                                                             : "a catalogue has no \"" + unknown.front() + "\"") +
                                            ")");
    }
    // The file's values go in first, so the table overrides them and whatever it does not set is
    // kept.
    file.Overlay(*catalogue);
    GoodsCatalogueCsvResult result = ApplyGoodsCatalogueCsv(*catalogue, csv, SimpleCSVImporter::CellRule::Strict);
    // Without an applied row Save is not called, so even a file with different formatting stays as
    // it is and `written` remains false.
    if (result.applied > 0)
        result.written = file.Save(*catalogue);
    return result;
}

} // namespace Velmont::Stockvale
