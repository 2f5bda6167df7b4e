// The save and settings files: their formats, loading with defaults, overlay, version steps and
// repair, the log lines of each failure, refusals before initialisation, and crash-safe writing.

#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/time.h"
#include "engine/serial/record_json.h"
#include "game/core/audio/audio_manager.h"
#include "game/core/manager/game_manager.h"
#include "game/core/manager/game_manager_globals.h"
#include "game/core/manager/game_manager_test_fixture.h"
#include "game/core/save/save_file_keys_test_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Velmont::Stockvale {
namespace {

using Json = nlohmann::ordered_json;

// Gives the keys in the order they stand in the file, because ordered_json keeps insertion order.
// Plain nlohmann::json sorts its keys, and the order checks built on this would then prove
// nothing.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Bare names, sorted because directory_iterator gives entries in no fixed order. Tests compare the
// whole list, so a stray file in the folder shows up as well as a lacking one.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    return files;
}

// Of the log lines that mention one of `words`, expects none when `line` is empty, else just that
// line (or one starting with its text).
void ExpectTheOnlyLine(const std::vector<engine::LogEntry>& entries, std::initializer_list<const char*> words,
                       const std::optional<engine::LogEntry>& line, bool prefixOnly) {
    std::vector<engine::LogEntry> lines;
    for (const engine::LogEntry& entry : entries) {
        for (const char* word : words) {
            if (entry.text.find(word) != std::string::npos) {
                lines.push_back(entry);
                // Counts an entry once even when it holds several of the words; otherwise one line
                // could fail the size check below as two.
                break;
            }
        }
    }
    if (!line.has_value()) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    // ASSERT_EQ returns from this helper only and the calling test goes on; here it keeps lines[0]
    // from being read when nothing matched.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, line->level);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means
    // "starts with". The failure lines need it because the details of the error follow the fixed
    // part.
    if (prefixOnly)
        EXPECT_EQ(lines[0].text.rfind(line->text, 0), 0u) << lines[0].text;
    else
        EXPECT_EQ(lines[0].text, line->text);
}

constexpr const char* kCannotSave = "[Velmont.Stockvale.GameManager] Cannot Save game, game is not initialized";

class GameManagerSaveTest : public testing::GameManagerTest {};

