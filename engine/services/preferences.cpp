/*
 * Keeps one process-wide map of string preferences behind a mutex, filled from a JSON file on
 * first use and written back only by Save(). The operations that read or change entries take the
 * lock and then call EnsureLoaded(), so the file is read before the map is touched. Changes stay
 * in memory and raise the dirty flag, without which Save() writes nothing. A reset lowers the
 * loaded flag, so the next use reads the disk again.
 */
#include "engine/base/utf8.h"
#include "engine/services/preferences.h"

#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/services/data_folder.h"
#include "engine/services/store_file.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

struct PreferencesState {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    // Set by the load and reused by Save(), so it has a meaning only while loaded is true.
    std::filesystem::path file;
    // std::less<> lets find() take a string_view without building a std::string. The sorted order
    // is also the order of the keys in the saved file, since ordered_json keeps the order of
    // insertion.
    std::map<std::string, std::string, std::less<>> values;
};

PreferencesState& State() {
    static PreferencesState state;
    return state;
}

// The entries of the file's text, or the reason it cannot be used.
std::optional<std::map<std::string, std::string, std::less<>>> Parse(const std::string& text, std::string& reason) {
    // With exceptions off, a syntax error gives a discarded value instead of a throw. Extra text
    // after the closing brace is such an error too.
    const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        reason = "not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [key, value] : document.items()) {
        // One value of another type rejects the whole file: {"a": "1", "b": 5} yields no entries
        // at all, not just "a".
        if (!value.is_string()) {
            reason = "the value of '" + detail::EscapeForLog(key) + "' is not a text";
            return std::nullopt;
        }
        values[key] = value.get<std::string>();
    }
    return values;
}

// The caller must hold state.mutex. The work is done on locals and the state is assigned only at
// the end, so an exception on the way leaves loaded false and the next call tries again.
void EnsureLoaded(PreferencesState& state) {
    if (state.loaded)
        return;
    std::filesystem::path file = DataFolder::File(Preferences::kFileName);
    std::map<std::string, std::string, std::less<>> values;
    if (FileExists(file)) {
        std::string reason;
        std::optional<std::map<std::string, std::string, std::less<>>> parsed;
        if (std::optional<std::string> text = ReadWholeFile(file)) {
            // An empty file holds no preferences; it cannot hide anything worth keeping.
            parsed = text->empty() ? std::make_optional(decltype(values){}) : Parse(*text, reason);
        } else {
            reason = "it cannot be read";
        }
        if (parsed) {
            values = std::move(*parsed);
        } else {
            detail::SetAsideDamagedFile(file, "Preferences", reason, "starting with empty preferences");
        }
    }
    state.file = std::move(file);
    state.values = std::move(values);
    // Starting empty after a damaged file does not count as a change, so Save() creates no new
    // file until something is set.
    state.dirty = false;
    state.loaded = true;
}

void CheckText(std::string_view text, const char* parameter) {
    if (!IsValidUtf8(text))
        throw ArgumentError(std::string("The preference ") + parameter + " '" + detail::EscapeForLog(text) +
                                "' is not valid UTF-8.",
                            parameter);
}

} // namespace

bool Preferences::HasKey(std::string_view key) {
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    return state.values.find(key) != state.values.end();
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    const auto found = state.values.find(key);
    // Returns a copy, which stays valid when another thread changes the entry after the lock is
    // released.
    return found != state.values.end() ? found->second : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (key.empty())
        throw ArgumentError("The preference key is empty.", "key");
    // Checked before anything is stored: dump() throws on invalid UTF-8 by default, so one bad
    // text in the map would make later saves fail.
    CheckText(key, "key");
    CheckText(value, "value");
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    const auto found = state.values.find(key);
    if (found == state.values.end()) {
        state.values.emplace(std::string(key), std::string(value));
    } else if (found->second != value) {
        found->second = std::string(value);
    } else {
        // Setting the same text again is no change; dirty keeps its value, so an earlier unsaved
        // change is still written.
        return;
    }
    state.dirty = true;
}

void Preferences::DeleteKey(std::string_view key) {
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    const auto found = state.values.find(key);
    if (found == state.values.end())
        return;
    state.values.erase(found);
    state.dirty = true;
}

void Preferences::DeleteAll() {
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureLoaded(state);
    if (state.values.empty())
        return;
    state.values.clear();
    state.dirty = true;
}

void Preferences::Save() {
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    // Until a load has happened state.file is empty, so this test also guards the path used below.
    if (!state.loaded || !state.dirty)
        return;
    Json document = Json::object();
    for (const auto& [key, value] : state.values)
        document[key] = value;
    // Written to the file found at load, even if the data folder was pointed elsewhere since.
    CreateDirectories(state.file.parent_path());
    WriteWholeFileAtomic(state.file, document.dump(2) + '\n');
    // Reached only when the write did not throw. After a failure dirty stays true, which is what
    // makes the next Save() try again.
    state.dirty = false;
}

void Preferences::ResetForTesting() {
    PreferencesState& state = State();
    std::lock_guard lock(state.mutex);
    state.loaded = false;
    state.dirty = false;
    state.file.clear();
    state.values.clear();
}

} // namespace engine
