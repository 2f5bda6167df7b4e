/*
 * Loads the locale list and the selected locale's string tables into one process-wide State and
 * answers lookups from it. Start reads the files and selects a locale within the call, but posts
 * the step that marks the state initialised, so lookups posted after it find it done. Synchronous
 * and posted lookups share Find, which yields either the text or a reason; Describe turns the
 * reason into a message and a key that limits repeated logging. A reset replaces the State and
 * raises the generation number, by which posted actions recognise that they are out of date.
 */
#include "engine/services/localization.h"

#include "engine/assets/content_root.h"
#include "engine/assets/pending_operations.h"
#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/static_reset.h"
#include "engine/reflect/serial_context.h"
#include "engine/serial/json_reader.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace engine {

// Leaves the id at 0, so lookups go by the key.
LocalizedStringRef::LocalizedStringRef(std::string table, std::string entryKey)
    : _table(std::move(table)), _entryKey(std::move(entryKey)) {}

// Leaves the key empty, which is what makes Find translate the id.
LocalizedStringRef::LocalizedStringRef(std::string table, std::int64_t entryId)
    : _table(std::move(table)), _entryId(entryId) {}

// The names are separate strings, so renaming a member does not by itself change the name it is
// registered under.
void LocalizedStringRef::Reflect(TypeBuilder<LocalizedStringRef>& type) {
    type.Field("_table", &LocalizedStringRef::_table)
        .Field("_entryKey", &LocalizedStringRef::_entryKey)
        .Field("_entryId", &LocalizedStringRef::_entryId);
}

// The key wins when both are set, as it does in Find. Table "ui" with only id 8 gives "ui/#8".
std::string LocalizedStringRef::ToString() const {
    if (!_entryKey.empty())
        return _table + "/" + _entryKey;
    return _table + "/#" + std::to_string(_entryId);
}

void RegisterLocalizationTypes(TypeRegistry& registry) {
    registry.Register<LocalizedStringRef>("LocalizedStringRef");
}