// Saves a record filled from sparse JSON, parses the file again and compares key lists in order,
// so a key that is renamed, dropped, added or moved fails here.
TEST_F(GameManagerSaveTest, SaveFileHoldsTheRecordKeysInOrderWithTheirNestedForms) {
    AddManagerAndInitialize();
    // One entry per list is enough to make each nested object appear in the file. Fields left out
    // here, such as the batch's _initialCount, must still be written, since the key lists below
    // name them.
    GameManager::GlobalPlayerData().FromJson(R"({
        "_listItemsData": [{"_item": {"_itemType": "milk", "_itemLevel": 1}, "_batches": [{"Count": 3}]}],
        "_listShelfs": [{"_level": 1, "_items": [{"_itemType": "milk", "_itemLevel": 1}]}],
        "_listBasicResource": [{"_key": 1, "_value": 5}],
        "_listBattlePassSeasons": [{"season": 1}]
    })");
    GameManager::SaveGame();

    const std::optional<std::string> text = ReadSave();
    ASSERT_TRUE(text.has_value());
    const Json file = Json::parse(*text);
    EXPECT_EQ(Keys(file), testdata::SaveFileTopLevelKeys());

    struct Case {
        const char* where;
        Json value;
        std::vector<std::string> keys;
    };
    const Json& goods = file["_listItemsData"][0];
    const Case cases[] = {
        {"goods record", goods, {"_item", "_level", "_currentPowerUp", "_powerUpExpiration", "_batches"}},
        {"goods", goods["_item"], {"_itemType", "_itemLevel"}},
        {"expiring flag", goods["_powerUpExpiration"], {"_validUntil", "_useUTC"}},
        {"stock batch", goods["_batches"][0], {"_initialCount", "Count", "_expirationDay"}},
        {"batch expiration day", goods["_batches"][0]["_expirationDay"], {"_hasValue", "_value"}},
        {"shelf", file["_listShelfs"][0], {"_level", "_items"}},
        {"shelf goods", file["_listShelfs"][0]["_items"][0], {"_itemType", "_itemLevel"}},
        {"resource pair", file["_listBasicResource"][0], {"_key", "_value"}},
        {"battle-pass season",
         file["_listBattlePassSeasons"][0],
         {"season", "isActivatePaid", "_listUnlockedBattlePassLevelFree", "_listUnlockedBattlePassLevelPaid",
          "FinalBonusClaim"}},
        {"offline-reward claim", file["_lastClaimOfflineReward"], {"_hasValue", "_value"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(c.value.is_object());
        EXPECT_EQ(Keys(c.value), c.keys);
    }
    // The keys alone do not settle the format: is_number_integer is false for a string and for
    // 1.0, so a level, power-up, resource key or tick count written in either form fails.
    EXPECT_TRUE(goods["_level"].is_number_integer());
    EXPECT_TRUE(goods["_currentPowerUp"].is_number_integer());
    EXPECT_TRUE(file["_listBasicResource"][0]["_key"].is_number_integer());
    EXPECT_TRUE(file["_lastClaimOfflineReward"]["_value"].is_number_integer());
}

// Saves values that lose something under a careless number format, wipes memory, loads, and
// compares with plain equality, where a difference in the last bit fails.
TEST_F(GameManagerSaveTest, RoundTripKeepsSixtyFourBitTicksAndFloatsExact) {
    AddManagerAndInitialize();
    // 2^53 + 1: a double cannot hold it, so a writer that goes through doubles loses the last unit.
    constexpr std::int64_t kTicks = 9'007'199'254'740'993;
    constexpr double kPlayTime = 1234.5678901234567;
    // The double next above 0.3, which is what 0.1 + 0.2 gives. It takes 17 significant digits to
    // write; with 16 it would come back as 0.3.
    constexpr double kCoins = 0.30000000000000004;
    constexpr double kProfit = 5e-324; // the smallest subnormal
    PlayerData& record = GameManager::GlobalPlayerData();
    record.SetPlayTime(kPlayTime);
    record.SetSessionCount(std::numeric_limits<std::int64_t>::max());
    record.SetLastClaimOfflineReward(engine::DateTime(kTicks));
    record.LatestProfits() = {kProfit, -0.1};
    record.ListBasicResource().push_back(PlayerDataResourcePair(PlayerDataResources::Coin, kCoins));
    record.SetTutorialLevel(3);
    GameManager::SaveGame();

    // Puts the record in memory back to its defaults, so the values compared below can have come
    // from the file alone.
    GameManagerGlobals::ResetForTesting();
    GameManager::LoadGameData();

    const PlayerData& loaded = GameManager::GlobalPlayerData();
    EXPECT_EQ(loaded.PlayTime(), kPlayTime);
    EXPECT_EQ(loaded.SessionCount(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(loaded.LastClaimOfflineRewardTicks(), std::optional<std::int64_t>(kTicks));
    EXPECT_EQ(loaded.LatestProfits(), (std::vector<double>{kProfit, -0.1}));
    ASSERT_EQ(loaded.ListBasicResource().size(), 1u);
    EXPECT_EQ(loaded.ListBasicResource()[0].Value(), kCoins);
    EXPECT_EQ(loaded.TutorialLevel(), 3);
}

TEST_F(GameManagerSaveTest, SettingsFileWithMusicOffIsOneObjectOfThreeKeys) {
    engine::Ref<GameManager> manager = AddManagerAndInitialize();
    manager->CurrentSettingsData().SetMusicVolume(0.0f);
    GameManager::SaveSettings();

    const std::optional<std::string> text = ReadSettings();
    ASSERT_TRUE(text.has_value());
    const Json file = Json::parse(*text); // throws on anything after the one object
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(Keys(file), (std::vector<std::string>{"_sfxVolume", "_musicVolume", "_vibration"}));
    EXPECT_EQ(file["_sfxVolume"], 1);
    EXPECT_EQ(file["_musicVolume"], 0);
    EXPECT_EQ(file["_vibration"], true);
}

TEST_F(GameManagerSaveTest, SettingsRoundTripKeepsThirtyTwoBitFloatsExact) {
    engine::Ref<GameManager> manager = AddManagerAndInitialize();
    manager->CurrentSettingsData().SetSFXVolume(0.1f);
    manager->CurrentSettingsData().SetMusicVolume(0.7f);
    manager->CurrentSettingsData().SetVibration(false);
    GameManager::SaveSettings();
    manager->CurrentSettingsData() = SettingsData();

    GameManager::LoadSettings();
    EXPECT_EQ(manager->CurrentSettingsData().SFXVolume(), 0.1f);
    EXPECT_EQ(manager->CurrentSettingsData().MusicVolume(), 0.7f);
    EXPECT_FALSE(manager->CurrentSettingsData().Vibration());
}

// Loading the progress: each file gets the Part's behaviour, never a crash, and then the version
// steps and the repair run.
TEST_F(GameManagerSaveTest, LoadingTheProgressLaysTheFileOverTheDefaults) {
    // Carries one top-level value and one nested value away from their defaults: tutorial level 3
    // instead of 0, milk level 4 instead of 1. The cases then show whether the file, the defaults
    // or a version step won.
    const std::string valid =
        R"({"_playerDataVersion": 2, "_tutorialLevel": 3,
            "_listItemsData": [{"_item": {"_itemType": "milk", "_itemLevel": 1}, "_level": 4}]})";
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::optional<engine::LogEntry> line; // the loading's one log line, or none
        bool linePrefixOnly;
        std::int32_t tutorialLevel;
        std::int32_t milkLevel;
    };
    using engine::LogLevel;
    // The truncated text is cut after the complete _tutorialLevel 3, yet 0 is expected: a file
    // that fails to parse gives nothing, not even the part already read. 4294967296 is 2^32, which
    // cut to 32 bits would be 0, the same as the default, so there the error line is what proves
    // the refusal. Versions 1 and 0 load without error, but the steps up to version 2 set the
    // level back to 0.
    const Case cases[] = {
        {"missing", std::nullopt, engine::LogEntry{LogLevel::Info, "[GameManager] No Game Data to load", ""}, false, 0,
         1},
        {"empty", std::string(), std::nullopt, false, 0, 1},
        {"valid", valid, engine::LogEntry{LogLevel::Info, "[GameManager]Loaded Game Data", ""}, false, 3, 4},
        {"not JSON", std::string("not json"), engine::LogEntry{LogLevel::Error, "Failed to load game: ", ""}, true, 0,
         1},
        {"truncated", valid.substr(0, valid.size() / 2), engine::LogEntry{LogLevel::Error, "Failed to load game: ", ""},
         true, 0, 1},
        {"wrong type", std::string(R"({"_playerDataVersion": 2, "_tutorialLevel": "three"})"),
         engine::LogEntry{LogLevel::Error, "Failed to load game: ", ""}, true, 0, 1},
        {"out of range", std::string(R"({"_playerDataVersion": 2, "_tutorialLevel": 4294967296})"),
         engine::LogEntry{LogLevel::Error, "Failed to load game: ", ""}, true, 0, 1},
        {"unknown key", std::string(R"({"_playerDataVersion": 2, "_tutorialLevel": 3, "_noSuchKey": [1, 2]})"),
         engine::LogEntry{LogLevel::Info, "[GameManager]Loaded Game Data", ""}, false, 3, 1},
        {"version 1", std::string(R"({"_playerDataVersion": 1, "_tutorialLevel": 3})"),
         engine::LogEntry{LogLevel::Info, "[GameManager]Loaded Game Data", ""}, false, 0, 1},
        {"version 0", std::string(R"({"_playerDataVersion": 0, "_tutorialLevel": 3})"),
         engine::LogEntry{LogLevel::Info, "[GameManager]Loaded Game Data", ""}, false, 0, 1},
    };
    engine::Ref<GameManager> manager = AddManagerAndInitialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SavePath());
        if (c.file.has_value())
            WriteSave(*c.file);
        // One manager serves all the cases, so the record and the log of the case before are
        // cleared first; otherwise level 3 from "valid" could show up in the result of "not JSON".
        GameManagerGlobals::ResetForTesting();
        log().Clear();

        GameManager::LoadGameData();

        // Only lines with one of these phrases count. The note that the save file is empty holds
        // neither, so that case expects no line here and has a test of its own below.
        ExpectTheOnlyLine(log().Entries(), {"Game Data", "load game"}, c.line, c.linePrefixOnly);
        const PlayerData& record = GameManager::GlobalPlayerData();
        EXPECT_EQ(record.PlayerDataVersion(), 2);
        EXPECT_EQ(record.TutorialLevel(), c.tutorialLevel);
        EXPECT_EQ(record.GetItemLevel(GoodsItem("milk", 1)), c.milkLevel);
        // The "valid" file lists milk alone, so its second goods must have come from the repair.
        EXPECT_EQ(record.ItemsCount(), 2) << "the default goods are there";
        EXPECT_TRUE(record.IsItemEquipped(GoodsItem("milk", 1)));
    }
}

