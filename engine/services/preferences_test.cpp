/*
 * Checks the preferences store against real files in the temporary data folder of the fixture.
 * ResetForTesting() stands for a restart: it drops the memory, so the next read has to come from
 * disk and anything unsaved is lost. Damaged or empty files are planted with WriteText() before
 * the first use or before a reset, because the store reads its file only once per load.
 */
#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/services/preferences.h"
#include "engine/services/services_test_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using PreferencesTest = testing::ServicesTest;

// Holds seven fractional digits and an offset; the store must give the text back unchanged, not as
// a parsed time.
constexpr const char* kQuitTime = "2024-05-01T21:30:15.1234567+02:00";

TEST_F(PreferencesTest, SavedValuesSurviveAReload) {
    EXPECT_FALSE(Preferences::HasKey("LastSessionTime"));
    EXPECT_EQ(Preferences::GetString("LastSessionTime", "none"), "none");
    Preferences::SetString("LastSessionTime", kQuitTime);
    // The literal is split because a hex escape swallows every hex digit after it: \x9F followed
    // directly by e would be read as \x9Fe. The quotes and the newline make sure that JSON
    // escaping survives the round trip.
    Preferences::SetString("greeting", "Gr\xC3\xBC\xC3\x9F"
                                       "e \"quoted\"\n");
    Preferences::Save();
    // Set after the save, so it exists only in memory and must vanish with the reset.
    Preferences::SetString("unsaved", "lost");

    Preferences::ResetForTesting();
    EXPECT_TRUE(Preferences::HasKey("LastSessionTime"));
    EXPECT_EQ(Preferences::GetString("LastSessionTime"), kQuitTime);
    EXPECT_EQ(Preferences::GetString("greeting"), "Gr\xC3\xBC\xC3\x9F"
                                                  "e \"quoted\"\n");
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
}

TEST_F(PreferencesTest, FileIsOneJsonObjectOfTexts) {
    Preferences::SetString("b", "2");
    Preferences::SetString("a", "1");
    Preferences::Save();
    // Parsed rather than compared as text, so the test does not depend on indentation or on the
    // order of the keys.
    const nlohmann::json file = nlohmann::json::parse(ReadText(Folder() / "prefs.json"));
    EXPECT_EQ(file, nlohmann::json({{"a", "1"}, {"b", "2"}}));
}

TEST_F(PreferencesTest, ReadingAloneWritesNothing) {
    EXPECT_EQ(Preferences::GetString("x", "d"), "d");
    // The read above loaded the store but changed nothing, so Save() must return before it creates
    // a file.
    Preferences::Save();
    EXPECT_FALSE(std::filesystem::exists(Folder() / "prefs.json"));
}

TEST_F(PreferencesTest, DeletionsAreSavedToo) {
    Preferences::SetString("keep", "1");
    Preferences::SetString("drop", "2");
    Preferences::Save();
    Preferences::DeleteKey("drop");
    // Deleting an absent key must neither fail nor cancel the pending deletion of "drop".
    Preferences::DeleteKey("never-there");
    Preferences::Save();
    Preferences::ResetForTesting();
    EXPECT_TRUE(Preferences::HasKey("keep"));
    EXPECT_FALSE(Preferences::HasKey("drop"));

    // The store was just reset, so DeleteAll() has to load the file before it clears. On an
    // unloaded, empty map it would see nothing to delete, and "keep" would come back.
    Preferences::DeleteAll();
    Preferences::Save();
    Preferences::ResetForTesting();
    EXPECT_FALSE(Preferences::HasKey("keep"));
}

TEST_F(PreferencesTest, InterruptedWriteLeavesTheOldFileWhole) {
    Preferences::SetString("LastSessionTime", "old");
    Preferences::Save();
    const std::string before = ReadText(Folder() / "prefs.json");

    Preferences::SetString("LastSessionTime", "new");
    // Five bytes are fewer than the JSON text has, so the write breaks off in the middle of the
    // content.
    detail::FailNextAtomicWriteAfterBytesForTesting(5);
    EXPECT_THROW(Preferences::Save(), IoError);
    EXPECT_EQ(ReadText(Folder() / "prefs.json"), before);
    // The failed write must not leave a temporary file in the data folder either.
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().filename(), "prefs.json") << "left behind: " << entry.path();

    // The change is still in memory, and the next save writes it.
    Preferences::Save();
    Preferences::ResetForTesting();
    EXPECT_EQ(Preferences::GetString("LastSessionTime"), "new");
}

