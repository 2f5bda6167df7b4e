/*
 * Checks the static GameManager economy calls (prices, unlocks, upgrades, stock, spoiling,
 * shelves, power-ups and saving) against fixed numbers. A typical test puts rows in the fixture's
 * catalogue, writes coins, levels or items straight into the shared player record, makes the call
 * under test, then reads the same record back. Because that record is shared state, table-driven
 * tests reset or overwrite the parts they use before each case, with coins set after any reset.
 * Prices depend on the catalogue row as well as the record, so a row has to exist before a
 * non-zero price can be expected. The save test stands apart: it starts a real manager and looks
 * for the save file on disk.
 */
#include "game/core/manager/game_manager.h"

#include "engine/base/clock.h"
#include "engine/base/date_time.h"
#include "engine/base/error.h"
#include "engine/base/random.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/serial/record_json.h"
#include "game/core/manager/game_manager_rules_fixture.h"
#include "game/core/manager/game_manager_test_fixture.h"
#include "game/core/save/player_data_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Expected values were worked out apart from this code (by hand and with a small script that
// rounds every 32-bit step to float), from the formulas alone.

namespace Velmont::Stockvale {
namespace {

using GoodsItemInfo = GoodsItemAssetDatabase::GoodsItemInfo;

using testing::GameManagerRulesTest;
using testing::SetNextRawDraw;
using testing::ValueStep;
// Power-up expiries are compared as absolute ticks, so this has to be the same instant at which
// the fixture holds the clock.
constexpr std::int64_t kNowTicks = testing::kRulesNowTicks;

// Adds catalogue and coin helpers to the rules fixture. Nothing here charges coins or checks
// rules, so a test can build a state that the game calls themselves would refuse.
class GameManagerEconomyTest : public GameManagerRulesTest {
protected:
    // Reads the JSON on top of the live catalogue object, so fields the text does not name keep
    // their values. Rows added earlier with AddRow survive, which the power-up purchase test needs
    // in order to have a price.
    void OverlayCatalogue(const std::string& json) {
        engine::ReadRecordJsonOverlay(engine::TypeRegistry::Global().Get<GoodsItemAssetDatabase>(), _catalogue.get(),
                                      json);
    }
    // Empties the reference held by the settings and leaves _catalogue itself alone. Lookups
    // through the settings then find no catalogue, while the settings still supply values such as
    // the maximum stock.
    void RemoveCatalogue() { _settings->SetItemRenderDatabase(engine::Ref<GoodsItemAssetDatabase>()); }

    // Appends a row for level-1 goods and returns the goods to use as the lookup key. The default
    // unlock level of 0 puts the goods on sale from the start. Take references to rows after the
    // last AddRow, since a push_back may move the rows.
    GoodsItem AddRow(const std::string& type, std::int32_t quality, std::int32_t rank, std::int32_t unlockLevel = 0) {
        GoodsItemInfo row;
        row.SetItem(GoodsItem(type, 1));
        row.SetI(quality);
        row.SetRank(rank);
        row.SetLevelUnlock(unlockLevel);
        _catalogue->ListGoodsItemDisplayInfo().push_back(row);
        return row.Item();
    }