TEST_F(GameManagerSaveTest, AbsentKeyKeepsTheDefaultRecordsValue) {
    // Set before the manager loads, because the load is what takes the defaults over. The file has
    // no such key, so 12.5 can come only from this record.
    Settings().DefaultPlayerData().LatestProfits() = {12.5};
    WriteSave(R"({"_playerDataVersion": 2, "_tutorialLevel": 2})");
    AddManagerAndInitialize();
    EXPECT_EQ(GameManager::GlobalPlayerData().LatestProfits(), (std::vector<double>{12.5}));
    EXPECT_EQ(GameManager::GlobalPlayerData().TutorialLevel(), 2);
}

TEST_F(GameManagerSaveTest, RepairAddsAShelfTheDefaultGoodsAndTheClaimTime) {
    // No shelves (a null entry only), no bread, milk at its own level, no claim time.
    WriteSave(R"({"_playerDataVersion": 2, "_listShelfs": [null],
                  "_listItemsData": [{"_item": {"_itemType": "milk", "_itemLevel": 1}, "_level": 7}]})");
    AddManagerAndInitialize();

    const PlayerData& record = GameManager::GlobalPlayerData();
    ASSERT_EQ(record.ListShelfs().size(), 1u);
    ASSERT_NE(record.ListShelfs()[0], nullptr);
    EXPECT_EQ(record.ListShelfs()[0]->Level(), 1);
    // The default shelf's goods in slot order on the first shelf with room: milk fits, bread not.
    EXPECT_EQ(record.ListShelfs()[0]->Items(), (std::vector<GoodsItem>{GoodsItem("milk", 1)}));
    EXPECT_EQ(record.GetItemLevel(GoodsItem("milk", 1)), 7) << "a goods the player has keeps its record";
    EXPECT_EQ(record.GetItemLevel(GoodsItem("bread", 1)), 1) << "a missing default goods gains its default record";
    // Equal to the tick, which needs a test clock that stands still between the load and this
    // check.
    EXPECT_EQ(record.LastClaimOfflineRewardTicks(), std::optional<std::int64_t>(engine::DateTime::Now().Ticks()));
}

