#pragma once
// The goods catalogue's CSV table applied to its goods rows: the catalogue's own update command
// (GoodsItemAssetDatabase::UpdateCSV, defined in the .cpp) and the file import that the
// command-line tool runs.
//
// Choices:
// - UpdateCSV keeps the reader's lenient cell rule; the file import reads strictly, so a malformed
//   row (a number cell that does not parse, say) refuses the whole import with its line number and
//   the catalogue file is left untouched.
// - The file import reads the CSV file as UTF-8 (a leading byte-order mark, which spreadsheets
//   write, is skipped) and rewrites the catalogue file through ConfigAssetFile, so its sprite and
//   text references stay as they were and no picture is loaded.
// - Rows whose item names no goods row are skipped, as the command does; the import lists them so
//   the tool can say so.
// - The file import writes only over a goods catalogue: a JSON object with the goods list and no
//   key a catalogue does not have (any other file is refused, untouched). A missing file counts as
//   a new, empty catalogue. Nothing is written when no row was applied or when the text would not
//   change; a rewritten file keeps its permissions.

#include "game/core/csv_import/simple_csv_importer.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Velmont::Stockvale {

class GoodsItemAssetDatabase;

// The CSV table's key column.
inline constexpr std::string_view kGoodsCatalogueCsvKeyColumn = "Id";

struct GoodsCatalogueCsvResult {
    // Records read from the table, and those copied into a goods row.
    std::size_t records = 0;
    std::size_t applied = 0;
    // The items of the records that no goods row matched, in table order.
    std::vector<std::string> unmatched;
    // The catalogue file was rewritten (the file import only).
    bool written = false;
};

// Reads the table into GoodsItemCSV records and copies each into the first goods row whose sprite
// name equals its item, both lower-cased. CsvError for bad text, with the catalogue unchanged.
GoodsCatalogueCsvResult
ApplyGoodsCatalogueCsv(GoodsItemAssetDatabase& catalogue, std::string_view csvText,
                       SimpleCSVImporter::CellRule cells = SimpleCSVImporter::CellRule::Lenient);

// Applies the CSV file, strictly, to the catalogue's JSON file and writes that back atomically when
// a row was applied and the text changed. IoError for a file that cannot be read or written,
// CsvError for bad CSV text, engine::SerialError for a catalogue file that does not read,
// engine::InvalidOperationError for a file that is no goods catalogue; on any error the catalogue
// file is as it was. The catalogue types must be registered in the global registry
// (RegisterGameCoreTypes).
GoodsCatalogueCsvResult ImportGoodsCatalogueCsvFile(const std::filesystem::path& csvFile,
                                                    const std::filesystem::path& catalogueFile);

} // namespace Velmont::Stockvale