namespace {

constexpr std::string_view kLogPrefix = "[Localization] ";
constexpr std::string_view kTableSuffix = ".json";
constexpr std::string_view kKeysSuffix = ".keys.json";

// Everything a reset forgets. It is replaced as a whole by State(), so a new field needs a default
// that is right for "not started".
struct State {
    // Set at the beginning of Start, whereas initialized follows in the posted action. Between the
    // two, the locale and its tables are already filled in but Find still refuses lookups.
    bool started = false;
    bool initialized = false;
    AsyncOperationHandle<void> init;
    std::filesystem::path folder;
    std::vector<LocaleInfo> locales;
    std::string defaultCode;
    std::string selected;
    // Not checked when stored; Start passes over it if the list does not have it.
    std::string requested; // asked for before initialisation started
    // The selected locale's tables: table -> entry key -> text.
    std::map<std::string, std::map<std::string, std::string>, std::less<>> tables;
    // Numeric ids of each table that has a keys file, read on first use: table -> id -> key.
    std::map<std::string, std::map<std::int64_t, std::string>, std::less<>> ids;
    // Keys of the messages already logged. A reset empties the set, so the same message can appear
    // again afterwards.
    std::set<std::string> logged;
};

// Bumped by every reset, so an action posted before a reset finds the state it belonged to gone.
std::uint64_t g_generation = 0;

// The lambda runs once, on first use, and registers the reset together with creating the state.
// Resets assign into the same object, so a State reference taken earlier still refers to the
// current one.
State& GetState() {
    static std::unique_ptr<State>& state = []() -> std::unique_ptr<State>& {
        static std::unique_ptr<State> made = std::make_unique<State>();
        StaticResets::Add("engine.services.Localization", [] { Localization::ResetForTesting(); });
        return made;
    }();
    return *state;
}

// Lives outside State, so the reference that SelectedLocaleChanged hands out survives a reset;
// ResetForTesting resets the signal separately.
Signal<const std::string&>& ChangedSignal() {
    static Signal<const std::string&> signal;
    return signal;
}

// The key, not the text, decides whether a message is a repeat. ErrorOnce uses the same set, so a
// key logged by either function silences both.
void WarnOnce(const std::string& key, const std::string& text) {
    if (GetState().logged.insert(key).second)
        Log::Warning(std::string(kLogPrefix) + text);
}

void ErrorOnce(const std::string& key, const std::string& text) {
    if (GetState().logged.insert(key).second)
        Log::Error(std::string(kLogPrefix) + text);
}

// The file as a JSON object; none when it is missing, none (logged) when it is not a JSON object. The reader
// bounds the nesting, and nothing below recurses into the values.
std::optional<DataDocument> ReadObjectFile(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    try {
        DataDocument document = ParseJson(*bytes);
        if (document.Root().Kind() == DataKind::Object)
            return document;
        // Shares its key with the parse error below, so a file yields one line however often it is
        // read and whichever way it is bad.
        ErrorOnce("bad:" + path.string(), "Cannot read " + path.string() + ": expected a JSON object");
    } catch (const SerialError& e) {
        ErrorOnce("bad:" + path.string(), "Cannot read " + path.string() + ": " + e.what());
    }
    return std::nullopt;
}

// Fills in the default code and the locales without comparing them; Start does that once both are
// known.
void ReadLocaleList(State& state) {
    const std::filesystem::path path = state.folder / std::string(Localization::kLocaleListFile);
    const std::optional<DataDocument> document = ReadObjectFile(path);
    if (!document) {
        // ReadObjectFile is silent only about a missing file. A file that is there but unreadable
        // has been logged already, so it gets no second message.
        if (!FileExists(path)) {
            WarnOnce("no-locales", "No locale list at " + path.string() + "; every text keeps its default");
        }
        return;
    }
    const DataNode root = document->Root();
    // A default that is absent or not a text leaves defaultCode empty, and Start then turns to the
    // first locale.
    if (const DataNode code = root.Find("default"); code.Kind() == DataKind::String) {
        state.defaultCode = std::string(code.AsString());
    }
    const DataNode list = root.Find("locales");
    if (list.Kind() != DataKind::Array) {
        ErrorOnce("bad:" + path.string(), "Cannot read " + path.string() + ": \"locales\" must be an array");
        return;
    }
    // Makes the once-key differ for each bad entry, whose message text is the same. With a list of
    // bad, good, bad, the keys end in 0 and 2 and two lines are logged.
    std::size_t position = 0;
    for (const DataNode item : list.Children()) {
        const DataNode code = item.Find("code");
        if (code.Kind() != DataKind::String || code.AsString().empty()) {
            ErrorOnce("bad-locale:" + path.string() + ":" + std::to_string(position++),
                      "Skipping a locale without a \"code\" text in " + path.string());
            continue;
        }
        ++position;
        // The code doubles as the display name unless the entry has a "name" text.
        LocaleInfo info{std::string(code.AsString()), std::string(code.AsString())};
        if (const DataNode name = item.Find("name"); name.Kind() == DataKind::String)
            info.name = std::string(name.AsString());
        // Order is kept, since the first locale is the last resort in Start. A repeated code is
        // not filtered out.
        state.locales.push_back(std::move(info));
    }
}

// Exact comparison: "en" does not match "en-US".
bool Available(const State& state, std::string_view code) {
    for (const LocaleInfo& info : state.locales) {
        if (info.code == code)
            return true;
    }
    return false;
}

// Replaces all tables, so no text of the previous locale remains and pointers obtained from Find
// become invalid.
void LoadTables(State& state, const std::string& locale) {
    state.tables.clear();
    // For "de" this is ".de.json", 8 characters. "ui.de.json" has 10, so the first 2, "ui", are
    // the table name. The leading dot keeps a locale from matching the tail of a longer code.
    const std::string suffix = "." + locale + std::string(kTableSuffix);
    std::error_code error;
    std::filesystem::directory_iterator it(state.folder, error);
    if (error)
        return; // no folder: every table is missing, which lookups report
    for (const auto& entry : it) {
        const std::string file = entry.path().filename().string();
        // The size test comes first so that the subtraction cannot wrap round. Equal size is
        // refused too, because the table name would be empty.
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string table = file.substr(0, file.size() - suffix.size());
        const std::optional<DataDocument> document = ReadObjectFile(entry.path());
        // The table of an unreadable file is left out, and lookups report it as missing.
        if (!document)
            continue;
        std::map<std::string, std::string> texts;
        for (const DataNode value : document->Root().Children()) {
            const std::string key(value.Key());
            // Only the offending entry is dropped; the others of the table stay usable.
            if (value.Kind() != DataKind::String) {
                ErrorOnce("bad-entry:" + file + ":" + key,
                          "Skipping entry '" + key + "' of " + entry.path().string() + ": the text must be a string");
                continue;
            }
            texts.insert_or_assign(key, std::string(value.AsString())); // a repeated key: the last one wins
        }
        // A file with no usable entries still counts as a loaded table, so lookups in it miss the
        // entry and not the table.
        state.tables.emplace(table, std::move(texts));
    }
    if (state.tables.empty()) {
        WarnOnce("no-tables:" + locale, "No string table for locale '" + locale + "' in " + state.folder.string() +
                                            "; every text keeps its default");
    }
}

// Selecting the current locale again neither reloads nor announces anything. Otherwise the tables
// are loaded before the signal is raised, so handlers see the new locale's state.
void Select(State& state, const std::string& code) {
    if (state.selected == code)
        return;
    state.selected = code;
    LoadTables(state, code);
    // Handlers read a local copy, so one that selects another locale does not alter the text the
    // others receive.
    const std::string announced = code;
    ChangedSignal().Invoke(announced);
}

void Start() {
    State& state = GetState();
    if (state.started)
        return;
    // Set before anything that can call back: a handler of the change raised below may enter Start
    // again and must return at once. The operation is created early for the same reason, so such a
    // handler gets a valid handle.
    state.started = true;
    state.init = AsyncOperationHandle<void>::Create();
    // Fixed here until the next reset; a content root changed later has no effect on tables read
    // afterwards.
    state.folder = ContentRoot::Path() / std::string(Localization::kFolder);
    ReadLocaleList(state);
    std::string first;
    // A requested code that is not in the list falls through without a message here;
    // SetSelectedLocale throws for it once Start returns.
    if (!state.requested.empty() && Available(state, state.requested)) {
        first = state.requested;
    } else if (!state.defaultCode.empty() && Available(state, state.defaultCode)) {
        first = state.defaultCode;
    } else if (!state.locales.empty()) {
        first = state.locales.front().code;
    }
    // Comes after the choice because the message names the outcome. Default "fr" with locales "de"
    // and "en" warns that 'de' is used instead, unless an available locale had been requested.
    if (!state.defaultCode.empty() && !Available(state, state.defaultCode)) {
        WarnOnce("unknown-default",
                 "The default locale '" + state.defaultCode + "' is not in the locale list; " +
                     (first.empty() ? std::string("no locale is selected") : "'" + first + "' is used instead"));
    }
    // With nothing to select, no change is raised and lookups end in NoLocale.
    if (!first.empty())
        Select(state, first);
    const std::uint64_t generation = g_generation;
    PendingOperations::Post([generation, init = state.init] {
        if (generation != g_generation)
            return;
        // Set before completing the operation, so code that resumes on its completion can already
        // look up texts.
        GetState().initialized = true;
        init.Succeed();
    });
}

// Read once per table and kept across locale changes, because ids do not depend on the locale. A
// table without a keys file gets an empty map, which saves trying the file again. The returned
// reference stays valid as tables are added, since map nodes do not move.
const std::map<std::int64_t, std::string>& IdsOf(State& state, const std::string& table) {
    auto it = state.ids.find(table);
    if (it != state.ids.end())
        return it->second;
    std::map<std::int64_t, std::string> ids;
    const std::filesystem::path path = state.folder / (table + std::string(kKeysSuffix));
    if (const std::optional<DataDocument> document = ReadObjectFile(path)) {
        for (const DataNode value : document->Root().Children()) {
            const std::string key(value.Key());
            const std::optional<std::int64_t> id =
                value.Kind() == DataKind::Integer ? value.ToInt64() : std::optional<std::int64_t>();
            if (id) {
                // emplace keeps the first key met for an id. If "a" and "b" both have 5, id 5
                // means "a"; repeated entry keys in LoadTables work the other way round.
                ids.emplace(*id, key);
            } else {
                ErrorOnce("bad-id:" + path.string() + ":" + key,
                          "Skipping key '" + key + "' of " + path.string() + ": the id must be an integer");
            }
        }
    }
    return state.ids.emplace(table, std::move(ids)).first->second;
}

// Find tests the reasons in this order, and the first that applies is reported.
enum class Miss { None, NotInitialized, EmptyReference, NoLocale, NoTable, NoEntry };

// The entry's text in the selected locale, or why there is none.
Miss Find(State& state, const LocalizedStringRef& ref, const std::string*& text) {
    // Checked first, although Start has by then filled the tables, so that texts become visible no
    // earlier than the operation completes.
    if (!state.initialized)
        return Miss::NotInitialized;
    if (ref.IsEmpty())
        return Miss::EmptyReference;
    if (state.selected.empty())
        return Miss::NoLocale;
    auto table = state.tables.find(ref.TableName());
    if (table == state.tables.end())
        return Miss::NoTable;
    std::string key = ref.EntryKey();
    // With id 8 and a keys file holding "quit": 8, the key becomes "quit" and the search goes on
    // as if the reference had named it.
    if (key.empty()) {
        const auto& ids = IdsOf(state, ref.TableName());
        auto id = ids.find(ref.EntryId());
        if (id == ids.end())
            return Miss::NoEntry;
        key = id->second;
    }
    auto entry = table->second.find(key);
    if (entry == table->second.end())
        return Miss::NoEntry;
    // Points into the loaded tables and is good only until the next locale change or reset; the
    // callers copy the text at once.
    text = &entry->second;
    return Miss::None;
}

// The key sets how often the message appears. Table and entry keys include the locale, as in
// "table:shop@en", so the same gap is logged again after switching locale.
std::string Describe(Miss miss, const State& state, const LocalizedStringRef& ref, std::string& onceKey) {
    switch (miss) {
    case Miss::NotInitialized:
        onceKey = "not-initialized";
        return "The localisation is not initialised; the default text stays in use";
    case Miss::EmptyReference:
        onceKey = "empty";
        return "Empty string reference; the default text stays in use";
    case Miss::NoLocale:
        onceKey = "no-locale";
        return "No locale is selected; the default text stays in use";
    case Miss::NoTable:
        onceKey = "table:" + ref.TableName() + "@" + state.selected;
        return "Missing table '" + ref.TableName() + "' for locale '" + state.selected +
               "'; the default text stays in use";
    // Stands for NoEntry; the caller passes a miss here, not None.
    default:
        onceKey = "entry:" + ref.ToString() + "@" + state.selected;
        return "Missing entry '" + ref.ToString() + "' for locale '" + state.selected +
               "'; the default text stays in use";
    }
}

} // namespace