// An empty goods list in the file makes the repair supply bread from the defaults. The test then
// changes the player's bread and looks at the default one: a shared ItemData would carry level 5
// and stock 4 into the settings asset and spoil the defaults for later loads.
TEST_F(GameManagerSaveTest, RepairedGoodsRecordsAreNotSharedWithTheDefaults) {
    WriteSave(R"({"_playerDataVersion": 2, "_listItemsData": []})");
    AddManagerAndInitialize();

    PlayerData& record = GameManager::GlobalPlayerData();
    const GoodsItem bread("bread", 1);
    ASSERT_NE(record.GetItem(bread), nullptr);
    EXPECT_NE(record.GetItem(bread), Settings().DefaultPlayerData().GetItem(bread));
    record.SetItemLevel(bread, 5);
    record.RestockItem(bread, 4, std::nullopt);
    EXPECT_EQ(Settings().DefaultPlayerData().GetItemLevel(bread), 1);
    EXPECT_EQ(Settings().DefaultPlayerData().GetItemStockCount(bread), 0);
}

TEST_F(GameManagerSaveTest, LoadingTheSettingsLaysTheFileOverTheRecordInUse) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::optional<engine::LogEntry> line;
        bool linePrefixOnly;
        float sfx;
        float music;
    };
    using engine::LogLevel;
    // The two failures leave both values as they were before the load. Volume 3 comes through as
    // 3.0, so loading does not hold volumes to 1. An unknown key such as _brightness is passed
    // over while _musicVolume beside it is still taken.
    const Case cases[] = {
        {"missing", std::nullopt, engine::LogEntry{LogLevel::Info, "[GameManager]No Settings Data to load", ""}, false,
         0.5f, 1.0f},
        {"empty", std::string(), std::nullopt, false, 0.5f, 1.0f},
        {"invalid", std::string("{\"_sfxVolume\": "),
         engine::LogEntry{LogLevel::Error, "Failed to load settings: ", ""}, true, 0.5f, 1.0f},
        {"wrong type", std::string(R"({"_sfxVolume": "loud"})"),
         engine::LogEntry{LogLevel::Error, "Failed to load settings: ", ""}, true, 0.5f, 1.0f},
        {"unknown key", std::string(R"({"_musicVolume": 0.25, "_brightness": 1})"),
         engine::LogEntry{LogLevel::Info, "[GameManager]Loaded Settings Data", ""}, false, 0.5f, 0.25f},
        {"volume 3", std::string(R"({"_sfxVolume": 3})"),
         engine::LogEntry{LogLevel::Info, "[GameManager]Loaded Settings Data", ""}, false, 3.0f, 1.0f},
    };
    engine::Ref<GameManager> manager = AddManagerAndInitialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SettingsPath());
        if (c.file.has_value())
            WriteSettings(*c.file);
        // Without a fresh record, the 0.25 that "unknown key" loads would still be there in
        // "volume 3", which expects music at 1.
        manager->CurrentSettingsData() = SettingsData();
        // 0.5 differs from the record's default of 1, so a load that started from the defaults
        // instead of the record in use would be seen.
        manager->CurrentSettingsData().SetSFXVolume(0.5f); // the scene's start value
        log().Clear();

        GameManager::LoadSettings();

        // Both spellings are needed: the information lines say "Settings Data", the error says
        // "load settings", and the search is case-sensitive.
        ExpectTheOnlyLine(log().Entries(), {"Settings", "settings"}, c.line, c.linePrefixOnly);
        EXPECT_EQ(GameManager::GlobalSettingsData().SFXVolume(), c.sfx);
        EXPECT_EQ(GameManager::GlobalSettingsData().MusicVolume(), c.music);
    }
}

