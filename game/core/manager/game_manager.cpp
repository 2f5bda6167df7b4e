/*
 * Runs the game's shared state: it loads player data and settings, switches between menu and
 * gameplay scenes, saves, counts completed days and answers catalogue lookups. The static
 * functions reach the settings asset and its databases through Instance(), the first enabled
 * manager, and have a fallback answer when there is none. OnEnable lists a manager and starts
 * Initialize, which must finish before SaveGame will write. The end of a day raises the player's
 * level, applies a reward and saves. Flags, progress and the last queued writes are shared in one
 * ManagerState.
 */
#include "game/core/manager/game_manager.h"

#include "engine/base/culture.h"
#include "engine/base/date_time.h"
#include "engine/base/error.h"
#include "engine/base/file_io.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/serial/record_json.h"
#include "engine/services/data_folder.h"
#include "engine/services/localization.h"
#include "game/core/audio/audio_manager.h"
#include "game/core/config/game_level_config_database.h"
#include "game/core/config/level_reward.h"
#include "game/core/config/tutorial_info.h"
#include "game/core/manager/game_manager_globals.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/core/manager/game_settings_validation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace Velmont::Stockvale {

namespace {

// LoadScene polls up to this point while activation is withheld, then reports 1.0 itself; waiting
// for a real 1.0 there would mean waiting for an activation it has not yet allowed.
constexpr float kLoadHoldProgress = 0.9f;
constexpr float kPollSeconds = 0.001f;
constexpr float kLoadPollSeconds = 0.01f;
constexpr float kActivationDelaySeconds = 1.0f;
constexpr float kActiveScenePollSeconds = 0.1f;

// All static state of this file is in one struct, so a reset is a single assignment and a field
// added here is covered by it.
struct ManagerState {
    // In the order of enabling. The front entry is the live manager and the others stand by.
    std::vector<engine::Ref<GameManager>> instances;
    bool isInitializing = false;
    float loadingProgress = 0.0f;
    bool isLoadingScene = false;
    // Used as the time scale when the hooks request none.
    float targetFrameScale = 1.0f;
    // Handed out when no manager is alive; set back to the defaults on every read.
    SettingsData scratchSettings;
    // The settings in use when the last live manager went away, for the next one.
    std::optional<SettingsData> carriedSettings;
    // Files that exist but could not be read: kept aside before the first write replaces them.
    std::filesystem::path unreadableSave;
    std::filesystem::path unreadableSettings;
    // Whether the writes at quit failed, for the app's exit code.
    bool finalSaveFailed = false;
    // The last writes of the two files, queued to the writer thread.
    engine::QueuedWrite lastGameWrite;
    engine::QueuedWrite lastSettingsWrite;
};

// The first use of the state also registers its reset, so no state can exist that the reset does
// not know of.
ManagerState& State() {
    static ManagerState state;
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont.Stockvale.GameManager", [] { GameManager::ResetForTesting(); });
        return true;
    }();
    (void)registered;
    return state;
}

// Stops at the largest value instead of overflowing, which would be undefined for a signed
// integer: 4 gives 5, and 2147483647 stays as it is.
std::int32_t Raised(std::int32_t value) {
    return value < std::numeric_limits<std::int32_t>::max() ? value + 1 : value;
}

std::string ErrorText(const std::exception& error) {
    return error.what();
}

// Renames an unreadable file (`marked`, when it is `path`) beside itself under a name no other file has.
void KeepUnreadableFile(std::filesystem::path& marked, const std::filesystem::path& path, const char* what) {
    // The mark is set by a failed load. A save to some other path leaves both the mark and the
    // file alone.
    if (marked.empty() || marked != path)
        return;
    // With the file gone there is nothing to keep, and dropping the mark lets the write go ahead.
    if (!engine::FileExists(path)) {
        marked.clear();
        return;
    }
    const std::filesystem::path folder = path.parent_path();
    // The tick count makes a clash unlikely and the loop below settles one: if "a.json.corrupt-5"
    // exists, "a.json.corrupt-5-1" is tried, then "-2" and so on.
    const std::string stem =
        path.filename().string() + ".corrupt-" + std::to_string(engine::DateTime::UtcNow().Ticks());
    std::filesystem::path kept = engine::DataFolder::Join(folder, stem);
    for (int suffix = 1; std::filesystem::exists(kept); ++suffix)
        kept = engine::DataFolder::Join(folder, stem + "-" + std::to_string(suffix));
    std::error_code error;
    // The overload with an error code is used so that the exception can name both paths. Throwing
    // leaves the mark set, and since both callers come here before they queue their write, the
    // unreadable file is not replaced.
    std::filesystem::rename(path, kept, error);
    if (error)
        throw engine::IoError(std::string("cannot keep the unreadable ") + what + " file " + path.string() + " as " +
                              kept.string() + ": " + error.message());
    marked.clear();
    engine::Log::Warning(std::string("[GameManager] Kept the unreadable ") + what + " file as " + kept.string());
}

} // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
    type.Base<engine::Behaviour>()
        .Field("_gameSettingsAsset", &GameManager::_gameSettingsAsset)
        .Field("_currentPlayerData", &GameManager::_currentPlayerData)
        .Field("_currentSettingsData", &GameManager::_currentSettingsData);
}

