/*
 * Pins down how goods compare, hash, print and are written as JSON, with smaller checks of shelf
 * slot ids and customer needs. The comparison test walks a table of pairs, and a pair expected to
 * be equal must also hash alike, because hashed containers rely on that. The storage test compares
 * exact JSON text, so a renamed or reordered stored field fails here.
 */
#include "engine/reflect/type_registry.h"
#include "engine/serial/record_json.h"
#include "game/core/common/customer_needs.h"
#include "game/core/common/goods_item.h"
#include "game/core/save/core_test_fixture.h"
#include "game/core/save/shelf_slot_id.h"

#include <gtest/gtest.h>

#include <functional>

namespace Velmont {
namespace {

using GoodsItemTest = testing::GameCoreTest;

TEST_F(GoodsItemTest, EqualityIgnoresLetterCaseButNotLevel) {
    struct Case {
        GoodsItem a;
        GoodsItem b;
        bool equal;
    };
    // Nothing is trimmed, so a trailing space makes another type, and an empty type still differs
    // from Empty() when its level is 1.
    const Case cases[] = {
        {{"Bread", 1}, {"Bread", 1}, true},
        {{"Bread", 1}, {"bREAD", 1}, true},
        {{"Bread", 1}, {"Bread", 2}, false},
        {{"Milk", 2}, {"Milk ", 2}, false},
        {{"", 0}, GoodsItem::Empty(), true},
        {{"", 1}, GoodsItem::Empty(), false},
        // Only ASCII letters fold: goods names are catalogue keys.
        {{"\xC3\x84pfel", 1}, {"\xC3\xA4pfel", 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        // Unequal goods may share a hash, so hashes are compared just for equal pairs.
        if (c.equal) {
            EXPECT_EQ(std::hash<GoodsItem>()(c.a), std::hash<GoodsItem>()(c.b));
        }
    }
}

TEST_F(GoodsItemTest, TextFormAndValidity) {
    EXPECT_EQ(GoodsItem("Milk", 2).ToString(), "[Milk, 2]");
    EXPECT_TRUE(GoodsItem("Milk", 0).IsValid());
    EXPECT_FALSE(GoodsItem::Empty().IsValid());
    EXPECT_EQ(GoodsItem::Empty().ItemLevel(), 0);
}

TEST_F(GoodsItemTest, ShelfSlotIdDefaultsToEmptyAndConvertsToVector) {
    const ShelfSlotID unset;
    EXPECT_EQ(unset, ShelfSlotID::Empty());
    EXPECT_FALSE(unset.IsValid());
    EXPECT_FALSE(ShelfSlotID(0, -1).IsValid());
    EXPECT_TRUE(ShelfSlotID(0, 0).IsValid());
    const engine::Vector2Int vector = ShelfSlotID(1, 4);
    EXPECT_EQ(vector.x, 1);
    EXPECT_EQ(vector.y, 4);
    EXPECT_EQ(ShelfSlotID(engine::Vector2Int(2, 3)), ShelfSlotID(2, 3));
    EXPECT_EQ(ShelfSlotID(1, 2).ToString(), "[1, 2]");
}

TEST_F(GoodsItemTest, StoredFormsUseTheFieldNames) {
    EXPECT_EQ(engine::WriteRecordJson(GoodsItem("Milk", 2)), R"({"_itemType":"Milk","_itemLevel":2})");
    CustomerNeeds need;
    need.state = NeedsState::Failed;
    need.type = CustomerNeedsType::BagType;
    need.bagType = BagType::PaperBag;
    // Enums are stored as numbers, here 2, 8 and 2, and an unset item is still written out in
    // full.
    EXPECT_EQ(engine::WriteRecordJson(need),
              R"({"state":2,"type":8,"item":{"_itemType":"","_itemLevel":0},"bagType":2})");
    // Flags combine as integers.
    CustomerNeeds read = engine::ReadRecordJson<CustomerNeeds>(R"({"type":3})");
    EXPECT_EQ(read.type, CustomerNeedsType::OutOfStockItem | CustomerNeedsType::OverpricedItem);
}

} // namespace
} // namespace Velmont