TEST_F(GameManagerSaveTest, AStoredVolumeOfThreeIsUsedUntilWrittenThroughTheProperty) {
    WriteSettings(R"({"_sfxVolume": 3, "_musicVolume": 3})");
    AddManagerAndInitialize();
    Step();
    EXPECT_EQ(AudioManager::MusicVolume(), 3.0f);
    // The effects volume carries a factor of 0.72 that the music volume does not: 3 gives 2.16.
    EXPECT_EQ(AudioManager::SFXVolume(), 3.0f * 0.72f);

    SettingsData& settings = GameManager::GlobalSettingsData();
    // Reads 3 and writes it back. The setter, unlike the load, holds the value to 1, so effects go
    // to 1 * 0.72 = 0.72 after the next step, while music, not written here, stays at 3.
    settings.SetSFXVolume(settings.SFXVolume()); // what a settings toggle does
    Step();
    EXPECT_EQ(AudioManager::SFXVolume(), 0.72f);
    EXPECT_EQ(AudioManager::MusicVolume(), 3.0f);
}

// Follows one file through three moments: no manager, a manager that has loaded but is still
// initialising, and a finished one. Saving in the first two could put a record that is not ready
// over the player's progress.
TEST_F(GameManagerSaveTest, SaveBeforeOrDuringInitialisationIsRefusedAndLeavesTheFile) {
    const std::string original = R"({"_playerDataVersion": 2, "_tutorialLevel": 4})";
    WriteSave(original);

    // Before: no manager has started an initialisation.
    GameManager::SaveGame();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, kCannotSave));
    EXPECT_EQ(ReadSave(), original);

    // During: the files are loaded (initialised) but the localisation tables are not ready yet.
    log().Clear();
    // AddManager, unlike AddManagerAndInitialize, returns with start-up still running; the two
    // asserts make sure the test really stands in that gap.
    AddManager();
    ASSERT_TRUE(GameManager::IsInitialized());
    ASSERT_TRUE(GameManager::IsInitializing());
    // Differs from the 4 in the file, so a save that slipped through would show. The same 1 is
    // what the allowed save writes at the end.
    GameManager::GlobalPlayerData().SetTutorialLevel(1);
    GameManager::SaveGame();
    EXPECT_TRUE(log().ContainsLine(kCannotSave));
    EXPECT_EQ(ReadSave(), original);

    ASSERT_TRUE(StepUntil([] { return !GameManager::IsInitializing(); }));
    log().Clear();
    GameManager::SaveGame();
    EXPECT_FALSE(log().Contains(kCannotSave));
    EXPECT_EQ(Json::parse(ReadSave().value())["_tutorialLevel"], 1);
}