// --- Static state ---

const std::vector<engine::Ref<GameManager>>& GameManager::ListInstances() {
    return State().instances;
}

// Unset when no manager is enabled. When the front one is disabled, the next in the list takes its
// place.
engine::Ref<GameManager> GameManager::Instance() {
    const std::vector<engine::Ref<GameManager>>& list = State().instances;
    return list.empty() ? engine::Ref<GameManager>() : list.front();
}

// This flag lives with the globals and not in ManagerState, so ResetForTesting below does not
// touch it.
bool GameManager::IsInitialized() {
    return GameManagerGlobals::IsInitialized();
}

bool GameManager::IsInitializing() {
    return State().isInitializing;
}

float GameManager::LoadingProgress() {
    return State().loadingProgress;
}

bool GameManager::IsLoadingScene() {
    return State().isLoadingScene;
}

PlayerData& GameManager::GlobalPlayerData() {
    return GameManagerGlobals::GlobalPlayerData();
}

// Unset both without a manager and with a manager that has no asset, so callers need one test for
// the two cases.
engine::Ref<GameSettings> GameManager::GlobalGameSettings() {
    const engine::Ref<GameManager> instance = Instance();
    if (!instance || !instance->_gameSettingsAsset)
        return {};
    return instance->_gameSettingsAsset;
}

// The reference points into the live manager. Fetch it again after a change of manager, or the
// edits go to settings that are no longer in use.
SettingsData& GameManager::GlobalSettingsData() {
    const engine::Ref<GameManager> instance = Instance();
    if (instance)
        return instance->_currentSettingsData;
    SettingsData& scratch = State().scratchSettings;
    scratch = SettingsData();
    return scratch;
}

engine::Ref<GoodsItemAssetDatabase> GameManager::GlobalGoodsItemDatabase() {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    if (!settings || !settings->ItemRenderDatabase())
        return {};
    return settings->ItemRenderDatabase();
}

engine::Ref<Stockvale::GameLevelConfigDatabase> GameManager::GlobalLevelConfigDatabase() {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    if (!settings || !settings->GameLevelConfigDatabase())
        return {};
    return settings->GameLevelConfigDatabase();
}

const engine::Culture& GameManager::CurrentCulture() {
    return engine::Culture::Invariant();
}

// Tests whether a scale was requested, not its value, so a requested 0 also wins over the stored
// scale.
float GameManager::TargetTimeScale() {
    if (const std::optional<float> requested = GameManagerHooks::RequestedTimeScale())
        return *requested;
    return State().targetFrameScale;
}

void GameManager::SetTargetTimeScale(float value) {
    // The finite test is needed for NaN, which is not below zero and would pass the second test.
    // Zero is accepted and stops scaled time.
    if (!std::isfinite(value) || value < 0.0f)
        throw engine::ArgumentOutOfRangeError("value");
    State().targetFrameScale = value;
}

// True without settings, so StartUp then takes the StopGame path.
bool GameManager::CanReturnToMainMenu() {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    return !settings || settings->CanReturnToMainMenu(GlobalPlayerData());
}

std::int32_t GameManager::TutorialMapCount() {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    return settings ? settings->TutorialMapCount() : 0;
}

// Levels count from zero: with 3 tutorial maps, levels 0, 1 and 2 are tutorial and level 3 is not.
// Without settings the count is 0, so level 0 is already past the tutorial.
bool GameManager::IsInTutorialMap() {
    return GlobalPlayerData().TutorialLevel() < TutorialMapCount();
}

