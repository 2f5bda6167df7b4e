/*
 * Checks the goods records of a PlayerData and the stock they hold. A record keeps a level,
 * batches with an optional expiry day and a timed power-up; restocking adds or merges batches,
 * taking drains them in list order, and counting removes the expired ones. Days come from the
 * player's levels and are moved with SetDay, while power-ups run on the engine clock, so the two
 * kinds of expiry are driven separately. Milk is unlocked in SetUp, and Cake has no record until a
 * test adds it.
 */
#include "engine/base/clock.h"
#include "game/core/save/core_test_fixture.h"
#include "game/core/save/player_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmont {
namespace {

using engine::TimeSpan;

class StockTest : public testing::GameCoreTest {
protected:
    void SetUp() override {
        testing::GameCoreTest::SetUp();
        _record.UnlockItem(_milk);
    }
    // The current day is the tutorial level plus the player level, so 1 + (day - 1) gives day.
    void SetDay(std::int32_t day) {
        _record.SetTutorialLevel(1);
        _record.SetCurrentPlayerLevel(day - 1);
    }
    std::shared_ptr<ItemData> Milk() const { return _record.GetItem(_milk); }

    PlayerData _record;
    const GoodsItem _milk{"Milk", 1};
};

TEST_F(StockTest, GoodsRecordsAreFoundIgnoringCase) {
    EXPECT_EQ(_record.GetItem(GoodsItem("MILK", 1)), Milk());
    // The name ignores case, but the second number must match.
    EXPECT_EQ(_record.GetItem(GoodsItem("Milk", 2)), nullptr);
    EXPECT_FALSE(_record.UnlockItem(GoodsItem("milk", 1)));
    EXPECT_FALSE(_record.AddItem(GoodsItem("mIlK", 1), 4));
    EXPECT_FALSE(_record.AddItem(nullptr));
    EXPECT_FALSE(_record.UnlockItem(GoodsItem::Empty()));
    EXPECT_FALSE(_record.CanUnlockItem(GoodsItem::Empty()));
    EXPECT_EQ(Milk()->Level(), 1);
    EXPECT_TRUE(_record.IsItemUnlocked(_milk));

    // Level 0 creates a record that does not count as unlocked.
    EXPECT_TRUE(_record.AddItem(GoodsItem("Bread", 1), 0));
    EXPECT_FALSE(_record.IsItemUnlocked(GoodsItem("Bread", 1)));
    _record.SetItemLevel(GoodsItem("bread", 1), 4);
    // Setting a level creates no record, so Cake reads 0 and the average stays (1 + 4) / 2 = 2.5.
    _record.SetItemLevel(GoodsItem("Cake", 1), 9);
    EXPECT_EQ(_record.GetItemLevel(GoodsItem("Bread", 1)), 4);
    EXPECT_EQ(_record.GetItemLevel(GoodsItem("Cake", 1)), 0);
    EXPECT_FLOAT_EQ(_record.AverageItemLevels(), 2.5f);
    EXPECT_EQ(_record.ListAllItems(), (std::vector<GoodsItem>{_milk, GoodsItem("Bread", 1)}));
}

TEST_F(StockTest, BatchesExpireByDay) {
    _record.RestockItem(_milk, 4, 5);
    _record.RestockItem(_milk, 3, std::nullopt);
    SetDay(4);
    EXPECT_EQ(_record.GetItemStockCount(_milk), 7);
    EXPECT_EQ(Milk()->Batches().size(), 2u);
    // A batch is gone on its expiry day itself: on day 5 the 4 drop out and 3 remain.
    SetDay(5);
    EXPECT_EQ(_record.GetItemStockCount(_milk), 3);
    // Pruned for good: an earlier day does not bring it back.
    SetDay(4);
    EXPECT_EQ(_record.GetItemStockCount(_milk), 3);
    ASSERT_EQ(Milk()->Batches().size(), 1u);
    EXPECT_FALSE(Milk()->Batches()[0]->IsExpiredOn(1000));
    EXPECT_EQ(_record.GetItemStockCount(GoodsItem("Cake", 1)), 0);
    EXPECT_EQ(_record.GetItemStockCount(static_cast<ItemData*>(nullptr)), 0);
}

TEST_F(StockTest, RestockMergesBatchesWithTheSameDay) {
    EXPECT_TRUE(_record.RestockItem(_milk, 10, 8));
    EXPECT_EQ(_record.TryTakeItemFromStock(_milk, 3), 3);
    // Merging adds 10 to both numbers: initial 10 + 10 = 20, left 7 + 10 = 17.
    EXPECT_TRUE(_record.RestockItem(_milk, 10, 8));
    ASSERT_EQ(Milk()->Batches().size(), 1u);
    EXPECT_EQ(Milk()->Batches()[0]->InitialCount(), 20);
    EXPECT_EQ(Milk()->Batches()[0]->Count, 17);

    EXPECT_TRUE(_record.RestockItem(_milk, 2, 9));
    EXPECT_TRUE(_record.RestockItem(_milk, 1, std::nullopt));
    // Batches without a day merge with each other as well, so 1 + 1 gives one batch of 2.
    EXPECT_TRUE(_record.RestockItem(_milk, 1, std::nullopt));
    ASSERT_EQ(Milk()->Batches().size(), 3u);
    EXPECT_EQ(Milk()->Batches()[1]->ExpirationDay(), 9);
    EXPECT_EQ(Milk()->Batches()[2]->Count, 2);
}

TEST_F(StockTest, RestockRefusesThatVeryBatchAndMissingInput) {
    auto batch = std::make_shared<ItemBatch>(5, std::nullopt);
    EXPECT_TRUE(_record.RestockItem(_milk, batch));
    // The record holds this very object; merging it into itself would turn 5 into 10.
    EXPECT_FALSE(_record.RestockItem(_milk, batch));
    EXPECT_EQ(_record.GetItemStockCount(_milk), 5);
    EXPECT_FALSE(_record.RestockItem(_milk, nullptr));
    EXPECT_FALSE(_record.RestockItem(GoodsItem("Cake", 1), std::make_shared<ItemBatch>(1, std::nullopt)));

    // Unlock and restock always both run.
    EXPECT_FALSE(_record.UnlockItemAndAddStock(_milk, std::make_shared<ItemBatch>(2, std::nullopt)));
    // The call returned false because Milk was already unlocked, yet the stock went in: 5 + 2 = 7.
    EXPECT_EQ(_record.GetItemStockCount(_milk), 7);
    EXPECT_TRUE(_record.UnlockItemAndAddStock(GoodsItem("Cake", 1), std::make_shared<ItemBatch>(2, 3)));
    EXPECT_EQ(_record.ItemTypeHasStockCount(), 2);
}

TEST_F(StockTest, TakingStockStartsWithTheOldestBatch) {
    _record.RestockItem(_milk, 5, 8);
    _record.RestockItem(_milk, 5, 9);
    // The first batch gives all 5 and the second the other 2.
    EXPECT_EQ(_record.TryTakeItemFromStock(_milk, 7), 7);
    EXPECT_EQ(Milk()->Batches()[0]->Count, 0);
    EXPECT_EQ(Milk()->Batches()[1]->Count, 3);
    // Emptied batches stay until they expire.
    EXPECT_EQ(Milk()->Batches().size(), 2u);
    // A shortfall is not refused: the 3 that are left are handed out and returned.
    EXPECT_EQ(_record.TryTakeItemFromStock(_milk, 20), 3);
    EXPECT_EQ(_record.TryTakeItemFromStock(_milk, 1), 0);
    EXPECT_EQ(_record.TryTakeItemFromStock(GoodsItem("Cake", 1), 1), 0);

    PlayerData fresh;
    fresh.UnlockItem(_milk);
    fresh.RestockItem(_milk, 5, 8);
    fresh.RestockItem(_milk, 5, 9);
    EXPECT_EQ(fresh.TryTakeItemFromStock(_milk, 20), 10);
    EXPECT_EQ(fresh.TryTakeItemFromStock(_milk, -2), 0);
}

TEST_F(StockTest, PowerUpRefusedWhileActiveAndReplacedAfterExpiry) {
    const std::int64_t inOneHour = kNowTicks + TimeSpan::TicksPerHour;
    EXPECT_TRUE(_record.PurchasePowerUp(_milk, ItemPowerUpType::DoublePrice, inOneHour));
    EXPECT_FALSE(_record.PurchasePowerUp(_milk, ItemPowerUpType::ItemOfTheDay, inOneHour * 2));
    EXPECT_EQ(Milk()->CurrentPowerUp(), ItemPowerUpType::DoublePrice);
    EXPECT_FALSE(_record.PurchasePowerUp(GoodsItem("Cake", 1), ItemPowerUpType::DoublePrice, inOneHour));

    // One hour and one second, just past the expiry; the power-up then reads as None without a
    // call that removes it.
    engine::Clock::AdvanceForTesting(TimeSpan(1, 0, 1));
    EXPECT_FALSE(Milk()->HasPowerUp());
    EXPECT_EQ(Milk()->CurrentPowerUp(), ItemPowerUpType::None);
    EXPECT_TRUE(_record.PurchasePowerUp(_milk, ItemPowerUpType::ItemOfTheDay,
                                        engine::DateTime(kNowTicks + 3 * TimeSpan::TicksPerHour)));
    EXPECT_EQ(Milk()->CurrentPowerUp(), ItemPowerUpType::ItemOfTheDay);
    EXPECT_FALSE(Milk()->PowerUpExpiration().UseUTC());
}

// The repair at load adds goods records of the default record to the player's list. AddItem keeps the
// object it is given (the defaults and the player then share it); a copy keeps the defaults unchanged.
TEST_F(StockTest, AddItemSharesTheObjectAndCloneSeparatesIt) {
    PlayerData defaults;
    defaults.UnlockItem(GoodsItem("Bread", 1));
    defaults.RestockItem(GoodsItem("Bread", 1), 6, std::nullopt);
    const std::shared_ptr<ItemData> configured = defaults.GetItem(GoodsItem("Bread", 1));

    PlayerData shared;
    ASSERT_TRUE(shared.AddItem(configured));
    shared.SetItemLevel(GoodsItem("Bread", 1), 3);
    EXPECT_EQ(configured->Level(), 3);

    // Puts the level back to 1, so that the check on the clone starts from the configured value.
    configured->SetLevel(1);
    PlayerData separate;
    ASSERT_TRUE(separate.AddItem(configured->Clone()));
    separate.SetItemLevel(GoodsItem("Bread", 1), 3);
    // Drains the clone's batch; the 6 still counted in defaults show that Clone copies the batches
    // and not just pointers to them.
    separate.TryTakeItemFromStock(GoodsItem("Bread", 1), 6);
    EXPECT_EQ(configured->Level(), 1);
    EXPECT_EQ(defaults.GetItemStockCount(GoodsItem("Bread", 1)), 6);
    EXPECT_EQ(separate.GetItemStockCount(GoodsItem("Bread", 1)), 0);
}

} // namespace
} // namespace Velmont