TEST_F(GameManagerSaveTest, UnreadableSaveIsKeptAsideBeforeTheFirstSaveReplacesIt) {
    const std::string broken = R"({"_playerDataVersion": 2, "_tutorialLevel": 4, "_listShelfs": [)";
    WriteSave(broken);
    AddManagerAndInitialize();
    EXPECT_EQ(ReadSave(), broken) << "loading never touches the file";

    log().Clear();
    GameManager::SaveGame();
    const std::string kept = "TillstormSave.corrupt-" + std::to_string(kNowTicks);
    EXPECT_EQ(FilesIn(SaveFolder()), (std::vector<std::filesystem::path>{"TillstormSave", kept}));
    EXPECT_EQ(engine::ReadWholeFile(SaveFolder() / kept), broken);
    EXPECT_TRUE(log().ContainsLine("[GameManager] Kept the unreadable save file as " + (SaveFolder() / kept).string()));
    EXPECT_TRUE(Json::accept(ReadSave().value()));

    GameManager::SaveGame();
    EXPECT_EQ(FilesIn(SaveFolder()).size(), 2u) << "the copy is made once";
}

TEST_F(GameManagerSaveTest, UnreadableSettingsFileIsKeptAsideBeforeTheFirstSaveReplacesIt) {
    const std::string broken = R"({"_sfxVolume": 0.5, "_musicVolume": )";
    WriteSettings(broken);
    AddManagerAndInitialize();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Failed to load settings: "));

    GameManager::SaveSettings();
    const std::string kept = "TillstormSettings.corrupt-" + std::to_string(kNowTicks);
    EXPECT_EQ(engine::ReadWholeFile(SaveFolder() / kept), broken);
    EXPECT_TRUE(
        log().ContainsLine("[GameManager] Kept the unreadable settings file as " + (SaveFolder() / kept).string()));
    EXPECT_TRUE(Json::accept(ReadSettings().value()));
    GameManager::SaveSettings();
    // No TillstormSave is in the list: starting up and saving the settings write no progress file.
    EXPECT_EQ(FilesIn(SaveFolder()), (std::vector<std::filesystem::path>{"TillstormSettings", kept}));
}

// A new game goes through the same version and repair steps as a loaded one, so it ends at version
// 2 with a shelf.
TEST_F(GameManagerSaveTest, EmptySaveFileStartsANewGameAndSaysSo) {
    WriteSave("");
    AddManagerAndInitialize();
    EXPECT_TRUE(log().ContainsLine("[GameManager] The save file is empty; starting a new game"));
    EXPECT_EQ(GameManager::GlobalPlayerData().PlayerDataVersion(), 2);
    EXPECT_FALSE(GameManager::GlobalPlayerData().ListShelfs().empty());
}

// A save name the data folder refuses reads as an unreadable save: the error line, the defaults
// with upgrades and repair, and a game that starts.
class RefusedSaveNameTest : public testing::GameManagerTest, public ::testing::WithParamInterface<const char*> {};