bool GameManager::IsMainGameplayLocked() {
    return GameManagerHooks::IsItemMoverLocked();
}

// This and the four feature checks below answer true without settings: a feature is on unless the
// asset says otherwise for this player.
bool GameManager::HasStageTimer() {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    return !settings || settings->HasStageTimer(GlobalPlayerData());
}

bool GameManager::HasCustomerSatisfaction() {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    return !settings || settings->HasCustomerSatisfaction(GlobalPlayerData());
}

bool GameManager::HasMultipleBags() {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    return !settings || settings->HasMultipleBags(GlobalPlayerData());
}

bool GameManager::HasRestockMechanics() {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    return !settings || settings->HasRestockMechanics(GlobalPlayerData());
}

bool GameManager::HasTrashCan() {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    return !settings || settings->HasTrashCan(GlobalPlayerData());
}

// --- Start-up and scene flow ---

engine::Task<> GameManager::Initialize(bool forced) {
    // Only one start-up runs at a time. A call that finds another under way returns at once and
    // does not wait for it, so returning from here does not by itself mean that the data is
    // loaded.
    ManagerState& state = State();
    if (state.isInitializing)
        co_return;
    state.isInitializing = true;
    // A forced call goes on and reads both files again, even when the game is already initialized.
    if (!forced && IsInitialized()) {
        state.isInitializing = false;
        co_return;
    }
    // The file locations come from the settings asset, which is reached through a manager, so
    // nothing can be loaded before one is enabled.
    while (!Instance())
        co_await engine::WaitSecondsRealtime{kPollSeconds};
    const engine::AsyncOperationHandle<void> tables = engine::Localization::InitializationOperation();
    try {
        // Both loads handle a file that can't be read themselves, so such a file still ends in an
        // initialized game. What reaches the handler below, for instance an exception from
        // ValidatePlayerData, leaves the game uninitialized and SaveGame refusing to write.
        LoadGameData();
        LoadSettings();
        GameManagerGlobals::SetInitialized(true);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[GameManager] ") + ErrorText(error));
    }
    // The initializing flag stays set until the text tables are done, whether or not the loads
    // succeeded; until then SaveGame refuses.
    while (!tables.IsDone())
        co_await engine::WaitSecondsRealtime{kPollSeconds};
    state.isInitializing = false;
}

// Picks the first scene. A player who may use the menu goes through StopGame, which loads the
// menu; otherwise the gameplay scene is loaded directly.
engine::Task<> GameManager::StartUp() {
    co_await Initialize(false);
    if (CanReturnToMainMenu())
        co_await StopGame();
    else
        co_await StartGame(false);
}

engine::Task<> GameManager::StartGame(bool forced) {
    co_await Initialize(false);
    const engine::Ref<IGameLevel> level = GameLevelHooks::Instance();
    // Noted before the level is stopped, because it decides the target below: a start requested
    // while a level exists goes to the menu if that is allowed, and any other start goes to
    // gameplay.
    const bool levelExisted = level.IsAlive();
    if (levelExisted)
        level->StopGame();
    // Comes after the level was stopped, so the level ends even when a load under way prevents a
    // new one.
    if (IsLoadingScene())
        co_return;
    if (levelExisted && CanReturnToMainMenu())
        co_await LoadScene(std::string(kMainMenuScene), forced);
    else
        co_await LoadScene(std::string(kGameplayScene), forced);
}

engine::Task<> GameManager::StopGame() {
    co_await Initialize(false);
    if (const engine::Ref<IGameLevel> level = GameLevelHooks::Instance())
        level->StopGame();
    // The second branch is also taken while a load is running, but LoadScene then returns at once.
    // Otherwise it is forced, so that a player who has no menu yet gets the gameplay scene afresh
    // even if it is the active one.
    if (CanReturnToMainMenu() && !IsLoadingScene())
        co_await LoadScene(std::string(kMainMenuScene), false);
    else
        co_await LoadScene(std::string(kGameplayScene), true);
}

engine::Task<> GameManager::RestartGame(bool forced) {
    co_await Initialize(false);
    if (const engine::Ref<IGameLevel> level = GameLevelHooks::Instance())
        level->StopGame();
    // Without forced, a restart from within the gameplay scene stops the level but loads nothing,
    // since LoadScene skips a scene that is already active.
    if (!IsLoadingScene())
        co_await LoadScene(std::string(kGameplayScene), forced);
}