AsyncOperationHandle<void> Localization::InitializationOperation() {
    Start();
    return GetState().init;
}

bool Localization::IsInitialized() {
    return GetState().initialized;
}

// Refers to the live state, so the text changes with the next selection; copy it to remember a
// locale.
const std::string& Localization::SelectedLocale() {
    return GetState().selected;
}

void Localization::SetSelectedLocale(std::string_view code) {
    State& state = GetState();
    if (!state.started) {
        // Chosen by Start, which raises the change for it.
        state.requested = std::string(code);
        Start();
        // Start may have settled on another locale because the code is unknown. Then the check
        // below throws, with that other locale already selected.
        if (state.selected == code)
            return;
    }
    if (!Available(state, code)) {
        throw ArgumentError("The locale \"" + std::string(code) + "\" is not one of the available locales.", "code");
    }
    Select(state, std::string(code));
}

// A copy of the list, which is empty until initialisation has started.
std::vector<LocaleInfo> Localization::AvailableLocales() {
    return GetState().locales;
}

bool Localization::IsLocaleAvailable(std::string_view code) {
    return Available(GetState(), code);
}

Event<const std::string&>& Localization::SelectedLocaleChanged() {
    return ChangedSignal();
}

bool Localization::IsTableLoaded(std::string_view table) {
    const State& state = GetState();
    return state.initialized && state.tables.find(table) != state.tables.end();
}