// Runs once for each value listed below. The refusal must hold both ways: start-up falls back to
// the defaults with an error line, and a later save fails with a line of its own.
TEST_P(RefusedSaveNameTest, LoadsTheDefaultsAndTheGameStarts) {
    const std::string refusal = GetParam();
    const std::filesystem::path outside = dataFolder() / "outside";
    std::filesystem::create_directories(outside);
    if (refusal == "link") {
        // The target is a valid save at level 4, so level 0 later shows that the link was not
        // followed, not that its content was bad.
        engine::WriteWholeFileAtomic(outside / "save", R"({"_playerDataVersion": 2, "_tutorialLevel": 4})");
        std::filesystem::create_symlink(outside / "save", SavePath());
    } else {
        // Lays a single key over the settings asset and leaves the others as they were. It has to
        // come before the manager is added, since the load at start-up already uses the name.
        engine::ReadRecordJsonOverlay(engine::TypeRegistry::Global().Get<GameSettings>(), &Settings(),
                                      R"({"_saveFileName": ""})");
    }
    AddManagerAndInitialize();
    EXPECT_TRUE(GameManager::IsInitialized());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Failed to load game: "));
    const PlayerData& record = GameManager::GlobalPlayerData();
    EXPECT_EQ(record.TutorialLevel(), 0);
    EXPECT_EQ(record.PlayerDataVersion(), 2);
    EXPECT_FALSE(record.ListShelfs().empty());
    EXPECT_TRUE(record.LastClaimOfflineRewardTicks().has_value());

    GameManager::SaveGame();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Failed to save game: "));
    if (refusal == "link") {
        EXPECT_EQ(engine::ReadWholeFile(outside / "save"), R"({"_playerDataVersion": 2, "_tutorialLevel": 4})");
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedSaveNameTest, ::testing::Values("link", "empty name"));

TEST_F(GameManagerSaveTest, DatesOutsideTheCalendarAreClampedAtLoad) {
    constexpr std::int64_t kMax = engine::DateTime::kMaxTicks;
    // Values at and around the limits, 0 and kMax. -5, -1 and the lowest int64 go up to 0. The
    // highest int64, 9000000000000000000 and 3155378976000000000, which is one tick past the end,
    // come down to kMax. 3155378975999999999 is kMax itself and stays. That makes six repairs, the
    // count checked at the end.
    WriteSave(R"({"_playerDataVersion": 2, "_timeLostALife": -5,
        "_timeUntilNoInfiniteLives": 9223372036854775807, "_timeUntilNoInfiniteVacuum": 3155378976000000000,
        "_timeUntilNoInfiniteFreezeCount": 3155378975999999999, "_timeUntilNoInfiniteHammerCount": -9223372036854775808,
        "_lastClaimOfflineReward": {"_hasValue": true, "_value": -1},
        "_listItemsData": [{"_item": {"_itemType": "milk", "_itemLevel": 1},
                            "_powerUpExpiration": {"_validUntil": 9000000000000000000, "_useUTC": true}}]})");
    AddManagerAndInitialize();
    const PlayerData& record = GameManager::GlobalPlayerData();
    struct Case {
        const char* key;
        // A pointer to a const getter, so one loop can check five properties; (record.*c.date)()
        // calls it on the loaded record.
        engine::DateTime (PlayerData::*date)() const;
        std::int64_t ticks;
    };
    const Case cases[] = {
        {"_timeLostALife", &PlayerData::TimeLostALife, 0},
        {"_timeUntilNoInfiniteLives", &PlayerData::TimeUntilNoInifiniteLives, kMax},
        {"_timeUntilNoInfiniteVacuum", &PlayerData::TimeUntilNoInifiniteVacuum, kMax},
        {"_timeUntilNoInfiniteFreezeCount", &PlayerData::TimeUntilNoInfiniteFreezeCount, kMax},
        {"_timeUntilNoInfiniteHammerCount", &PlayerData::TimeUntilNoInfiniteHammerCount, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ((record.*c.date)().Ticks(), c.ticks);
    }
    EXPECT_EQ(record.LastClaimOfflineReward()->Ticks(), 0);
    const std::shared_ptr<ItemData> milk = record.GetItem(GoodsItem("milk", 1));
    ASSERT_NE(milk, nullptr);
    EXPECT_EQ(milk->PowerUpExpiration().ValidUntil().Ticks(), kMax);
    EXPECT_TRUE(milk->PowerUpExpiration().UseUTC());
    // One line per repaired value; the value already at the calendar's end is kept silently.
    const std::vector<std::string> lines = log().Lines();
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find(" is no date; it is now ") != std::string::npos; }),
              6);
    EXPECT_TRUE(log().ContainsLine("[GameManager] The save's _timeLostALife (-5) is no date; it is now 0"));
}

TEST_F(GameManagerSaveTest, QuitReportsWhetherItsWritesFailed) {
    AddManagerAndInitialize();
    world().Quit();
    EXPECT_FALSE(GameManager::FinalSaveFailed());

    // Makes the next atomic write break off after 8 bytes, as a full disk might, so the second
    // quit meets a failure that the first did not.
    engine::detail::FailNextAtomicWriteAfterBytesForTesting(8);
    world().Quit();
    engine::detail::ClearAtomicWriteFailureForTesting();
    EXPECT_TRUE(GameManager::FinalSaveFailed());
}

