/*
 * Checks how tutorial rows are validated, how they read from JSON, and how a screen reference
 * loads its template. The validation tests work on rows built in memory, while the reading test
 * parses a record literal. The loading test puts a counting template into the asset store and uses
 * Step to let the load finish.
 */
#include "game/core/config/tutorial_info.h"

#include "engine/assets/asset_store.h"
#include "engine/reflect/type_registry.h"
#include "engine/serial/record_json.h"
#include "game/core/config/config_test_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <set>
#include <string>

namespace Velmont::Stockvale {
namespace {

using TutorialInfoTest = testing::ConfigAssetTest;

// The match must cover the whole text, so extra characters or upper-case digits fail.
bool IsIdentifier(const std::string& text) {
    static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return std::regex_match(text, form);
}

TEST_F(TutorialInfoTest, ValidationNamesRowsFromTheirLevel) {
    struct Case {
        const char* name;
        std::int32_t atLevel;
        const char* expected;
    };
    // Levels 0 and -1 stand on either side of the limit for made-up names; the last row shows that
    // a given name wins over the level.
    const Case cases[] = {
        {"", 3, "Tutorial Level 3"},
        {"", 0, "Tutorial Level 0"},
        {"", -1, ""},
        {"Scale", 3, "Scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.atLevel));
        TutorialInfo row;
        row.SetName(c.name);
        row.SetAtLevel(c.atLevel);
        row.Validate();
        EXPECT_EQ(row.Name(), c.expected);
    }
}

TEST_F(TutorialInfoTest, ValidationGivesEachEmptyIdentifierANewOne) {
    std::set<std::string> made;
    for (int i = 0; i < 20; ++i) {
        TutorialInfo row;
        row.Validate();
        EXPECT_TRUE(IsIdentifier(row.GUID())) << row.GUID();
        made.insert(row.GUID());
    }
    // A set drops duplicates, so 20 entries mean that all 20 identifiers differ.
    EXPECT_EQ(made.size(), 20u);

    // Validate tests only for emptiness, so an identifier in another form stays as it is.
    TutorialInfo kept;
    kept.SetGUID("Not-A-Guid");
    kept.Validate();
    EXPECT_EQ(kept.GUID(), "Not-A-Guid");
}

TEST_F(TutorialInfoTest, RowReadsItsScreensAsTemplateReferences) {
    const auto row = engine::ReadRecordJson<TutorialInfo>(R"({
        "_name": "Checkout", "_atLevel": 1,
        "_listTutorialObject": [{"_key": "templates/tutorials/checkout_1"}, {"_key": "templates/tutorials/checkout_2"}],
        "_guid": "6f0d2c1e-9a4b-4c7d-8e3f-1a2b3c4d5e6f"})");
    ASSERT_EQ(row.ListTutorialObject().size(), 2u);
    EXPECT_EQ(row.ListTutorialObject()[0].RuntimeKey(), "templates/tutorials/checkout_1");
    EXPECT_EQ(row.ListTutorialObject()[1].RuntimeKey(), "templates/tutorials/checkout_2");
    // Reading a row sets the key but starts no load, and the reference is not valid until one
    // starts.
    EXPECT_FALSE(row.ListTutorialObject()[0].IsValid());
    EXPECT_TRUE(row.ListTutorialSprites().empty());
    EXPECT_EQ(row.GUID(), "6f0d2c1e-9a4b-4c7d-8e3f-1a2b3c4d5e6f");
}

TEST_F(TutorialInfoTest, ScreenReferenceLoadsItsTemplateOnce) {
    int builds = 0;
    engine::AssetStore::Main().AddTemplate("templates/tutorials/checkout_1", [&builds] {
        ++builds;
        return engine::SceneObject::CreateTemplate("CheckoutScreen");
    });
    TutorialAssetReference screen("templates/tutorials/checkout_1");
    auto load = screen.LoadAssetAsync();
    EXPECT_TRUE(screen.IsValid());
    // The load has started but delivers nothing until Step runs.
    EXPECT_FALSE(screen.Asset().IsSet());
    Step();
    ASSERT_TRUE(screen.Asset().IsAlive());
    EXPECT_EQ(screen.Asset()->name(), "CheckoutScreen");
    // A second request reuses the kept load, so the template's builder does not run again.
    screen.LoadAssetAsync();
    Step();
    EXPECT_EQ(builds, 1);
}

} // namespace
} // namespace Velmont::Stockvale
