/*
 * Checks the GameSettings asset against its defaults, its JSON loading, its level gates, its file
 * locations and its tutorial and level look-ups. Most tests build the asset in memory through
 * Make, while those that follow references to other assets write content files first and load them
 * through the asset store. The save folder is static state on GameSettings: two tests expect it to
 * be empty at their start although Init and the load hook set it, so it has to be cleared between
 * tests that run in one process. Table-driven tests put a boundary value and its neighbour side by
 * side, so a gate that is off by one level fails.
 */
#include "game/core/config/game_settings.h"

#include "engine/assets/asset_store.h"
#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/load_hooks.h"
#include "engine/serial/record_json.h"
#include "engine/services/data_folder.h"
#include "game/core/config/config_test_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace Velmont::Stockvale {
namespace {

// The base fixture supplies WriteContent and the environment for the asset store and the data
// folder; this class adds just the in-memory way to get a settings asset.
class GameSettingsTest : public testing::ConfigAssetTest {
protected:
    // A settings asset made in code with `json` laid over its defaults.
    std::unique_ptr<GameSettings> Make(const std::string& json = "{}") {
        // The caller owns the object through the unique_ptr, and it is not registered with the
        // asset store here. OnValidate is not run either, so a test that needs validated rows has
        // to call it.
        auto settings = engine::Object::New<GameSettings>();
        // The overlay changes the keys named in `json` and leaves the rest at their defaults, so
        // "{}" gives a plain default asset.
        engine::ReadRecordJsonOverlay(engine::TypeRegistry::Global().Get<GameSettings>(), settings.get(), json);
        return settings;
    }
};

// These values are the base of the gate tests further down. Changing a default here also moves the
// levels at which those tables expect a feature to open.
TEST_F(GameSettingsTest, NewAssetHoldsTheDefaults) {
    const auto settings = Make();
    // The getter is called while the table is built, so a case holds a plain number and needs its
    // name for the failure message.
    struct Case {
        const char* name;
        std::int32_t actual;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"TutorialMapCount", settings->TutorialMapCount(), 5},
        {"CasherAtLevel", settings->CasherAtLevel(), 2},
        {"TimerAtLevel", settings->TimerAtLevel(), 5},
        {"MultipleBagAtLevel", settings->MultipleBagAtLevel(), 2},
        {"RestockingItemsAtLevel", settings->RestockingItemsAtLevel(), 4},
        {"CustomSatisfactionAtLevel", settings->CustomSatisfactionAtLevel(), 6},
        {"ItemScalingAtLevel", settings->ItemScalingAtLevel(), 5},
        {"AtmAtLevel", settings->AtmAtLevel(), 9},
        {"MixedPaymentAtLevel", settings->MixedPaymentAtLevel(), 14},
        {"GarbageCanAtLevel", settings->GarbageCanAtLevel(), 3},
        {"EventStartAtLevel", settings->EventStartAtLevel(), 8},
        {"MaxOfflineRewardHour", settings->MaxOfflineRewardHour(), 8},
        {"MaxStockCount", settings->MaxStockCount(), 20},
        {"BackToMenuAtLevel", settings->BackToMenuAtLevel(), 7},
    };
    for (const Case& c : cases) {
        // Without the trace a failure would show two numbers and not say which getter gave them.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
    EXPECT_EQ(settings->SaveFileName(), "TillstormSave");
    EXPECT_EQ(settings->SettingsFileName(), "TillstormSettings");
    // A reference that was not set has to report that through IsSet, so the check needs no
    // catalogue to be loaded.
    EXPECT_FALSE(settings->ItemRenderDatabase().IsSet());
    EXPECT_FALSE(settings->GameLevelConfigDatabase().IsSet());
    EXPECT_TRUE(settings->ListTutorials().empty());
    EXPECT_TRUE(settings->ListPowerUp().empty());
    EXPECT_EQ(settings->DefaultPlayerData().ItemsCount(), 0);
    EXPECT_EQ(settings->DefaultSettingsData().MusicVolume(), 1.0f);
    EXPECT_TRUE(settings->DefaultSettingsData().Vibration());
}

// Covers present, absent and unknown keys in one load: `_atmAtLevel` is changed to 10,
// `_casherAtLevel` is left out and stays 2, and `_unknownKey` must not make the load fail.
TEST_F(GameSettingsTest, LoadedFromContentKeepsDefaultsForAbsentKeys) {
    WriteContent("config/GameSettings.json", R"({
        "_defaultPlayerData": {"_tutorialLevel": 2, "_listShelfs": [{"_level": 3, "_items": []}]},
        "_defaultSettingsData": {"_musicVolume": 0.5},
        "_itemRenderDatabase": {"$asset": "config/Goods.json", "$type": "GoodsItemAssetDatabase"},
        "_tutorialMapCount": 3,
        "_gameLevelConfigDatabase": {"$asset": "config/Levels.json", "$type": "GameLevelConfigDatabase"},
        "_atmAtLevel": 10,
        "_listTutorials": [{"_atLevel": 2, "_guid": "00112233-4455-6677-8899-aabbccddeeff"}],
        "_saveFileName": "Slot1",
        "_unknownKey": 42
    })");
    // The type is written as "milk" in lower case on purpose for the look-up below, which asks for
    // "Milk".
    WriteContent("config/Goods.json", R"({"_listGoodsItemDisplayInfo": [{"_item": {"_itemType": "milk", "_itemLevel": 1}}]})");
    // The level file points to the same goods file as the settings do, which sets up the
    // shared-catalogue check. The three files have to exist before the settings are loaded.
    WriteContent("config/Levels.json", R"({
        "_goodsItemDatabase": {"$asset": "config/Goods.json", "$type": "GoodsItemAssetDatabase"},
        "_listRewards": [{"LevelID": 6}]
    })");

    engine::AssetStore& store = engine::AssetStore::Main();
    const engine::Ref<GameSettings> settings = store.Load<GameSettings>("config/GameSettings.json");
    // An ASSERT is needed here because the lines below dereference the reference.
    ASSERT_TRUE(settings.IsAlive());

    EXPECT_EQ(settings->TutorialMapCount(), 3);
    EXPECT_EQ(settings->AtmAtLevel(), 10);
    EXPECT_EQ(settings->SaveFileName(), "Slot1");
    // From here to the settings file name the keys are absent from the JSON, so the defaults must
    // show through.
    EXPECT_EQ(settings->CasherAtLevel(), 2);
    EXPECT_EQ(settings->MixedPaymentAtLevel(), 14);
    EXPECT_EQ(settings->BackToMenuAtLevel(), 7);
    EXPECT_EQ(settings->SettingsFileName(), "TillstormSettings");
    // Nested records are laid over their own defaults too.
    EXPECT_EQ(settings->DefaultPlayerData().TutorialLevel(), 2);
    EXPECT_EQ(settings->DefaultPlayerData().CurrentPlayerLevel(), 0);
    // The size is asserted before element 0 is read, so a missing row ends the test instead of
    // reading past the end.
    ASSERT_EQ(settings->DefaultPlayerData().ListShelfs().size(), 1u);
    EXPECT_EQ(settings->DefaultPlayerData().ListShelfs()[0]->Level(), 3);
    // 0.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(settings->DefaultSettingsData().MusicVolume(), 0.5f);
    EXPECT_EQ(settings->DefaultSettingsData().SFXVolume(), 1.0f);
    ASSERT_EQ(settings->ListTutorials().size(), 1u);
    EXPECT_EQ(settings->ListTutorials()[0].AtLevel(), 2);
    // Loading leaves a missing tutorial name empty; OnValidate is the step that fills it in.
    EXPECT_TRUE(settings->ListTutorials()[0].Name().empty());

    // Both references name the one catalogue the store keeps under its key.
    const engine::Ref<GoodsItemAssetDatabase> catalogue = store.Load<GoodsItemAssetDatabase>("config/Goods.json");
    ASSERT_TRUE(settings->ItemRenderDatabase().IsAlive());
    ASSERT_TRUE(settings->GameLevelConfigDatabase().IsAlive());
    EXPECT_EQ(settings->ItemRenderDatabase().TryGet(), catalogue.TryGet());
    EXPECT_EQ(settings->GameLevelConfigDatabase()->GoodsItemDatabase().TryGet(), catalogue.TryGet());
    // Finds the "milk" row, because goods equality ignores the letter case of the type but still
    // needs the same level, here 1.
    EXPECT_NE(catalogue->GetItemInfo(GoodsItem("Milk", 1)), nullptr);
    EXPECT_NE(settings->GameLevelConfigDatabase()->GetLevelReward(6), nullptr);
}

