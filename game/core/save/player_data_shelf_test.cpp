/*
 * Checks how goods are placed, moved and taken off on shelves, first on a bare InventoryShelf and
 * then through PlayerData. A shelf's level is its number of unlocked slots, 0 to 6, and its goods
 * form a list without gaps, so slot numbers shift when one is taken off. PlayerData refuses to
 * place goods it has no record of, so Build unlocks the goods before a test places them.
 */
#include "game/core/save/core_test_fixture.h"
#include "game/core/save/player_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmont {
namespace {

using Goods = std::vector<GoodsItem>;

class ShelfTest : public testing::GameCoreTest {
protected:
    // Unlocks every goods named and adds shelves of the given levels.
    void Build(const std::vector<std::int32_t>& levels, const std::vector<std::string>& goods) {
        for (const std::string& name : goods)
            _record.UnlockItem(G(name));
        // Shelf indexes follow the order of the levels: {2, 3, 1} gives shelf 0 two slots, shelf 1
        // three and shelf 2 one.
        for (std::int32_t level : levels)
            _record.UnlockShelf()->SetLevel(level);
    }
    static GoodsItem G(const std::string& name) { return GoodsItem(name, 1); }
    const Goods& Items(std::int32_t shelf) { return _record.GetShelfAt(shelf)->Items(); }

