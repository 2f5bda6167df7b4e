/*
 * Decides which features a player's progress has opened, which level row applies, and where the
 * save and settings files lie. The gates compare thresholds stored in the asset with levels from
 * the player record. Level queries go on to the referenced level database together with the
 * tutorial map count. File paths join a process-wide folder, shared by all instances, with file
 * names from the asset, so Init must run before a path is asked for.
 */
#include "game/core/config/game_settings.h"

#include "engine/base/file_io.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/load_hooks.h"
#include "engine/runtime/static_reset.h"
#include "engine/scene/ref_field.h"
#include "engine/services/data_folder.h"

namespace Velmont::Stockvale {

namespace {

constexpr const char* kStaticResetName = "Velmont.Stockvale.GameSettings";
// Used both to look for the hook and to register it; the two uses must agree or the hook could be
// added twice.
constexpr const char* kLoadHookName = "Velmont.Stockvale.GameSettings.Init";

// A function-local static is built on first use, so it does not depend on the initialization order
// of other globals.
std::string& SaveLocation() {
    static std::string location;
    return location;
}

} // namespace

// The quoted names are the keys under which content stores each value, so they have to stay stable
// even if a member is renamed.
void GameSettings::Reflect(engine::TypeBuilder<GameSettings>& type) {
    type.Base<engine::ConfigAsset>()
        .Field("_defaultPlayerData", &GameSettings::_defaultPlayerData)
        .Field("_defaultSettingsData", &GameSettings::_defaultSettingsData)
        .Field("_itemRenderDatabase", &GameSettings::_itemRenderDatabase)
        .Field("_tutorialMapCount", &GameSettings::_tutorialMapCount)
        .Field("_gameLevelConfigDatabase", &GameSettings::_gameLevelConfigDatabase)
        .Field("_cashierAtLevel", &GameSettings::_cashierAtLevel)
        .Field("_timerAtLevel", &GameSettings::_timerAtLevel)
        .Field("_multipleBagAtLevel", &GameSettings::_multipleBagAtLevel)
        .Field("_restockingItemsAtLevel", &GameSettings::_restockingItemsAtLevel)
        .Field("_customSatisfactionAtLevel", &GameSettings::_customSatisfactionAtLevel)
        .Field("_itemScalingAtLevel", &GameSettings::_itemScalingAtLevel)
        .Field("_atmAtLevel", &GameSettings::_atmAtLevel)
        .Field("_mixedPaymentAtLevel", &GameSettings::_mixedPaymentAtLevel)
        .Field("_garbageCanAtLevel", &GameSettings::_garbageCanAtLevel)
        .Field("_eventStartAtLevel", &GameSettings::_eventStartAtLevel)
        .Field("_maxOfflineRewardHour", &GameSettings::_maxOfflineRewardHour)
        .Field("_maxStockCount", &GameSettings::_maxStockCount)
        .Field("_backToMenuAtLevel", &GameSettings::_backToMenuAtLevel)
        .Field("_listTutorials", &GameSettings::_listTutorials)
        .Field("_listPowerUps", &GameSettings::_listPowerUps)
        .Field("_saveFileName", &GameSettings::_saveFileName)
        .Field("_settingsFileName", &GameSettings::_settingsFileName);
}

// --- Gates ---

std::int64_t GameSettings::DayLevel(const PlayerData& player) noexcept {
    // A final level of 4 gives day 5, the first day on which the default timer gate of 5 opens.
    return static_cast<std::int64_t>(player.FinalPlayerLevel()) + 1;
}

bool GameSettings::HasStageTimer(const PlayerData& player) const noexcept {
    return DayLevel(player) >= _timerAtLevel;
}

bool GameSettings::HasCustomerSatisfaction(const PlayerData& player) const noexcept {
    return DayLevel(player) >= _customSatisfactionAtLevel;
}

bool GameSettings::HasMultipleBags(const PlayerData& player) const noexcept {
    return DayLevel(player) >= _multipleBagAtLevel;
}

bool GameSettings::HasRestockMechanics(const PlayerData& player) const noexcept {
    return DayLevel(player) >= _restockingItemsAtLevel;
}

bool GameSettings::HasTrashCan(const PlayerData& player) const noexcept {
    return DayLevel(player) >= _garbageCanAtLevel;
}

bool GameSettings::CanReturnToMainMenu(const PlayerData& player) const noexcept {
    // Uses the tutorial level rather than DayLevel: with the default gate of 7, the menu opens
    // once TutorialLevel reaches 6.
    return static_cast<std::int64_t>(player.TutorialLevel()) + 1 >= _backToMenuAtLevel;
}

// --- Look-ups ---

const TutorialInfo* GameSettings::GetTutorialInfo(std::string_view guid) const {
    // The result points into _listTutorials, so adding or removing rows through ListTutorials can
    // invalidate it.
    for (const TutorialInfo& row : _listTutorials) {
        if (row.GUID() == guid)
            return &row;
    }
    return nullptr;
}

const TutorialInfo* GameSettings::GetTutorialInfoAtLevel(std::int32_t level) const {
    for (const TutorialInfo& row : _listTutorials) {
        if (row.AtLevel() == level)
            return &row;
    }
    return nullptr;
}

const GameLevelConfig* GameSettings::GetLevelInfo(std::int32_t level) const {
    const Stockvale::GameLevelConfigDatabase* database = _gameLevelConfigDatabase.TryGet();
    // The tutorial map count is the offset for wrapped levels: with 5 maps and 8 rows, level 9
    // reads row 5 + 1 = 6.
    return database != nullptr ? database->GetLevelInfo(level, _tutorialMapCount) : nullptr;
}

const GameLevelConfig* GameSettings::GetCurrentLevelInfo(const PlayerData& player) const {
    const std::int32_t tutorialLevel = player.TutorialLevel();
    // With the default of 5 maps, tutorial levels 0 to 4 pick their own row; from 5 on, the final
    // level is used.
    return GetLevelInfo(tutorialLevel < _tutorialMapCount ? tutorialLevel : player.FinalPlayerLevel());
}

// --- Files ---

const std::string& GameSettings::GlobalSaveLocation() noexcept {
    return SaveLocation();
}

void GameSettings::Init() {
    // Read into a local first: if this throws, the stored location keeps its earlier value.
    std::string folder = engine::DataFolder::Path().string();
    // Registered before the location is stored, so a stored folder has its reset in place.
    engine::StaticResets::Add(kStaticResetName, [] { GameSettings::ResetForTesting(); });
    SaveLocation() = std::move(folder);
}

void GameSettings::RegisterLoadHook() {
    if (!engine::LoadHooks::Contains(engine::LoadStage::BeforeFirstScene, kLoadHookName))
        engine::LoadHooks::Register(engine::LoadStage::BeforeFirstScene, [] { GameSettings::Init(); }, kLoadHookName);
}

void GameSettings::ResetForTesting() {
    SaveLocation().clear();
}

std::filesystem::path GameSettings::InSaveFolder(std::string_view fileName) const {
    const std::string& folder = SaveLocation();
    // An empty result means that no folder is set; callers must check for it before touching the
    // disk, as ClearPlayerData does.
    if (folder.empty())
        return {};
    return engine::DataFolder::Join(folder, fileName);
}

std::filesystem::path GameSettings::FullSaveLocation() const {
    return InSaveFolder(_saveFileName);
}

std::filesystem::path GameSettings::FullSettingsLocation() const {
    return InSaveFolder(_settingsFileName);
}

void GameSettings::ClearPlayerData() {
    // Sets the folder even when the load hook has not run. The folder stays set afterwards, and
    // the settings file is not touched.
    Init();
    const std::filesystem::path path = FullSaveLocation();
    if (!path.empty())
        engine::DeleteFile(path);
}

void GameSettings::OnValidate() {
    // Covers the tutorial rows alone; the level database resolves its goods in its own OnValidate.
    for (TutorialInfo& row : _listTutorials)
        row.Validate();
}

} // namespace Velmont::Stockvale