// The game manager's gates compare the day level L + 1 (L = tutorial level + regular level); the
// main-menu gate compares the tutorial level + 1 alone.
TEST_F(GameSettingsTest, PlayerGatesOpenAtTheirDayLevel) {
    const auto settings = Make();
    using Gate = bool (GameSettings::*)(const PlayerData&) const noexcept;
    // The gate is stored as a member function pointer, so gates with the same signature can share
    // one table and one loop.
    struct Case {
        const char* gate;
        Gate test;
        std::int32_t tutorialLevel;
        std::int32_t regularLevel;
        bool expected;
    };
    // The pairs 0/4 and 2/3 show that the two levels are added, as 2 + 3 + 1 = 6 opens customer
    // satisfaction. The largest 32-bit regular level must still open the timer, so the sum must
    // not wrap to a negative number. Regular level 9 leaves the main-menu gate closed, since 0 + 1
    // is below 7.
    const Case cases[] = {
        {"HasMultipleBags", &GameSettings::HasMultipleBags, 0, 0, false},
        {"HasMultipleBags", &GameSettings::HasMultipleBags, 1, 0, true},
        {"HasTrashCan", &GameSettings::HasTrashCan, 1, 0, false},
        {"HasTrashCan", &GameSettings::HasTrashCan, 2, 0, true},
        {"HasRestockMechanics", &GameSettings::HasRestockMechanics, 2, 0, false},
        {"HasRestockMechanics", &GameSettings::HasRestockMechanics, 3, 0, true},
        {"HasStageTimer", &GameSettings::HasStageTimer, 3, 0, false},
        {"HasStageTimer", &GameSettings::HasStageTimer, 4, 0, true},
        {"HasStageTimer", &GameSettings::HasStageTimer, 0, 4, true},
        {"HasCustomerSatisfaction", &GameSettings::HasCustomerSatisfaction, 4, 0, false},
        {"HasCustomerSatisfaction", &GameSettings::HasCustomerSatisfaction, 5, 0, true},
        {"HasCustomerSatisfaction", &GameSettings::HasCustomerSatisfaction, 2, 3, true},
        {"HasStageTimer", &GameSettings::HasStageTimer, 0, std::numeric_limits<std::int32_t>::max(), true},
        {"CanReturnToMainMenu", &GameSettings::CanReturnToMainMenu, 5, 0, false},
        {"CanReturnToMainMenu", &GameSettings::CanReturnToMainMenu, 6, 0, true},
        {"CanReturnToMainMenu", &GameSettings::CanReturnToMainMenu, 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gate) + " tutorial " + std::to_string(c.tutorialLevel) + " regular " +
                     std::to_string(c.regularLevel));
        // A fresh player per case keeps levels from one row out of the next.
        PlayerData player;
        player.SetTutorialLevel(c.tutorialLevel);
        player.SetCurrentPlayerLevel(c.regularLevel);
        // The inner parentheses are required, because a call binds more tightly than `.*`.
        EXPECT_EQ(((*settings).*(c.test))(player), c.expected);
    }
}