engine::Task<> GameManager::LoadScene(std::string name, bool forced) {
    // The name is a copy owned by the coroutine, so it stays valid across the waits whatever the
    // caller does with its own string.
    ManagerState& state = State();
    if (state.isLoadingScene)
        co_return;
    // From here each way out must clear the flag, as the early returns below do; a flag left set
    // would turn away every later load.
    state.isLoadingScene = true;
    state.loadingProgress = 0.0f;
    if (engine::SceneManager::GetActiveScene().name() == name && !forced) {
        state.isLoadingScene = false;
        co_return;
    }
    // A name without a build index is given up here, before a load is started.
    if (engine::SceneManager::GetBuildIndex(name) < 0) {
        state.isLoadingScene = false;
        co_return;
    }
    const engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(name);
    if (!load) {
        state.isLoadingScene = false;
        co_return;
    }
    // Holding back activation keeps the old scene in place until the progress has been shown as
    // full.
    load.SetAllowSceneActivation(false);
    while (load.progress() < kLoadHoldProgress) {
        state.loadingProgress = load.progress();
        co_await engine::WaitSecondsRealtime{kLoadPollSeconds};
    }
    // The load itself has reached only the hold point. Full progress is reported for the length of
    // the activation delay, and then the switch is allowed.
    state.loadingProgress = 1.0f;
    co_await engine::WaitSecondsRealtime{kActivationDelaySeconds};
    load.SetAllowSceneActivation(true);
    // The load's own end too: a reload of the active scene finds the name equal before the switch.
    while (!load.isDone() || engine::SceneManager::GetActiveScene().name() != name)
        co_await engine::WaitSecondsRealtime{kActiveScenePollSeconds};
    state.isLoadingScene = false;
}

// --- Saving and loading ---

void GameManager::SaveGame() {
    // Until start-up is over the record may hold only default values, and writing those would
    // replace the player's real save.
    if (!IsInitialized() || IsInitializing()) {
        engine::Log::Info("[" + std::string(kFullTypeName) + "] Cannot Save game, game is not initialized");
        return;
    }
    try {
        const engine::Ref<GameSettings> settings = GlobalGameSettings();
        // Leaving here or at the empty path below queues nothing and keeps lastGameWrite from the
        // previous save, which is then what WaitForSaves reports.
        if (!settings)
            return;
        const std::filesystem::path path = settings->FullSaveLocation();
        if (path.empty())
            return;
        // Must come before the write is queued, as the write puts the new save at this same path.
        KeepUnreadableFile(State().unreadableSave, path, "save");
        // The text is a snapshot taken now; the file and its fsyncs are written off the frame.
        State().lastGameWrite = engine::WriteWholeFileAtomicQueued(
            path, engine::WriteRecordJson(GlobalPlayerData()),
            [](const std::string& error) { engine::Log::Error("Failed to save game: " + error); });
    } catch (const std::exception& error) {
        engine::Log::Error("Failed to save game: " + ErrorText(error));
        // Recorded as a failed write so that WaitForSaves also reports errors raised before
        // anything reached the writer thread.
        State().lastGameWrite = engine::QueuedWrite::Failed(ErrorText(error));
    }
}

// Both results are fetched before they are combined. Joining the two calls with && directly would
// skip the wait for the settings file whenever the game file had failed.
bool GameManager::WaitForSaves() {
    const ManagerState& state = State();
    const bool game = state.lastGameWrite.Wait();
    const bool settings = state.lastSettingsWrite.Wait();
    return game && settings;
}