    // Replaces the balance instead of adding to it, so each case starts from an exact amount
    // whatever the previous one spent.
    static void SetCoins(double coins) {
        PlayerDataUtils::SetResourceOrCreate(&Record(), PlayerDataResources::Coin, coins);
    }
};

// ---- Prices ----------------------------------------------------------------------------------------

TEST_F(GameManagerEconomyTest, PricesFollowQualityRankAndSavedLevel) {
    // The expected figures hang together. Base profit is about 0.45 times the quality's
    // multiplier, times 1.4 for each rank above 1. Restock and unlock costs are base times their
    // multipliers: for quality 1, rank 1, 0.45 × 2.5 = 1.125 and 0.45 × 30 = 13.5. The long
    // decimals are that result after 32-bit rounding, and EXPECT_EQ has no tolerance, so
    // reordering the arithmetic or widening a step can break them.
    struct Case {
        std::int32_t quality, rank, level; // level 0: no record
        double base, restockOne, restockSeven, profit, unlock, upgrade, doublePrice, otherPowerUp;
    };
    // Sale profit is one unit's restock cost plus base grown by level: at level 3, 1.125 + 0.45 ×
    // (1 + 2 × 0.4) = 1.935. Level 0 gives the same profit as level 1, so the growth does not go
    // below zero steps. Upgrade cost has no such floor and changes by a factor of 1.15 per level:
    // 4.99, 5.74, 6.6, 7.59 for levels 0 to 3. Double price costs 0.8 of the upgrade, other
    // power-ups 0.6.
    const Case cases[] = {
        {1, 1, 1, 0.44999998807907104, 1.1249999701976776, 7.874999791383743, 1.5749999582767487, 13.499999642372131,
         5.739130434782609, 4.5913044162418535, 3.443478397701098},
        {1, 1, 3, 0.44999998807907104, 1.1249999701976776, 7.874999791383743, 1.9349999487400056, 13.499999642372131,
         7.589999999999999, 6.07200009047985, 4.554000180959701},
        {1, 1, 0, 0.44999998807907104, 1.1249999701976776, 7.874999791383743, 1.5749999582767487, 13.499999642372131,
         4.990548204158791, 3.992438622819003, 2.9943290414792156},
        {2, 3, 2, 1.2347999672889707, 3.7043999018669123, 25.930799313068384, 5.309639859342575, 55.56599852800368,
         18.110399999999995, 14.488320215892788, 10.866240431785581},
        {3, 5, 10, 3.457439908409118, 13.829759633636472, 96.80831743545531, 25.066439335966106, 172.8719954204559,
         141.01850674476063, 112.8148070768801, 84.61110740899957},
        {3, 0, 1, 0.6428571258272444, 2.5714285033089777, 17.999999523162842, 3.214285629136222, 32.14285629136222,
         7.453416149068324, 5.962733008106303, 4.472049867144283},
        {2, -1, 5, 0.3214285629136222, 0.9642856887408666, 6.749999821186067, 1.6714285271508356, 14.464285331112999,
         7.169839285714285, 5.7358715140425724, 4.30190374237086},
        // Quality types outside 1 to 3 read 0 from every table.
        {4, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    // Gives every case its own goods name. With a repeated name the lookup could land on an
    // earlier case's row and price the wrong quality and rank.
    std::int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "q " << c.quality << " r " << c.rank << " lvl " << c.level);
        const GoodsItem goods = AddRow("goods" + std::to_string(index++), c.quality, c.rank);
        // Level 0 stands for goods without a record, so nothing is added and the calls must cope
        // with the missing entry.
        if (c.level > 0) {
            ASSERT_TRUE(Record().AddItem(goods, c.level));
        }
        // Valid for this pass only, as the next AddRow may move the rows. The overloads taking a
        // row must agree with those taking goods, which look the row up themselves.
        const GoodsItemInfo& row = _catalogue->ListGoodsItemDisplayInfo().back();

        EXPECT_EQ(GameManager::GetBaseItemProfit(goods), c.base);
        EXPECT_EQ(GameManager::GetBaseItemProfit(row), c.base);
        EXPECT_EQ(GameManager::GetRestockCost(goods, 1), c.restockOne);
        EXPECT_EQ(GameManager::GetRestockCost(goods, 7), c.restockSeven);
        EXPECT_EQ(GameManager::GetItemProfit(goods), c.profit);
        EXPECT_EQ(GameManager::GetItemProfit(row), c.profit);
        EXPECT_EQ(GameManager::GetUnlockCost(row), c.unlock);
        // The goods overload returns an optional because goods can have no price yet; here the
        // row's unlock level of 0 means a price is always present.
        EXPECT_EQ(GameManager::GetUnlockCost(goods), std::optional<double>(c.unlock));
        EXPECT_EQ(GameManager::GetUpgradeCost(goods), c.upgrade);
        EXPECT_EQ(GameManager::GetUpgradeCost(row), c.upgrade);
        EXPECT_EQ(GameManager::GetPowerUpPrice(goods, ItemPowerUpType::DoublePrice), c.doublePrice);
        EXPECT_EQ(GameManager::GetPowerUpPrice(goods, ItemPowerUpType::ItemOfTheDay), c.otherPowerUp);
        // None is not rejected: it is priced like any type other than DoublePrice.
        EXPECT_EQ(GameManager::GetPowerUpPrice(goods, ItemPowerUpType::None), c.otherPowerUp);
        EXPECT_EQ(GameManager::GetItemLevel(goods), c.level);
    }
}

TEST_F(GameManagerEconomyTest, TablesByQualityType) {
    struct Case {
        std::int32_t quality;
        double restock, unlock, baseProfit, upgrade, profitIncrease;
    };
    // These multipliers feed the price formulas above. Types 0, 4 and -1 probe both sides of the
    // valid range and must yield 0 instead of throwing, which is what makes every price of such a
    // row zero.
    const Case cases[] = {
        {1, 2.5, 30, 1.0, 22, 0.4}, {2, 3.0, 45, 1.4, 22, 0.3}, {3, 4.0, 50, 2.0, 20, 0.25},
        {0, 0, 0, 0, 0, 0},         {4, 0, 0, 0, 0, 0},         {-1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(GameManager::GetRestockMultiplier(c.quality), c.restock);
        EXPECT_EQ(GameManager::GetUnlockMultiplier(c.quality), c.unlock);
        EXPECT_EQ(GameManager::GetBaseProfitMultiplier(c.quality), c.baseProfit);
        EXPECT_EQ(GameManager::GetUpgradeMultiplier(c.quality), c.upgrade);
        EXPECT_EQ(GameManager::GetProfitIncreaseMultiplier(c.quality), c.profitIncrease);
    }
}

// Zero and negative counts cost 0, so a bad count can never turn a purchase into a payout. Two
// units cost twice 1.125, or 2.25 before float rounding.
TEST_F(GameManagerEconomyTest, RestockCostTakesNoNegativeCount) {
    const GoodsItem goods = AddRow("milk", 1, 1);
    EXPECT_EQ(GameManager::GetRestockCost(goods, 0), 0.0);
    EXPECT_EQ(GameManager::GetRestockCost(goods, -3), 0.0);
    EXPECT_EQ(GameManager::GetRestockCost(goods, 2), 2.2499999403953552);
}

// The fallback inputs are quality 1 and rank 0, which the price formula would turn into about
// 0.32. Prices must still be 0, so a missing row has to be noticed by itself and not inferred from
// those defaults.
TEST_F(GameManagerEconomyTest, GoodsWithoutARowOrCatalogueArePricedZero) {
    AddRow("milk", 2, 3);
    const GoodsItem unknown("bread", 1);
    // Gives the goods a level-4 record, so the zeros below come from the missing row and not from
    // a missing record.
    ASSERT_TRUE(Record().AddItem(unknown, 4));

    auto expectZero = [&](const GoodsItem& goods) {
        EXPECT_EQ(GameManager::GetGoodsItemQualityType(goods), 1);
        EXPECT_EQ(GameManager::GetGoodsItemRank(goods), 0);
        EXPECT_EQ(GameManager::GetGoodsItemLevelRequirement(goods), -1);
        EXPECT_EQ(GameManager::GetBaseItemProfit(goods), 0.0);
        EXPECT_EQ(GameManager::GetRestockCost(goods, 5), 0.0);
        EXPECT_EQ(GameManager::GetItemProfit(goods), 0.0);
        // No price is different from a price of 0: an empty optional keeps goods without a row
        // from being unlocked for free.
        EXPECT_FALSE(GameManager::GetUnlockCost(goods).has_value());
        EXPECT_EQ(GameManager::GetUpgradeCost(goods), 0.0);
        EXPECT_EQ(GameManager::GetPowerUpPrice(goods, ItemPowerUpType::DoublePrice), 0.0);
    };
    {
        SCOPED_TRACE("no row");
        expectZero(unknown);
    }
    // The removals run from the inside out, catalogue first and settings second, so each missing
    // link in the lookup is tested on its own. Milk has a row, so it would be priced if the
    // catalogue were still reachable.
    RemoveCatalogue();
    {
        SCOPED_TRACE("no catalogue");
        expectZero(GoodsItem("milk", 1));
    }
    RemoveSettings();
    {
        SCOPED_TRACE("no settings");
        expectZero(GoodsItem("milk", 1));
    }
}

// Goods match when their names agree regardless of letter case and their levels are equal. Level-2
// milk therefore misses the level-1 row and falls back to quality 1.
TEST_F(GameManagerEconomyTest, CatalogueInputsComeFromTheRowFoundByGoodsEquality) {
    AddRow("Milk", 3, 7, 4);
    const GoodsItem goods("mILK", 1);
    EXPECT_EQ(GameManager::GetGoodsItemQualityType(goods), 3);
    EXPECT_EQ(GameManager::GetGoodsItemRank(goods), 7);
    EXPECT_EQ(GameManager::GetGoodsItemLevelRequirement(goods), 4);
    EXPECT_EQ(GameManager::GetGoodsItemQualityType(GoodsItem("milk", 2)), 1) << "another level is another goods";
}

// Callers may dereference the result without a null check, since goods without a record get an
// empty ItemData at level 0. Changes made to that object are lost because the record does not hold
// it; with a real record the very same object is returned.
TEST_F(GameManagerEconomyTest, SavedDataIsTheRecordOrAnUnstoredEmptyOne) {
    const GoodsItem goods("milk", 1);
    const std::shared_ptr<ItemData> none = GameManager::GetGoodsItemSavedData(goods);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Level(), 0);
    EXPECT_TRUE(none->Batches().empty());
    EXPECT_EQ(Record().ItemsCount(), 0) << "the empty record is not stored";

    ASSERT_TRUE(Record().AddItem(goods, 3));
    EXPECT_EQ(GameManager::GetGoodsItemSavedData(goods), Record().GetItem(goods));
}

// ---- Unlocking and upgrading -----------------------------------------------------------------------

TEST_F(GameManagerEconomyTest, UnlockPriceAppearsAtTheRowsZeroBasedLevel) {
    const GoodsItem goods = AddRow("milk", 1, 1, 3);
    struct Case {
        std::int32_t tutorialLevel, playerLevel;
        bool priced;
    };
    const Case cases[] = {{0, 0, false}, {2, 0, false}, {1, 1, false}, {3, 0, true}, {2, 1, true}, {0, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tutorialLevel << " + " << c.playerLevel);
        Record().SetTutorialLevel(c.tutorialLevel);
        Record().SetCurrentPlayerLevel(c.playerLevel);
        EXPECT_EQ(GameManager::GetUnlockCost(goods).has_value(), c.priced);
    }
}

TEST_F(GameManagerEconomyTest, CanUnlockItemNeedsAPriceTheCoinsAndNoRecord) {
    const GoodsItem goods = AddRow("milk", 1, 1, 0);
    const GoodsItem later = AddRow("cheese", 1, 1, 5);
    constexpr double kPrice = 13.499999642372131;
    struct Case {
        const char* name;
        GoodsItem goods;
        double coins;
        bool unlocked;
        bool expected;
    };
    // The first two cases differ by the last digits of a double: having exactly the price is
    // enough and anything below it is not. Each later case has ample coins, so its refusal comes
    // from the existing record, the unlock level or the missing row.
    const Case cases[] = {
        {"exactly the price", goods, kPrice, false, true},
        {"a hair short", goods, 13.49999964237213, false, false},
        {"plenty", goods, 1000, false, true},
        {"already unlocked", goods, 1000, true, false},
        {"not yet at its level", later, 1000, false, false},
        {"no row", GoodsItem("bread", 1), 1000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears items, levels and coins left by the previous case. It has to come before
        // SetCoins, because the coins live in the same record.
        Record() = PlayerData();
        SetCoins(c.coins);
        if (c.unlocked) {
            ASSERT_TRUE(Record().UnlockItem(c.goods));
        }
        EXPECT_EQ(GameManager::CanUnlockItem(c.goods), c.expected);
    }
}

// Quality 2 at rank 2 has a base of 0.45 × 1.4 × 1.4 = 0.882, and 0.882 × 45 gives the price of
// about 39.69. A refused unlock must leave both the coins and the record as they were.
TEST_F(GameManagerEconomyTest, UnlockItemChargesThePriceAndAddsALevelOneRecord) {
    const GoodsItem goods = AddRow("milk", 2, 2);
    SetCoins(100.0);
    ASSERT_TRUE(GameManager::UnlockItem(goods));
    EXPECT_EQ(Coins(), 100.0 - 39.68999894857406);
    EXPECT_EQ(Record().GetItemLevel(goods), 1);

    // Kept to show that the second attempt takes nothing. About 60.31 coins remain, enough to pay
    // again, so the existing record is what stops it.
    const double coins = Coins();
    EXPECT_FALSE(GameManager::UnlockItem(goods)) << "a second unlock is refused";
    EXPECT_EQ(Coins(), coins);

    SetCoins(39.0);
    const GoodsItem other = AddRow("cheese", 2, 2);
    EXPECT_FALSE(GameManager::UnlockItem(other)) << "short of coins";
    EXPECT_EQ(Coins(), 39.0);
    EXPECT_FALSE(Record().IsItemUnlocked(other));
}

// Walks one catalogue through changing coins, records and day. Each step depends on the state left
// by the one before, so the order of the statements matters.
TEST_F(GameManagerEconomyTest, CanUnlockAnyGoodsItemWalksTheCatalogue) {
    EXPECT_FALSE(GameManager::CanUnlockAnyGoodsItem()) << "no rows";
    AddRow("milk", 1, 1, 0);
    AddRow("cheese", 1, 1, 2);
    SetCoins(13.0);
    EXPECT_FALSE(GameManager::CanUnlockAnyGoodsItem()) << "milk costs 13.5, cheese is not yet for sale";
    SetCoins(14.0);
    EXPECT_TRUE(GameManager::CanUnlockAnyGoodsItem());
    // Unlocks through the record, which charges nothing. The 14 coins are still there when cheese
    // comes on sale below, so only the day has to change.
    ASSERT_TRUE(Record().UnlockItem(GoodsItem("milk", 1)));
    EXPECT_FALSE(GameManager::CanUnlockAnyGoodsItem()) << "milk is unlocked";
    SetFinalLevel(2);
    EXPECT_TRUE(GameManager::CanUnlockAnyGoodsItem()) << "cheese from the third day on";
    RemoveCatalogue();
    EXPECT_FALSE(GameManager::CanUnlockAnyGoodsItem());
    RemoveSettings();
    EXPECT_FALSE(GameManager::CanUnlockAnyGoodsItem());
}

// The price depends on the level before the upgrade: leaving level 1 costs about 5.74 and leaving
// level 2 costs 6.6. Locked goods are refused even with 100 coins, although GetUpgradeCost does
// return a price for them.
TEST_F(GameManagerEconomyTest, UpgradeChargesTheCurrentLevelsPriceAndRaisesTheLevel) {
    const GoodsItem goods = AddRow("milk", 1, 1);
    SetCoins(100.0);
    EXPECT_FALSE(GameManager::CanUpgradeItem(goods)) << "locked goods";
    EXPECT_FALSE(GameManager::UpgradeItem(goods));
    EXPECT_EQ(Coins(), 100.0);

    ASSERT_TRUE(Record().UnlockItem(goods));
    // The exact price must be accepted and must leave exactly 0, so the check and the charge have
    // to use the same computed value.
    SetCoins(5.739130434782609);
    EXPECT_TRUE(GameManager::CanUpgradeItem(goods)) << "exactly the level-1 price";
    ASSERT_TRUE(GameManager::UpgradeItem(goods));
    EXPECT_EQ(Coins(), 0.0);
    EXPECT_EQ(Record().GetItemLevel(goods), 2);

    SetCoins(6.59);
    EXPECT_FALSE(GameManager::CanUpgradeItem(goods)) << "level 2 costs 6.6";
    EXPECT_FALSE(GameManager::UpgradeItem(goods));
    EXPECT_EQ(Record().GetItemLevel(goods), 2);
    SetCoins(6.6);
    EXPECT_TRUE(GameManager::UpgradeItem(goods));
    EXPECT_EQ(Record().GetItemLevel(goods), 3);
    EXPECT_EQ(Coins(), 0.0);
}

// ---- Stock -----------------------------------------------------------------------------------------

TEST_F(GameManagerEconomyTest, MaximumStockComesFromTheSettings) {
    const GoodsItem goods = AddRow("milk", 1, 1);
    EXPECT_EQ(GameManager::GetMaxStockCount(goods), 20);
    OverlaySettings(R"({"_maxStockCount": 12})");
    EXPECT_EQ(GameManager::GetMaxStockCount(goods), 12);
    EXPECT_EQ(GameManager::GetMaxStockCount(GoodsItem("anything", 3)), 12);
    RemoveSettings();
    EXPECT_EQ(GameManager::GetMaxStockCount(goods), 20);
}

TEST_F(GameManagerEconomyTest, RoomToRestockAndTheRestockCheck) {
    const GoodsItem goods = AddRow("milk", 1, 1);
    ASSERT_TRUE(Record().UnlockItem(goods));
    struct Case {
        std::int32_t stock, count;
        double coins;
        std::int32_t room;
        bool canRestock;
    };
    // Room is the maximum of 20 less the stock and stops at 0, so 25 in stock gives 0 and not -5.
    // The price is checked for the units that fit: with 18 in stock, asking for 50 needs coins for
    // 2, which is 2.25. Counts of zero or less are refused however many coins there are.
    const Case cases[] = {
        {0, 1, 1.1249999701976776, 20, true},
        {0, 1, 1.12499997019767, 20, false},
        {18, 50, 2.2499999403953552, 2, true},
        {18, 50, 2.24999994, 2, false},
        {20, 1, 1000, 0, false},
        {25, 1, 1000, 0, false},
        {5, 0, 1000, 15, false},
        {5, -2, 1000, 15, false},
        {0, 20, 22.499999403953552, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stock " << c.stock << " count " << c.count << " coins " << c.coins);
        // The record is kept between cases, so old batches have to go or their units would add to
        // this case's stock.
        Record().GetItem(goods)->Batches().clear();
        // A stock of 0 is left as no batch at all. The batches added here have no expiry, so the
        // day cannot affect the count.
        if (c.stock > 0) {
            ASSERT_TRUE(Record().RestockItem(goods, c.stock, std::nullopt));
        }
        SetCoins(c.coins);
        EXPECT_EQ(GameManager::GetStockCount(goods), c.stock);
        EXPECT_EQ(GameManager::HasStock(goods), c.stock > 0);
        EXPECT_EQ(GameManager::GetMaxCanRestock(goods), c.room);
        EXPECT_EQ(GameManager::CanRestock(goods, c.count), c.canRestock);
    }
}

// Records the amount of each restock event, so tests can check what was announced as well as what
// was bought.
class GameManagerRestockTest : public GameManagerEconomyTest {
protected:
    // The base SetUp has to run first, as AddRow writes to the catalogue the fixture prepares.
    void SetUp() override {
        GameManagerEconomyTest::SetUp();
        _goods = AddRow("milk", 1, 1);
        _subscription = GameManager::OnRestock.Subscribe([this](double amount) { _raised.push_back(amount); });
    }

    GoodsItem _goods;
    std::vector<double> _raised;
    // Keeps the callback's subscription with the fixture. Declared after _raised, it is destroyed
    // before the vector its callback writes to.
    engine::Subscription _subscription;
};

// 18 units leave room for 2, so a request for 50 buys 2. The return value, the charge and the
// event must all carry the price of those 2 units, not of the 50 asked for.
TEST_F(GameManagerRestockTest, BuysUpToTheMaximumAndRaisesThePrice) {
    ASSERT_TRUE(Record().UnlockItem(_goods));
    ASSERT_TRUE(Record().RestockItem(_goods, 18, std::nullopt));
    SetCoins(10.0);
    EXPECT_EQ(GameManager::RestockItem(_goods, 50), 2.2499999403953552);
    EXPECT_EQ(GameManager::GetStockCount(_goods), 20);
    EXPECT_EQ(Coins(), 10.0 - 2.2499999403953552);
    EXPECT_EQ(_raised, std::vector<double>{2.2499999403953552});
}

TEST_F(GameManagerRestockTest, NothingAddedMeansNothingChargedReportedOrRaised) {
    ASSERT_TRUE(Record().UnlockItem(_goods));
    ASSERT_TRUE(Record().RestockItem(_goods, 20, std::nullopt));
    // Cheese has a row and so a real price, about 9.88 a unit or 198 for 20. The 1000 coins cover
    // that, which leaves the missing record as the reason for the refusal.
    const GoodsItem noRecord = AddRow("cheese", 3, 4);
    struct Case {
        const char* name;
        GoodsItem goods;
        std::int32_t count;
        double coins;
    };
    const Case cases[] = {
        {"full stock", _goods, 50, 100.0},
        // Used to report (and raise) the price of 20 units though nothing was bought.
        {"goods without a record", noRecord, 20, 1000.0},
        {"coins short", noRecord, 1, 0.5},
        {"zero count", noRecord, 0, 1000.0},
        {"negative count", noRecord, -4, 1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCoins(c.coins);
        EXPECT_EQ(GameManager::RestockItem(c.goods, c.count), 0.0);
        EXPECT_EQ(Coins(), c.coins);
    }
    // _raised is not cleared between cases, so this one check covers them all.
    EXPECT_TRUE(_raised.empty());
    // A refused restock must not create a record, as that would make the goods count as unlocked.
    EXPECT_EQ(Record().GetItem(noRecord), nullptr);
}

// A purchase is all or nothing. Five units cost about 5.625, and with a hair less none are bought,
// although four at about 4.5 would have been affordable.
TEST_F(GameManagerRestockTest, CoinsShortOfThePriceBuyNothing) {
    ASSERT_TRUE(Record().UnlockItem(_goods));
    SetCoins(5.624999850988387);
    EXPECT_EQ(GameManager::RestockItem(_goods, 5), 0.0);
    EXPECT_EQ(GameManager::GetStockCount(_goods), 0);
    SetCoins(5.624999850988388);
    EXPECT_EQ(GameManager::RestockItem(_goods, 5), 5.624999850988388);
    EXPECT_EQ(GameManager::GetStockCount(_goods), 5);
    EXPECT_EQ(Coins(), 0.0);
}

// An exception in a listener must not reach the caller or undo the purchase. The stock, the charge
// and the returned price stand, and the exception's text goes to the log as an error.
TEST_F(GameManagerRestockTest, AFailingListenerIsLoggedAndTheRestockStands) {
    ASSERT_TRUE(Record().UnlockItem(_goods));
    engine::Subscription failing =
        GameManager::OnRestock.Subscribe([](double) { throw engine::InvalidOperationError("listener broke"); });
    SetCoins(10.0);
    EXPECT_EQ(GameManager::RestockItem(_goods, 1), 1.1249999701976776);
    EXPECT_EQ(GameManager::GetStockCount(_goods), 1);
    EXPECT_EQ(Coins(), 10.0 - 1.1249999701976776);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "listener broke"));
}

// The expiry is the current day plus five, so the day has to be set before the return: 3 + 5 = 8.
// Stock counts through day 7 and is gone on day 8 itself, so the expiry day is not a day of sale.
TEST_F(GameManagerEconomyTest, ReturnedStockIsFreeAndExpiresFiveDaysOn) {
    const GoodsItem goods = AddRow("milk", 1, 1);
    ASSERT_TRUE(Record().UnlockItem(goods));
    SetFinalLevel(3);
    SetCoins(7.0);
    EXPECT_EQ(GameManager::ReturnItemToStock(goods, 4), 4);
    EXPECT_EQ(Coins(), 7.0);
    ASSERT_EQ(Record().GetItem(goods)->Batches().size(), 1u);
    EXPECT_EQ(Record().GetItem(goods)->Batches()[0]->ExpirationDay(), std::optional<std::int32_t>(8));

    struct Case {
        std::int32_t day, stock;
    };
    const Case days[] = {{3, 4}, {7, 4}, {8, 0}};
    for (const Case& c : days) {
        SCOPED_TRACE(c.day);
        SetFinalLevel(c.day);
        EXPECT_EQ(GameManager::GetStockCount(goods), c.stock);
    }
}

// Returns share the maximum of 20: after 19 units, a return of 5 adds 1 and the next adds 0. The
// result is the number actually taken in, which callers need to know what is left over. Goods
// without a record take nothing.
TEST_F(GameManagerEconomyTest, ReturnedStockIsClampedAndNeedsARecord) {
    const GoodsItem goods = AddRow("milk", 1, 1);
    EXPECT_EQ(GameManager::ReturnItemToStock(goods, 3), 0) << "no record";
    ASSERT_TRUE(Record().UnlockItem(goods));
    EXPECT_EQ(GameManager::ReturnItemToStock(goods, 0), 0);
    EXPECT_EQ(GameManager::ReturnItemToStock(goods, -1), 0);
    EXPECT_EQ(GameManager::ReturnItemToStock(goods, 19), 19);
    EXPECT_EQ(GameManager::ReturnItemToStock(goods, 5), 1);
    EXPECT_EQ(GameManager::ReturnItemToStock(goods, 5), 0);
    EXPECT_EQ(GameManager::GetStockCount(goods), 20);
}

// With no catalogue to consult, the batch gets an empty expiry instead of one five days on, so it
// still counts on day 500.
TEST_F(GameManagerEconomyTest, WithoutACatalogueReturnedStockNeverExpires) {
    const GoodsItem goods("milk", 1);
    ASSERT_TRUE(Record().UnlockItem(goods));
    RemoveCatalogue();
    EXPECT_EQ(GameManager::ReturnItemToStock(goods, 2), 2);
    EXPECT_FALSE(Record().GetItem(goods)->Batches()[0]->ExpirationDay().has_value());
    SetFinalLevel(500);
    EXPECT_EQ(GameManager::GetStockCount(goods), 2);
}

// Taking 7 uses up the first batch of 5 and 2 units of the second, leaving 3. The emptied batch
// stays in the list with a count of 0, so indexes do not shift. A request beyond the stock returns
// what was there, and goods without a record return 0.
TEST_F(GameManagerEconomyTest, TakingStockGoesOldestBatchFirst) {
    const GoodsItem goods = AddRow("milk", 1, 1);
    ASSERT_TRUE(Record().UnlockItem(goods));
    ASSERT_TRUE(Record().RestockItem(goods, 5, 4));
    ASSERT_TRUE(Record().RestockItem(goods, 5, 6));
    EXPECT_EQ(GameManager::TryTakeItemFromStock(goods, 7), 7);
    EXPECT_EQ(Record().GetItem(goods)->Batches()[0]->Count, 0);
    EXPECT_EQ(Record().GetItem(goods)->Batches()[1]->Count, 3);
    EXPECT_EQ(GameManager::TryTakeItemFromStock(goods, 20), 3);
    EXPECT_EQ(GameManager::TryTakeItemFromStock(GoodsItem("bread", 1), 1), 0);
}

// ---- Spoiling --------------------------------------------------------------------------------------

TEST_F(GameManagerEconomyTest, SpoilRateStartsAtTheTrashCanLevel) {
    OverlaySettings(R"({"_garbageCanAtLevel": 3})");
    const GoodsItem goods = AddRow("milk", 1, 1);
    _catalogue->ListGoodsItemDisplayInfo().back().SetSpoilRate(30);
    struct Case {
        std::int32_t finalLevel;
        float rate;
    };
    const Case cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 30.0f}, {10, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finalLevel);
        SetFinalLevel(c.finalLevel);
        EXPECT_EQ(GameManager::GetSpoilRate(goods), c.rate);
        EXPECT_EQ(GameManager::GetSpoilRate(GoodsItem("bread", 1)), 0.0f);
    }
    RemoveSettings();
    EXPECT_EQ(GameManager::GetSpoilRate(goods), 0.0f);
}

// Goods spoil when a random value from 0 to 1 is strictly below the rate divided by 100. The tests
// choose the raw draw, so results near the limit are exact.
TEST_F(GameManagerEconomyTest, SpoiledWhenTheDrawFallsBelowTheRate) {
    OverlaySettings(R"({"_garbageCanAtLevel": 3})");
    const engine::Ref<engine::Sprite> rotten = MakeSprite("rotten");
    const GoodsItem goods = AddRow("milk", 1, 1);
    const GoodsItem plain = AddRow("bread", 1, 1);
    // Taken after both rows exist, since adding another could leave it dangling. The loop changes
    // the milk row's rate through it.
    GoodsItemInfo& row = _catalogue->ListGoodsItemDisplayInfo()[0];
    row.SetItemRottenSprite(rotten);
    // Bread gets a rate of 100 and no rotten sprite, so the missing sprite is the one thing that
    // can keep it from spoiling.
    _catalogue->ListGoodsItemDisplayInfo()[1].SetSpoilRate(100);

    struct Case {
        const char* name;
        GoodsItem goods;
        std::int32_t spoilRate, finalLevel;
        std::uint32_t raw;
        bool spoiled, draws;
    };
    // With 8388607 as the step for a value of 1, 30% lies near step 2516582.1, so step 2516582
    // spoils and 2516583 does not. A draw of exactly 1 escapes even a rate of 100, and a draw of 0
    // is not below a rate of 0.
    const Case cases[] = {
        {"30%: just below", goods, 30, 2, ValueStep(2516582), true, true},
        {"30%: at the threshold", goods, 30, 2, ValueStep(2516583), false, true},
        {"100%: below 1", goods, 100, 2, ValueStep(8388606), true, true},
        {"100%: a draw of exactly 1", goods, 100, 2, 0xFFFFFFFFu, false, true},
        {"rate 0", goods, 0, 2, 0u, false, true},
        {"before the trash can", goods, 100, 1, 0u, false, true},
        {"no rotten sprite", plain, 100, 2, 0u, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row.SetSpoilRate(c.spoilRate);
        SetFinalLevel(c.finalLevel);
        SetNextRawDraw(c.raw);
        // Must be read after SetNextRawDraw, which changes the generator itself. A difference
        // afterwards then means the call drew a number. A zero rate still uses up a draw, but a
        // missing sprite returns before drawing, so adding an early exit would shift later random
        // results.
        const engine::Random::State before = engine::Random::GetState();
        EXPECT_EQ(GameManager::IsItemSpoiledInThisLevel(c.goods), c.spoiled);
        EXPECT_EQ(engine::Random::GetState() != before, c.draws);
    }
}

// ---- Shelves ---------------------------------------------------------------------------------------

TEST_F(GameManagerEconomyTest, SlotPricesByShelfAndSlot) {
    struct Case {
        std::int32_t shelf;
        double prices[6];
    };
    // Each slot costs 1.35 times the one before, rounded to a whole number only at the end: 75 ×
    // 1.35 × 1.35 × 1.35 = 184.5 gives 185. The shelves fit a first factor of 1 + 0.35 × shelf to
    // the power 1.2, which for shelf 5 is about 3.41, so 75 becomes 256.
    const Case cases[] = {
        {0, {75, 101, 137, 185, 249, 336}},
        {1, {101, 137, 185, 249, 336, 454}},
        {2, {135, 183, 247, 333, 449, 607}},
        {5, {256, 346, 467, 630, 851, 1148}},
    };
    for (const Case& c : cases) {
        for (std::int32_t slot = 0; slot < 6; ++slot) {
            SCOPED_TRACE(::testing::Message() << "shelf " << c.shelf << " slot " << slot);
            EXPECT_EQ(GameManager::GetShelfSlotUnlockCost(c.shelf, slot), c.prices[slot]);
            EXPECT_EQ(GameManager::GetShelfSlotUnlockCost(ShelfSlotID(c.shelf, slot)), c.prices[slot]);
        }
    }
    // The price formula does not check the slot's range: slot -1 gives 75 / 1.35 = 55.6, rounded
    // to 56. Callers have to validate the slot themselves. A negative shelf or an empty ID throws
    // instead.
    EXPECT_EQ(GameManager::GetShelfSlotUnlockCost(0, -1), 56.0);
    EXPECT_EQ(GameManager::GetShelfSlotUnlockCost(0, 6), 454.0);
    EXPECT_EQ(GameManager::GetShelfSlotUnlockCost(3, 7), 1415.0);
    EXPECT_THROW(GameManager::GetShelfSlotUnlockCost(-1, 0), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(GameManager::GetShelfSlotUnlockCost(ShelfSlotID::Empty()), engine::ArgumentOutOfRangeError);
}

// The price depends on how many shelves the record already holds. Unlocking through the record
// adds one without charging, which moves the loop on to the next price.
TEST_F(GameManagerEconomyTest, NewShelfPriceGrowsWithTheShelfCount) {
    const double prices[] = {751, 2727.5, 6987, 14104.5, 24783};
    for (std::int32_t n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(GameManager::GetShelfUnlockCost(), prices[n]);
        Record().UnlockShelf();
    }
}

TEST_F(GameManagerEconomyTest, UnlockShelfChargesThePriceAndAddsAOneSlotShelf) {
    SetCoins(750.0);
    EXPECT_FALSE(GameManager::CanUnlockShelf());
    EXPECT_FALSE(GameManager::UnlockShelf());
    EXPECT_TRUE(Record().ListShelfs().empty());
    EXPECT_EQ(Coins(), 750.0);

    // Pays for exactly two shelves at different prices, so reaching 0 shows that the second price
    // was worked out after the first shelf was added.
    SetCoins(751.0 + 2727.5);
    EXPECT_TRUE(GameManager::CanUnlockShelf());
    ASSERT_TRUE(GameManager::UnlockShelf());
    ASSERT_TRUE(GameManager::UnlockShelf());
    ASSERT_EQ(Record().ListShelfs().size(), 2u);
    EXPECT_EQ(Record().ListShelfs()[1]->Level(), 1);
    EXPECT_EQ(Coins(), 0.0);
}

// A shelf's level is its number of unlocked slots, which makes it the index of the next slot to
// sell. At level 2 on shelf 1 that is slot 2, at 185 coins. A missing or negative shelf must give
// false, although pricing a negative shelf throws.
TEST_F(GameManagerEconomyTest, CanUnlockShelfSlotPricesTheNextSlot) {
    Record().UnlockShelf()->SetLevel(6);
    Record().UnlockShelf()->SetLevel(2);
    struct Case {
        std::int32_t shelf;
        double coins;
        bool expected;
    };
    const Case cases[] = {
        {0, 1e12, false}, // full shelf
        {1, 185.0, true}, // shelf 1, slot 2
        {1, 184.9, false}, {2, 1e12, false}, {-1, 1e12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shelf " << c.shelf << " coins " << c.coins);
        SetCoins(c.coins);
        EXPECT_EQ(GameManager::CanUnlockShelfSlot(c.shelf), c.expected);
    }
}

// Full shelves have to be skipped and not end the search. The first two are full, so the result
// rests on shelf 2, whose level of 4 makes slot 4 the next one.
TEST_F(GameManagerEconomyTest, CanUnlockAnyShelfSlotFindsTheFirstAffordableShelf) {
    EXPECT_FALSE(GameManager::CanUnlockAnyShelfSlot());
    Record().UnlockShelf()->SetLevel(6);
    Record().UnlockShelf()->SetLevel(6);
    Record().UnlockShelf()->SetLevel(4);
    SetCoins(448.0);
    EXPECT_FALSE(GameManager::CanUnlockAnyShelfSlot()) << "shelf 2, slot 4 costs 449";
    SetCoins(449.0);
    EXPECT_TRUE(GameManager::CanUnlockAnyShelfSlot());
}

// The slot named must be the shelf's next one, so its index has to equal the level, here 3. The
// 1000 coins cover slot 5 at 336 and slot 3 at 185, so the refusals come from the slot and not
// from the price.
TEST_F(GameManagerEconomyTest, UnlockShelfSlotSellsOnlyTheNextSlotAtItsPrice) {
    const std::shared_ptr<InventoryShelf> shelf = Record().UnlockShelf();
    shelf->SetLevel(3);
    struct Case {
        const char* name;
        ShelfSlotID id;
    };
    // Each used to unlock slot 3 for the price of the slot named (slot -30 for 0 coins).
    const Case refused[] = {
        {"an unlocked slot", ShelfSlotID(0, 0)},
        {"a later locked slot", ShelfSlotID(0, 5)},
        {"a negative slot", ShelfSlotID(0, -30)},
        {"another shelf", ShelfSlotID(1, 3)},
    };
    SetCoins(1000.0);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(GameManager::UnlockShelfSlot(c.id));
        EXPECT_EQ(shelf->Level(), 3);
        EXPECT_EQ(Coins(), 1000.0);
    }

    SetCoins(184.0);
    EXPECT_FALSE(GameManager::UnlockShelfSlot(ShelfSlotID(0, 3))) << "slot 3 costs 185";
    EXPECT_EQ(shelf->Level(), 3);
    SetCoins(185.0);
    ASSERT_TRUE(GameManager::UnlockShelfSlot(ShelfSlotID(0, 3)));
    EXPECT_EQ(shelf->Level(), 4);
    EXPECT_EQ(Coins(), 0.0);
}

// This overload takes a shelf index and picks the slot from the level. Shelf 0 at level 1 sells
// slot 1 for 101, and shelf 1 at level 5 sells slot 5 for 454, so 555 coins end at exactly 0.
TEST_F(GameManagerEconomyTest, UnlockShelfSlotByIndexChargesTheNextSlot) {
    const std::shared_ptr<InventoryShelf> shelf = Record().UnlockShelf();
    Record().UnlockShelf()->SetLevel(5);
    SetCoins(100.0);
    EXPECT_FALSE(GameManager::UnlockShelfSlot(0)) << "slot 1 of shelf 0 costs 101";
    EXPECT_EQ(shelf->Level(), 1);
    SetCoins(101.0 + 454.0);
    // This form used to charge nothing.
    ASSERT_TRUE(GameManager::UnlockShelfSlot(0));
    EXPECT_EQ(shelf->Level(), 2);
    EXPECT_EQ(Coins(), 454.0);
    ASSERT_TRUE(GameManager::UnlockShelfSlot(1));
    EXPECT_EQ(Record().ListShelfs()[1]->Level(), 6);
    EXPECT_EQ(Coins(), 0.0);
    SetCoins(1e12);
    EXPECT_FALSE(GameManager::UnlockShelfSlot(1)) << "full";
    EXPECT_FALSE(GameManager::UnlockShelfSlot(2)) << "missing";
    EXPECT_EQ(Coins(), 1e12);
}

TEST_F(GameManagerEconomyTest, PutItemInShelfAppendsOrReplaces) {
    const GoodsItem a("a", 1), b("b", 1), c3("c", 1), x("x", 1);
    struct Case {
        const char* name;
        std::int32_t level;
        std::vector<GoodsItem> items;
        GoodsItem goods;
        std::int32_t position;
        std::vector<GoodsItem> expected;
    };
    // Positions 0 to 5 are accepted. One below the item count replaces; any other appends at the
    // end, leaving no gap, if the count is below the level. So at level 4 with two items, position
    // 5 puts the goods at index 2, though slot 5 is locked. Goods already on the shelf, compared
    // without letter case, change nothing.
    const Case cases[] = {
        {"at the count appends", 4, {a, b}, x, 2, {a, b, x}},
        {"beyond the count appends", 4, {a, b}, x, 5, {a, b, x}},
        {"at 0 replaces the first", 4, {a, b}, x, 0, {x, b}},
        {"inside replaces", 4, {a, b, c3}, x, 1, {a, x, c3}},
        {"a locked slot is refused", 1, {a}, x, 5, {a}},
        {"the first locked slot is refused", 2, {a, b}, x, 2, {a, b}},
        {"6 is past a shelf's capacity", 6, {a}, x, 6, {a}},
        {"negative position", 4, {a}, x, -1, {a}},
        {"empty goods", 4, {a}, GoodsItem(), 1, {a}},
        {"no unlocked slot takes nothing", 0, {}, x, 2, {}},
        {"no unlocked slot: position 3", 0, {}, x, 3, {}},
        {"goods already on the shelf are not placed twice", 4, {a, b}, a, 2, {a, b}},
        {"letter case does not make other goods", 4, {a, b}, GoodsItem("A", 1), 2, {a, b}},
        {"putting goods back where they stand", 4, {a, b}, a, 0, {a, b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the new shelf index 0 again, the index passed to the call below.
        Record().ListShelfs().clear();
        const std::shared_ptr<InventoryShelf> shelf = Record().UnlockShelf();
        shelf->SetLevel(c.level);
        shelf->Items() = c.items;
        GameManager::PutItemInShelf(c.goods, 0, c.position);
        EXPECT_EQ(shelf->Items(), c.expected);
    }
    GameManager::PutItemInShelf(x, 1, 0);
    EXPECT_EQ(Record().ListShelfs().size(), 1u) << "a missing shelf is not made";
}

// A valid slot is one that fits an existing shelf, whether unlocked or not: slot 5 passes on a
// shelf whose level is 1. Unlocked and equipped are separate states, so unlocking goods does not
// equip them.
TEST_F(GameManagerEconomyTest, ShelfLookUpsAreTheRecords) {
    Record().UnlockShelf();
    EXPECT_EQ(GameManager::GetShelfAt(0), Record().ListShelfs()[0]);
    EXPECT_EQ(GameManager::GetShelfAt(1), nullptr);
    EXPECT_EQ(GameManager::GetShelfAt(-1), nullptr);
    EXPECT_TRUE(GameManager::IsSlotValid(ShelfSlotID(0, 5)));
    EXPECT_FALSE(GameManager::IsSlotValid(ShelfSlotID(0, 6)));
    EXPECT_FALSE(GameManager::IsSlotValid(ShelfSlotID(1, 0)));
    const GoodsItem goods("milk", 1);
    ASSERT_TRUE(Record().UnlockItem(goods));
    EXPECT_TRUE(GameManager::IsItemUnlocked(goods));
    EXPECT_FALSE(GameManager::IsItemEquipped(goods));
    ASSERT_TRUE(Record().EquipItem(goods));
    EXPECT_TRUE(GameManager::IsItemEquipped(goods));
}

// ---- Power-ups -------------------------------------------------------------------------------------

TEST_F(GameManagerEconomyTest, PowerUpDurationIsTheRowsMinutesUnclamped) {
    const GoodsItem goods = AddRow("milk", 1, 1);
    EXPECT_EQ(GameManager::GetPowerUpDuration(goods, ItemPowerUpType::DoublePrice), engine::TimeSpan::Zero());
    OverlayCatalogue(R"({"_listPowerUpInfo": [{"_powerUp": 2, "_durationInMinute": 30},
                                              {"_powerUp": 1, "_durationInMinute": -10}]})");
    EXPECT_EQ(GameManager::GetPowerUpDuration(goods, ItemPowerUpType::DoublePrice), engine::TimeSpan::FromMinutes(30));
    EXPECT_EQ(GameManager::GetPowerUpDuration(goods, ItemPowerUpType::ItemOfTheDay),
              engine::TimeSpan::FromMinutes(-10));
    EXPECT_EQ(GameManager::GetPowerUpDuration(goods, ItemPowerUpType::None), engine::TimeSpan::Zero());
    RemoveCatalogue();
    EXPECT_EQ(GameManager::GetPowerUpDuration(goods, ItemPowerUpType::DoublePrice), engine::TimeSpan::Zero());
}

TEST_F(GameManagerEconomyTest, PowerUpPurchaseChecks) {
    const GoodsItem goods = AddRow("milk", 1, 1);
    constexpr double kDoublePrice = 4.5913044162418535;
    struct Case {
        const char* name;
        bool record;
        double coins;
        bool active;
        bool expected;
    };
    // EnoughResourceForPowerUp looks at coins alone, so it is true for goods without a record and
    // for goods with an active power-up. CanPurchasePowerUp adds those two conditions.
    const Case cases[] = {
        {"enough coins", true, kDoublePrice, false, true},
        {"short", true, 4.591304416241853, false, false},
        {"no record", false, 1000, false, false},
        {"active power-up", true, 1000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record() = PlayerData();
        if (c.record) {
            ASSERT_TRUE(Record().UnlockItem(goods));
        }
        // One tick past the current time is the shortest expiry that still counts as active.
        if (c.active)
            Record().GetItem(goods)->SetPowerUp(ItemPowerUpType::ItemOfTheDay, kNowTicks + 1);
        SetCoins(c.coins);
        EXPECT_EQ(GameManager::EnoughResourceForPowerUp(goods, ItemPowerUpType::DoublePrice), c.coins >= kDoublePrice);
        EXPECT_EQ(GameManager::CanPurchasePowerUp(goods, ItemPowerUpType::DoublePrice), c.expected);
    }
    Record() = PlayerData();
    ASSERT_TRUE(Record().UnlockItem(goods));
    SetCoins(1000);
    // Without a catalogue the price is 0, which any balance covers. The purchase must be refused
    // for the missing catalogue itself, or power-ups would be free.
    RemoveCatalogue();
    EXPECT_FALSE(GameManager::CanPurchasePowerUp(goods, ItemPowerUpType::DoublePrice)) << "no catalogue";
    EXPECT_FALSE(GameManager::PurchasePowerUp(goods, ItemPowerUpType::DoublePrice));
    EXPECT_EQ(Coins(), 1000.0);
}

// The purchase fills in the existing ItemData, so the pointer taken below also shows the later
// purchase. The overlay lists DoublePrice alone, which leaves ItemOfTheDay with a duration of
// zero.
TEST_F(GameManagerEconomyTest, PurchasedPowerUpLastsItsDurationThenMayBeBoughtAgain) {
    const GoodsItem goods = AddRow("milk", 1, 1);
    OverlayCatalogue(R"({"_listPowerUpInfo": [{"_powerUp": 2, "_durationInMinute": 30}]})");
    ASSERT_TRUE(Record().UnlockItem(goods));
    SetCoins(10.0);
    ASSERT_TRUE(GameManager::PurchasePowerUp(goods, ItemPowerUpType::DoublePrice));
    EXPECT_EQ(Coins(), 10.0 - 4.5913044162418535);
    const std::shared_ptr<ItemData> record = Record().GetItem(goods);
    EXPECT_EQ(record->CurrentPowerUp(), ItemPowerUpType::DoublePrice);
    EXPECT_EQ(record->PowerUpExpiration().ValidUntil().Ticks(), kNowTicks + 30 * engine::TimeSpan::TicksPerMinute);

    const double coins = Coins();
    EXPECT_FALSE(GameManager::PurchasePowerUp(goods, ItemPowerUpType::ItemOfTheDay)) << "still active";
    EXPECT_EQ(Coins(), coins);

    // One minute past the 30-minute expiry, so the first power-up no longer blocks a purchase. The
    // next expiry is counted from this moved clock, not from the old expiry.
    engine::Clock::AdvanceForTesting(engine::TimeSpan::FromMinutes(31));
    ASSERT_TRUE(GameManager::PurchasePowerUp(goods, ItemPowerUpType::ItemOfTheDay));
    EXPECT_EQ(record->CurrentPowerUp(), ItemPowerUpType::ItemOfTheDay);
    EXPECT_EQ(record->PowerUpExpiration().ValidUntil().Ticks(), kNowTicks + 31 * engine::TimeSpan::TicksPerMinute)
        << "no row for it: a zero duration from now";
    EXPECT_EQ(Coins(), coins - 3.443478397701098);
}

// Having exactly the amount is enough. A resource with no stored entry counts as 0, so a need of 0
// is met and any positive need is not.
TEST_F(GameManagerEconomyTest, EnoughResourceAsksTheGlobalLedger) {
    EXPECT_TRUE(GameManager::EnoughResource(PlayerDataResources::Coin, 0.0));
    EXPECT_FALSE(GameManager::EnoughResource(PlayerDataResources::Coin, 0.01));
    SetCoins(5.0);
    EXPECT_TRUE(GameManager::EnoughResource(PlayerDataResources::Coin, 5.0));
    EXPECT_FALSE(GameManager::EnoughResource(PlayerDataResources::Coin, 5.000001));
    EXPECT_FALSE(GameManager::EnoughResource(PlayerDataResources::MetaCurrency, 1.0));
}

// ---- Saving ----------------------------------------------------------------------------------------

class GameManagerEconomySaveTest : public Velmont::Stockvale::testing::GameManagerTest {};

TEST_F(GameManagerEconomySaveTest, OnlyTheUnlocksSaveTheProgress) {
    // Owns the catalogue while the settings hold a reference made from its raw pointer, so it has
    // to stay in scope for all the calls below.
    const std::unique_ptr<GoodsItemAssetDatabase> catalogue = engine::Object::New<GoodsItemAssetDatabase>();
    GoodsItemInfo row;
    row.SetItem(GoodsItem("cheese", 1));
    row.SetI(1);
    row.SetRank(1);
    catalogue->ListGoodsItemDisplayInfo().push_back(row);
    // The settings are completed before the manager starts, so it never runs without the
    // catalogue.
    Settings().SetItemRenderDatabase(engine::Ref<GoodsItemAssetDatabase>(catalogue.get()));
    AddManagerAndInitialize();
    // Starting up must not write a save, otherwise the checks below could not tell which call
    // created the file.
    ASSERT_FALSE(ReadSave().has_value());

    PlayerData& record = GameManager::GlobalPlayerData();
    PlayerDataUtils::SetResourceOrCreate(&record, PlayerDataResources::Coin, 1e6);
    const GoodsItem milk("milk", 1); // in the default record, without a catalogue row
    // Milk has no catalogue row, so its upgrade price is 0 and the call succeeds on its record
    // alone.
    EXPECT_TRUE(GameManager::UpgradeItem(milk));
    EXPECT_EQ(GameManager::ReturnItemToStock(milk, 2), 2);
    EXPECT_TRUE(GameManager::UnlockShelf());
    EXPECT_FALSE(ReadSave().has_value()) << "upgrades, stock and new shelves wait for the next save point";

    // The file is read straight after the call, so the unlock has to write it before returning.
    // Finding the goods' name shows that the save was made after the record changed.
    ASSERT_TRUE(GameManager::UnlockItem(GoodsItem("cheese", 1)));
    const std::optional<std::string> afterUnlock = ReadSave();
    ASSERT_TRUE(afterUnlock.has_value());
    EXPECT_NE(afterUnlock->find("cheese"), std::string::npos);

    // Deletes the file before each further unlock, so that its presence afterwards proves a new
    // write.
    std::filesystem::remove(SavePath());
    ASSERT_TRUE(GameManager::UnlockShelfSlot(ShelfSlotID(0, 2)));
    EXPECT_TRUE(ReadSave().has_value());
    std::filesystem::remove(SavePath());
    // Covers the overload that takes a shelf index, which must save as well. Shelf 1 exists
    // because UnlockShelf above added a shelf next to shelf 0.
    ASSERT_TRUE(GameManager::UnlockShelfSlot(1));
    EXPECT_TRUE(ReadSave().has_value());
}

} // namespace
} // namespace Velmont::Stockvale