// These gates take the level as given, with no 1 added, unlike the player gates above.
TEST_F(GameSettingsTest, LevelControllerGatesFollowTheDefaults) {
    const auto settings = Make();
    struct Case {
        std::int32_t level;
        bool cashier;
        bool scale;
        bool card;
        bool cash;
        bool events;
    };
    // Cash only on levels 2 to 8, card only on 9 to 13, both from 14.
    const Case cases[] = {
        {1, false, false, false, true, false}, {2, true, false, false, true, false},
        {4, true, false, false, true, false},  {5, true, true, false, true, false},
        {7, true, true, false, true, false},   {8, true, true, false, true, true},
        {9, true, true, true, false, true},    {13, true, true, true, false, true},
        {14, true, true, true, true, true},    {40, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(settings->IsCashierUnlocked(c.level), c.cashier);
        EXPECT_EQ(settings->IsScaleUnlocked(c.level), c.scale);
        EXPECT_EQ(settings->IsCardAllowed(c.level), c.card);
        EXPECT_EQ(settings->IsCashAllowed(c.level), c.cash);
        EXPECT_EQ(settings->AreRandomEventsUnlocked(c.level), c.events);
    }
}

// Before Init there is no folder to join a name to, so the locations are empty paths rather than
// bare file names.
TEST_F(GameSettingsTest, FileLocationsStayInsideTheDataFolder) {
    const auto settings = Make();
    EXPECT_TRUE(GameSettings::GlobalSaveLocation().empty());
    EXPECT_TRUE(settings->FullSaveLocation().empty());

    GameSettings::Init();
    const std::filesystem::path folder = engine::DataFolder::Path();
    EXPECT_EQ(GameSettings::GlobalSaveLocation(), folder.string());
    EXPECT_EQ(settings->FullSaveLocation(), folder / "TillstormSave");
    EXPECT_EQ(settings->FullSettingsLocation(), folder / "TillstormSettings");

    // The names are a step to the parent, an absolute path, an empty name, and "saves/../..",
    // which goes one folder down and two up and so ends above the data folder.
    const char* refused[] = {R"({"_saveFileName": "../TillstormSave"})", R"({"_saveFileName": "/tmp/TillstormSave"})",
                             R"({"_saveFileName": ""})", R"({"_saveFileName": "saves/../.."})"};
    for (const char* json : refused) {
        SCOPED_TRACE(json);
        // Making the asset stays outside the try block: a bad name must be accepted as data and
        // refused when the location is asked for.
        const auto escaping = Make(json);
        // A try block is used instead of EXPECT_THROW because the parameter name inside the error
        // is checked as well.
        try {
            (void)escaping->FullSaveLocation();
            ADD_FAILURE() << "the name was accepted";
        } catch (const engine::ArgumentError& error) {
            EXPECT_EQ(error.ParamName(), "name");
        }
    }
    // A subfolder is allowed as long as the path stays below the data folder, so not every
    // separator in a name is refused.
    const auto nested = Make(R"({"_settingsFileName": "profiles/one"})");
    EXPECT_EQ(nested->FullSettingsLocation(), folder / "profiles" / "one");
}

TEST_F(GameSettingsTest, LoadHookSetsTheSaveFolderBeforeTheFirstScene) {
    // Registering twice must do no harm. The empty location after both calls shows that
    // registering does not itself run the hook.
    GameSettings::RegisterLoadHook();
    GameSettings::RegisterLoadHook();
    EXPECT_TRUE(GameSettings::GlobalSaveLocation().empty());
    engine::LoadHooks::Run(engine::LoadStage::BeforeFirstScene);
    EXPECT_EQ(GameSettings::GlobalSaveLocation(), engine::DataFolder::Path().string());
}

// Init is not called here, so ClearPlayerData has to find the save file without the save folder
// having been set first.
TEST_F(GameSettingsTest, ClearPlayerDataDeletesOnlyTheSaveFile) {
    const auto settings = Make();
    const std::filesystem::path folder = engine::DataFolder::Path();
    engine::WriteWholeFileAtomic(folder / "TillstormSave", "{}");
    engine::WriteWholeFileAtomic(folder / "TillstormSettings", "{}");
    settings->ClearPlayerData();
    EXPECT_FALSE(engine::FileExists(folder / "TillstormSave"));
    EXPECT_TRUE(engine::FileExists(folder / "TillstormSettings"));
    // The file is already gone at this point, so a second clear must treat a missing file as done.
    EXPECT_NO_THROW(settings->ClearPlayerData());
}

// The first and third rows share an identifier and the last two share a level, so each look-up has
// to give the first match in list order.
TEST_F(GameSettingsTest, TutorialRowsAreFoundByExactIdentifierAndByLevel) {
    const auto settings = Make(R"({"_listTutorials": [
        {"_atLevel": 2, "_guid": "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"},
        {"_atLevel": 3, "_guid": "11111111-2222-3333-4444-555555555555"},
        {"_atLevel": 3, "_guid": "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"}]})");
    // This must stay a reference, because the checks compare row addresses and a copied list would
    // have different ones.
    const auto& rows = settings->ListTutorials();
    EXPECT_EQ(settings->GetTutorialInfo("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"), &rows[0]);
    // The same identifier in upper case is not found, so the comparison is by exact characters.
    EXPECT_EQ(settings->GetTutorialInfo("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"), nullptr);
    EXPECT_EQ(settings->GetTutorialInfo(""), nullptr);
    EXPECT_EQ(settings->GetTutorialInfoAtLevel(3), &rows[1]);
    EXPECT_EQ(settings->GetTutorialInfoAtLevel(1), nullptr);
}

