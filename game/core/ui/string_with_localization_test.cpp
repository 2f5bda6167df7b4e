/*
 * Checks the localised value against small tables written for each test: the pending default, the
 * kinds of outcome, locale changes, copies, and writing into a text component. Lookups advance
 * only with Step(), so checks before a step see the pending state and checks after it see the
 * result. The fixture leaves English selected, which is why the first results are the English
 * texts.
 */
#include "game/core/ui/string_with_localization.h"

#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/services/localization.h"
#include "engine/ui/graphics/text.h"
#include "game/core/ui/object_with_localized_string.h"
#include "game/core/ui/panel_world_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Velmont {
namespace {

class StringWithLocalizationTest : public testing::PanelWorldTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the folder that the tables are written
        // to.
        PanelWorldTest::SetUp();
        WriteLocalizationFile("locales.json", R"({"default": "en", "locales": [{"code": "de", "name": "Deutsch"},
                                                 {"code": "en", "name": "English"}]})");
        WriteLocalizationFile("ui.en.json", R"({"level": "Lvl {0}", "quit": "Quit", "empty": ""})");
        WriteLocalizationFile("ui.de.json", R"({"level": "Stufe {0}", "quit": "Beenden", "empty": ""})");
        WriteLocalizationFile("ui.keys.json", R"({"level": 7, "quit": 8})");
        // Started after the tables are written, so that it can find them; the step lets it finish
        // before a test begins.
        engine::Localization::InitializationOperation();
        Step();
        ASSERT_TRUE(engine::Localization::IsInitialized());
    }
};

TEST_F(StringWithLocalizationTest, PendingLookupGivesTheDefaultToEveryPoll) {
    StringWithLocalization value("Level {0}", {"ui", "level"});
    // The first poll starts the lookup and the other two find it running. No frame passes in the
    // loop, so none of them can see the result.
    for (int poll = 0; poll < 3; ++poll) {
        SCOPED_TRACE(poll);
        EXPECT_EQ(value.PollTextValue(), "Level {0}");
        EXPECT_TRUE(value.IsLoading());
    }
    // This call takes the early return and leaves the first lookup undisturbed: its text still
    // arrives after the step below.
    engine::Task<std::string> second = value.GetLocalizedText();
    ASSERT_TRUE(second.IsDone()) << "a lookup under way: the cache is given at once";
    EXPECT_EQ(second.Result(), "");

    Step();
    EXPECT_EQ(value.PollTextValue(), "Lvl {0}");
    EXPECT_FALSE(value.IsLoading()) << "a cached text starts no lookup";
    EXPECT_EQ(value.PollTextValue(), "Lvl {0}");
}