void GameManager::LoadGameData() {
    PlayerData& record = GlobalPlayerData();
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    if (settings) {
        ManagerState& state = State();
        // Declared outside the try block because the handler needs it. If the exception came
        // before it was assigned it is empty, and an empty mark makes KeepUnreadableFile do
        // nothing.
        std::filesystem::path path;
        try {
            // The record is global and may hold data of an earlier load, so a file that can't be
            // opened now leaves the defaults in it instead of that data.
            settings->DefaultPlayerData().CopyTo(&record);
            // A file name the data folder refuses is a save that cannot be read, not a failed start.
            path = settings->FullSaveLocation();
            if (engine::FileExists(path)) {
                const std::optional<std::string> text = engine::ReadWholeFile(path);
                if (!text.has_value())
                    throw engine::IoError("cannot read " + path.string());
                // An empty file counts as a new game and not as unreadable, so the next save
                // replaces it without keeping a copy.
                if (!text->empty()) {
                    record.FromJson(*text);
                    engine::Log::Info("[GameManager]Loaded Game Data");
                } else {
                    engine::Log::Info("[GameManager] The save file is empty; starting a new game");
                }
                // Cleared only after the text was parsed; if FromJson throws, the handler sets the
                // mark instead.
                state.unreadableSave.clear();
            } else if (!path.empty()) {
                state.unreadableSave.clear();
                engine::Log::Info("[GameManager] No Game Data to load");
                settings->DefaultPlayerData().CopyTo(&record);
            }
        } catch (const std::exception& error) {
            state.unreadableSave = path;
            engine::Log::Error("Failed to load game: " + ErrorText(error));
        }
    }
    // Runs after a failed load and without settings too, so the record goes through the same
    // upgrades and checks whichever way it was filled.
    ValidatePlayerData();
}

// The version steps run first and in ascending order, so the checks at the end see a record of the
// newest layout.
void GameManager::ValidatePlayerData() {
    PlayerData& record = GlobalPlayerData();
    UpgradePlayerDataToV_1(&record);
    UpgradePlayerDataToV_2(&record);
    // The namespace qualifier is needed: inside the class the bare name finds this method, which
    // takes no arguments.
    if (const engine::Ref<GameSettings> settings = GlobalGameSettings())
        Stockvale::ValidatePlayerData(*settings, &record);
}

// Takes records of version 0 or lower. The upgrade does not convert saved progress, it replaces
// the whole record with the defaults.
void GameManager::UpgradePlayerDataToV_1(PlayerData* record) {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    if (record == nullptr || !settings || record->PlayerDataVersion() > 0)
        return;
    settings->DefaultPlayerData().CopyTo(record);
    // Set after the copy, so that a version brought in by the defaults can't undo it.
    record->SetPlayerDataVersion(1);
}

// A version 0 record passes both steps: it gets defaults and becomes 1, and as 1 is not above 1 it
// gets defaults again here and becomes 2. A record at 2 is left alone by both.
void GameManager::UpgradePlayerDataToV_2(PlayerData* record) {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    if (record == nullptr || !settings || record->PlayerDataVersion() > 1)
        return;
    settings->DefaultPlayerData().CopyTo(record);
    record->SetPlayerDataVersion(2);
}

// Does not check for initialization itself; SaveOutsideLevel does so before calling it.
void GameManager::SaveSettings() {
    try {
        const engine::Ref<GameSettings> settings = GlobalGameSettings();
        if (!settings)
            return;
        const std::filesystem::path path = settings->FullSettingsLocation();
        if (path.empty())
            return;
        // As for the save file, the unreadable copy has to be moved away before the new text is
        // queued for the same path.
        KeepUnreadableFile(State().unreadableSettings, path, "settings");
        State().lastSettingsWrite = engine::WriteWholeFileAtomicQueued(
            path, engine::WriteRecordJson(GlobalSettingsData()),
            [](const std::string& error) { engine::Log::Error("Failed to save settings: " + error); });
    } catch (const std::exception& error) {
        engine::Log::Error("Failed to save settings: " + ErrorText(error));
        State().lastSettingsWrite = engine::QueuedWrite::Failed(ErrorText(error));
    }
}

// Failures end in the handler and leave start-up running. With no settings asset, no path, no file
// or an empty file, the current settings stay as they are.
void GameManager::LoadSettings() {
    std::filesystem::path path;
    try {
        const engine::Ref<GameSettings> settings = GlobalGameSettings();
        if (!settings)
            return;
        path = settings->FullSettingsLocation();
        if (path.empty())
            return;
        // Every load judges the file anew: a mark from an earlier attempt is dropped here and set
        // again only if this one fails.
        State().unreadableSettings.clear();
        if (!engine::FileExists(path)) {
            engine::Log::Info("[GameManager]No Settings Data to load");
            return;
        }
        const std::optional<std::string> text = engine::ReadWholeFile(path);
        if (!text.has_value())
            throw engine::IoError("cannot read " + path.string());
        if (text->empty())
            return;
        // Reads straight into the live manager's settings without putting defaults in first,
        // unlike LoadGameData.
        engine::ReadRecordJsonOverlay(GlobalSettingsData(), *text);
        engine::Log::Info("[GameManager]Loaded Settings Data");
    } catch (const std::exception& error) {
        State().unreadableSettings = path;
        engine::Log::Error("Failed to load settings: " + ErrorText(error));
    }
}

