#pragma once
// GameSettings: the game's root configuration asset: the default progress and settings, the goods
// catalogue and level database, the level gates of every feature, the picture tutorials and the names
// of the save and settings files.
//
// Choices:
// - Level gates come in two forms. The game manager's gates take the player record and compare the
//   1-based day level L + 1 (L = PlayerData.FinalPlayerLevel, widened so L + 1 cannot overflow); the
//   main-menu gate compares TutorialLevel + 1. The level controller's gates take its own 1-based level.
// - File locations are built with engine::DataFolder::Join: the file names come from content, and a
//   name that is empty, absolute, climbs out with "..", or leaves through a link is refused with
//   ArgumentError ("name") instead of being cleaned up. With no save folder set (Init not run) the
//   locations are empty paths.
// - Init is not hooked automatically (tests must not touch the user's data folder); the app's
//   start-up calls RegisterLoadHook once, which runs Init before the first scene.
// - GlobalSaveLocation is process state; ResetForTesting clears it and is registered with
//   engine::StaticResets when Init first sets it.

#include "engine/assets/config_asset.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/config/game_level_config_database.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/config/power_up_info.h"
#include "game/core/config/tutorial_info.h"
#include "game/core/save/player_data.h"
#include "game/core/save/settings_data.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmont::Stockvale {

class GameSettings : public engine::ConfigAsset {
public:
    static constexpr std::string_view kDefaultSaveFileName = "TillstormSave";
    static constexpr std::string_view kDefaultSettingsFileName = "TillstormSettings";

    GameSettings() = default;

    static void Reflect(engine::TypeBuilder<GameSettings>& type);

    // --- Stored values ---
    // The progress a new player starts with; laid under every load and used by the repair pass.
    PlayerData& DefaultPlayerData() noexcept { return _defaultPlayerData; }
    const PlayerData& DefaultPlayerData() const noexcept { return _defaultPlayerData; }
    // Never read by the game.
    const SettingsData& DefaultSettingsData() const noexcept { return _defaultSettingsData; }
    const engine::Ref<GoodsItemAssetDatabase>& ItemRenderDatabase() const noexcept { return _itemRenderDatabase; }
    void SetItemRenderDatabase(engine::Ref<GoodsItemAssetDatabase> database) {
        _itemRenderDatabase = std::move(database);
    }
    std::int32_t TutorialMapCount() const noexcept { return _tutorialMapCount; }
    const engine::Ref<Stockvale::GameLevelConfigDatabase>& GameLevelConfigDatabase() const noexcept {
        return _gameLevelConfigDatabase;
    }
    void SetGameLevelConfigDatabase(engine::Ref<Stockvale::GameLevelConfigDatabase> database) {
        _gameLevelConfigDatabase = std::move(database);
    }
    std::int32_t CasherAtLevel() const noexcept { return _cashierAtLevel; }
    std::int32_t TimerAtLevel() const noexcept { return _timerAtLevel; }
    std::int32_t MultipleBagAtLevel() const noexcept { return _multipleBagAtLevel; }
    std::int32_t RestockingItemsAtLevel() const noexcept { return _restockingItemsAtLevel; }
    std::int32_t CustomSatisfactionAtLevel() const noexcept { return _customSatisfactionAtLevel; }
    std::int32_t ItemScalingAtLevel() const noexcept { return _itemScalingAtLevel; }
    std::int32_t AtmAtLevel() const noexcept { return _atmAtLevel; }
    std::int32_t MixedPaymentAtLevel() const noexcept { return _mixedPaymentAtLevel; }
    std::int32_t GarbageCanAtLevel() const noexcept { return _garbageCanAtLevel; }
    std::int32_t EventStartAtLevel() const noexcept { return _eventStartAtLevel; }
    // Hours.
    std::int32_t MaxOfflineRewardHour() const noexcept { return _maxOfflineRewardHour; }
    std::int32_t MaxStockCount() const noexcept { return _maxStockCount; }
    std::int32_t BackToMenuAtLevel() const noexcept { return _backToMenuAtLevel; }
    std::vector<Stockvale::TutorialInfo>& ListTutorials() noexcept { return _listTutorials; }
    const std::vector<Stockvale::TutorialInfo>& ListTutorials() const noexcept { return _listTutorials; }
    // Never read by the game (the catalogue's power-up rows serve instead).
    const std::vector<Stockvale::PowerUpInfo>& ListPowerUp() const noexcept { return _listPowerUps; }
    const std::string& SaveFileName() const noexcept { return _saveFileName; }
    const std::string& SettingsFileName() const noexcept { return _settingsFileName; }

