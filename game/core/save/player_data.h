#pragma once
// PlayerData: the player's save record. One instance lives for the whole run (the game manager's
// global record); every game part reads and changes it in place, and the save file is its JSON form
// (keys = stored fields in declaration order). Nothing here logs or throws on bad input: a missing
// record, shelf or goods gives false, 0, none or Empty.
//
// Choices:
// - Goods records, batches, shelves and battle-pass seasons are held as shared objects: callers keep
//   the record a look-up gave them and change it in place, the restock refuses "that very batch",
//   and AddItem appends the object it is given (so a record handed in by another owner stays shared
//   with it). A caller that must not share passes a copy: AddItem(record->Clone()).
// - Entries of these lists may be null after reading a file that holds null; every operation skips
//   them, and the shelf operations drop null shelves as they go.
// - Stock sums and merged batch counts saturate at the 32-bit limits instead of overflowing.
// - Stored tick fields are shown as local dates; a stored count outside the date range makes the date
//   accessor throw ArgumentOutOfRangeError("ticks"); the ledger and validity tests never build dates.
// - After a read, negative level counters are raised to 0 (the record's invariant).
// - Copying is disabled (it would share nested objects); CopyTo copies through JSON.
// - Fixed faults: an explicit slot index naming a locked slot is refused (the goods used to land in
//   another, free slot); EquipItemAndExpandShelf refuses goods without a record before it grows a
//   shelf or adds one (it used to change the shelves and then fail).

#include "engine/base/date_time.h"
#include "engine/base/event.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "foundation/serialization/serialized_nullable_struct.h"
#include "game/core/common/game_enums.h"
#include "game/core/common/goods_item.h"
#include "game/core/save/battle_pass_season.h"
#include "game/core/save/inventory_shelf.h"
#include "game/core/save/item_batch.h"
#include "game/core/save/item_data.h"
#include "game/core/save/player_data_resource_pair.h"
#include "game/core/save/shelf_slot_id.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmont {

class PlayerData {
public:
    ENGINE_NESTED_ENUM(MetaGameTutorial, ShowHandAtMetaGameButton = 0, ShowInfo = 1, ShowHand = 2, Done = 3)

    static constexpr std::int32_t MAX_SHELF_ITEM_COUNT = kMaxShelfItemCount;
    static constexpr std::int32_t kCurrentVersion = 2;

    // Raised with the record and the key when a key gets its first pair in a record's ledger.
    static inline engine::Signal<PlayerData&, PlayerDataResources> OnResourceChanged;

    PlayerData() = default;
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;
    PlayerData(PlayerData&&) = default;
    PlayerData& operator=(PlayerData&&) = default;

    static void Reflect(engine::TypeBuilder<PlayerData>& type);
    void OnAfterDeserialize() noexcept;

    // --- Plain properties ---
    std::int32_t PlayerDataVersion() const noexcept { return _playerDataVersion; }
    void SetPlayerDataVersion(std::int32_t value) noexcept { _playerDataVersion = value; }
    double PlayTime() const noexcept { return _playTime; }
    void SetPlayTime(double value) noexcept { _playTime = value; }
    std::int64_t SessionCount() const noexcept { return _sessionCount; }
    void SetSessionCount(std::int64_t value) noexcept { _sessionCount = value; }
    std::int32_t TutorialLevel() const noexcept { return _tutorialLevel; }
    // A negative value is stored as 0.
    void SetTutorialLevel(std::int32_t value) noexcept { _tutorialLevel = value < 0 ? 0 : value; }
    std::int32_t CurrentPlayerLevel() const noexcept { return _currentPlayerLevel; }
    void SetCurrentPlayerLevel(std::int32_t value) noexcept { _currentPlayerLevel = value < 0 ? 0 : value; }
    // Tutorial level + regular level: the 0-based level, and the day used for stock expiry.
    std::int32_t FinalPlayerLevel() const noexcept;

