// The goods economy rules of GameManager: prices, profits, unlocks, upgrades, stock, spoiling,
// shelves and power-ups, computed on demand from the goods catalogue, the settings and the global
// player record.
//
// Choices:
// - Prices keep the widths and the order of the formulas: the tables and products are 64-bit, the
//   shelf factors are 32-bit, and the factors 0.45, 0.8 and 0.6 are the 32-bit constants widened.
//   A 32-bit power is taken as the float of the 64-bit power of the float operands.
// - A negative shelf index has no slot price (its 32-bit power is not a number):
//   ArgumentOutOfRangeError("shelfID").
// - The power-up's expiry is worked out before anything is charged, so a duration or date that does
//   not fit (the span's or the date's error) leaves the coins as they were.
//
// Faults fixed (each has a test):
// - RestockItem gave the price and raised OnRestock even when no unit was added and nothing was
//   charged (a full shelf bar the clamp, or goods without a record): the day's restock cost grew by
//   money never spent. It now gives 0 and raises nothing unless units were added and paid for.
// - UnlockShelfSlot(ShelfSlotID) checked the coins for the shelf's next slot but charged the price of
//   the slot it was given, then unlocked the next slot anyway: naming a cheap slot (a low or negative
//   index) bought the next one for less or nearly free. Only the shelf's next locked slot is accepted.
// - UnlockShelfSlot(shelfIndex) checked the coins for the next slot and charged nothing. It now
//   charges that slot's price, as the ShelfSlotID form does.

#include "game/core/manager/game_manager.h"

#include "engine/base/date_time.h"
#include "engine/base/error.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"
#include "game/core/common/utils.h"
#include "game/core/config/game_settings.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/save/player_data_utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Velmont::Stockvale {