// --- Level end ---

void GameManager::GameLevel_OnGameStateChanged(const engine::Ref<IGameLevel>& level, GameState from, GameState to) {
    (void)level;
    // Equal states are the notice a level gives on becoming enabled, not a change, and must not
    // count as a day. Of real changes only those to Finished and Win raise the level; Lose and
    // Interrupted do not.
    if (from == to || !IsInitialized() || (to != GameState::Finished && to != GameState::Win))
        return;
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    if (!settings)
        return;
    PlayerData& record = GlobalPlayerData();
    // Only one of the two levels is raised, chosen by the state before the raise.
    if (record.TutorialLevel() < settings->TutorialMapCount())
        record.SetTutorialLevel(Raised(record.TutorialLevel()));
    else
        record.SetCurrentPlayerLevel(Raised(record.CurrentPlayerLevel()));
    // Asked again after the raise, so the new level picks the reward. With 3 tutorial maps, going
    // from 1 to 2 takes tutorial reward 2, while going from 2 to 3 leaves the tutorial and takes
    // the normal reward for FinalPlayerLevel().
    const LevelReward* reward =
        IsInTutorialMap() ? GetTutorialLevelReward(record.TutorialLevel()) : GetLevelReward(record.FinalPlayerLevel());
    if (reward != nullptr)
        reward->ApplyToPlayerData(&record);
    // Last, because the text is a snapshot: it has to include the raised level and the reward.
    SaveGame();
}

// --- Rewards ---

const LevelReward* GameManager::GetLevelReward(std::int32_t level) {
    // Null without a database, and the level end then simply grants nothing.
    const engine::Ref<Stockvale::GameLevelConfigDatabase> database = GlobalLevelConfigDatabase();
    return database ? database->GetLevelReward(level) : nullptr;
}

const LevelReward* GameManager::GetTutorialLevelReward(std::int32_t level) {
    const engine::Ref<Stockvale::GameLevelConfigDatabase> database = GlobalLevelConfigDatabase();
    return database ? database->GetTutorialLevelReward(level) : nullptr;
}

// --- Tutorial bookkeeping ---

bool GameManager::HasTutorialShown(std::string_view guid) {
    const std::vector<std::string>& shown = GlobalPlayerData().ListUnlockedTutorial();
    return std::find(shown.begin(), shown.end(), guid) != shown.end();
}

bool GameManager::UnlockTutorial(std::string_view guid) {
    // This test keeps the list free of duplicates; false tells the caller that the tutorial was
    // already in it.
    if (HasTutorialShown(guid))
        return false;
    GlobalPlayerData().ListUnlockedTutorial().emplace_back(guid);
    return true;
}

bool GameManager::ShowTutorial(std::string_view guid, bool forced) {
    // An empty identifier is turned away even when forced, so it never enters the list of shown
    // tutorials.
    if (guid.empty())
        return false;
    if (HasTutorialShown(guid) && !forced)
        return false;
    // The tutorial is marked as shown when it is queued, not when the player has seen it. On a
    // forced repeat this call changes nothing, and its result is not needed.
    UnlockTutorial(guid);
    GameManagerHooks::QueuePictureTutorial(guid);
    return true;
}

const TutorialInfo* GameManager::GetTutorialInfo(std::string_view guid) {
    const engine::Ref<GameSettings> settings = GlobalGameSettings();
    return settings ? settings->GetTutorialInfo(guid) : nullptr;
}

// --- Catalogue forwards ---

const GameManager::GoodsItemInfo* GameManager::GetGoodsItemAssetInfo(const GoodsItem& goods) {
    // The sprite getters below build on this: null stands for no database as well as for no row,
    // and they turn both into an unset sprite.
    const engine::Ref<GoodsItemAssetDatabase> database = GlobalGoodsItemDatabase();
    return database ? database->GetItemInfo(goods) : nullptr;
}

engine::Ref<engine::Sprite> GameManager::GetSpriteForItem(const GoodsItem& goods) {
    const GoodsItemInfo* row = GetGoodsItemAssetInfo(goods);
    return row != nullptr ? row->Sprite() : engine::Ref<engine::Sprite>();
}