    std::vector<std::shared_ptr<ItemData>>& ListItemsData() noexcept { return _listItemsData; }
    const std::vector<std::shared_ptr<ItemData>>& ListItemsData() const noexcept { return _listItemsData; }
    std::vector<std::shared_ptr<InventoryShelf>>& ListShelfs() noexcept { return _listShelfs; }
    const std::vector<std::shared_ptr<InventoryShelf>>& ListShelfs() const noexcept { return _listShelfs; }
    std::vector<double>& LatestProfits() noexcept { return _latestProfits; }
    const std::vector<double>& LatestProfits() const noexcept { return _latestProfits; }
    std::vector<PlayerDataResourcePair>& ListBasicResource() noexcept { return _listBasicResource; }
    const std::vector<PlayerDataResourcePair>& ListBasicResource() const noexcept { return _listBasicResource; }
    std::vector<std::string>& ListUnlockedStuffs() noexcept { return _listUnlockedStuffs; }
    const std::vector<std::string>& ListUnlockedStuffs() const noexcept { return _listUnlockedStuffs; }
    std::vector<std::string>& ListUnlockedTutorial() noexcept { return _listUnlockedTutorial; }
    const std::vector<std::string>& ListUnlockedTutorial() const noexcept { return _listUnlockedTutorial; }
    std::vector<std::shared_ptr<BattlePassSeason>>& ListBattlePassSeasons() noexcept { return _listBattlePassSeasons; }
    const std::vector<std::shared_ptr<BattlePassSeason>>& ListBattlePassSeasons() const noexcept {
        return _listBattlePassSeasons;
    }
    std::vector<std::int32_t>& ListUnlockedMetaPart() noexcept { return _listUnlockedMetaPart; }
    const std::vector<std::int32_t>& ListUnlockedMetaPart() const noexcept { return _listUnlockedMetaPart; }

    std::int32_t MetaProgession() const noexcept { return _metaProgression; }
    void SetMetaProgession(std::int32_t value) noexcept { _metaProgression = value; }
    bool IsLanguageChosen() const noexcept { return _isLanguageChosen; }
    void SetIsLanguageChosen(bool value) noexcept { _isLanguageChosen = value; }
    GameLanguage CurrentLanguage() const noexcept { return _currentLanguage; }
    void SetCurrentLanguage(GameLanguage value) noexcept { _currentLanguage = value; }
    bool UnlockBattlePassTutorial() const noexcept { return _unlockBattlePassTutorial; }
    void SetUnlockBattlePassTutorial(bool value) noexcept { _unlockBattlePassTutorial = value; }
    MetaGameTutorial UnlockMetaTutorial() const noexcept { return _unlockMetaTutorial; }
    void SetUnlockMetaTutorial(MetaGameTutorial value) noexcept { _unlockMetaTutorial = value; }
    std::int32_t UnclaimedUpgradeHouseCount() const noexcept { return _unclaimedUpgradeHouseCount; }
    void SetUnclaimedUpgradeHouseCount(std::int32_t value) noexcept { _unclaimedUpgradeHouseCount = value; }
    std::int32_t CurrentMetaLevel() const noexcept { return _currentMetaLevel; }
    void SetCurrentMetaLevel(std::int32_t value) noexcept { _currentMetaLevel = value; }
    std::int32_t CurrentMetaScene() const noexcept { return _currentMetaScene; }
    void SetCurrentMetaScene(std::int32_t value) noexcept { _currentMetaScene = value; }
    std::int32_t DoubleDiceCount() const noexcept { return _doubleDiceCount; }
    void SetDoubleDiceCount(std::int32_t value) noexcept { _doubleDiceCount = value; }

    // --- Stored times as dates (names spelled as the record has them) ---
    engine::DateTime TimeLostALife() const;
    void SetTimeLostALife(engine::DateTime value) noexcept { _timeLostALife = value.Ticks(); }
    engine::DateTime TimeUntilNoInifiniteLives() const;
    void SetTimeUntilNoInifiniteLives(engine::DateTime value) noexcept { _timeUntilNoInfiniteLives = value.Ticks(); }
    engine::DateTime TimeUntilNoInifiniteVacuum() const;
    void SetTimeUntilNoInifiniteVacuum(engine::DateTime value) noexcept { _timeUntilNoInfiniteVacuum = value.Ticks(); }
    engine::DateTime TimeUntilNoInfiniteFreezeCount() const;
    void SetTimeUntilNoInfiniteFreezeCount(engine::DateTime value) noexcept {
        _timeUntilNoInfiniteFreezeCount = value.Ticks();
    }
    engine::DateTime TimeUntilNoInfiniteHammerCount() const;
    void SetTimeUntilNoInfiniteHammerCount(engine::DateTime value) noexcept {
        _timeUntilNoInfiniteHammerCount = value.Ticks();
    }
    std::int64_t TimeLostALifeTicks() const noexcept { return _timeLostALife; }
    std::optional<engine::DateTime> LastClaimOfflineReward() const;
    void SetLastClaimOfflineReward(std::optional<engine::DateTime> value);
    std::optional<std::int64_t> LastClaimOfflineRewardTicks() const { return _lastClaimOfflineReward.Value(); }
    // Every stored tick count outside the calendar (engine::DateTime's range) is clamped into it, so
    // the date accessors never throw on a damaged save: the five times above, the offline-reward
    // claim time and each goods record's power-up expiration. `report` gets the key, the value read
    // and the value kept, once per change.
    void ClampDateTicks(const std::function<void(std::string_view key, std::int64_t read, std::int64_t kept)>& report);

