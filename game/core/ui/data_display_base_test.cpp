/*
 * Checks the display's formatting order, its use of localised formats, its validation and its
 * cloning. The formatting tests set a device culture and a format on one display and compare the
 * text; German and invariant cultures write numbers and dates differently, so the result itself
 * reveals which culture produced it.
 */
#include "game/core/ui/data_display_base.h"

#include "engine/base/culture.h"
#include "engine/base/date_time.h"
#include "engine/base/time_span.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/services/localization.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "game/core/ui/panel_world_test.h"

#include <gtest/gtest.h>

#include <string>

namespace Velmont {
namespace {

class DataDisplayBaseTest : public testing::PanelWorldTest {
protected:
    void SetUp() override {
        PanelWorldTest::SetUp();
        _display = engine::SceneObject::Create("Display")->AddComponent<DataDisplayBase>();
    }
    DataDisplayBase& display() { return *_display; }

private:
    engine::Ref<DataDisplayBase> _display;
};

TEST_F(DataDisplayBaseTest, NumbersFormatThroughTheNumberFormat) {
    const engine::Culture& invariant = engine::Culture::Invariant();
    struct Case {
        const char* name;
        const char* device; // culture name; "" is invariant
        const char* format;
        const engine::Culture* provider;
        const char* expected;
    };
    // A comma in the expected text means the de-DE device culture was used, a point the invariant
    // one. In the fifth row the invariant provider is given and the result is still "12,5": the
    // format fails in both cultures, and the default text follows the device.
    const Case cases[] = {
        {"invariant", "", "{0:0.0} kg", nullptr, "12.5 kg"},
        {"decimal comma on the device", "de-DE", "{0:0.0} kg", nullptr, "12,5 kg"},
        {"the provider comes first", "de-DE", "{0:0.0} kg", &invariant, "12.5 kg"},
        {"a missing argument falls back to the default text", "", "{1} kg", nullptr, "12.5"},
        {"fallback in the device culture", "de-DE", "{1} kg", &invariant, "12,5"},
        {"empty format", "de-DE", "", nullptr, "12,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Culture::SetCurrentForTesting(engine::Culture::Get(c.device));
        // The same display serves all rows, so each row has to replace the format left by the one
        // before.
        display().NumberDisplayFormat().SetDefaultText(c.format);
        EXPECT_EQ(display().FormatData(12.5, c.provider), c.expected);
    }
}

TEST_F(DataDisplayBaseTest, SpansAndDatesFormatThroughTheDateTimeFormat) {
    // Ninety seconds are one minute and thirty seconds, hence "00:01:30" in the default form.
    const engine::TimeSpan ninetySeconds = engine::TimeSpan::FromSeconds(90.0);
    const engine::DateTime date(2024, 1, 15, 12, 0, 0);
    struct Case {
        const char* name;
        const char* device;
        const char* format;
        const char* span;
        const char* dateText;
    };
    // In the "{0:yyyy}" row just the span falls back, since a time span has no year; the date
    // accepts the format and gives "2024". In the German row the date changes its form while the
    // span does not, because the span's default text does not depend on the culture.
    const Case cases[] = {
        {"empty format: the default forms", "", "", "00:01:30", "01/15/2024 12:00:00"},
        {"empty format in a German device culture", "de-DE", "", "00:01:30", "15.01.2024 12:00:00"},
        {"a format that does not fit falls back", "", "{0:yyyy}", "00:01:30", "2024"},
        {"a missing argument falls back", "", "{2}", "00:01:30", "01/15/2024 12:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Culture::SetCurrentForTesting(engine::Culture::Get(c.device));
        display().DateTimeDisplayFormat().SetDefaultText(c.format);
        EXPECT_EQ(display().FormatData(ninetySeconds), c.span);
        EXPECT_EQ(display().FormatData(date), c.dateText);
    }
    // The formatter receives "mm\:ss": the doubled backslash is C++ escaping, and the remaining
    // one marks the colon as literal text, which custom time span formats require.
    display().DateTimeDisplayFormat().SetDefaultText("{0:mm\\:ss} left");
    EXPECT_EQ(display().FormatData(ninetySeconds), "01:30 left");
}

// Follows one localised format through its first lookup and a change of locale. Lookups finish
// during a Step, so the text is checked before and after each one.
TEST_F(DataDisplayBaseTest, LocalisedFormatIsUsedOnceItHasArrived) {
    WriteLocalizationFile("locales.json", R"({"default": "en", "locales": [{"code": "en", "name": "English"},
                                             {"code": "de", "name": "Deutsch"}]})");
    WriteLocalizationFile("display.en.json", R"({"weight": "{0:0.0} kg"})");
    WriteLocalizationFile("display.de.json", R"({"weight": "{0:0.00} Kilo"})");
    engine::Localization::InitializationOperation();
    display().NumberDisplayFormat().SetDefaultText("{0}");
    // The first name matches the files "display.en.json" and "display.de.json", the second is the
    // key inside them.
    display().NumberDisplayFormat().SetLocalizedText({"display", "weight"});

    EXPECT_EQ(display().FormatData(12.5), "12.5") << "the default format until the lookup arrives";
    Step();
    EXPECT_EQ(display().FormatData(12.5), "12.5 kg");

    engine::Localization::SetSelectedLocale("de");
    // The locale picks the format text and the culture picks the decimal sign. They are set
    // separately, so changing just one would mix the two languages.
    engine::Culture::SetCurrentForTesting(engine::Culture::Get("de-DE"));
    // While the German lookup is pending the format is back at the default "{0}". Had the English
    // one been kept, the text would be "12,5 kg".
    EXPECT_EQ(display().FormatData(12.5), "12,5");
    Step();
    EXPECT_EQ(display().FormatData(12.5), "12,50 Kilo");
}

TEST_F(DataDisplayBaseTest, ValidationFillsTheMissingComponents) {
    engine::SceneObject& object = display().sceneObject();
    engine::Ref<engine::Text> text = object.AddComponent<engine::Text>();
    engine::Ref<engine::Image> image = object.AddComponent<engine::Image>();
    // The references were unset until now, so this call alone fills them. It looks components up
    // and does not add any, which is why the rich text stays unset.
    display().Validate();
    EXPECT_EQ(display().Text(), text);
    EXPECT_EQ(display().Image(), image);
    EXPECT_FALSE(display().RichText().IsSet()) << "none on the object";
}

// Compares the stored default text and the localisation reference, not a formatted result, so no
// localisation files are needed. The offset stands for the plain fields and StrFull for a second
// string beside the number format.
TEST_F(DataDisplayBaseTest, CloneKeepsTheFormatsAndTheirEntries) {
    engine::Ref<engine::SceneObject> original = engine::SceneObject::CreateTemplate("Display");
    engine::Ref<DataDisplayBase> display = original->AddComponent<DataDisplayBase>();
    display->SetValueOffset(1.5f);
    display->NumberDisplayFormat().SetDefaultText("{0} kg");
    display->NumberDisplayFormat().SetLocalizedText({"display", "weight"});
    display->StrFull().SetDefaultText("Full");

    engine::Ref<DataDisplayBase> copy = engine::Instantiate(original)->GetComponent<DataDisplayBase>();
    EXPECT_EQ(copy->ValueOffset(), 1.5f);
    EXPECT_EQ(copy->NumberDisplayFormat().DefaultText(), "{0} kg");
    EXPECT_EQ(copy->NumberDisplayFormat().LocalizedText(), engine::LocalizedStringRef("display", "weight"));
    EXPECT_EQ(copy->StrFull().DefaultText(), "Full");
}

} // namespace
} // namespace Velmont