engine::Ref<engine::Sprite> GameManager::GetPackedSpriteForItem(const GoodsItem& goods) {
    const GoodsItemInfo* row = GetGoodsItemAssetInfo(goods);
    return row != nullptr ? row->ItemPackedSprite() : engine::Ref<engine::Sprite>();
}

engine::Ref<engine::Sprite> GameManager::GetSpoilSpriteForItem(const GoodsItem& goods) {
    const GoodsItemInfo* row = GetGoodsItemAssetInfo(goods);
    return row != nullptr ? row->ItemRottenSprite() : engine::Ref<engine::Sprite>();
}

namespace {

// One body for the five GetSpriteFor overloads; the enum type selects the matching GetSprite of
// the database.
template <class Type>
engine::Ref<engine::Sprite> CatalogueSprite(Type type) {
    const engine::Ref<GoodsItemAssetDatabase> database = GameManager::GlobalGoodsItemDatabase();
    return database ? database->GetSprite(type) : engine::Ref<engine::Sprite>();
}

// The row type differs for each enum, so the return type is taken from the GetAssetInfo overload
// that the argument selects. It has to be a pointer type, since null is returned without a
// database.
template <class Type>
auto CatalogueRow(Type type) -> decltype(std::declval<const GoodsItemAssetDatabase&>().GetAssetInfo(type)) {
    const engine::Ref<GoodsItemAssetDatabase> database = GameManager::GlobalGoodsItemDatabase();
    return database ? database->GetAssetInfo(type) : nullptr;
}

} // namespace

engine::Ref<engine::Sprite> GameManager::GetSpriteFor(PaymentType type) {
    return CatalogueSprite(type);
}
engine::Ref<engine::Sprite> GameManager::GetSpriteFor(ItemPowerUpType type) {
    return CatalogueSprite(type);
}
engine::Ref<engine::Sprite> GameManager::GetSpriteFor(DraggableMiscType type) {
    return CatalogueSprite(type);
}
engine::Ref<engine::Sprite> GameManager::GetSpriteFor(BagType type) {
    return CatalogueSprite(type);
}
engine::Ref<engine::Sprite> GameManager::GetSpriteFor(CharacterMood type) {
    return CatalogueSprite(type);
}

const GoodsItemAssetDatabase::PaymentInfo* GameManager::GetAssetInfo(PaymentType type) {
    return CatalogueRow(type);
}
const GoodsItemAssetDatabase::PowerUpInfo* GameManager::GetAssetInfo(ItemPowerUpType type) {
    return CatalogueRow(type);
}
const GoodsItemAssetDatabase::MiscItemInfo* GameManager::GetAssetInfo(DraggableMiscType type) {
    return CatalogueRow(type);
}
const GoodsItemAssetDatabase::BagTypeInfo* GameManager::GetAssetInfo(BagType type) {
    return CatalogueRow(type);
}
const GoodsItemAssetDatabase::CustomerMoodInfo* GameManager::GetAssetInfo(CharacterMood type) {
    return CatalogueRow(type);
}

// The pointers lead to the rows themselves and not to copies, so they must not be kept beyond a
// change to the catalogue's list.
std::vector<const GameManager::GoodsItemInfo*>
GameManager::FindGoodsItemAssetInfo(const std::function<bool(const GoodsItemInfo&)>& match) {
    std::vector<const GoodsItemInfo*> rows;
    const engine::Ref<GoodsItemAssetDatabase> database = GlobalGoodsItemDatabase();
    // Calling an empty std::function would throw, so no predicate gives an empty result, the same
    // as no catalogue.
    if (!match || !database)
        return rows;
    // Iterating by reference matters: the address of a by-value loop variable would dangle as soon
    // as the step ended.
    for (const GoodsItemInfo& row : database->ListGoodsItemDisplayInfo()) {
        if (match(row))
            rows.push_back(&row);
    }
    return rows;
}

// --- The component ---

void GameManager::SetGameSettingsAsset(engine::Ref<GameSettings> asset) {
    _gameSettingsAsset = std::move(asset);
}

// Gives the shared global record, not the component's own _currentPlayerData field.
PlayerData& GameManager::CurrentPlayerData() {
    return GlobalPlayerData();
}

