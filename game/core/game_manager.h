#pragma once
// GameManager: the game's façade. A scene behaviour whose state and operations are nearly all static,
// so every part of the game reaches it without a reference: start-up, scene flow, saving and loading,
// the global save and settings records, the per-frame play time, volumes and time scale, the level
// end, tutorial bookkeeping, catalogue forwards, and (in their own sections below, defined in their
// own source files) the goods economy rules and the customer demand and day pacing rules.
//
// Choices:
// - The one player record and the initialised flag live in GameManagerGlobals (built before this
//   class); GlobalPlayerData and IsInitialized read them there.
// - The hooks into the store day and the screens are small interfaces in game_manager_hooks.h with
//   the "not provided" answers until a later library sets them.

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/runtime/task.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/draggable_misc_type.h"
#include "game/core/game_enums.h"
#include "game/core/game_level_hooks.h"
#include "game/core/game_settings.h"
#include "game/core/goods_item.h"
#include "game/core/goods_item_asset_database.h"
#include "game/core/player_data.h"
#include "game/core/settings_data.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Culture;
}

namespace Velmont::Stockvale {

class LevelReward;
class TutorialInfo;

class GameManager : public engine::Behaviour {
public:
    GameManager();
    ~GameManager() override;

    static void Reflect(engine::TypeBuilder<GameManager>& type);

    // =====================================================================================
    // Start-up, scene flow, saving, global records (this file's own section)
    // =====================================================================================

    using GoodsItemInfo = GoodsItemAssetDatabase::GoodsItemInfo;

    static constexpr std::string_view kMainMenuScene = "Main Menu";
    static constexpr std::string_view kGameplayScene = "Gameplay";
    // The full type name the refusal to save names.
    static constexpr std::string_view kFullTypeName = "Velmont.Stockvale.GameManager";
    // The share of the sound-effect volume that reaches the audio hub.
    static constexpr float kSfxVolumeFactor = 0.72f;

    // Raised by the restock operation with the amount charged.
    static inline engine::Signal<double> OnRestock;

    // --- Static state ---
    // Enabled managers in order of enabling (destroyed entries are dropped when one is disabled).
    static const std::vector<engine::Ref<GameManager>>& ListInstances();
    // The first entry of ListInstances that is alive; unset when none.
    static engine::Ref<GameManager> Instance();
    // The progress and settings were loaded without an escaping failure.
    static bool IsInitialized();
    // An initialisation is running (saving the progress is refused meanwhile).
    static bool IsInitializing();
    // Progress of the scene load in hand, 0 to 1.
    static float LoadingProgress();
    static bool IsLoadingScene();

    static PlayerData& GlobalPlayerData();
    // The settings asset of Instance; unset without an instance.
    static engine::Ref<GameSettings> GlobalGameSettings();
    // The live manager's settings record; without one, a fresh default record on every read.
    static SettingsData& GlobalSettingsData();
    static engine::Ref<GoodsItemAssetDatabase> GlobalGoodsItemDatabase();
    static engine::Ref<Stockvale::GameLevelConfigDatabase> GlobalLevelConfigDatabase();
    // The invariant culture, for the amounts and counts the screens show.
    static const engine::Culture& CurrentCulture();
    // A running idle-hint runner's requested scale when it asks for one, else the manager's own.
    static float TargetTimeScale();
    // ArgumentOutOfRangeError("value") for a negative or non-finite scale (the engine refuses it).
    static void SetTargetTimeScale(float value);
    // True without a settings asset; else TutorialLevel + 1 >= BackToMenuAtLevel.
    static bool CanReturnToMainMenu();
    // 0 without a settings asset.
    static std::int32_t TutorialMapCount();
    static bool IsInTutorialMap();
    static bool IsMainGameplayLocked();
    // Feature gates: true without a settings asset, else final level + 1 >= the setting.
    static bool HasStageTimer();
    static bool HasCustomerSatisfaction();
    static bool HasMultipleBags();
    static bool HasRestockMechanics();
    static bool HasTrashCan();

    // --- Start-up and scene flow (tasks on the main thread; await them or let them run) ---
    // Loads the progress and settings once, then waits for the localisation tables. `forced` loads
    // again when already initialised.
    static engine::Task<> Initialize(bool forced = false);
    // After initialisation: the main menu when allowed, else the store day.
    static engine::Task<> StartUp();
    // Stops a running day and opens the next one (the main menu once it is open to the player).
    static engine::Task<> StartGame(bool forced = false);
    // Stops a running day and goes home (the main menu when allowed, else the store day again).
    static engine::Task<> StopGame();
    // Stops a running day and loads "Gameplay" again.
    static engine::Task<> RestartGame(bool forced = false);