namespace {

using GoodsItemInfo = GoodsItemAssetDatabase::GoodsItemInfo;

// Restock, unlock, base profit, upgrade and profit increase, each by quality type 1 to 3.
constexpr std::array<double, 15> kQualityTables = {
    2.5, 3.0, 4.0, 30.0, 45.0, 50.0, 1.0, 1.4, 2.0, 22.0, 22.0, 20.0, 0.4, 0.3, 0.25,
};
enum QualityTable { kRestock = 0, kUnlock = 1, kBaseProfit = 2, kUpgrade = 3, kProfitIncrease = 4 };

// The 32-bit constants 0.45, 0.8 and 0.6 widened to 64 bits.
constexpr double kBaseProfitFactor = static_cast<double>(0.45f);
constexpr double kDoublePricePowerUpFactor = static_cast<double>(0.8f);
constexpr double kOtherPowerUpFactor = static_cast<double>(0.6f);

constexpr std::int32_t kFallbackMaxStockCount = 20;

double QualityTableEntry(QualityTable table, std::int32_t qualityType) {
    if (qualityType < 1 || qualityType > 3)
        return 0.0;
    return kQualityTables[static_cast<std::size_t>(table) * 3 + static_cast<std::size_t>(qualityType - 1)];
}

const GameSettings* Settings() {
    return GameManager::GlobalGameSettings().TryGet();
}

const GoodsItemAssetDatabase* Catalogue() {
    return GameManager::GlobalGoodsItemDatabase().TryGet();
}

const GoodsItemInfo* RowOf(const GoodsItem& goods) {
    const GoodsItemAssetDatabase* catalogue = Catalogue();
    return catalogue != nullptr ? catalogue->GetItemInfo(goods) : nullptr;
}

PlayerData& Record() {
    return GameManager::GlobalPlayerData();
}

bool EnoughCoins(double amount) {
    return PlayerDataUtils::EnoughResource(&Record(), PlayerDataResources::Coin, amount);
}

bool Charge(double amount) {
    return PlayerDataUtils::ConsumeResource(&Record(), PlayerDataResources::Coin, amount);
}

// Mathf.Pow: the 64-bit power of the 32-bit operands, narrowed.
float PowFloat(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

double RankPower(std::int32_t rank) {
    return std::pow(1.4, static_cast<double>(rank) - 1.0);
}

// The level of the goods' record (0 without one).
std::int32_t SavedLevel(const GoodsItem& goods) {
    return Record().GetItemLevel(goods);
}

double RestockCostOfRow(const GoodsItemInfo& row, std::int32_t count) {
    return QualityTableEntry(kRestock, row.i()) * GameManager::GetBaseItemProfit(row) *
           static_cast<double>(std::max(count, 0));
}

} // namespace

// --- Catalogue and record inputs ---

std::int32_t GameManager::GetGoodsItemQualityType(const GoodsItem& goods) {
    const GoodsItemInfo* row = RowOf(goods);
    return row != nullptr ? row->i() : 1;
}

std::int32_t GameManager::GetGoodsItemRank(const GoodsItem& goods) {
    const GoodsItemInfo* row = RowOf(goods);
    return row != nullptr ? row->Rank() : 0;
}

std::int32_t GameManager::GetGoodsItemLevelRequirement(const GoodsItem& goods) {
    const GoodsItemInfo* row = RowOf(goods);
    return row != nullptr ? row->LevelUnlock() : -1;
}

std::int32_t GameManager::GetItemLevel(const GoodsItem& goods) {
    return SavedLevel(goods);
}

std::shared_ptr<ItemData> GameManager::GetGoodsItemSavedData(const GoodsItem& goods) {
    std::shared_ptr<ItemData> record = Record().GetItem(goods);
    return record != nullptr ? record : std::make_shared<ItemData>();
}

// --- Tables ---

double GameManager::GetRestockMultiplier(std::int32_t qualityType) {
    return QualityTableEntry(kRestock, qualityType);
}

double GameManager::GetUnlockMultiplier(std::int32_t qualityType) {
    return QualityTableEntry(kUnlock, qualityType);
}

double GameManager::GetBaseProfitMultiplier(std::int32_t qualityType) {
    return QualityTableEntry(kBaseProfit, qualityType);
}

double GameManager::GetUpgradeMultiplier(std::int32_t qualityType) {
    return QualityTableEntry(kUpgrade, qualityType);
}

double GameManager::GetProfitIncreaseMultiplier(std::int32_t qualityType) {
    return QualityTableEntry(kProfitIncrease, qualityType);
}

// --- Prices ---

double GameManager::GetBaseItemProfit(const GoodsItem& goods) {
    const GoodsItemInfo* row = RowOf(goods);
    return row != nullptr ? GetBaseItemProfit(*row) : 0.0;
}

double GameManager::GetBaseItemProfit(const GoodsItemInfo& row) {
    return QualityTableEntry(kBaseProfit, row.i()) * (RankPower(row.Rank()) * kBaseProfitFactor);
}

double GameManager::GetRestockCost(const GoodsItem& goods, std::int32_t count) {
    const GoodsItemInfo* row = RowOf(goods);
    return row != nullptr ? RestockCostOfRow(*row, count) : 0.0;
}

double GameManager::GetItemProfit(const GoodsItem& goods) {
    const GoodsItemInfo* row = RowOf(goods);
    return row != nullptr ? GetItemProfit(*row) : 0.0;
}

double GameManager::GetItemProfit(const GoodsItemInfo& row) {
    const std::int32_t level = SavedLevel(row.Item());
    const double levelFactor =
        level > 1 ? QualityTableEntry(kProfitIncrease, row.i()) * (static_cast<double>(level) - 1.0) + 1.0 : 1.0;
    return RestockCostOfRow(row, 1) + GetBaseItemProfit(row) * levelFactor;
}

double GameManager::GetUnlockCost(const GoodsItemInfo& row) {
    return QualityTableEntry(kUnlock, row.i()) * GetBaseItemProfit(row);
}

std::optional<double> GameManager::GetUnlockCost(const GoodsItem& goods) {
    const GoodsItemInfo* row = RowOf(goods);
    if (row == nullptr || Record().FinalPlayerLevel() < row->LevelUnlock())
        return std::nullopt;
    return GetUnlockCost(*row);
}

double GameManager::GetUpgradeCost(const GoodsItem& goods) {
    const GoodsItemInfo* row = RowOf(goods);
    return row != nullptr ? GetUpgradeCost(*row) : 0.0;
}

double GameManager::GetUpgradeCost(const GoodsItemInfo& row) {
    const std::int32_t level = SavedLevel(row.Item());
    return ((QualityTableEntry(kBaseProfit, row.i()) * (RankPower(row.Rank()) * 0.3)) *
            QualityTableEntry(kUpgrade, row.i())) *
           std::pow(1.15, static_cast<double>(level) - 2.0);
}

double GameManager::GetPowerUpPrice(const GoodsItem& goods, ItemPowerUpType type) {
    return GetUpgradeCost(goods) *
           (type == ItemPowerUpType::DoublePrice ? kDoublePricePowerUpFactor : kOtherPowerUpFactor);
}

engine::TimeSpan GameManager::GetPowerUpDuration(const GoodsItem& /*goods*/, ItemPowerUpType type) {
    const GoodsItemAssetDatabase* catalogue = Catalogue();
    const GoodsItemAssetDatabase::PowerUpInfo* row = catalogue != nullptr ? catalogue->GetAssetInfo(type) : nullptr;
    if (row == nullptr)
        return engine::TimeSpan::Zero();
    // Not the row's Duration(), which takes a negative count as 0: the minutes are used as they are.
    return engine::TimeSpan::FromMinutes(static_cast<double>(row->DurationInMinute()));
}

double GameManager::GetShelfSlotUnlockCost(std::int32_t shelfID, std::int32_t slotID) {
    if (shelfID < 0)
        throw engine::ArgumentOutOfRangeError("shelfID");
    const double a = std::pow(1.35, static_cast<double>(slotID));
    const float f = PowFloat(static_cast<float>(shelfID), 1.2f) * 0.35f + 1.0f;
    const double x = a * 100.0 * static_cast<double>(f) * 0.75;
    return engine::RoundHalfEven(x);
}

double GameManager::GetShelfSlotUnlockCost(ShelfSlotID id) {
    return GetShelfSlotUnlockCost(id.ShelfID, id.SlotID);
}

double GameManager::GetShelfUnlockCost() {
    const std::int64_t n = static_cast<std::int64_t>(Record().ListShelfs().size());
    const auto shelfIndex =
        static_cast<std::int32_t>(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
    double s = 0.0;
    for (std::int32_t k = 0; k < 3; ++k)
        s += GetShelfSlotUnlockCost(shelfIndex, k);
    const float f1 = static_cast<float>(n - 1) * 0.2f + 5.0f;
    const float f2 = PowFloat(static_cast<float>(3 * n), 1.25f) * 0.4f + 1.0f;
    const double y = s * static_cast<double>(f1) * static_cast<double>(f2);
    return engine::RoundHalfEven(y) / 2.0;
}

// --- Goods ---

bool GameManager::IsItemUnlocked(const GoodsItem& goods) {
    return Record().IsItemUnlocked(goods);
}

bool GameManager::IsItemEquipped(const GoodsItem& goods) {
    return Record().IsItemEquipped(goods);
}

bool GameManager::CanUnlockItem(const GoodsItem& goods) {
    const std::optional<double> price = GetUnlockCost(goods);
    return price.has_value() && EnoughCoins(*price) && Record().CanUnlockItem(goods);
}

bool GameManager::UnlockItem(const GoodsItem& goods) {
    if (!CanUnlockItem(goods))
        return false;
    const std::optional<double> price = GetUnlockCost(goods);
    if (!price.has_value() || !goods.IsValid())
        return false;
    Charge(*price);
    if (!Record().UnlockItem(goods))
        return false;
    SaveGame();
    return true;
}

bool GameManager::CanUnlockAnyGoodsItem() {
    const GoodsItemAssetDatabase* catalogue = Catalogue();
    if (catalogue == nullptr)
        return false;
    return std::any_of(catalogue->ListGoodsItemDisplayInfo().begin(), catalogue->ListGoodsItemDisplayInfo().end(),
                       [](const GoodsItemInfo& row) { return CanUnlockItem(row.Item()); });
}

bool GameManager::CanUpgradeItem(const GoodsItem& goods) {
    return EnoughCoins(GetUpgradeCost(goods)) && IsItemUnlocked(goods);
}

bool GameManager::UpgradeItem(const GoodsItem& goods) {
    if (!CanUpgradeItem(goods))
        return false;
    Charge(GetUpgradeCost(goods));
    const std::int32_t level = Record().GetItemLevel(goods);
    Record().SetItemLevel(goods, level < std::numeric_limits<std::int32_t>::max() ? level + 1 : level);
    return true;
}

// --- Stock ---

std::int32_t GameManager::GetStockCount(const GoodsItem& goods) {
    return Record().GetItemStockCount(goods);
}

bool GameManager::HasStock(const GoodsItem& goods) {
    return GetStockCount(goods) > 0;
}

std::int32_t GameManager::GetMaxStockCount(const GoodsItem& /*goods*/) {
    const GameSettings* settings = Settings();
    return settings != nullptr ? settings->MaxStockCount() : kFallbackMaxStockCount;
}

std::int32_t GameManager::GetMaxCanRestock(const GoodsItem& goods) {
    const std::int64_t room = static_cast<std::int64_t>(GetMaxStockCount(goods)) - GetStockCount(goods);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(room, 0, std::numeric_limits<std::int32_t>::max()));
}

bool GameManager::CanRestock(const GoodsItem& goods, std::int32_t count) {
    const std::int32_t n = std::min(count, GetMaxCanRestock(goods));
    if (n < 1)
        return false;
    return EnoughCoins(GetRestockCost(goods, n));
}

double GameManager::RestockItem(const GoodsItem& goods, std::int32_t count) {
    const std::int32_t n = std::min(count, GetMaxCanRestock(goods));
    const double price = n > 0 ? GetRestockCost(goods, n) : 0.0;
    if (n <= 0 || !EnoughCoins(price))
        return 0.0;
    if (ReturnItemToStock(goods, n) <= 0)
        return 0.0;
    Charge(price);
    Utils::JustInvoke([price] { OnRestock.Invoke(price); });
    return price;
}

std::int32_t GameManager::ReturnItemToStock(const GoodsItem& goods, std::int32_t count) {
    const std::int32_t n = std::min(count, GetMaxCanRestock(goods));
    if (n <= 0)
        return 0;
    std::optional<std::int32_t> expirationDay;
    if (const GoodsItemAssetDatabase* catalogue = Catalogue()) {
        const std::optional<std::int32_t> days = catalogue->GetExpirationDuration(goods);
        if (days.has_value()) {
            const std::int64_t day = static_cast<std::int64_t>(Record().FinalPlayerLevel()) + *days;
            expirationDay = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                day, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        }
    }
    return Record().RestockItem(goods, n, expirationDay) ? n : 0;
}

std::int32_t GameManager::TryTakeItemFromStock(const GoodsItem& goods, std::int32_t count) {
    return Record().TryTakeItemFromStock(goods, count);
}

// --- Spoiling ---

float GameManager::GetSpoilRate(const GoodsItem& goods) {
    const GameSettings* settings = Settings();
    if (settings == nullptr)
        return 0.0f;
    const GoodsItemInfo* row = RowOf(goods);
    if (row == nullptr || static_cast<std::int64_t>(Record().FinalPlayerLevel()) + 1 < settings->GarbageCanAtLevel())
        return 0.0f;
    return static_cast<float>(row->SpoilRate());
}

bool GameManager::IsItemSpoiledInThisLevel(const GoodsItem& goods) {
    const float rate = HasTrashCan() ? GetSpoilRate(goods) : 0.0f;
    if (!GetSpoilSpriteForItem(goods).IsAlive())
        return false;
    return engine::Random::Value() < rate / 100.0f;
}

// --- Shelves ---

std::shared_ptr<InventoryShelf> GameManager::GetShelfAt(std::int32_t index) {
    return Record().GetShelfAt(index);
}

bool GameManager::IsSlotValid(ShelfSlotID id) {
    return Record().IsSlotValid(id);
}

bool GameManager::CanUnlockShelfSlot(std::int32_t shelfID) {
    const std::shared_ptr<InventoryShelf> shelf = GetShelfAt(shelfID);
    if (shelf == nullptr || shelf->Level() >= PlayerData::MAX_SHELF_ITEM_COUNT)
        return false;
    return EnoughCoins(GetShelfSlotUnlockCost(shelfID, shelf->Level()));
}

bool GameManager::CanUnlockAnyShelfSlot() {
    const auto count = static_cast<std::int64_t>(Record().ListShelfs().size());
    for (std::int32_t index = 0; index < count; ++index) {
        if (CanUnlockShelfSlot(index))
            return true;
    }
    return false;
}

bool GameManager::CanUnlockShelf() {
    return EnoughCoins(GetShelfUnlockCost());
}

bool GameManager::UnlockShelf() {
    const double price = GetShelfUnlockCost();
    if (!EnoughCoins(price))
        return false;
    Charge(price);
    Record().UnlockShelf();
    return true;
}

bool GameManager::UnlockShelfSlot(ShelfSlotID id) {
    if (!CanUnlockShelfSlot(id.ShelfID) || !Record().CanUnlockSlot(id))
        return false;
    Charge(GetShelfSlotUnlockCost(id));
    if (!Record().UnlockShelfSlot(id))
        return false;
    SaveGame();
    return true;
}

bool GameManager::UnlockShelfSlot(std::int32_t shelfIndex) {
    const std::shared_ptr<InventoryShelf> shelf = GetShelfAt(shelfIndex);
    if (shelf == nullptr)
        return false;
    return UnlockShelfSlot(ShelfSlotID(shelfIndex, shelf->Level()));
}

void GameManager::PutItemInShelf(const GoodsItem& goods, std::int32_t shelfIndex, std::int32_t position) {
    const std::shared_ptr<InventoryShelf> shelf = GetShelfAt(shelfIndex);
    if (!goods.IsValid() || shelf == nullptr || position < 0)
        return;
    const std::int32_t capacity = shelf->Level() < 1 ? 3 : PlayerData::MAX_SHELF_ITEM_COUNT;
    if (position >= capacity)
        return;
    // Goods never go into a locked slot, and a goods already on a shelf is not placed a second time
    // (putting it back where it stands is no change): either would leave a shelf the saved record
    // cannot hold.
    std::vector<GoodsItem>& items = shelf->Items();
    const std::size_t slot = std::min(static_cast<std::size_t>(position), items.size());
    if (slot >= static_cast<std::size_t>(std::max(shelf->Level(), 0)))
        return;
    const bool samePlace = slot < items.size() && items[slot] == goods;
    if (!samePlace && Record().IsItemEquipped(goods))
        return;
    if (static_cast<std::size_t>(position) >= items.size())
        items.push_back(goods);
    else
        items[static_cast<std::size_t>(position)] = goods;
}

// --- Power-ups ---

bool GameManager::EnoughResourceForPowerUp(const GoodsItem& goods, ItemPowerUpType type) {
    return EnoughCoins(GetPowerUpPrice(goods, type));
}

bool GameManager::CanPurchasePowerUp(const GoodsItem& goods, ItemPowerUpType type) {
    if (Catalogue() == nullptr)
        return false;
    const std::shared_ptr<ItemData> record = Record().GetItem(goods);
    if (record == nullptr || record->HasPowerUp())
        return false;
    return EnoughResourceForPowerUp(goods, type);
}

bool GameManager::PurchasePowerUp(const GoodsItem& goods, ItemPowerUpType type) {
    if (Catalogue() == nullptr || !CanPurchasePowerUp(goods, type))
        return false;
    const engine::DateTime expiration = engine::DateTime::Now() + GetPowerUpDuration(goods, type);
    Charge(GetPowerUpPrice(goods, type));
    return Record().PurchasePowerUp(goods, type, expiration);
}

bool GameManager::EnoughResource(PlayerDataResources key, double amount) {
    return PlayerDataUtils::EnoughResource(&Record(), key, amount);
}

} // namespace Velmont::Stockvale