void GameManager::OnEnable() {
    ManagerState& state = State();
    const engine::Ref<GameManager> self(this);
    // Comes before everything else here: Instance() can be this manager only once it is listed,
    // and Initialize waits for that.
    state.instances.push_back(self);
    // The settings in use outlive the manager that held them: the next live manager takes them over
    // instead of its scene's start values, which would otherwise reach the file at the next save.
    if (IsInitialized() && Instance() == self && state.carriedSettings.has_value()) {
        _currentSettingsData = *state.carriedSettings;
        // Handed over once; a manager that becomes live later must not receive this older copy.
        state.carriedSettings.reset();
    }
    // The handler captures a Ref and not the bare pointer, so it can tell when the manager has
    // been destroyed.
    _levelStateSubscription = GameLevelHooks::OnGameStateChanged.Subscribe(
        [self](engine::Ref<IGameLevel> level, GameState from, GameState to) {
            // Only the live manager raises the level, so a day is counted once.
            if (self.IsAlive() && Instance() == self)
                self->GameLevel_OnGameStateChanged(level, from, to);
        });
    // Started without waiting. For a second manager this does nothing when start-up is done or
    // still running.
    Initialize(false).Forget();
}

void GameManager::OnDisable() {
    _levelStateSubscription.Reset();
    ManagerState& state = State();
    const engine::Ref<GameManager> self(this);
    // Has to be read before the list is changed, because afterwards Instance() already names the
    // successor.
    const bool wasInstance = Instance() == self;
    // Entries of managers destroyed in the meantime go as well, so the front of the list is again
    // a living one.
    std::erase_if(state.instances,
                  [&](const engine::Ref<GameManager>& entry) { return entry == self || !entry.IsAlive(); });
    // With A live and B standing by, disabling A copies its settings into B; disabling B after
    // that leaves them in carriedSettings for whichever manager is enabled next. A manager that
    // was only standing by hands on nothing.
    if (wasInstance && IsInitialized()) {
        if (const engine::Ref<GameManager> next = Instance())
            next->_currentSettingsData = _currentSettingsData;
        else
            state.carriedSettings = _currentSettingsData;
    }
}

void GameManager::Update() {
    // Only the live manager does this work; with two enabled, play time would otherwise be added
    // twice per frame.
    if (IsInitialized() && Instance() == engine::Ref<GameManager>(this)) {
        PlayerData& record = GlobalPlayerData();
        // Uses unscaled time, so play time goes on counting while the settings panel holds the
        // time scale at zero.
        record.SetPlayTime(record.PlayTime() + static_cast<double>(engine::Time::unscaledDeltaTime()));
        AudioManager::SetMusicVolume(_currentSettingsData.MusicVolume());
        AudioManager::SetSFXVolume(_currentSettingsData.SFXVolume() * kSfxVolumeFactor);
        // Set anew each frame, so a time scale set elsewhere lasts until the next update. An open
        // settings panel wins over both the requested and the stored scale.
        engine::Time::SetTimeScale(GameManagerHooks::IsSettingsPanelShown() ? 0.0f : TargetTimeScale());
    }
    CurrentPlayerData();
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    // Queues the writes and does not wait for them, unlike the quit path below.
    if (!hasFocus)
        SaveOutsideLevel();
}

// Only the live manager saves. It also waits for the writer thread, since the outcome of queued
// writes is known only then. If a day is in play nothing is queued and finalSaveFailed keeps its
// value.
void GameManager::OnApplicationQuit() {
    // A quit without a focus loss first (a desktop window closed, a process told to end) would
    // otherwise drop the progress since the last save.
    if (Instance() == engine::Ref<GameManager>(this) && SaveOutsideLevel())
        State().finalSaveFailed = !WaitForSaves();
}

// Queues both files unless a day is being played; tells whether it did. The writes run off the
// frame: WaitForSaves gives their outcome.
bool GameManager::SaveOutsideLevel() {
    // A day that is won, lost, finished or interrupted no longer counts as being played and does
    // not hold the save back.
    if (!IsInitialized() || GameLevelHooks::IsInMiddleOfPlaying())
        return false;
    SaveGame();
    SaveSettings();
    return true;
}

bool GameManager::FinalSaveFailed() {
    return State().finalSaveFailed;
}

void GameManager::ResetForTesting() {
    // Managers that are still enabled drop out of the list as well, so Instance() is unset until
    // another one is enabled.
    ManagerState& state = State();
    state = ManagerState();
}

} // namespace Velmont::Stockvale