    // --- Ledger-backed properties ---
    // The largest 32-bit integer while infinite lives last, else the LivesCount amount.
    std::int32_t LivesCount();
    void SetLivesCount(std::int32_t value);
    std::int32_t MetaCurrency();
    void SetMetaCurrency(std::int32_t value);
    std::int32_t BattlePassCurrency();
    void SetBattlePassCurrency(std::int32_t value);
    std::int32_t CurrentSeason() const noexcept { return _currentSeason; }
    // A new season also sets the BattlePassCurrency amount to 0.
    void SetCurrentSeason(std::int32_t value);
    void ResetSeason();

    // --- Goods records ---
    // The first record whose goods equals `goods`, or null.
    std::shared_ptr<ItemData> GetItem(const GoodsItem& goods) const;
    std::int32_t GetItemLevel(const GoodsItem& goods) const;
    // Appends the record object itself; false for null or when the goods has a record already.
    bool AddItem(std::shared_ptr<ItemData> record);
    bool AddItem(const GoodsItem& goods, std::int32_t level);
    // A new record with level 1, no power-up and no stock.
    bool UnlockItem(const GoodsItem& goods);
    bool CanUnlockItem(const GoodsItem& goods) const;
    bool IsItemUnlocked(const GoodsItem& goods) const;
    void SetItemLevel(const GoodsItem& goods, std::int32_t level);
    std::int32_t ItemsCount() const noexcept;
    std::int32_t TotalItemTypeCount() const noexcept { return ItemsCount(); }
    std::vector<GoodsItem> ListAllItems() const;
    float AverageItemLevels() const;

    // --- Stock (a day is FinalPlayerLevel; reading stock prunes expired batches) ---
    bool RestockItem(const GoodsItem& goods, std::int32_t count, std::optional<std::int32_t> expirationDay);
    bool RestockItem(const GoodsItem& goods, std::shared_ptr<ItemBatch> batch);
    bool UnlockItemAndAddStock(const GoodsItem& goods, std::shared_ptr<ItemBatch> batch);
    std::int32_t GetItemStockCount(ItemData* record);
    std::int32_t GetItemStockCount(const GoodsItem& goods);
    // Up to `count` units, oldest batch first; the number taken.
    std::int32_t TryTakeItemFromStock(const GoodsItem& goods, std::int32_t count);
    std::int32_t ItemTypeHasStockCount();

    // --- Shelves and slots ---
    std::shared_ptr<InventoryShelf> GetShelfAt(std::int32_t index) const;
    std::shared_ptr<InventoryShelf> GetShelfAt(ShelfSlotID id) const { return GetShelfAt(id.ShelfID); }
    // Appends a shelf with level 1.
    std::shared_ptr<InventoryShelf> UnlockShelf();
    bool UnlockShelfSlot(std::int32_t shelfIndex);
    bool UnlockShelfSlot(ShelfSlotID id) { return UnlockShelfSlot(id.ShelfID); }
    bool CanUnlockSlot(ShelfSlotID id) const;
    bool IsSlotUnlocked(ShelfSlotID id) const;
    bool IsSlotValid(ShelfSlotID id) const;
    // Places a goods that stands on no shelf (on the given shelf, or the first that accepts with a
    // negative shelf index) or moves a placed goods to another shelf at `index`.
    bool EquipItem(const GoodsItem& goods, std::int32_t shelfIndex = -1, std::int32_t index = -1);
    bool EquipItem(const GoodsItem& goods, ShelfSlotID id) { return EquipItem(goods, id.ShelfID, id.SlotID); }
    // Places a goods that stands on no shelf, growing a full shelf or adding one when needed.
    bool EquipItemAndExpandShelf(const GoodsItem& goods);
    bool UnEquipItem(const GoodsItem& goods);
    bool UnEquipItem(ShelfSlotID id);
    GoodsItem GetItem(ShelfSlotID id) const;
    // Drops null shelves first; (-1, -1) when the goods stands on no shelf.
    ShelfSlotID GetItemEquipPosition(const GoodsItem& goods);
    bool IsItemEquipped(const GoodsItem& goods) const;
    bool HasFreeEquipmentSlots() const;
    std::vector<GoodsItem> ListEquippedItems() const;
    std::int32_t EquippedItemsCount() const;
    std::int32_t UnlockedShelfSlotsCount() const;
    float AvergeEquipItemLevels() const;

