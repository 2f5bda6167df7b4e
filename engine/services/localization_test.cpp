/*
 * Drives the localisation through real files in a temporary content folder, stepping frames by
 * hand to separate what happens within a call from what completes later. Files have to be written
 * before the call that reads them: the locale list when initialisation starts, the tables when a
 * locale is selected. Log lines are compared as well as results, since each problem is meant to be
 * reported once. Tests that run several contents in a loop reset the localisation between them,
 * which makes it read again and forget what it has logged.
 */
#include "engine/assets/content_root.h"
#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/runtime/task.h"
#include "engine/services/localization.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {

// A world, and a content folder of its own inside the test's data folder.
class LocalizationTest : public testing::WorldFixture {
protected:
    // The base goes first because dataFolder() is used right after it. Nothing here starts the
    // localisation, so a test can still write its files.
    void SetUp() override {
        WorldFixture::SetUp();
        _root = dataFolder() / "content";
        CreateDirectories(_root / "localization");
        ContentRoot::SetPath(_root);
    }
    void Write(const std::string& name, const std::string& text) {
        WriteWholeFileAtomic(_root / "localization" / name, text);
    }
    // "de" is listed first while "en" is the default, so a test can tell the two rules of
    // selection apart. The keys file gives "level" the id 7 and "quit" the id 8 for both locales.
    void WriteStandardTables() {
        Write(
            "locales.json",
            R"({"default": "en", "locales": [{"code": "de", "name": "Deutsch"}, {"code": "en", "name": "English"}]})");
        Write("ui.en.json", R"({"level": "Level {0}", "quit": "Quit"})");
        Write("ui.de.json", R"({"level": "Stufe {0}", "quit": "Beenden"})");
        Write("ui.keys.json", R"({"level": 7, "quit": 8})");
    }
    // One step of the world, in which the posted operations run.
    void Frame() { Step(0.1); }

    std::filesystem::path _root;
};