TEST_F(StringWithLocalizationTest, LookupOutcomes) {
    struct Case {
        const char* name;
        engine::LocalizedStringRef ref;
        const char* expected;
    };
    // Number 8 is the entry "quit" by way of ui.keys.json. No file is written for the table
    // "menu", and "nope" is in none of the files.
    const Case cases[] = {
        {"entry by key", {"ui", "level"}, "Lvl {0}"},
        {"entry by number", {"ui", std::int64_t{8}}, "Quit"},
        {"empty text keeps the default", {"ui", "empty"}, "Default"},
        {"missing entry keeps the default", {"ui", "nope"}, "Default"},
        {"missing table keeps the default", {"menu", "level"}, "Default"},
        {"empty reference keeps the default", {}, "Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StringWithLocalization value("Default", c.ref);
        EXPECT_EQ(value.PollTextValue(), "Default");
        Step();
        // Where the default is kept, the cache is still empty and this poll calls the lookup
        // again. It ends at once on the matching locale, so the loading mark is off afterwards.
        EXPECT_EQ(value.PollTextValue(), c.expected);
        EXPECT_FALSE(value.IsLoading()) << "looked up once for this locale, not again";
        EXPECT_EQ(value.PollTextValue(), c.expected);
    }
}

TEST_F(StringWithLocalizationTest, LocaleChangeLooksTheEntryUpAgain) {
    StringWithLocalization value("Level {0}", {"ui", "level"});
    value.PollTextValue();
    Step();
    ASSERT_EQ(value.PollTextValue(), "Lvl {0}");

    engine::Localization::SetSelectedLocale("de");
    // The poll finds the cached text belongs to "en", clears it and starts the German lookup.
    EXPECT_EQ(value.PollTextValue(), "Level {0}") << "the old locale's text is not shown";
    EXPECT_TRUE(value.IsLoading());
    Step();
    EXPECT_EQ(value.PollTextValue(), "Stufe {0}");

    engine::Localization::SetSelectedLocale("en");
    // Only one locale's text is cached, so going back to English starts over with the default
    // instead of reusing the earlier result.
    EXPECT_EQ(value.PollTextValue(), "Level {0}");
    Step();
    EXPECT_EQ(value.PollTextValue(), "Lvl {0}");
}

TEST_F(StringWithLocalizationTest, CopyLooksItsEntryUpItself) {
    StringWithLocalization value("Level {0}", {"ui", "level"});
    value.PollTextValue();
    Step();
    ASSERT_EQ(value.PollTextValue(), "Lvl {0}");
    StringWithLocalization copy = value;
    EXPECT_EQ(copy.DefaultText(), "Level {0}");
    EXPECT_EQ(copy.LocalizedText(), value.LocalizedText());
    // The text cached in the original is not carried over, so the copy's first poll gives its
    // default and starts a lookup of its own.
    EXPECT_EQ(copy.PollTextValue(), "Level {0}");
    Step();
    EXPECT_EQ(copy.PollTextValue(), "Lvl {0}");
}

TEST_F(StringWithLocalizationTest, ApplyWritesTheLookedUpTextOnALaterFrame) {
    engine::Ref<engine::Text> label = engine::SceneObject::Create("Label")->AddComponent<engine::Text>();
    label->SetText("before");
    TextWithLocalizedString value;
    value.SetDefaultText("Quit?");
    value.SetLocalizedText({"ui", "quit"});
    value.SetTextObject(label);
    value.ApplyStringToText();
    // The lookup is still pending, and ApplyStringToText does not write the default text "Quit?"
    // in the meantime.
    EXPECT_EQ(label->text(), "before");
    Step();
    EXPECT_EQ(label->text(), "Quit");

    value.SetLocalizedText({"ui", "empty"});
    // The switch makes the next call ask the tables for the new reference; in the same locale it
    // would give the cached "Quit".
    engine::Localization::SetSelectedLocale("de");
    value.ApplyStringToText();
    Step();
    EXPECT_EQ(label->text(), "") << "the result is written as it is, also when empty";
}

TEST_F(StringWithLocalizationTest, ApplyAfterTheTextOrTheValueIsGoneDoesNothing) {
    engine::Ref<engine::Text> label = engine::SceneObject::Create("Label")->AddComponent<engine::Text>();
    engine::Ref<engine::RichText> rich = engine::SceneObject::Create("Rich")->AddComponent<engine::RichText>();
    rich->SetText("kept");

    TextWithLocalizedString textValue;
    textValue.SetLocalizedText({"ui", "quit"});
    textValue.SetTextObject(label);
    textValue.ApplyStringToText();
    // The text goes while the lookup runs but the value stays, so the callback does run and stops
    // at its second check of the component.
    engine::Object::DestroyImmediate(label->sceneObject());

    auto richValue = std::make_unique<RichTextWithLocalizedString>();
    richValue->SetLocalizedText({"ui", "quit"});
    richValue->SetTextObject(rich);
    richValue->ApplyStringToText();
    // Here the value goes and the text stays: the expired lifetime token keeps the callback from
    // running on a destroyed object.
    richValue.reset();

    Step();
    EXPECT_EQ(rich->text(), "kept");
    // An unchanged label alone would not show a failure inside the callback, so the log is checked
    // too.
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace Velmont
