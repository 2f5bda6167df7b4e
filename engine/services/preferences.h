#pragma once
// The preferences store: string keys and string values, kept as one JSON object in the file
// "prefs.json" of the data folder.
//
// Choices:
// - Loaded on first use; Save() writes the whole file atomically, and only when something changed
//   since the load or the last save. Nothing saves by itself: the owner of the app loop calls Save()
//   when the application quits.
// - A damaged file (not JSON, not an object of texts, unreadable) is moved aside to
//   "prefs.json.bad" (or the next free "prefs.json.badN"), one warning names both files, and the
//   store starts empty. The bad file is never overwritten.
// - Only text values: the game stores nothing else. Keys must be non-empty; keys and values must be
//   valid UTF-8 (a JSON file can hold nothing else), checked when they are set.
// - Every operation may throw IoError when the data folder cannot be found or created.
// - Thread-safe; the game uses it from the main thread.

#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static constexpr std::string_view kFileName = "prefs.json";

    static bool HasKey(std::string_view key);
    // The stored text, or `defaultValue` when the key is absent.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // ArgumentError ("key") for an empty or non-UTF-8 key, ("value") for a non-UTF-8 value.
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // IoError when the file cannot be written; the file on disk then keeps its old content and the
    // changes stay in memory for the next Save().
    static void Save();

    // Drops the in-memory state without saving; the next use loads the file again.
    static void ResetForTesting();
};

} // namespace engine