    // --- Power-ups ---
    bool PurchasePowerUp(const GoodsItem& goods, ItemPowerUpType type, engine::DateTime expiration);
    bool PurchasePowerUp(const GoodsItem& goods, ItemPowerUpType type, std::int64_t expirationTicks);

    // --- Battle pass ---
    // The stored season record, else a new one with season -1 that is not stored.
    std::shared_ptr<BattlePassSeason> GetBattlePassSeasonOrDefault(std::int32_t season) const;
    std::shared_ptr<BattlePassSeason> GetOrCreateBattlePassSeason(std::int32_t season);
    void ActivateSeason(std::int32_t season);
    bool IsSeasonPaid(std::int32_t season) const;
    bool IsBattlePassLevelUnlocked(std::int32_t season, std::int32_t level, bool paid) const;
    bool IsBattlePassLevelUnlockedFree(std::int32_t season, std::int32_t level) const;
    bool IsBattlePassLevelUnlockedFree(UnlockedBattlePassEntryID id) const;
    bool IsBattlePassLevelUnlockedPaid(std::int32_t season, std::int32_t level) const;
    bool IsBattlePassLevelUnlockedPaid(UnlockedBattlePassEntryID id) const;
    bool UnlockBattlePassLevel(std::int32_t season, std::int32_t level, bool paid);
    bool UnlockBattlePassLevel(UnlockedBattlePassEntryID id, bool paid);

    // --- Whole record (the global type registry) ---
    std::string ToJson() const;
    // Lays the text over the record; engine::SerialError for bad text (the record is then unchanged).
    void FromJson(std::string_view json);
    // Makes `other` equal to this record by laying this record's JSON over it.
    void CopyTo(PlayerData* other) const;

private:
    void DropMissingShelves();
    static std::int32_t PruneAndCount(ItemData& record, std::int32_t day);

    std::int32_t _playerDataVersion = 0;
    double _playTime = 0.0;
    std::int64_t _sessionCount = 0;
    std::int32_t _tutorialLevel = 0;
    std::int32_t _currentPlayerLevel = 0;
    std::vector<std::shared_ptr<ItemData>> _listItemsData;
    std::vector<std::shared_ptr<InventoryShelf>> _listShelfs;
    std::int64_t _timeLostALife = 0;
    std::vector<double> _latestProfits;
    std::vector<PlayerDataResourcePair> _listBasicResource;
    std::int32_t _metaProgression = 0;
    bool _isLanguageChosen = false;
    GameLanguage _currentLanguage = GameLanguage::English;
    std::int64_t _timeUntilNoInfiniteLives = 0;
    std::int64_t _timeUntilNoInfiniteVacuum = 0;
    std::int64_t _timeUntilNoInfiniteFreezeCount = 0;
    std::int64_t _timeUntilNoInfiniteHammerCount = 0;
    Kestrov::EngineExtension::SerializedNullableStruct<std::int64_t> _lastClaimOfflineReward;
    std::vector<std::string> _listUnlockedStuffs;
    std::vector<std::string> _listUnlockedTutorial;
    std::int32_t _currentSeason = 0;
    std::vector<std::shared_ptr<BattlePassSeason>> _listBattlePassSeasons;
    bool _unlockBattlePassTutorial = false;
    MetaGameTutorial _unlockMetaTutorial = MetaGameTutorial::ShowHandAtMetaGameButton;
    std::int32_t _unclaimedUpgradeHouseCount = 0;
    std::int32_t _currentMetaLevel = 0;
    std::int32_t _currentMetaScene = 0;
    std::vector<std::int32_t> _listUnlockedMetaPart;
    std::int32_t _doubleDiceCount = 0;
};

} // namespace Velmont