    PlayerData _record;
};

TEST_F(ShelfTest, ShelfAcceptsByItsRules) {
    InventoryShelf shelf(3);
    EXPECT_TRUE(shelf.TryEquipItem(G("A"), -1));
    // Names compare ignoring case, so "a" is the A already standing here.
    EXPECT_FALSE(shelf.TryEquipItem(GoodsItem("a", 1), -1));
    EXPECT_TRUE(shelf.TryEquipItem(G("B"), 2)); // index 2 is past the placed goods: appended
    EXPECT_TRUE(shelf.TryEquipItem(G("C"), 0)); // replaces A
    EXPECT_EQ(shelf.Items(), (Goods{G("C"), G("B")}));
    EXPECT_FALSE(shelf.TryEquipItem(G("D"), 3)); // slot 3 is locked
    EXPECT_TRUE(shelf.TryEquipItem(G("D"), -1));
    EXPECT_TRUE(shelf.IsFull());
    EXPECT_FALSE(shelf.TryEquipItem(G("E"), 0)); // full, even onto an occupied slot
    EXPECT_EQ(shelf.GetItemAt(5), GoodsItem::Empty());
    EXPECT_TRUE(shelf.TryUnequipItem(GoodsItem("b", 1)));
    EXPECT_FALSE(shelf.TryUnequipItem(G("B")));

    // Levels are clamped to 0..6: 9 becomes 6 and -1 becomes 0.
    shelf.SetLevel(9);
    EXPECT_EQ(shelf.Level(), 6);
    EXPECT_TRUE(shelf.IsMaxLevel());
    shelf.SetLevel(-1);
    EXPECT_EQ(shelf.Level(), 0);
    EXPECT_FALSE(InventoryShelf().TryEquipItem(G("A"), -1));
}

TEST_F(ShelfTest, PlacingNewGoodsUsesTheFirstShelfWithRoom) {
    // One slot plus two: A fills shelf 0, B and C fill shelf 1, and D finds no room.
    Build({1, 2}, {"A", "B", "C", "D"});
    EXPECT_TRUE(_record.EquipItem(G("A")));
    EXPECT_TRUE(_record.EquipItem(G("B")));
    EXPECT_TRUE(_record.EquipItem(G("C")));
    EXPECT_FALSE(_record.EquipItem(G("D")));
    EXPECT_EQ(Items(0), Goods{G("A")});
    EXPECT_EQ(Items(1), (Goods{G("B"), G("C")}));
    EXPECT_FALSE(_record.EquipItem(G("Locked"))); // no record
    EXPECT_EQ(_record.EquippedItemsCount(), 3);
    EXPECT_EQ(_record.UnlockedShelfSlotsCount(), 3);
    EXPECT_FALSE(_record.HasFreeEquipmentSlots());
}

TEST_F(ShelfTest, PlacingOnAGivenShelfAppendsAndRefusesLockedSlots) {
    Build({3}, {"A", "B", "C"});
    EXPECT_TRUE(_record.EquipItem(G("A"), 0, 0));
    // Slot 0 is taken: a goods that stands on no shelf is appended, it does not replace.
    EXPECT_TRUE(_record.EquipItem(G("B"), 0, 0));
    EXPECT_EQ(Items(0), (Goods{G("A"), G("B")}));
    // Two of three slots are taken, so it is the locked slot and not a lack of room that refuses
    // C.
    EXPECT_FALSE(_record.EquipItem(G("C"), 0, 3)); // locked slot
    EXPECT_FALSE(_record.EquipItem(G("C"), 1, 0)); // no such shelf
    EXPECT_EQ(Items(0), (Goods{G("A"), G("B")}));
    EXPECT_FALSE(_record.IsItemEquipped(G("C")));
}

TEST_F(ShelfTest, MovingGoodsBetweenShelves) {
    Build({2, 3, 1}, {"A", "B", "C", "D"});
    // At the start shelf 0 holds A with one slot spare, shelf 1 holds B and C with one spare, and
    // shelf 2 is full with D. Shelf 1 needs its spare slot, since a full shelf refuses even a
    // replacement.
    _record.EquipItem(G("A"), 0);
    _record.EquipItem(G("B"), 1);
    _record.EquipItem(G("C"), 1);
    _record.EquipItem(G("D"), 2);

    // Onto another shelf's occupied slot: the goods there leaves the shelves.
    EXPECT_TRUE(_record.EquipItem(G("A"), ShelfSlotID(1, 0)));
    EXPECT_EQ(Items(0), Goods{});
    EXPECT_EQ(Items(1), (Goods{G("A"), G("C")}));
    EXPECT_FALSE(_record.IsItemEquipped(G("B")));
    // The same goods into the slot it holds, or anywhere on its own shelf, is refused.
    EXPECT_FALSE(_record.EquipItem(GoodsItem("a", 1), 1, 0));
    EXPECT_FALSE(_record.EquipItem(G("A"), 1, 1));
    EXPECT_EQ(Items(1), (Goods{G("A"), G("C")}));
    // Onto a full shelf, even onto an occupied slot; onto a locked slot; onto no shelf.
    EXPECT_FALSE(_record.EquipItem(G("A"), 2, 0));
    EXPECT_FALSE(_record.EquipItem(G("A"), 0, 2));
    EXPECT_FALSE(_record.EquipItem(G("A"), -1, 0));
    // The refused moves left A in place; taking it off before checking the target would lose it.
    EXPECT_EQ(_record.GetItemEquipPosition(G("A")), ShelfSlotID(1, 0));
    EXPECT_TRUE(_record.EquipItem(G("A"), 0, -1));
    EXPECT_EQ(_record.GetItemEquipPosition(G("A")), ShelfSlotID(0, 0));
    EXPECT_EQ(_record.ListEquippedItems(), (Goods{G("A"), G("C"), G("D")}));
}

TEST_F(ShelfTest, ExpandingGrowsAFullShelfOrAddsOne) {
    Build({6, 4}, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"});
    // Ten goods fill the 6 + 4 slots. K then grows shelf 1 from 4 to 5, as shelf 0 is at the
    // maximum, and lands in the new slot 4.
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
        ASSERT_TRUE(_record.EquipItem(G(name)));
    EXPECT_TRUE(_record.EquipItemAndExpandShelf(G("K")));
    EXPECT_EQ(_record.GetShelfAt(1)->Level(), 5);
    EXPECT_EQ(_record.GetItemEquipPosition(G("K")), ShelfSlotID(1, 4));
    EXPECT_FALSE(_record.EquipItemAndExpandShelf(G("K")));

    PlayerData full;
    full.UnlockShelf()->SetLevel(6);
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) {
        full.UnlockItem(G(name));
        // The seventh call fails on the full shelf, which leaves G unplaced for the expansion
        // below; with the one shelf at 6, that has to add a second at level 1.
        full.EquipItem(G(name));
    }
    EXPECT_TRUE(full.EquipItemAndExpandShelf(G("G")));
    ASSERT_EQ(full.ListShelfs().size(), 2u);
    EXPECT_EQ(full.GetShelfAt(1)->Level(), 1);
    EXPECT_EQ(full.GetShelfAt(1)->Items(), Goods{G("G")});

    PlayerData empty;
    empty.UnlockItem(G("A"));
    EXPECT_TRUE(empty.EquipItemAndExpandShelf(G("A")));
    EXPECT_EQ(empty.GetItemEquipPosition(G("A")), ShelfSlotID(0, 0));
}

TEST_F(ShelfTest, ExpandingRefusesGoodsWithoutARecordBeforeChangingShelves) {
    Build({1}, {"A"});
    // The shelf must be full here: a record check made too late would show as level 2.
    _record.EquipItem(G("A"));
    EXPECT_FALSE(_record.EquipItemAndExpandShelf(G("NoRecord")));
    EXPECT_FALSE(_record.EquipItemAndExpandShelf(GoodsItem::Empty()));
    EXPECT_EQ(_record.GetShelfAt(0)->Level(), 1);
    EXPECT_EQ(_record.ListShelfs().size(), 1u);

    PlayerData none;
    EXPECT_FALSE(none.EquipItemAndExpandShelf(G("NoRecord")));
    EXPECT_TRUE(none.ListShelfs().empty());
}

TEST_F(ShelfTest, SlotQueries) {
    Build({2, 6}, {"A"});
    struct Case {
        ShelfSlotID id;
        bool canUnlock;
        bool unlocked;
        bool valid;
    };
    // With level 2, slots 0 and 1 are open, slot 2 is the one that can be unlocked next, and 3 is
    // valid but has to wait. Shelf 1 is at 6, so its slot 6 does not exist.
    const Case cases[] = {
        {{0, 1}, false, true, true},    {{0, 2}, true, false, true},    {{0, 3}, false, false, true},
        {{1, 5}, false, true, true},    {{1, 6}, false, false, false},  {{2, 0}, false, false, false},
        {{0, -1}, false, false, false}, {{-1, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.ToString());
        EXPECT_EQ(_record.CanUnlockSlot(c.id), c.canUnlock);
        EXPECT_EQ(_record.IsSlotUnlocked(c.id), c.unlocked);
        EXPECT_EQ(_record.IsSlotValid(c.id), c.valid);
    }
    EXPECT_TRUE(_record.UnlockShelfSlot(ShelfSlotID(0, 2)));
    EXPECT_EQ(_record.GetShelfAt(0)->Level(), 3);
    EXPECT_FALSE(_record.UnlockShelfSlot(1));
    EXPECT_FALSE(_record.UnlockShelfSlot(5));
    EXPECT_EQ(_record.GetShelfAt(-1), nullptr);
}

TEST_F(ShelfTest, TakingGoodsOffAndEquippedLevels) {
    Build({3}, {"A", "B"});
    // A record at level 0 is enough for placing the goods, though it does not count as unlocked.
    _record.AddItem(G("Zero"), 0);
    _record.SetItemLevel(G("B"), 4);
    _record.EquipItem(G("A"));
    _record.EquipItem(G("B"));
    _record.EquipItem(G("Zero"));
    // Levels 1 and 4; the level-0 record is skipped.
    EXPECT_FLOAT_EQ(_record.AvergeEquipItemLevels(), 2.5f);
    EXPECT_EQ(_record.GetItem(ShelfSlotID(0, 1)), G("B"));
    EXPECT_FALSE(_record.UnEquipItem(ShelfSlotID(0, 5)));
    EXPECT_FALSE(_record.UnEquipItem(ShelfSlotID(3, 0)));
    // Taking A off moves B to slot 0 and Zero to slot 1.
    EXPECT_TRUE(_record.UnEquipItem(ShelfSlotID(0, 0)));
    EXPECT_TRUE(_record.UnEquipItem(GoodsItem("zero", 1)));
    EXPECT_FALSE(_record.UnEquipItem(G("Zero")));
    EXPECT_EQ(Items(0), Goods{G("B")});
    // No goods on shelves gives 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(PlayerData().AvergeEquipItemLevels(), 0.0f);
}

} // namespace
} // namespace Velmont