    // --- The game manager's gates (day level L + 1) ---
    static std::int64_t DayLevel(const PlayerData& player) noexcept;
    bool HasStageTimer(const PlayerData& player) const noexcept;
    bool HasCustomerSatisfaction(const PlayerData& player) const noexcept;
    bool HasMultipleBags(const PlayerData& player) const noexcept;
    bool HasRestockMechanics(const PlayerData& player) const noexcept;
    bool HasTrashCan(const PlayerData& player) const noexcept;
    // TutorialLevel + 1 >= BackToMenuAtLevel.
    bool CanReturnToMainMenu(const PlayerData& player) const noexcept;

    // --- The level controller's gates (its 1-based level) ---
    bool IsCashierUnlocked(std::int32_t level) const noexcept { return level >= _cashierAtLevel; }
    bool IsScaleUnlocked(std::int32_t level) const noexcept { return level >= _itemScalingAtLevel; }
    bool IsCardAllowed(std::int32_t level) const noexcept { return level >= _atmAtLevel; }
    bool IsCashAllowed(std::int32_t level) const noexcept {
        return level < _atmAtLevel || level >= _mixedPaymentAtLevel;
    }
    bool AreRandomEventsUnlocked(std::int32_t level) const noexcept { return level >= _eventStartAtLevel; }

    // --- Look-ups ---
    // The first tutorial row whose identifier equals `guid` exactly, or null.
    const Stockvale::TutorialInfo* GetTutorialInfo(std::string_view guid) const;
    // The first tutorial row shown at the start of the 1-based level, or null.
    const Stockvale::TutorialInfo* GetTutorialInfoAtLevel(std::int32_t level) const;
    // The level database's row for `level` (wrapped past the rows, see GameLevelConfigDatabase); null
    // without a database.
    const GameLevelConfig* GetLevelInfo(std::int32_t level) const;
    // GetLevelInfo of the tutorial level while it is below TutorialMapCount, else of the final level.
    const GameLevelConfig* GetCurrentLevelInfo(const PlayerData& player) const;

    // --- Files ---
    // The folder of the save and settings files; empty until Init.
    static const std::string& GlobalSaveLocation() noexcept;
    // GlobalSaveLocation = the application's persistent data folder (engine::DataFolder::Path; its
    // IoError passes through).
    static void Init();
    // Runs Init once before the first scene (engine::LoadHooks); registering again does nothing.
    static void RegisterLoadHook();
    static void ResetForTesting();
    // The save file inside GlobalSaveLocation; empty without a folder. ArgumentError ("name") for a
    // file name that would leave the folder.
    std::filesystem::path FullSaveLocation() const;
    std::filesystem::path FullSettingsLocation() const;
    // Editor command: Init, then deletes the save file (IoError when it cannot be removed).
    void ClearPlayerData();

    // The editor's validation: each tutorial row is validated.
    void OnValidate() override;

private:
    std::filesystem::path InSaveFolder(std::string_view fileName) const;

    PlayerData _defaultPlayerData;
    SettingsData _defaultSettingsData;
    engine::Ref<GoodsItemAssetDatabase> _itemRenderDatabase;
    std::int32_t _tutorialMapCount = 5;
    engine::Ref<Stockvale::GameLevelConfigDatabase> _gameLevelConfigDatabase;
    std::int32_t _cashierAtLevel = 2;
    std::int32_t _timerAtLevel = 5;
    std::int32_t _multipleBagAtLevel = 2;
    std::int32_t _restockingItemsAtLevel = 4;
    std::int32_t _customSatisfactionAtLevel = 6;
    std::int32_t _itemScalingAtLevel = 5;
    std::int32_t _atmAtLevel = 9;
    std::int32_t _mixedPaymentAtLevel = 14;
    std::int32_t _garbageCanAtLevel = 3;
    std::int32_t _eventStartAtLevel = 8;
    std::int32_t _maxOfflineRewardHour = 8;
    std::int32_t _maxStockCount = 20;
    std::int32_t _backToMenuAtLevel = 7;
    std::vector<Stockvale::TutorialInfo> _listTutorials;
    std::vector<Stockvale::PowerUpInfo> _listPowerUps;
    std::string _saveFileName{kDefaultSaveFileName};
    std::string _settingsFileName{kDefaultSettingsFileName};
};

} // namespace Velmont::Stockvale
