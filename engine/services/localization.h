#pragma once
// The localisation tables: the selected locale, string tables per locale read from the content
// folder, and lookups of localised strings by reference.
//
// Content layout (under ContentRoot::Path()/localization/):
// - "locales.json": {"default": "en", "locales": [{"code": "en", "name": "English"}, ...]}; the
//   list gives AvailableLocales() in its order.
// - "<table>.<locale>.json": one string table of one locale, a JSON object of entry key -> text
//   ("ui.de.json" is table "ui" in locale "de"; a table name may itself hold dots).
// - "<table>.keys.json" (optional): entry key -> numeric id, for references that name the entry by
//   number; one per table, shared by its locales.
//
// Choices:
// - Initialisation starts on the first call of InitializationOperation(), SetSelectedLocale() or
//   GetLocalizedStringAsync(). It reads the locale list and selects, in this order, a locale set
//   before it, the list's default, the list's first locale (none for an empty or missing list). A
//   default that is not in the list, and a selected locale without any table, log one warning each.
//   The operation completes on a later frame (see PendingOperations), never in the calling frame.
// - Selecting a locale reads every table of that locale at once (the files are small); only the
//   selected locale's tables are kept. SelectedLocaleChanged is raised with the new code whenever
//   the selection changes, the first selection included.
// - GetLocalizedStringAsync resolves on a later frame, after initialisation, in the locale selected
//   then. A missing table, entry or locale logs one warning line (once per table and locale, or
//   entry and locale) and fails the operation with the caller's fallback as its result. Nothing here
//   throws for bad content: an unreadable file is logged and counts as missing.
// - TryGetLocalizedString reads synchronously once initialisation is done, without logging.
// - Texts are not formatted here: callers pass them to engine::Format with their arguments.
// - Main thread only. ResetForTesting (also registered with StaticResets) forgets everything.

#include "engine/assets/async_operation_handle.h"
#include "engine/base/event.h"
#include "engine/reflect/fwd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A reference to one entry of one table, the entry named by key or by numeric id (0: none).
class LocalizedStringRef {
public:
    LocalizedStringRef() = default;
    LocalizedStringRef(std::string table, std::string entryKey);
    LocalizedStringRef(std::string table, std::int64_t entryId);

    static void Reflect(TypeBuilder<LocalizedStringRef>& type);

    const std::string& TableName() const noexcept { return _table; }
    const std::string& EntryKey() const noexcept { return _entryKey; }
    std::int64_t EntryId() const noexcept { return _entryId; }
    // No table, or neither a key nor an id.
    bool IsEmpty() const noexcept { return _table.empty() || (_entryKey.empty() && _entryId == 0); }
    // "table/key" or "table/#id", for log lines.
    std::string ToString() const;

    bool operator==(const LocalizedStringRef&) const = default;

private:
    std::string _table;
    std::string _entryKey;
    std::int64_t _entryId = 0;
};

struct LocaleInfo {
    std::string code;
    std::string name;
    bool operator==(const LocaleInfo&) const = default;
};

class Localization {
public:
    static constexpr std::string_view kFolder = "localization";
    static constexpr std::string_view kLocaleListFile = "locales.json";

    // Starts initialisation on first call; the same operation afterwards.
    static AsyncOperationHandle<void> InitializationOperation();
    static bool IsInitialized();

    // The selected locale's code; empty when none is selected (before initialisation starts, or
    // without locales).
    static const std::string& SelectedLocale();
    // ArgumentError("code") when the code is not one of AvailableLocales(). Starts initialisation.
    static void SetSelectedLocale(std::string_view code);
    static std::vector<LocaleInfo> AvailableLocales();
    static bool IsLocaleAvailable(std::string_view code);
    static Event<const std::string&>& SelectedLocaleChanged();

    // The selected locale has that table (after initialisation).
    static bool IsTableLoaded(std::string_view table);
    // The selected locale's table holds the entry (after initialisation).
    static bool HasEntry(const LocalizedStringRef& ref);
    // True and `text` set when initialised and the entry exists; else false and `text` untouched.
    static bool TryGetLocalizedString(const LocalizedStringRef& ref, std::string& text);
    // Completes on a later frame with the text, or fails (logged) with `fallback` as the result.
    static AsyncOperationHandle<std::string> GetLocalizedStringAsync(const LocalizedStringRef& ref,
                                                                     std::string fallback = {});

    static void ResetForTesting();
};

// Registers LocalizedStringRef as a record, for scene data and configuration assets.
void RegisterLocalizationTypes(TypeRegistry& registry);

} // namespace engine
