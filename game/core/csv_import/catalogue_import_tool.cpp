/*
 * Parses the import tool's arguments, runs the goods catalogue import and turns its result into
 * messages and an exit code. Arguments are checked completely before any file is touched, and the
 * first problem ends the run with the usage text. After that, everything that can throw runs
 * inside one try block, so failures of the import become a message on the error stream and exit
 * code 1. Progress and skipped rows go to the output stream.
 */
#include "game/core/csv_import/catalogue_import_tool.h"

#include "engine/assets/content_root.h"
#include "engine/base/error.h"
#include "game/core/csv_import/goods_catalogue_csv.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace Velmont::Stockvale {

namespace {

constexpr std::string_view kToolName = "catalogue_import";
constexpr std::string_view kCatalogueOption = "--catalogue";
// Skipped rows named one by one before the rest are counted.
constexpr std::size_t kListedSkips = 5;

void PrintUsage(std::ostream& stream) {
    stream << "Usage: " << kToolName << " <csv file> [" << kCatalogueOption << " <catalogue json>]\n"
           << "Applies the goods catalogue table (columns Id, item, ItemName, LevelUnlock, Rank, i, ExpireDate,\n"
           << "SpoilRate, StoreUpgrade, tag) to the goods rows of the catalogue file, matched by sprite name.\n"
           << "The catalogue defaults to " << kDefaultCatalogueKey << " in the content folder.\n";
}

// Returns the exit code for bad usage, so the parser can report a problem and leave in one
// statement.
int UsageError(std::ostream& err, std::string_view problem) {
    err << kToolName << ": " << problem << "\n";
    PrintUsage(err);
    return 2;
}

} // namespace

int RunCatalogueImport(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    std::optional<std::filesystem::path> csvFile;
    std::optional<std::filesystem::path> catalogueFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Arguments are handled from left to right, so help wins over what follows it, but a
        // mistake before it is reported first.
        if (arg == "-h" || arg == "--help") {
            PrintUsage(out);
            return 0;
        }
        // The "=" is part of the prefix test, so an option that merely begins with the same
        // letters falls through to the unknown-option error.
        if (arg == kCatalogueOption || arg.starts_with(std::string(kCatalogueOption) + "=")) {
            std::string_view value;
            if (arg == kCatalogueOption) {
                if (i + 1 >= args.size())
                    return UsageError(err, "--catalogue needs a file");
                // Steps past the value so the loop does not read it again as the csv file. It is
                // taken as it stands, even when it begins with a dash.
                value = args[++i];
            } else {
                // The extra 1 skips the "=": "--catalogue=a.json" gives "a.json".
                value = arg.substr(kCatalogueOption.size() + 1);
            }
            if (value.empty())
                return UsageError(err, "--catalogue needs a file");
            if (catalogueFile.has_value())
                return UsageError(err, "--catalogue is given twice");
            catalogueFile = std::filesystem::path(value);
            continue;
        }
        // A lone "-" is not an option here; it is taken as a file name.
        if (arg.starts_with("-") && arg.size() > 1)
            return UsageError(err, "unknown option '" + std::string(arg) + "'");
        if (csvFile.has_value())
            return UsageError(err, "only one csv file is taken");
        csvFile = std::filesystem::path(arg);
    }
    if (!csvFile.has_value())
        return UsageError(err, "no csv file given");

    try {
        // Resolved inside the try block, so a failure to find the content folder is reported like
        // any other.
        if (!catalogueFile.has_value())
            catalogueFile = engine::ContentRoot::Resolve(engine::ContentRoot::Path(), kDefaultCatalogueKey);
        const GoodsCatalogueCsvResult result = ImportGoodsCatalogueCsvFile(*csvFile, *catalogueFile);
        out << "Applied " << result.applied << " of " << result.records << " rows of " << csvFile->string() << " to "
            << catalogueFile->string() << ".\n";
        // With 8 unmatched rows, 5 are named and the line after them counts 3 more.
        const std::size_t listed = std::min(result.unmatched.size(), kListedSkips);
        for (std::size_t i = 0; i < listed; ++i)
            out << "Skipped the row of \"" << result.unmatched[i] << "\": no goods row has that sprite name.\n";
        if (result.unmatched.size() > listed)
            out << "... and " << result.unmatched.size() - listed << " more rows without a goods row.\n";
        if (result.applied == 0) {
            err << kToolName << ": no row was applied; the catalogue was not changed.\n";
            return 1;
        }
        // Rows were applied but the resulting text equals the file's, which still counts as
        // success.
        if (!result.written)
            out << "The catalogue already holds these values; it was not rewritten.\n";
        // CsvError has its own handler, ahead of the general one, so that the message can name the
        // csv file.
        return 0;
    } catch (const CsvError& e) {
        err << kToolName << ": " << csvFile->string() << ": " << e.what() << "\nThe catalogue was not changed.\n";
    } catch (const std::exception& e) {
        err << kToolName << ": " << e.what() << "\nThe catalogue was not changed.\n";
    }
    return 1;
}

} // namespace Velmont::Stockvale