TEST_F(LocalizationTest, LookupResolvesOnALaterFrameInTheDefaultLocale) {
    WriteStandardTables();
    AsyncOperationHandle<void> init = Localization::InitializationOperation();
    EXPECT_FALSE(init.IsDone());
    // The selection is made within the call; only the completion waits for a frame.
    EXPECT_EQ(Localization::SelectedLocale(), "en") << "the list's default, not its first entry";
    std::string text = "unchanged";
    EXPECT_FALSE(Localization::TryGetLocalizedString({"ui", "quit"}, text)) << "not before initialisation is done";
    EXPECT_EQ(text, "unchanged");

    struct Case {
        LocalizedStringRef ref;
        const char* expected;
    };
    // The second reference goes through the keys file: 8 is "quit", whose English text is "Quit".
    // The placeholder in the first text comes back unfilled.
    const Case cases[] = {{{"ui", "level"}, "Level {0}"}, {{"ui", std::int64_t{8}}, "Quit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref.ToString());
        auto lookup = Localization::GetLocalizedStringAsync(c.ref, "fallback");
        // Taken before the frame, so that it is really waiting when the lookup completes.
        auto awaited = lookup.ToTask();
        EXPECT_FALSE(lookup.IsDone()) << "never in the frame that asked";
        Frame();
        ASSERT_TRUE(lookup.IsDone());
        // Initialisation was posted before the first lookup, so it is complete no later than that
        // lookup.
        EXPECT_TRUE(init.IsDone());
        EXPECT_EQ(lookup.Status(), AsyncOperationStatus::Succeeded);
        EXPECT_EQ(lookup.Result(), c.expected);
        ASSERT_TRUE(awaited.IsDone()) << "an awaiting task resumes in the same frame";
        EXPECT_EQ(awaited.Result(), c.expected);
        EXPECT_TRUE(Localization::TryGetLocalizedString(c.ref, text));
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(LocalizationTest, LocaleChangeIsAnnouncedAndLaterLookupsUseIt) {
    WriteStandardTables();
    std::vector<std::string> announced;
    // Subscribed before initialisation, because the first selection, "en", is announced inside
    // that call.
    Subscription subscription =
        Localization::SelectedLocaleChanged().Subscribe([&](const std::string& code) { announced.push_back(code); });
    Localization::InitializationOperation();
    Frame();
    Localization::SetSelectedLocale("de");
    // Selecting the current locale again must not add a second "de" to the list.
    Localization::SetSelectedLocale("de");
    EXPECT_EQ(announced, (std::vector<std::string>{"en", "de"})) << "each change once, the first selection included";

    auto lookup = Localization::GetLocalizedStringAsync({"ui", "quit"});
    Frame();
    EXPECT_EQ(lookup.Result(), "Beenden");
    try {
        Localization::SetSelectedLocale("fr");
        FAIL() << "an unknown locale is refused";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "code");
    }
    // The refused call has left the earlier selection in place.
    EXPECT_EQ(Localization::SelectedLocale(), "de");
}

TEST_F(LocalizationTest, MissingTableOrEntryLogsOneLineAndFallsBack) {
    WriteStandardTables();
    struct Case {
        LocalizedStringRef ref;
        const char* line;
    };
    // Id 99 is not in the keys file, so there is no key to show and the line names the entry as
    // "ui/#99".
    const Case cases[] = {
        {{"shop", "title"}, "[Localization] Missing table 'shop' for locale 'en'; the default text stays in use"},
        {{"ui", "nothing"}, "[Localization] Missing entry 'ui/nothing' for locale 'en'; the default text stays in use"},
        {{"ui", std::int64_t{99}},
         "[Localization] Missing entry 'ui/#99' for locale 'en'; the default text stays in use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref.ToString());
        // Clearing the log is enough here: the cases miss different things, so no line is held
        // back as a repeat of an earlier case.
        log().Clear();
        auto first = Localization::GetLocalizedStringAsync(c.ref, "Default");
        // Misses the same entry as the first lookup, so it adds no log line, yet it must still
        // return its own fallback.
        auto second = Localization::GetLocalizedStringAsync(c.ref, "Other default");
        Frame();
        ASSERT_TRUE(first.IsDone() && second.IsDone());
        EXPECT_EQ(first.Status(), AsyncOperationStatus::Failed);
        EXPECT_EQ(first.Result(), "Default");
        EXPECT_EQ(second.Result(), "Other default");
        EXPECT_EQ(log().Lines(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(log().Count(LogLevel::Warning), 1);
    }
}

// Writes no files, so initialisation finds an empty folder. No locale gets selected, which is why
// there is no warning about missing tables.
TEST_F(LocalizationTest, WithoutLocaleListInitialisationStillCompletes) {
    auto init = Localization::InitializationOperation();
    auto lookup = Localization::GetLocalizedStringAsync({"ui", "quit"}, "Quit");
    Frame();
    EXPECT_TRUE(init.IsDone());
    EXPECT_EQ(Localization::SelectedLocale(), "");
    EXPECT_EQ(lookup.Result(), "Quit");
    EXPECT_EQ(log().Count(LogLevel::Warning), 2) << "the missing list, then the lookup without a locale";
}

TEST_F(LocalizationTest, UnknownDefaultLocaleOrLocaleWithoutTablesLogsOneLine) {
    struct Case {
        const char* name;
        const char* locales;
        const char* selected;
        std::string line;
    };
    // In the first case "fr" is not listed and the choice falls to "de", the first entry. In the
    // second "nl" is listed and selected, but no file ends in ".nl.json".
    const Case cases[] = {
        {"unknown default", R"({"default": "fr", "locales": [{"code": "de"}, {"code": "en"}]})", "de",
         "[Localization] The default locale 'fr' is not in the locale list; 'de' is used instead"},
        {"no table of the locale", R"({"default": "nl", "locales": [{"code": "nl"}, {"code": "en"}]})", "nl",
         "[Localization] No string table for locale 'nl' in " + (_root / "localization").string() +
             "; every text keeps its default"},
    };
    // Written once and left alone by the loop, which replaces only the locale list.
    Write("ui.en.json", R"({"quit": "Quit"})");
    Write("ui.de.json", R"({"quit": "Beenden"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would keep the state of the first and never read its own
        // list.
        Localization::ResetForTesting();
        log().Clear();
        Write("locales.json", c.locales);
        auto init = Localization::InitializationOperation();
        Frame();
        // A further frame, after which the log must still hold the single line.
        Frame();
        EXPECT_TRUE(init.IsDone());
        EXPECT_EQ(Localization::SelectedLocale(), c.selected);
        EXPECT_EQ(log().Lines(), (std::vector<std::string>{c.line}));
    }
}

TEST_F(LocalizationTest, OverDeepContentIsLoggedAndSkipped) {
    // 100000 arrays inside one another, otherwise well formed, so the depth alone is what makes
    // the reader refuse it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* file;
        std::string text;
    };
    // The two files fail at different stages. A refused locale list leaves no locale selected,
    // while a refused table leaves "en" selected with the table missing; the lookup ends with the
    // fallback both times.
    const Case cases[] = {
        {"locales.json", R"({"default": "en", "locales": [{"code": "en"}, )" + deep + "]}"},
        {"ui.en.json", R"({"quit": )" + deep + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Localization::ResetForTesting();
        log().Clear();
        // Also restores the file that the previous case spoiled, so one bad file is tested at a
        // time.
        WriteStandardTables();
        Write(c.file, c.text);
        auto init = Localization::InitializationOperation();
        auto lookup = Localization::GetLocalizedStringAsync({"ui", "quit"}, "Default");
        Frame();
        EXPECT_TRUE(init.IsDone());
        EXPECT_EQ(lookup.Result(), "Default");
        // The expected text stops before the parser's own description, so its wording is left
        // open.
        EXPECT_TRUE(log().Contains(LogLevel::Error, "Cannot read " + (_root / "localization" / c.file).string() +
                                                        ": malformed JSON: "));
    }
}

} // namespace
} // namespace engine