TEST_F(PreferencesTest, InterruptedWriteKeepsTheOldValuesForTheNextStart) {
    Preferences::SetString("k", "old");
    Preferences::Save();
    Preferences::SetString("k", "new");
    // Zero covers the other edge, a failure before any content is written.
    detail::FailNextAtomicWriteAfterBytesForTesting(0);
    EXPECT_THROW(Preferences::Save(), IoError);
    Preferences::ResetForTesting(); // the process ends without another save
    EXPECT_EQ(Preferences::GetString("k"), "old");
}

TEST_F(PreferencesTest, DamagedFileLogsOneLineAndIsKeptAside) {
    // One sample for each kind of damage: broken syntax, an array, a number as a value, a bare
    // string, and a valid object followed by extra text.
    const char* damaged[] = {"{not json", "[\"a\", \"b\"]", "{\"a\": 5}", "\"text\"", "{\"a\": \"1\"} trailing"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Removes the ".bad" file of the previous round; otherwise this round's copy would be
        // named ".bad1" and the checks below would read the wrong file.
        std::filesystem::remove_all(Folder());
        WriteText(Folder() / "prefs.json", text);
        Preferences::ResetForTesting();
        LogCapture log;
        EXPECT_EQ(Preferences::GetString("a", "fallback"), "fallback");
        EXPECT_FALSE(Preferences::HasKey("a"));
        // Two reads but one line: the first moves the file aside and completes the load, so the
        // second finds the store loaded.
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("prefs.json"));
        EXPECT_TRUE(log.Contains("prefs.json.bad"));
        EXPECT_EQ(ReadText(Folder() / "prefs.json.bad"), text);

        // The store must stay usable after damage: this save creates a new prefs.json and leaves
        // the copy alone.
        Preferences::SetString("a", "fresh");
        Preferences::Save();
        EXPECT_EQ(ReadText(Folder() / "prefs.json.bad"), text);
        Preferences::ResetForTesting();
        EXPECT_EQ(Preferences::GetString("a"), "fresh");
    }
}

TEST_F(PreferencesTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    LogCapture log;
    WriteText(Folder() / "prefs.json", "first{");
    Preferences::ResetForTesting();
    // Called only for its side effect, the load that moves the damaged file aside.
    Preferences::HasKey("a");
    WriteText(Folder() / "prefs.json", "second{");
    Preferences::ResetForTesting();
    Preferences::HasKey("a");
    EXPECT_EQ(ReadText(Folder() / "prefs.json.bad"), "first{");
    EXPECT_EQ(ReadText(Folder() / "prefs.json.bad1"), "second{");
}

TEST_F(PreferencesTest, EmptyFileIsEmptyPreferences) {
    WriteText(Folder() / "prefs.json", "");
    LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("a"));
    // An empty file is not damage, so there is no warning.
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(PreferencesTest, RefusesKeysAndValuesNoJsonFileCanHold) {
    struct Case {
        const char* name;
        std::string key;
        std::string value;
        const char* parameter;
    };
    // \xC3 opens a two-byte sequence that never ends, \xC0\xAF spells "/" in two bytes instead of
    // one, \xED\xA0\x80 would be U+D800, and \xF4\x90\x80\x80 would be U+110000, one past the last
    // code point.
    const Case cases[] = {
        {"empty key", "", "v", "key"},
        {"truncated sequence in key", "k\xC3", "v", "key"},
        {"stray continuation byte in value", "k", "\x80", "value"},
        {"overlong slash in value", "k", "\xC0\xAF", "value"},
        {"surrogate half in value", "k", "\xED\xA0\x80", "value"},
        {"beyond U+10FFFF in value", "k", "\xF4\x90\x80\x80", "value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Preferences::SetString(c.key, c.value);
            // Reached only when SetString() did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.ParamName(), c.parameter);
        }
        // A refused value must not leave its key behind. HasKey() does not check its argument, so
        // the empty and the broken key are simply not found.
        EXPECT_FALSE(Preferences::HasKey(c.key));
    }
    // The largest code point and a four-byte sequence are fine.
    Preferences::SetString("k", "\xF4\x8F\xBF\xBF \xF0\x9F\x98\x80");
    Preferences::Save();
    Preferences::ResetForTesting();
    EXPECT_EQ(Preferences::GetString("k"), "\xF4\x8F\xBF\xBF \xF0\x9F\x98\x80");
}

} // namespace
} // namespace engine
