/*
 * Holds a player's saved state and the rules for changing it: goods and their stock, shelves,
 * dates, currencies, power-ups and seasons. Equipping, restocking and buying a power-up first look
 * the goods up with GetItem and fail without a record. Tutorial level plus player level gives the
 * day on which stock expires. Currencies live in a ledger reached through PlayerDataUtils. The
 * lists may hold null entries, which loops skip or, for shelves, remove before positions are used.
 */
#include "game/core/save/player_data.h"

#include "engine/reflect/type_builder.h"
#include "engine/serial/record_json.h"
#include "game/core/save/player_data_utils.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Velmont {

namespace {

// Pins a 64-bit sum to the 32-bit range, so 2147483647 + 1 stays 2147483647. Callers must widen to
// 64 bits before they add, or the overflow happens before this sees it.
std::int32_t SaturateToInt32(std::int64_t value) noexcept {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Dates are stored as bare ticks and get their local kind here. Ticks outside the date range
// throw, which ClampDateTicks prevents for the fields it covers.
engine::DateTime LocalDate(std::int64_t ticks) {
    return engine::DateTime(ticks, engine::DateTimeKind::Local);
}

} // namespace

// The quoted names identify the stored fields, so a renamed member must keep its old string for
// existing records to be read.
void PlayerData::Reflect(engine::TypeBuilder<PlayerData>& type) {
    type.Field("_playerDataVersion", &PlayerData::_playerDataVersion)
        .Field("_playTime", &PlayerData::_playTime)
        .Field("_sessionCount", &PlayerData::_sessionCount)
        .Field("_tutorialLevel", &PlayerData::_tutorialLevel)
        .Field("_currentPlayerLevel", &PlayerData::_currentPlayerLevel)
        .Field("_listItemsData", &PlayerData::_listItemsData)
        .Field("_listShelfs", &PlayerData::_listShelfs)
        .Field("_timeLostALife", &PlayerData::_timeLostALife)
        .Field("_latestProfits", &PlayerData::_latestProfits)
        .Field("_listBasicResource", &PlayerData::_listBasicResource)
        .Field("_metaProgression", &PlayerData::_metaProgression)
        .Field("_isLanguageChosen", &PlayerData::_isLanguageChosen)
        .Field("_currentLanguage", &PlayerData::_currentLanguage)
        .Field("_timeUntilNoInfiniteLives", &PlayerData::_timeUntilNoInfiniteLives)
        .Field("_timeUntilNoInfiniteVacuum", &PlayerData::_timeUntilNoInfiniteVacuum)
        .Field("_timeUntilNoInfiniteFreezeCount", &PlayerData::_timeUntilNoInfiniteFreezeCount)
        .Field("_timeUntilNoInfiniteHammerCount", &PlayerData::_timeUntilNoInfiniteHammerCount)
        .Field("_lastClaimOfflineReward", &PlayerData::_lastClaimOfflineReward)
        .Field("_listUnlockedStuffs", &PlayerData::_listUnlockedStuffs)
        .Field("_listUnlockedTutorial", &PlayerData::_listUnlockedTutorial)
        .Field("_currentSeason", &PlayerData::_currentSeason)
        .Field("_listBattlePassSeasons", &PlayerData::_listBattlePassSeasons)
        .Field("_unlockBattlePassTutorial", &PlayerData::_unlockBattlePassTutorial)
        .Field("_unlockMetaTutorial", &PlayerData::_unlockMetaTutorial)
        .Field("_unclaimedUpgradeHouseCount", &PlayerData::_unclaimedUpgradeHouseCount)
        .Field("_currentMetaLevel", &PlayerData::_currentMetaLevel)
        .Field("_currentMetaScene", &PlayerData::_currentMetaScene)
        .Field("_listUnlockedMetaPart", &PlayerData::_listUnlockedMetaPart)
        .Field("_doubleDiceCount", &PlayerData::_doubleDiceCount);
}

// Sends the levels just read through their setters, so whatever limits those apply also hold for
// loaded values.
void PlayerData::OnAfterDeserialize() noexcept {
    SetTutorialLevel(_tutorialLevel);
    SetCurrentPlayerLevel(_currentPlayerLevel);
}

// Widened before adding, as two large levels could overflow 32 bits. The stock methods use the
// result as today: tutorial level 3 and player level 7 give day 10.
std::int32_t PlayerData::FinalPlayerLevel() const noexcept {
    return SaturateToInt32(static_cast<std::int64_t>(_tutorialLevel) + _currentPlayerLevel);
}

// --- Dates ---

engine::DateTime PlayerData::TimeLostALife() const {
    return LocalDate(_timeLostALife);
}
engine::DateTime PlayerData::TimeUntilNoInifiniteLives() const {
    return LocalDate(_timeUntilNoInfiniteLives);
}
engine::DateTime PlayerData::TimeUntilNoInifiniteVacuum() const {
    return LocalDate(_timeUntilNoInfiniteVacuum);
}
engine::DateTime PlayerData::TimeUntilNoInfiniteFreezeCount() const {
    return LocalDate(_timeUntilNoInfiniteFreezeCount);
}
engine::DateTime PlayerData::TimeUntilNoInfiniteHammerCount() const {
    return LocalDate(_timeUntilNoInfiniteHammerCount);
}

// Empty means no claim is stored, which stays distinct from a claim at tick 0.
std::optional<engine::DateTime> PlayerData::LastClaimOfflineReward() const {
    const std::optional<std::int64_t> ticks = _lastClaimOfflineReward.Value();
    if (!ticks.has_value())
        return std::nullopt;
    return LocalDate(*ticks);
}

void PlayerData::SetLastClaimOfflineReward(std::optional<engine::DateTime> value) {
    if (value.has_value())
        _lastClaimOfflineReward.SetValue(value->Ticks());
    else
        _lastClaimOfflineReward.SetValue(std::nullopt);
}

// Moves out-of-range ticks to the nearest end of the date range, so that the date getters do not
// throw for them later. The callback may be empty and hears only of values that changed, with the
// ticks read and the ticks kept. Every power-up expiry is reported under the same key, so the key
// does not tell which goods it belongs to.
void PlayerData::ClampDateTicks(
    const std::function<void(std::string_view key, std::int64_t read, std::int64_t kept)>& report) {
    auto clamp = [&](std::string_view key, std::int64_t ticks) {
        const std::int64_t kept = std::clamp(ticks, engine::DateTime::kMinTicks, engine::DateTime::kMaxTicks);
        if (kept != ticks && report)
            report(key, ticks, kept);
        return kept;
    };
    _timeLostALife = clamp("_timeLostALife", _timeLostALife);
    _timeUntilNoInfiniteLives = clamp("_timeUntilNoInfiniteLives", _timeUntilNoInfiniteLives);
    _timeUntilNoInfiniteVacuum = clamp("_timeUntilNoInfiniteVacuum", _timeUntilNoInfiniteVacuum);
    _timeUntilNoInfiniteFreezeCount = clamp("_timeUntilNoInfiniteFreezeCount", _timeUntilNoInfiniteFreezeCount);
    _timeUntilNoInfiniteHammerCount = clamp("_timeUntilNoInfiniteHammerCount", _timeUntilNoInfiniteHammerCount);
    // A missing claim stays missing; only a present one is clamped.
    if (const std::optional<std::int64_t> claim = _lastClaimOfflineReward.Value())
        _lastClaimOfflineReward.SetValue(clamp("_lastClaimOfflineReward", *claim));
    for (const std::shared_ptr<ItemData>& item : _listItemsData) {
        if (item == nullptr)
            continue;
        // This refers to the flag inside the record. The replacement is built from its UseUTC
        // before it is overwritten, so the choice of clock survives.
        const ExpirableBoolean& expiration = item->PowerUpExpiration();
        const std::int64_t kept = clamp("_powerUpExpiration", expiration.ValidUntilTicks());
        if (kept != expiration.ValidUntilTicks())
            item->SetPowerUpExpiration(ExpirableBoolean(kept, expiration.UseUTC()));
    }
}

// --- Ledger-backed properties ---

std::int32_t PlayerData::LivesCount() {
    // Up to and including the expiry tick the ledger is not asked and its count stays as it was.
    // After that, a resource missing from the ledger reads as 0.
    if (_timeUntilNoInfiniteLives >= engine::DateTime::Now().Ticks())
        return std::numeric_limits<std::int32_t>::max();
    return PlayerDataUtils::GetResourceAsInt(this, PlayerDataResources::LivesCount).value_or(0);
}
// Writes the ledger even while LivesCount() reports the maximum; the new value shows once that
// period is over.
void PlayerData::SetLivesCount(std::int32_t value) {
    PlayerDataUtils::SetResourceOrCreate(this, PlayerDataResources::LivesCount, value);
}
std::int32_t PlayerData::MetaCurrency() {
    return PlayerDataUtils::GetResourceAsInt(this, PlayerDataResources::MetaCurrency).value_or(0);
}
void PlayerData::SetMetaCurrency(std::int32_t value) {
    PlayerDataUtils::SetResourceOrCreate(this, PlayerDataResources::MetaCurrency, value);
}
std::int32_t PlayerData::BattlePassCurrency() {
    return PlayerDataUtils::GetResourceAsInt(this, PlayerDataResources::BattlePassCurrency).value_or(0);
}
void PlayerData::SetBattlePassCurrency(std::int32_t value) {
    PlayerDataUtils::SetResourceOrCreate(this, PlayerDataResources::BattlePassCurrency, value);
}
// Setting the same season again must return early, or it would wipe the currency earned in it. A
// real change resets the currency to 0 but leaves the season records alone.
void PlayerData::SetCurrentSeason(std::int32_t value) {
    if (value == _currentSeason)
        return;
    _currentSeason = value;
    ResetSeason();
}
void PlayerData::ResetSeason() {
    PlayerDataUtils::SetResourceOrCreate(this, PlayerDataResources::BattlePassCurrency, 0.0);
}

// --- Goods records ---

std::shared_ptr<ItemData> PlayerData::GetItem(const GoodsItem& goods) const {
    // The first match wins. The record's own level plays no part, so a record at level 0 is found
    // as well.
    for (const std::shared_ptr<ItemData>& record : _listItemsData) {
        if (record != nullptr && record->Item() == goods)
            return record;
    }
    return nullptr;
}

// 0 can mean a missing record or a record at level 0; GetItem tells them apart.
std::int32_t PlayerData::GetItemLevel(const GoodsItem& goods) const {
    const std::shared_ptr<ItemData> record = GetItem(goods);
    return record != nullptr ? record->Level() : 0;
}

// Stores the pointer itself, so the caller and this list share the record from then on. Pass a
// Clone() where later changes must not reach both.
bool PlayerData::AddItem(std::shared_ptr<ItemData> record) {
    if (record == nullptr || GetItem(record->Item()) != nullptr)
        return false;
    _listItemsData.push_back(std::move(record));
    return true;
}

bool PlayerData::AddItem(const GoodsItem& goods, std::int32_t level) {
    return AddItem(std::make_shared<ItemData>(goods, level));
}

bool PlayerData::UnlockItem(const GoodsItem& goods) {
    if (!CanUnlockItem(goods))
        return false;
    _listItemsData.push_back(std::make_shared<ItemData>(goods, 1));
    return true;
}

// Asks whether a record exists at all, while IsItemUnlocked also needs a level above 0. A record
// at level 0 therefore gives false in both.
bool PlayerData::CanUnlockItem(const GoodsItem& goods) const {
    return goods.IsValid() && GetItem(goods) == nullptr;
}

bool PlayerData::IsItemUnlocked(const GoodsItem& goods) const {
    if (!goods.IsValid())
        return false;
    const std::shared_ptr<ItemData> record = GetItem(goods);
    return record != nullptr && record->Level() > 0;
}

// Changes an existing record only; goods without one are not added.
void PlayerData::SetItemLevel(const GoodsItem& goods, std::int32_t level) {
    if (const std::shared_ptr<ItemData> record = GetItem(goods))
        record->SetLevel(level);
}

// Leaves null entries out, so the count matches the length of ListAllItems().
std::int32_t PlayerData::ItemsCount() const noexcept {
    return static_cast<std::int32_t>(std::count_if(_listItemsData.begin(), _listItemsData.end(),
                                                   [](const auto& record) { return record != nullptr; }));
}

std::vector<GoodsItem> PlayerData::ListAllItems() const {
    std::vector<GoodsItem> items;
    for (const std::shared_ptr<ItemData>& record : _listItemsData) {
        if (record != nullptr)
            items.push_back(record->Item());
    }
    return items;
}

// Records at level 0 count here and lower the average, unlike in AvergeEquipItemLevels: levels 1,
// 2 and 0 give 1.0.
float PlayerData::AverageItemLevels() const {
    double sum = 0.0;
    int count = 0;
    for (const std::shared_ptr<ItemData>& record : _listItemsData) {
        if (record == nullptr)
            continue;
        sum += record->Level();
        ++count;
    }
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

// --- Stock ---

std::int32_t PlayerData::PruneAndCount(ItemData& record, std::int32_t day) {
    // Erases null and expired batches from the record itself, so counting also changes the saved
    // stock. On day 10 a batch expiring on day 10 goes and one for day 11 stays. Afterwards the
    // batches can be dereferenced without a null check.
    std::vector<std::shared_ptr<ItemBatch>>& batches = record.Batches();
    std::erase_if(batches, [day](const std::shared_ptr<ItemBatch>& batch) {
        return batch == nullptr || batch->IsExpiredOn(day);
    });
    std::int64_t total = 0;
    for (const std::shared_ptr<ItemBatch>& batch : batches)
        total += batch->Count;
    return SaturateToInt32(total);
}

bool PlayerData::RestockItem(const GoodsItem& goods, std::int32_t count, std::optional<std::int32_t> expirationDay) {
    return RestockItem(goods, std::make_shared<ItemBatch>(count, expirationDay));
}

// Merges the delivery into the first batch with the same expiration day, or appends it. Two
// batches without a day also match, since empty optionals compare equal. After a merge the
// caller's batch stays outside the record; after an append it is shared with the record.
bool PlayerData::RestockItem(const GoodsItem& goods, std::shared_ptr<ItemBatch> batch) {
    const std::shared_ptr<ItemData> record = GetItem(goods);
    if (record == nullptr || batch == nullptr)
        return false;
    std::vector<std::shared_ptr<ItemBatch>>& batches = record->Batches();
    // Compares pointers, not contents. Without this, handing in a batch that is already stored
    // would add its amount to itself.
    if (std::find(batches.begin(), batches.end(), batch) != batches.end())
        return false;
    const std::optional<std::int32_t> day = batch->ExpirationDay();
    for (const std::shared_ptr<ItemBatch>& existing : batches) {
        if (existing == nullptr || existing->ExpirationDay() != day)
            continue;
        // Both counts grow by the delivered amount (the new batch's initial count).
        existing->SetInitialCount(
            SaturateToInt32(static_cast<std::int64_t>(existing->InitialCount()) + batch->InitialCount()));
        // With 4 left of 10, a delivery of 5 gives 9 left of 15.
        existing->Count = SaturateToInt32(static_cast<std::int64_t>(existing->Count) + batch->InitialCount());
        return true;
    }
    // Added at the end, because TryTakeItemFromStock draws from the front and so uses older
    // batches first.
    batches.push_back(std::move(batch));
    return true;
}

// The restock runs whatever the unlock returned, so goods unlocked earlier still receive the batch
// although the result is false.
bool PlayerData::UnlockItemAndAddStock(const GoodsItem& goods, std::shared_ptr<ItemBatch> batch) {
    const bool unlocked = UnlockItem(goods);
    const bool restocked = RestockItem(goods, std::move(batch));
    return unlocked && restocked;
}

// Not const, because counting prunes. Null counts as 0, so the overload below can pass on a failed
// lookup unchecked.
std::int32_t PlayerData::GetItemStockCount(ItemData* record) {
    return record != nullptr ? PruneAndCount(*record, FinalPlayerLevel()) : 0;
}

// The temporary shared_ptr lives until the end of the full expression, so the raw pointer stays
// valid during the call.
std::int32_t PlayerData::GetItemStockCount(const GoodsItem& goods) {
    return GetItemStockCount(GetItem(goods).get());
}

// Takes up to `count` units, front batches first, and returns the number taken, which may be less
// than asked. Batches of 3 and 5 with a count of 4 become 0 and 4, and 4 is returned. A count of 0
// or less takes nothing, yet expired batches are still removed.
std::int32_t PlayerData::TryTakeItemFromStock(const GoodsItem& goods, std::int32_t count) {
    const std::shared_ptr<ItemData> record = GetItem(goods);
    if (record == nullptr)
        return 0;
    // Must come before the loop: expired stock may not be handed out, and the loop relies on null
    // batches being gone.
    PruneAndCount(*record, FinalPlayerLevel());
    std::int32_t taken = 0;
    for (const std::shared_ptr<ItemBatch>& batch : record->Batches()) {
        if (count <= 0)
            break;
        if (batch->Count <= 0)
            continue;
        const std::int32_t take = std::min(batch->Count, count);
        // A batch that reaches 0 stays in the list until it expires, so a later delivery for the
        // same day can still merge into it.
        batch->Count -= take;
        count -= take;
        taken += take;
    }
    return taken;
}

// Prunes each record on the way, so this query changes the stock lists too.
std::int32_t PlayerData::ItemTypeHasStockCount() {
    std::int32_t count = 0;
    for (const std::shared_ptr<ItemData>& record : _listItemsData) {
        if (record != nullptr && PruneAndCount(*record, FinalPlayerLevel()) > 0)
            ++count;
    }
    return count;
}

// --- Shelves and slots ---

void PlayerData::DropMissingShelves() {
    // Removing a null entry shifts the shelves behind it, so a ShelfSlotID obtained earlier may
    // name another shelf afterwards.
    std::erase(_listShelfs, nullptr);
}

// Can be null for an index inside the list too, since null entries are not removed here. Callers
// have to check.
std::shared_ptr<InventoryShelf> PlayerData::GetShelfAt(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(_listShelfs.size()))
        return nullptr;
    return _listShelfs[static_cast<std::size_t>(index)];
}

// The new shelf has one open slot and goes to the end, so the indices of the other shelves stay
// the same.
std::shared_ptr<InventoryShelf> PlayerData::UnlockShelf() {
    auto shelf = std::make_shared<InventoryShelf>(1);
    _listShelfs.push_back(shelf);
    return shelf;
}

bool PlayerData::UnlockShelfSlot(std::int32_t shelfIndex) {
    const std::shared_ptr<InventoryShelf> shelf = GetShelfAt(shelfIndex);
    if (shelf == nullptr)
        return false;
    // SetLevel clamps at 6, so comparing the levels shows whether a slot really opened: 5 becomes
    // 6 and gives true, 6 stays 6 and gives false.
    const std::int32_t before = shelf->Level();
    shelf->SetLevel(before + 1);
    return shelf->Level() != before;
}

// Slots open in order and count from 0, so the next one to open has the index equal to the level:
// at level 3 only slot 3 qualifies.
bool PlayerData::CanUnlockSlot(ShelfSlotID id) const {
    const std::shared_ptr<InventoryShelf> shelf = GetShelfAt(id.ShelfID);
    return shelf != nullptr && id.SlotID == shelf->Level() && id.SlotID < MAX_SHELF_ITEM_COUNT;
}

bool PlayerData::IsSlotUnlocked(ShelfSlotID id) const {
    const std::shared_ptr<InventoryShelf> shelf = GetShelfAt(id.ShelfID);
    return shelf != nullptr && id.SlotID >= 0 && id.SlotID < shelf->Level();
}

// Checks the range only, so a slot that is still locked passes as well.
bool PlayerData::IsSlotValid(ShelfSlotID id) const {
    return id.IsValid() && id.ShelfID < static_cast<std::int64_t>(_listShelfs.size()) &&
           id.SlotID < MAX_SHELF_ITEM_COUNT;
}

// Places goods that have a record, or moves them when they are already on a shelf. Unplaced goods
// take the next free slot of the named shelf or, with a negative shelfIndex, of the first shelf
// that accepts them; `index` then serves only to refuse a locked slot. Placed goods need a valid
// shelfIndex other than their own shelf, and there `index` is honoured and may replace other
// goods.
bool PlayerData::EquipItem(const GoodsItem& goods, std::int32_t shelfIndex, std::int32_t index) {
    if (GetItem(goods) == nullptr)
        return false;
    // Has to happen before the search, since the position found is an index into this list and the
    // loop below dereferences each shelf unchecked.
    DropMissingShelves();
    const ShelfSlotID position = GetItemEquipPosition(goods);
    if (!position.IsValid()) {
        if (shelfIndex < 0) {
            for (const std::shared_ptr<InventoryShelf>& shelf : _listShelfs) {
                if (shelf->TryEquipItem(goods, -1))
                    return true;
            }
            return false;
        }
        const std::shared_ptr<InventoryShelf> shelf = GetShelfAt(shelfIndex);
        if (shelf == nullptr)
            return false;
        // The goods goes to the next free slot, but never when the caller asked for a locked one.
        if (index >= shelf->Level())
            return false;
        return shelf->TryEquipItem(goods, -1);
    }
    const std::shared_ptr<InventoryShelf> target = GetShelfAt(shelfIndex);
    if (target == nullptr || !target->TryEquipItem(goods, index))
        return false;
    // Runs only after the target accepted, so a refused move leaves the goods where they were. The
    // target refuses goods it already holds, so this removes them from a different shelf.
    _listShelfs[static_cast<std::size_t>(position.ShelfID)]->TryUnequipItem(goods);
    return true;
}

bool PlayerData::EquipItemAndExpandShelf(const GoodsItem& goods) {
    // Checked first so that a refused goods leaves the shelves as they were.
    if (GetItem(goods) == nullptr)
        return false;
    if (IsItemEquipped(goods))
        return false;
    DropMissingShelves();
    // The first shelf with room, or else the first below the top level, takes the goods. With full
    // shelves at levels 6, 6 and 3, the third grows to 4, and EquipItem then picks it because the
    // ones before it are full. A new shelf is added only when each is full at level 6.
    for (const std::shared_ptr<InventoryShelf>& shelf : _listShelfs) {
        if (!shelf->IsFull())
            return EquipItem(goods, -1, -1);
        if (!shelf->IsMaxLevel()) {
            shelf->SetLevel(shelf->Level() + 1);
            return EquipItem(goods, -1, -1);
        }
    }
    UnlockShelf();
    return EquipItem(goods, -1, -1);
}

bool PlayerData::UnEquipItem(const GoodsItem& goods) {
    for (const std::shared_ptr<InventoryShelf>& shelf : _listShelfs) {
        if (shelf != nullptr && shelf->TryUnequipItem(goods))
            return true;
    }
    return false;
}

// Reads the goods in the slot and then removes them by equality, after which the goods behind them
// move down one slot.
bool PlayerData::UnEquipItem(ShelfSlotID id) {
    const std::shared_ptr<InventoryShelf> shelf = GetShelfAt(id.ShelfID);
    if (shelf == nullptr)
        return false;
    const GoodsItem goods = shelf->GetItemAt(id.SlotID);
    return goods.IsValid() && shelf->TryUnequipItem(goods);
}

GoodsItem PlayerData::GetItem(ShelfSlotID id) const {
    const std::shared_ptr<InventoryShelf> shelf = GetShelfAt(id.ShelfID);
    return shelf != nullptr ? shelf->GetItemAt(id.SlotID) : GoodsItem::Empty();
}

// Not const, because null shelves are removed first so that the returned ShelfID fits the list as
// it now stands. Empty() means the goods are on no shelf.
ShelfSlotID PlayerData::GetItemEquipPosition(const GoodsItem& goods) {
    DropMissingShelves();
    for (std::size_t shelf = 0; shelf < _listShelfs.size(); ++shelf) {
        const std::vector<GoodsItem>& items = _listShelfs[shelf]->Items();
        for (std::size_t slot = 0; slot < items.size(); ++slot) {
            if (items[slot] == goods)
                return ShelfSlotID(static_cast<std::int32_t>(shelf), static_cast<std::int32_t>(slot));
        }
    }
    return ShelfSlotID::Empty();
}

bool PlayerData::IsItemEquipped(const GoodsItem& goods) const {
    return std::any_of(_listShelfs.begin(), _listShelfs.end(),
                       [&](const auto& shelf) { return shelf != nullptr && shelf->Contains(goods); });
}

// A shelf at level 0 counts as full even without goods, so it offers no slot.
bool PlayerData::HasFreeEquipmentSlots() const {
    return std::any_of(_listShelfs.begin(), _listShelfs.end(),
                       [](const auto& shelf) { return shelf != nullptr && !shelf->IsFull(); });
}

std::vector<GoodsItem> PlayerData::ListEquippedItems() const {
    std::vector<GoodsItem> items;
    for (const std::shared_ptr<InventoryShelf>& shelf : _listShelfs) {
        if (shelf != nullptr)
            items.insert(items.end(), shelf->Items().begin(), shelf->Items().end());
    }
    return items;
}

std::int32_t PlayerData::EquippedItemsCount() const {
    std::int64_t count = 0;
    for (const std::shared_ptr<InventoryShelf>& shelf : _listShelfs) {
        if (shelf != nullptr)
            count += static_cast<std::int64_t>(shelf->Items().size());
    }
    return SaturateToInt32(count);
}

// Adds up levels, not goods: shelves at levels 6 and 2 give 8 however many goods they hold.
std::int32_t PlayerData::UnlockedShelfSlotsCount() const {
    std::int64_t count = 0;
    for (const std::shared_ptr<InventoryShelf>& shelf : _listShelfs) {
        if (shelf != nullptr)
            count += shelf->Level();
    }
    return SaturateToInt32(count);
}

// Goods without a record or at level 0 or below are left out of both sum and count: levels 4, 0
// and 2 give 3.0.
float PlayerData::AvergeEquipItemLevels() const {
    double sum = 0.0;
    int count = 0;
    for (const std::shared_ptr<InventoryShelf>& shelf : _listShelfs) {
        if (shelf == nullptr)
            continue;
        for (const GoodsItem& goods : shelf->Items()) {
            const std::int32_t level = GetItemLevel(goods);
            if (level <= 0)
                continue;
            sum += level;
            ++count;
        }
    }
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

// --- Power-ups ---

bool PlayerData::PurchasePowerUp(const GoodsItem& goods, ItemPowerUpType type, engine::DateTime expiration) {
    // Only the ticks are passed on, and SetPowerUp reads them on the local clock, so the date must
    // be a local one.
    return PurchasePowerUp(goods, type, expiration.Ticks());
}

bool PlayerData::PurchasePowerUp(const GoodsItem& goods, ItemPowerUpType type, std::int64_t expirationTicks) {
    const std::shared_ptr<ItemData> record = GetItem(goods);
    if (record == nullptr)
        return false;
    // HasPowerUp also resets an expired power-up to None.
    if (record->HasPowerUp())
        return false;
    // Reached only when no power-up is running, so a purchase does not replace or extend one that
    // still holds.
    record->SetPowerUp(type, expirationTicks);
    return true;
}

// --- Battle pass ---

std::shared_ptr<BattlePassSeason> PlayerData::GetBattlePassSeasonOrDefault(std::int32_t season) const {
    for (const std::shared_ptr<BattlePassSeason>& record : _listBattlePassSeasons) {
        if (record != nullptr && record->season == season)
            return record;
    }
    // A new record with season -1 instead of null lets the queries below use the result unchecked.
    // It is not in the list, so changes made to it are not stored.
    return std::make_shared<BattlePassSeason>(-1);
}

std::shared_ptr<BattlePassSeason> PlayerData::GetOrCreateBattlePassSeason(std::int32_t season) {
    for (const std::shared_ptr<BattlePassSeason>& record : _listBattlePassSeasons) {
        if (record != nullptr && record->season == season && record->IsValid())
            return record;
    }
    // A season of 0 or more joins the list at once, so changes through the returned pointer are
    // stored. A negative one yields a record outside the list, which UnlockBattlePassLevel
    // recognises by IsValid().
    auto created = std::make_shared<BattlePassSeason>(season < 0 ? -1 : season);
    if (season >= 0)
        _listBattlePassSeasons.push_back(created);
    return created;
}

void PlayerData::ActivateSeason(std::int32_t season) {
    if (!IsSeasonPaid(season))
        GetOrCreateBattlePassSeason(season)->isActivatePaid = true;
}

bool PlayerData::IsSeasonPaid(std::int32_t season) const {
    return GetBattlePassSeasonOrDefault(season)->isActivatePaid;
}

// A season without a record answers false, as the default record has empty lists; asking does not
// create one.
bool PlayerData::IsBattlePassLevelUnlocked(std::int32_t season, std::int32_t level, bool paid) const {
    return GetBattlePassSeasonOrDefault(season)->IsLevelUnlocked(level, paid);
}
bool PlayerData::IsBattlePassLevelUnlockedFree(std::int32_t season, std::int32_t level) const {
    return IsBattlePassLevelUnlocked(season, level, false);
}
bool PlayerData::IsBattlePassLevelUnlockedFree(UnlockedBattlePassEntryID id) const {
    return IsBattlePassLevelUnlocked(id.season, id.level, false);
}
bool PlayerData::IsBattlePassLevelUnlockedPaid(std::int32_t season, std::int32_t level) const {
    return IsBattlePassLevelUnlocked(season, level, true);
}
bool PlayerData::IsBattlePassLevelUnlockedPaid(UnlockedBattlePassEntryID id) const {
    return IsBattlePassLevelUnlocked(id.season, id.level, true);
}

// Creates the season's record when needed. True also covers a level that was unlocked before; only
// a negative season gives false.
bool PlayerData::UnlockBattlePassLevel(std::int32_t season, std::int32_t level, bool paid) {
    const std::shared_ptr<BattlePassSeason> record = GetOrCreateBattlePassSeason(season);
    if (!record->IsValid())
        return false;
    record->UnlockLevel(level, paid);
    return true;
}

bool PlayerData::UnlockBattlePassLevel(UnlockedBattlePassEntryID id, bool paid) {
    return UnlockBattlePassLevel(id.season, id.level, paid);
}

// --- Whole record ---

std::string PlayerData::ToJson() const {
    return engine::WriteRecordJson(*this);
}

void PlayerData::FromJson(std::string_view json) {
    engine::ReadRecordJsonOverlay(*this, json);
}

void PlayerData::CopyTo(PlayerData* other) const {
    if (other == nullptr || other == this)
        return;
    // Text carries no pointers, so the two players do not end up sharing goods records, batches or
    // shelves as they would after a plain assignment.
    other->FromJson(ToJson());
}

} // namespace Velmont
