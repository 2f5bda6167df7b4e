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
// - CurrentPlayerData gives the global record itself; the stored mirror field is kept for scene
//   data only (there is no editor to inspect it), so no frame copies the whole record.
// - Only the live manager (Instance) handles the level end and the quit save, so a day is counted
//   and saved once even while two managers are enabled.
// - A scene load also waits for its own completion, so a reload of the active scene is not reported
//   finished before the switch.
// Fixed faults:
// - Both files are written atomically, in the same bytes as before, by the engine's writer thread from a
//   snapshot of the text, so the fsyncs never stall a frame; WaitForSaves gives the last writes' outcome.
// - A save file that exists but cannot be read or parsed is renamed beside the save
//   ("<name>.corrupt-<ticks>", logged as a warning) before the first save would replace it; an unreadable settings file is kept aside the same way.
// - A save file name that the data folder refuses (empty, climbing out, a link leading out) loads
//   as an unreadable save ("Failed to load game", the defaults, upgrades and repair), so the start
//   completes instead of leaving the game in the first scene for ever.
// - An empty save file says in the log that a new game starts.
// - FinalSaveFailed tells whether a write of the quit's saves failed (WaitForSaves' outcome), for the app's exit code.
// - The settings in use pass to the next live manager when the manager holding them goes away
//   (a scene change), instead of the new scene's start values replacing them and reaching the file.
// - The progress and settings are also saved when the application quits outside a running day.
// - The repair adds copies of the default goods records (see game_settings_validation.h).

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/runtime/task.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/common/customer_needs.h"
#include "game/core/common/game_enums.h"
#include "game/core/common/goods_item.h"
#include "game/core/config/draggable_misc_type.h"
#include "game/core/config/game_settings.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/manager/game_level_hooks.h"
#include "game/core/save/player_data.h"
#include "game/core/save/settings_data.h"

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
    // Blocks until the last queued writes of the save and the settings files have run (quitting waits here);
    // true when neither of them failed.
    static bool WaitForSaves();
    static void LoadSettings();
    // True when a write of the quit's save failed (the progress since the last good save is lost);
    // the app's exit code tells so.
    static bool FinalSaveFailed();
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
    static std::vector<const GoodsItemInfo*>
    FindGoodsItemAssetInfo(const std::function<bool(const GoodsItemInfo&)>& match);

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

    // Coins are the ledger's Coin amount. A goods without a catalogue row has quality 1 and price 0;
    // without a catalogue stock never expires; without settings the fallbacks hold (20 units of stock,
    // no spoiling). Only UnlockItem and UnlockShelfSlot save. A shelf slot is bought only as the
    // shelf's next locked slot, and both UnlockShelfSlot forms charge its price.

    // --- Catalogue and record inputs ---
    // The row's quality type `i`; 1 without a row.
    static std::int32_t GetGoodsItemQualityType(const GoodsItem& goods);
    // The row's rank; 0 without a row.
    static std::int32_t GetGoodsItemRank(const GoodsItem& goods);
    // The row's unlock level (compared with the 0-based final level); -1 without a row.
    static std::int32_t GetGoodsItemLevelRequirement(const GoodsItem& goods);
    // The saved level of the goods' record; 0 without a record.
    static std::int32_t GetItemLevel(const GoodsItem& goods);
    // The goods' record, or a new empty record (level 0, no stock) that is not stored.
    static std::shared_ptr<ItemData> GetGoodsItemSavedData(const GoodsItem& goods);

    // --- Tables by quality type (0 outside 1 to 3) ---
    static double GetRestockMultiplier(std::int32_t qualityType);
    static double GetUnlockMultiplier(std::int32_t qualityType);
    static double GetBaseProfitMultiplier(std::int32_t qualityType);
    static double GetUpgradeMultiplier(std::int32_t qualityType);
    static double GetProfitIncreaseMultiplier(std::int32_t qualityType);

    // --- Prices (0 for goods without a row unless said otherwise) ---
    static double GetBaseItemProfit(const GoodsItem& goods);
    static double GetBaseItemProfit(const GoodsItemInfo& row);
    // A count below 0 counts as 0.
    static double GetRestockCost(const GoodsItem& goods, std::int32_t count);
    static double GetItemProfit(const GoodsItem& goods);
    static double GetItemProfit(const GoodsItemInfo& row);
    static double GetUnlockCost(const GoodsItemInfo& row);
    // None without a row and while the final level is below the row's unlock level.
    static std::optional<double> GetUnlockCost(const GoodsItem& goods);
    static double GetUpgradeCost(const GoodsItem& goods);
    static double GetUpgradeCost(const GoodsItemInfo& row);
    static double GetPowerUpPrice(const GoodsItem& goods, ItemPowerUpType type);
    // The catalogue's power-up row of that type in minutes, not clamped; zero without one.
    static engine::TimeSpan GetPowerUpDuration(const GoodsItem& goods, ItemPowerUpType type);
    // A whole number of coins. ArgumentOutOfRangeError("shelfID") for a negative shelf index.
    static double GetShelfSlotUnlockCost(std::int32_t shelfID, std::int32_t slotID);
    static double GetShelfSlotUnlockCost(ShelfSlotID id);
    // The price of the next new shelf (may end in .5).
    static double GetShelfUnlockCost();

    // --- Goods ---
    static bool IsItemUnlocked(const GoodsItem& goods);
    static bool IsItemEquipped(const GoodsItem& goods);
    static bool CanUnlockItem(const GoodsItem& goods);
    // Charges the unlock price, adds a record at level 1 and saves.
    static bool UnlockItem(const GoodsItem& goods);
    // False without settings or catalogue; else whether some catalogue row's goods can be unlocked.
    static bool CanUnlockAnyGoodsItem();
    static bool CanUpgradeItem(const GoodsItem& goods);
    // Charges the upgrade price and raises the record's level by 1; saves nothing.
    static bool UpgradeItem(const GoodsItem& goods);

    // --- Stock (on the current day; reading prunes expired batches) ---
    static std::int32_t GetStockCount(const GoodsItem& goods);
    static bool HasStock(const GoodsItem& goods);
    static std::int32_t GetMaxStockCount(const GoodsItem& goods);
    static std::int32_t GetMaxCanRestock(const GoodsItem& goods);
    static bool CanRestock(const GoodsItem& goods, std::int32_t count);
    // Buys up to `count` units (never above the maximum stock); the amount charged, 0 when nothing
    // was added. Raises OnRestock only when units were bought. Saves nothing.
    static double RestockItem(const GoodsItem& goods, std::int32_t count);
    // Adds up to `count` units without charging (expiring 5 days on when a catalogue exists); the
    // number added.
    static std::int32_t ReturnItemToStock(const GoodsItem& goods, std::int32_t count);
    // Oldest batch first; the number taken.
    static std::int32_t TryTakeItemFromStock(const GoodsItem& goods, std::int32_t count);

    // --- Spoiling ---
    // Percent, from the trash-can level on; 0 without settings or row.
    static float GetSpoilRate(const GoodsItem& goods);
    // Draws from the engine generator only for goods with a rotten sprite.
    static bool IsItemSpoiledInThisLevel(const GoodsItem& goods);

    // --- Shelves ---
    static std::shared_ptr<InventoryShelf> GetShelfAt(std::int32_t index);
    static bool IsSlotValid(ShelfSlotID id);
    // The shelf exists, has a locked slot left, and the coins cover its next slot.
    static bool CanUnlockShelfSlot(std::int32_t shelfID);
    static bool CanUnlockAnyShelfSlot();
    static bool CanUnlockShelf();
    // Charges the next shelf's price and adds a shelf with one slot; false (nothing changed) when the
    // coins fall short. Saves nothing.
    static bool UnlockShelf();
    // Only the shelf's next locked slot: charges its price, unlocks it and saves.
    static bool UnlockShelfSlot(ShelfSlotID id);
    // The shelf's next locked slot, charged and saved as above.
    static bool UnlockShelfSlot(std::int32_t shelfIndex);
    // Appends at or beyond the goods on the shelf, else replaces; nothing for an empty goods, a
    // missing shelf, a position outside 0 .. capacity - 1 (3 while no slot is unlocked, else 6), a
    // locked slot, or goods that already stand on a shelf elsewhere.
    static void PutItemInShelf(const GoodsItem& goods, std::int32_t shelfIndex, std::int32_t position);

    // --- Power-ups ---
    static bool EnoughResourceForPowerUp(const GoodsItem& goods, ItemPowerUpType type);
    static bool CanPurchasePowerUp(const GoodsItem& goods, ItemPowerUpType type);
    // Charges the price and gives the record the power-up until local now + its duration.
    static bool PurchasePowerUp(const GoodsItem& goods, ItemPowerUpType type);

    // The global record's ledger check.
    static bool EnoughResource(PlayerDataResources key, double amount);

    // =====================================================================================
    // Customer demand and day pacing rules
    // =====================================================================================

    // L is the final level (0-based); `level` arguments are the day level L + 1 unless said otherwise.
    // Draws use the engine generator. A customer or level passed as null is missing.

    // The customer as these rules see it; the store day's customer implements it.
    class ICustomer {
    public:
        virtual ~ICustomer() = default;
        virtual bool IsBrowser() const = 0;
        // The cart: the goods the customer pays for.
        virtual const std::vector<GoodsItem>& ListItems() const = 0;
        virtual std::vector<GoodsItem>& ListItems() = 0;
        // 1 = fully satisfied.
        virtual float CurrentSatisfaction() const = 0;
        virtual PaymentType IntendedPaymentType() const = 0;
        // The customer's own rules decide whether the need is kept.
        virtual void AddCustomerNeeds(const CustomerNeeds& need) = 0;
    };

    // What the time estimate reads of the level controller, in seconds.
    class ICheckoutTimings {
    public:
        virtual ~ICheckoutTimings() = default;
        virtual float ScaleProcessingTime() const = 0;
        virtual float ScanDelayTime() const = 0;
    };

    // --- Assortment ---
    // The share of the goods records with stock (over at least 1).
    static float AssortmentScore();
    // 0.7 with no stock up to 1.8 with all goods stocked.
    static float AssortmentItemBonus();

    // --- Customers and carts ---
    // Fills a new buyer's cart from stock (taking the units), or gives the customer failed
    // out-of-stock needs for goods the shop has run out of.
    static void GenerateGoodsItemFromCustomer(ICustomer* customer, std::int32_t lastCustomerItemCount);
    // Each customer in order with a previous count of 0; nothing for null.
    static void GenerateGoodsItemFromCustomersList(const std::vector<ICustomer*>* customers);
    static std::int32_t GetRandomItemCountPerCustomer(std::int32_t level, std::int32_t lastCustomerItemCount);
    static float GetAverageItemsRequires(std::int32_t level);
    // Goods of the cart whose row has no price tag (to be weighed); goods without a row count in
    // neither form.
    static std::int32_t GetUnpackCount(const ICustomer* customer);
    static std::int32_t GetUnpackCount(const std::vector<GoodsItem>& goods);
    static std::int32_t GetPackCount(const ICustomer* customer);
    static std::int32_t GetPackCount(const std::vector<GoodsItem>& goods);
    // None when the day has a timer; else TutorialLevel + 1 (`level` is not read).
    static std::optional<std::int32_t> GetCustomerCount(std::int32_t level);
    // 180 seconds when the day has a timer; else none.
    static std::optional<float> GetTotalTimePerLevel(std::int32_t level);
    static std::int32_t GetRandomVIPCustomerCount(std::int32_t level);
    // Seconds until the next customer; 0 without a level, 2 in the tutorial days.
    static float GetCustomerSpawnInterval(const IGameLevel* gameLevel);
    static float GetBrowserChance(const IGameLevel* gameLevel);
    static float GetBuyerChance(const IGameLevel* gameLevel);
    // Seconds of patience of a new customer (`gameLevel` is not read).
    static float GetCustomerSatistfactionTime(const IGameLevel* gameLevel);
    static float GetTimePerCustomer(const ICustomer* customer, const ICheckoutTimings* gameLevel);
    static CharacterMood GetCustomerMood(float fraction);
    // None for a missing customer or a browser.
    static CharacterMood GetCustomerSatisfactionMood(const ICustomer* customer);
    static double GetCustomerTips(const ICustomer* customer);

    // --- Random events (templates as the level database holds them) ---
    static std::int32_t GetEventsCount(std::int32_t level);
    static float GetEventDifficulty(std::int32_t level);
    static float GetNormalizedEventDifficulty(std::int32_t level);
    // Appends the live templates of the rows with StartAtLevel <= level, in database order (the list
    // is not cleared); the list itself, unchanged without a level database.
    static std::vector<engine::Ref<engine::SceneObject>>&
    GetRandomEventListByLevel(std::int32_t level, std::vector<engine::Ref<engine::SceneObject>>& list);
    static std::vector<engine::Ref<engine::SceneObject>> GetRandomEventListByLevel(std::int32_t level);
    static engine::Ref<engine::SceneObject> GetMustHaveEventAtLevel(std::int32_t level);
    // 0 for a missing event, no level database or no row.
    static std::int32_t GetRandomEventLevelRequirements(const engine::Ref<engine::SceneObject>& event);

    // --- Money at the end of a day and between days ---
    static float GetIncomeTaxesRate(double grossProfit);
    static double GetDailyBill();
    static double GetInsuranceBill();
    static double LastProfitGoal();
    static double CurrentProfitGoal();
    // Keeps the last three profits and adds the profit to the coins.
    static void RegisterProfit(double profit);
    // Hours; 3 without settings.
    static float MaximumProfitHour();
    static engine::TimeSpan GetCurrentOfflineProfitTimer();
    static double GetCurrentOfflineProfit();
    // Adds the income to the coins and restarts the timer when there is any; saves nothing.
    static double ClaimCurrentOfflineProfit();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    static engine::Task<> LoadScene(std::string name, bool forced);
    // Queues both files when initialised and no day is in play (focus loss and quit); false when it
    // queued nothing.
    static bool SaveOutsideLevel();

    engine::Subscription _levelStateSubscription;
    engine::Ref<GameSettings> _gameSettingsAsset;
    PlayerData _currentPlayerData;
    SettingsData _currentSettingsData;
};

} // namespace Velmont::Stockvale