// One row lacks a name and the other has one: validation builds "Tutorial Level 1" from the level
// for the first and must keep "Scale" for the second. Both lack an identifier and must get
// different ones.
TEST_F(GameSettingsTest, ValidationNamesAndIdentifiesEveryTutorialRow) {
    auto settings = Make(R"({"_listTutorials": [{"_atLevel": 1}, {"_atLevel": 4, "_name": "Scale"}]})");
    settings->OnValidate();
    const auto& rows = settings->ListTutorials();
    EXPECT_EQ(rows[0].Name(), "Tutorial Level 1");
    EXPECT_EQ(rows[1].Name(), "Scale");
    EXPECT_FALSE(rows[0].GUID().empty());
    EXPECT_FALSE(rows[1].GUID().empty());
    EXPECT_NE(rows[0].GUID(), rows[1].GUID());
}

TEST_F(GameSettingsTest, CurrentLevelRowUsesTheTutorialLevelDuringTutorialDays) {
    WriteContent("config/Levels.json", R"({"_listItems": [
        {"Level": 0}, {"Level": 1}, {"Level": 2}, {"Level": 3}, {"Level": 4}, {"Level": 5}, {"Level": 6}]})");
    // `_tutorialMapCount` is left out, so the default of 5 applies to the expected rows below.
    WriteContent("config/GameSettings.json", R"({
        "_gameLevelConfigDatabase": {"$asset": "config/Levels.json", "$type": "GameLevelConfigDatabase"}})");
    const engine::Ref<GameSettings> settings =
        engine::AssetStore::Main().Load<GameSettings>("config/GameSettings.json");
    ASSERT_TRUE(settings.IsAlive());

    struct Case {
        std::int32_t tutorialLevel;
        std::int32_t regularLevel;
        std::int32_t expectedRow; // -1: none
    };
    // Seven rows and five tutorial maps: final level 7 wraps to 5 + 7 % 7 = 5, 8 to 6, 9 to 7 (none).
    const Case cases[] = {{0, 3, 0}, {4, 0, 4}, {5, 1, 6}, {5, 2, 5}, {5, 3, 6}, {5, 4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("tutorial " + std::to_string(c.tutorialLevel) + " regular " + std::to_string(c.regularLevel));
        PlayerData player;
        player.SetTutorialLevel(c.tutorialLevel);
        player.SetCurrentPlayerLevel(c.regularLevel);
        const GameLevelConfig* row = settings->GetCurrentLevelInfo(player);
        if (c.expectedRow < 0) {
            EXPECT_EQ(row, nullptr);
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Level, c.expectedRow);
        }
    }
    // Settings without a level catalogue must answer null rather than follow an unset reference.
    EXPECT_EQ(Make()->GetLevelInfo(0), nullptr);
}

} // namespace
} // namespace Velmont::Stockvale