// For a reference by id this may read the table's keys file, on first use.
bool Localization::HasEntry(const LocalizedStringRef& ref) {
    const std::string* text = nullptr;
    return Find(GetState(), ref, text) == Miss::None;
}

bool Localization::TryGetLocalizedString(const LocalizedStringRef& ref, std::string& text) {
    const std::string* found = nullptr;
    if (Find(GetState(), ref, found) != Miss::None)
        return false;
    text = *found;
    return true;
}

AsyncOperationHandle<std::string> Localization::GetLocalizedStringAsync(const LocalizedStringRef& ref,
                                                                        std::string fallback) {
    Start();
    auto handle = AsyncOperationHandle<std::string>::Create();
    // Remembered together with copies of the reference and the fallback, as the caller's own may
    // be gone when the action runs.
    const std::uint64_t generation = g_generation;
    // Posted after the initialisation's completion, so it runs after it.
    PendingOperations::Post([generation, handle, ref, fallback = std::move(fallback)]() mutable {
        // A reset in between still completes the handle, with the fallback, so that whoever waits
        // on it is released.
        if (generation != g_generation) {
            handle.Fail("The localisation was reset.", std::move(fallback));
            return;
        }
        State& state = GetState();
        const std::string* text = nullptr;
        // Looked up now and not when asked, so a locale selected in the meantime applies.
        const Miss miss = Find(state, ref, text);
        if (miss == Miss::None) {
            handle.Succeed(*text);
            return;
        }
        std::string onceKey;
        const std::string reason = Describe(miss, state, ref, onceKey);
        // Repeats are left out of the log only; the handle below still fails with the reason and
        // its own fallback.
        WarnOnce(onceKey, reason);
        handle.Fail(reason, std::move(fallback));
    });
    return handle;
}

void Localization::ResetForTesting() {
    // Posted actions hold the old number and stop when they compare it, so they cannot mark the
    // fresh state as initialised.
    ++g_generation;
    GetState() = State();
    ChangedSignal().ResetForTesting();
}

} // namespace engine
