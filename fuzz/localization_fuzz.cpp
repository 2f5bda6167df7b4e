// The localisation tables (engine/services Localization) read from any text: the input holds the locale
// list, the "ui" table of locale "en" and its keys file, parted by kPart, written to a content folder of
// its own. Initialisation, selecting each listed locale and lookups must never crash on bad content.

#include "engine/assets/content_root.h"
#include "engine/assets/pending_operations.h"
#include "engine/base/log.h"
#include "engine/services/localization.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view kPart = "\n=====\n";

// Set once at start-up, then used by every input and by the exit handler.
std::filesystem::path g_folder;

// The next part of `rest` (all of it when no kPart is left).
std::string_view TakePart(std::string_view& rest) {
    // For "a", kPart and "b", at is 1 and the rest starts at 1 + 7 = 8, the "b". A text that ends
    // in kPart leaves an empty rest, just as one without kPart does.
    const std::size_t at = rest.find(kPart);
    const std::string_view part = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + kPart.size());
    return part;
}

// An absent part deletes its file, or the one written for an earlier input would still be read.
// The temporary stream closes at the end of its statement, so the text is on file before the
// tables load.
void WriteOrRemove(const std::filesystem::path& path, std::string_view text, bool present) {
    std::error_code error;
    if (present)
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    else
        std::filesystem::remove(path, error);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    // /dev/shm is held in memory on Linux, which suits rewriting files for each input. The process
    // id keeps parallel runs out of each other's folder.
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
    g_folder = base / ("tillstorm-localization-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_folder / std::string(engine::Localization::kFolder));
    engine::ContentRoot::SetPath(g_folder);
    // Registered after g_folder was constructed, so it runs before that path is destroyed. The
    // error_code overload keeps a failed removal from throwing during exit.
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(g_folder, error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path folder = g_folder / std::string(engine::Localization::kFolder);
    const std::string_view locales = TakePart(rest);
    // Must be asked before the table is taken. Two separators in a row still count as a table, an
    // empty one, while a text without kPart gives only the locale list.
    const bool hasTable = !rest.empty();
    const std::string_view table = TakePart(rest);
    const bool hasKeys = !rest.empty();
    const std::string_view keys = TakePart(rest);
    WriteOrRemove(folder / std::string(engine::Localization::kLocaleListFile), locales, true);
    WriteOrRemove(folder / "ui.en.json", table, hasTable);
    WriteOrRemove(folder / "ui.keys.json", keys, hasKeys);

    // State from the previous input has to go before initialisation starts, or a result would
    // depend on the order of inputs and a crash might not repeat.
    engine::Localization::ResetForTesting();
    engine::PendingOperations::ResetForTesting();
    (void)engine::Localization::InitializationOperation();
    engine::PendingOperations::CompleteAllNow();
    std::string text;
    for (const engine::LocaleInfo& locale : engine::Localization::AvailableLocales()) {
        // The code comes from the input, while the only table file is the one for "en", so other
        // listed locales are looked up without a table file of their own.
        engine::Localization::SetSelectedLocale(locale.code);
        (void)engine::Localization::TryGetLocalizedString(engine::LocalizedStringRef("ui", "app_title"), text);
        (void)engine::Localization::TryGetLocalizedString(engine::LocalizedStringRef("ui", 1), text);
        (void)engine::Localization::GetLocalizedStringAsync(engine::LocalizedStringRef("ui", 2), "fallback");
        (void)engine::Localization::GetLocalizedStringAsync(engine::LocalizedStringRef("ui", "missing"));
        // Finishes this locale's asynchronous lookups before the next one is selected.
        engine::PendingOperations::CompleteAllNow();
    }
    return 0;
}