// After a fault part-way through a write, the old file must still be there byte for byte. The
// function pointer in Case lets the same steps run for the progress and the settings.
TEST_F(GameManagerSaveTest, FailedWriteKeepsThePreviousFile) {
    struct Case {
        const char* name;
        void (*save)();
        bool settingsFile;
        const char* error;
    };
    const Case cases[] = {
        {"progress", &GameManager::SaveGame, false, "Failed to save game: "},
        {"settings", &GameManager::SaveSettings, true, "Failed to save settings: "},
    };
    AddManagerAndInitialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = c.settingsFile ? SettingsPath() : SavePath();
        // Lays down a good file first, for the failed write to leave alone.
        c.save();
        const std::optional<std::string> before = engine::ReadWholeFile(path);
        ASSERT_TRUE(before.has_value());
        const std::size_t files = FilesIn(SaveFolder()).size();
        GameManager::GlobalPlayerData().SetTutorialLevel(GameManager::GlobalPlayerData().TutorialLevel() + 1);
        GameManager::GlobalSettingsData().SetMusicVolume(0.0f);
        log().Clear();

        engine::detail::FailNextAtomicWriteAfterBytesForTesting(8);
        c.save();
        engine::detail::ClearAtomicWriteFailureForTesting();

        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.error));
        EXPECT_EQ(engine::ReadWholeFile(path), before);
        EXPECT_EQ(FilesIn(SaveFolder()).size(), files) << "no temporary file is left";
    }
}

TEST_F(GameManagerSaveTest, WithoutASettingsAssetNothingIsReadOrWritten) {
    WriteSave(R"({"_playerDataVersion": 2, "_tutorialLevel": 4})");
    // Built by hand instead of through the fixture's helper, so this manager is given no settings
    // asset. Initialisation must still finish, or the wait below fails.
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("GameManager");
    object->AddComponent<GameManager>();
    ASSERT_TRUE(StepUntil([] { return GameManager::IsInitialized() && !GameManager::IsInitializing(); }));
    EXPECT_NE(GameManager::GlobalPlayerData().TutorialLevel(), 4) << "nothing of the bad file is used";
    GameManager::SaveGame();
    GameManager::SaveSettings();
    EXPECT_EQ(FilesIn(SaveFolder()), (std::vector<std::filesystem::path>{"TillstormSave"}));
    EXPECT_FALSE(log().Contains("Game Data")) << "no log";
    EXPECT_FALSE(log().Contains("Settings Data")) << "no log";
}

TEST_F(GameManagerSaveTest, OverDeepSaveAndSettingsAreLoggedAndTheDefaultsUsed) {
    // 200,000 balanced brackets are well-formed JSON, so depth alone is the reason for the
    // refusal. A parser that recursed once per level could exhaust the stack and end the process
    // before it logged anything.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    WriteSave(R"({"_playerDataVersion": 2, "_tutorialLevel": 4, "_listShelfs": )" + deep + "}");
    WriteSettings(R"({"_musicVolume": 0, "_vibration": )" + deep + "}");
    AddManagerAndInitialize();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Failed to load game: malformed JSON: "));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Failed to load settings: malformed JSON: "));
    // Level 4 and music 0 stand ahead of the deep part in their files, so these two checks would
    // catch a load that kept what it had read up to there.
    EXPECT_NE(GameManager::GlobalPlayerData().TutorialLevel(), 4) << "nothing of the bad file is used";
    EXPECT_NE(GameManager::GlobalSettingsData().MusicVolume(), 0.0f) << "nothing of the bad file is used";
}

// Covers what inline writes cannot show: the saved values are fixed when SaveGame is called, and
// the outcome is known only after WaitForSaves.
TEST_F(GameManagerSaveTest, SavesAreWrittenOffTheFrameAndWaitForSavesGivesTheOutcome) {
    engine::detail::SetQueuedWritesInlineForTesting(false); // the writer thread, as in the game
    AddManagerAndInitialize();
    GameManager::GlobalPlayerData().SetTutorialLevel(5);
    GameManager::SaveGame();
    GameManager::GlobalPlayerData().SetTutorialLevel(6); // after the snapshot: not in this save
    GameManager::SaveSettings();
    // The file may be read only after this returns; until then the writer thread may still be at
    // work on it.
    EXPECT_TRUE(GameManager::WaitForSaves());
    EXPECT_EQ(Json::parse(ReadSave().value())["_tutorialLevel"], 5);

    const std::optional<std::string> before = ReadSave();
    engine::detail::FailNextAtomicWriteAfterBytesForTesting(8);
    GameManager::SaveGame();
    // The wait also has to come before the log check, because the error arises with the write and
    // not within the SaveGame call.
    EXPECT_FALSE(GameManager::WaitForSaves());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Failed to save game: "));
    EXPECT_EQ(ReadSave(), before);
    GameManager::SaveGame();
    EXPECT_TRUE(GameManager::WaitForSaves()) << "the last save decides";
}

} // namespace
} // namespace Velmont::Stockvale