    // --- Saving and loading ---
    // Writes the global record to the save file (refused before and during initialisation).
    static void SaveGame();
    // Defaults, the file laid over them, then the version steps and the repair.
    static void LoadGameData();
    // The version steps, then the settings asset's repair pass on the global record.
    static void ValidatePlayerData();
    static void SaveSettings();
    static void LoadSettings();
    // A record of version 0 or less becomes the default record at version 1 (with a settings asset).
    static void UpgradePlayerDataToV_1(PlayerData* record);
    // A record of version 1 or less becomes the default record at version 2 (with a settings asset).
    static void UpgradePlayerDataToV_2(PlayerData* record);

    // --- Level end (the listener on the level's state changes) ---
    void GameLevel_OnGameStateChanged(const engine::Ref<IGameLevel>& level, GameState from, GameState to);

    // --- Rewards (none without a level database or a matching row) ---
    static const LevelReward* GetLevelReward(std::int32_t level);
    static const LevelReward* GetTutorialLevelReward(std::int32_t level);

    // --- Tutorial bookkeeping (identifiers compared exactly) ---
    static bool HasTutorialShown(std::string_view guid);
    // True when appended, false when already there. Saves nothing.
    static bool UnlockTutorial(std::string_view guid);
    // False for an empty identifier, or one already shown unless forced; else unlocks it, queues the
    // picture tutorial when a queue exists, and gives true.
    static bool ShowTutorial(std::string_view guid, bool forced = false);
    static const TutorialInfo* GetTutorialInfo(std::string_view guid);

    // --- Catalogue forwards (none without a catalogue or a matching row) ---
    static const GoodsItemInfo* GetGoodsItemAssetInfo(const GoodsItem& goods);
    static engine::Ref<engine::Sprite> GetSpriteForItem(const GoodsItem& goods);
    static engine::Ref<engine::Sprite> GetPackedSpriteForItem(const GoodsItem& goods);
    static engine::Ref<engine::Sprite> GetSpoilSpriteForItem(const GoodsItem& goods);
    static engine::Ref<engine::Sprite> GetSpriteFor(PaymentType type);
    static engine::Ref<engine::Sprite> GetSpriteFor(ItemPowerUpType type);
    static engine::Ref<engine::Sprite> GetSpriteFor(DraggableMiscType type);
    static engine::Ref<engine::Sprite> GetSpriteFor(BagType type);
    static engine::Ref<engine::Sprite> GetSpriteFor(CharacterMood type);
    static const GoodsItemAssetDatabase::PaymentInfo* GetAssetInfo(PaymentType type);
    static const GoodsItemAssetDatabase::PowerUpInfo* GetAssetInfo(ItemPowerUpType type);
    static const GoodsItemAssetDatabase::MiscItemInfo* GetAssetInfo(DraggableMiscType type);
    static const GoodsItemAssetDatabase::BagTypeInfo* GetAssetInfo(BagType type);
    static const GoodsItemAssetDatabase::CustomerMoodInfo* GetAssetInfo(CharacterMood type);
    // Every goods row `match` accepts, in catalogue order (rows owned by the catalogue); empty for a
    // missing `match` or catalogue.
    static std::vector<const GoodsItemInfo*> FindGoodsItemAssetInfo(const std::function<bool(const GoodsItemInfo&)>& match);

    // --- The component ---
    const engine::Ref<GameSettings>& GameSettingsAsset() const noexcept { return _gameSettingsAsset; }
    void SetGameSettingsAsset(engine::Ref<GameSettings> asset);
    // The global record (see the header comment on the mirror field).
    PlayerData& CurrentPlayerData();
    SettingsData& CurrentSettingsData() noexcept { return _currentSettingsData; }

    // Class state back to its set-up (also registered with engine::StaticResets).
    static void ResetForTesting();

    // =====================================================================================
    // Goods economy rules
    // =====================================================================================

    // =====================================================================================
    // Customer demand and day pacing rules
    // =====================================================================================

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    static engine::Task<> LoadScene(std::string name, bool forced);
    // Saves both files when initialised and no day is in play (focus loss and quit).
    static void SaveOutsideLevel();

    engine::Subscription _levelStateSubscription;
    engine::Ref<GameSettings> _gameSettingsAsset;
    PlayerData _currentPlayerData;
    SettingsData _currentSettingsData;
};

} // namespace Velmont::Stockvale
