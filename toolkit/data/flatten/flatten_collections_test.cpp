/*
 * Pins down how the flattened list and bit array map coordinates onto one flat run of elements,
 * and how they pack, copy, resize and fail. The tests build a small shape, change it through flat
 * or coordinate access, then compare a whole walk or copy with expected values. Most expected
 * numbers follow from the first coordinate varying fastest. Enumerators are tied to the state of
 * their source, so a walk is taken only after the changes it should show.
 */
#include "toolkit/data/flatten/flatten_bit_array.h"
#include "toolkit/data/flatten/flatten_collection_list.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using namespace Kestrov::Utilities::Collection;
using Ints = std::vector<std::int32_t>;
using Bytes = std::vector<std::uint8_t>;

// The enumerator starts before the first element, so MoveNext has to succeed before Current is
// read; an empty collection gives an empty vector.
template <class T>
std::vector<T> Walk(const FlattenCollection<T>& collection) {
    std::vector<T> items;
    auto e = collection.GetEnumerator();
    while (e->MoveNext())
        items.push_back(e->Current());
    return items;
}

TEST(FlattenCollectionListTest, CoordinatesAddressTheFlatList) {
    FlattenCollectionList<int> list{2, 3};
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(Walk(list), Ints(6, 0));
    // With lengths 2 and 3, coordinate {1, 2} is 1 + 2 * 2 = flat index 5.
    list.Set(Ints{1, 2}, 7);
    EXPECT_EQ(list.Get(5), 7);
    // Fractions are cut off, not rounded: (1.9, 2.9) becomes (1, 2), while rounding would leave
    // the shape.
    EXPECT_EQ(list.Get(engine::Vector2(1.9f, 2.9f)), 7);
    try {
        // Each coordinate is checked against its own rank. Here 2 + 0 * 2 = 2 would be a valid
        // flat index, yet the call must fail.
        list.Get(engine::Vector2Int(2, 0));
        FAIL();
    } catch (const engine::IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Invalid coordinate expected: index 0, expected [0, 1], got 2 instead");
    }
    EXPECT_THROW(list.Get(6), engine::ArgumentOutOfRangeError);
    EXPECT_TRUE(list.ContainsIndex(5));
    EXPECT_FALSE(list.ContainsIndex(6));
    // The third value has no rank to match, and the answer is still true.
    EXPECT_TRUE(list.ContainsIndices(Ints{1, 2, 9}));
    list.Clear();
    EXPECT_EQ(list.Count(), 6);
    EXPECT_EQ(list.Get(5), 0);

    FlattenCollectionList<int> none;
    EXPECT_EQ(none.Count(), 0);
    EXPECT_THROW(none.Get(Ints{0}), engine::ArgumentOutOfRangeError);
}

TEST(FlattenCollectionListTest, ResizeKeepsFlatPositions) {
    FlattenCollectionList<int> list{2, 3};
    for (int i = 0; i < 6; ++i)
        list.Set(i, i);
    // Values keep their flat index, so their coordinates move: 3 sat at {1, 1} (1 + 1 * 2) and is
    // now at {0, 1} (0 + 1 * 3).
    list.ResizeRanksLength({3, 3});
    EXPECT_EQ(Walk(list), (Ints{0, 1, 2, 3, 4, 5, 0, 0, 0}));
    EXPECT_EQ(list.Get(Ints{0, 1}), 3);
    list.ResizeRanksLength({2, 2});
    EXPECT_EQ(Walk(list), (Ints{0, 1, 2, 3}));
    EXPECT_THROW(list.ResizeRanksLength({-1, 2}), engine::ArgumentOutOfRangeError);

    std::vector<int> copy(5, 9);
    // Four elements from offset 2 need six places and there are five; offset 1 fits exactly.
    EXPECT_THROW(list.CopyTo(std::span<int>(copy), 2), engine::ArgumentError);
    list.CopyTo(std::span<int>(copy), 1);
    EXPECT_EQ(copy, (Ints{9, 0, 1, 2, 3}));
}

TEST(FlattenCollectionListTest, ChangingTheListFailsAWalkAndResetIsNotSupported) {
    FlattenCollectionList<int> list{2};
    auto e = list.GetEnumerator();
    EXPECT_TRUE(e->MoveNext());
    // Replacing a value counts as a change even though the length stays the same.
    list.Set(1, 4);
    EXPECT_THROW(e->MoveNext(), engine::InvalidOperationError);
    EXPECT_THROW(e->Reset(), engine::NotSupportedError);
}

TEST(FlattenBitArrayTest, PacksLeastSignificantBitFirst) {
    FlattenBitArray bits{3, 3};
    EXPECT_EQ(bits.Count(), 9);
    EXPECT_EQ(bits.ToByteArray(), (Bytes{0, 0}));
    bits.Set(0, true);
    bits.Set(3, true);
    // {2, 2} is bit 2 + 2 * 3 = 8, the lowest bit of the second byte; bits 0 and 3 make the first
    // byte 1 + 8 = 9.
    bits.Set(Ints{2, 2}, true);
    EXPECT_EQ(bits.ToByteArray(), (Bytes{9, 1}));
    std::int32_t words[1] = {};
    bits.CopyTo(std::span<std::int32_t>(words), 0);
    EXPECT_EQ(words[0], 0x109);

    // Sixteen bits are offered but the shape holds nine, so the second byte reads back as 1.
    bits.FromByteArray(Bytes{255, 255});
    EXPECT_EQ(bits.Count(), 9);
    EXPECT_EQ(bits.ToByteArray(), (Bytes{255, 1}));
    // A short input clears the rest: 5 sets bits 0 and 2, and bits 8 and up become false.
    bits.FromByteArray(Bytes{5});
    EXPECT_EQ(Walk(bits), (std::vector<bool>{true, false, true, false, false, false, false, false, false}));
    EXPECT_THROW(bits.FromByteArray(nullptr), engine::ArgumentNullError);
    EXPECT_THROW(bits.Get(9), engine::ArgumentOutOfRangeError);
}

TEST(FlattenBitArrayTest, ResizeDropsAndAddsFalseBits) {
    FlattenBitArray bits{3, 3};
    bits.FromByteArray(Bytes{255, 255});
    // Cutting to four bits loses the others for good, so growing back to nine gives 0x0F and not
    // 0xFF.
    bits.ResizeRanksLength({2, 2});
    EXPECT_EQ(bits.Count(), 4);
    bits.ResizeRanksLength({3, 3});
    EXPECT_EQ(bits.ToByteArray(), (Bytes{0x0F, 0}));

    FlattenBitArray none;
    EXPECT_EQ(none.Count(), 0);
    EXPECT_TRUE(none.ToByteArray().empty());

    auto e = bits.GetEnumerator();
    bits.Set(1, false);
    EXPECT_THROW(e->MoveNext(), engine::InvalidOperationError);
}

// CopyTo an untyped array: the list takes only an array of its element type; the bit array a bool,
// byte (packed) or 32-bit integer array. Null and too small arrays fail as the typed forms do.
TEST(FlattenCollectionsTest, UntypedCopyToGoesByTheArraysElementType) {
    FlattenCollectionList<int> list{2, 2};
    for (int i = 0; i < 4; ++i)
        list.Set(i, i + 1);
    std::vector<int> ints(5, 0);
    list.CopyTo(UntypedArray(ints), 1);
    EXPECT_EQ(ints, (Ints{0, 1, 2, 3, 4}));
    std::vector<float> floats(4);
    std::vector<int> small(3);
    EXPECT_THROW(list.CopyTo(UntypedArray(floats), 0), engine::InvalidCastError);
    EXPECT_THROW(list.CopyTo(UntypedArray(), 0), engine::ArgumentNullError);
    EXPECT_THROW(list.CopyTo(UntypedArray(small), 0), engine::ArgumentError);

    FlattenBitArray bits{3, 3};
    for (int i : {0, 3, 8})
        bits.Set(i, true);
    bool flags[10] = {};
    // Offset 1 moves bits 0, 3 and 8 to places 1, 4 and 9.
    bits.CopyTo(UntypedArray(std::span<bool>(flags)), 1);
    EXPECT_EQ(std::vector<bool>(flags, flags + 10),
              (std::vector<bool>{false, true, false, false, true, false, false, false, false, true}));
    Bytes packed(2);
    bits.CopyTo(UntypedArray(packed), 0);
    EXPECT_EQ(packed, (Bytes{9, 1}));
    std::vector<std::int32_t> words(1);
    bits.CopyTo(UntypedArray(words), 0);
    EXPECT_EQ(words[0], 0x109);
    std::vector<double> doubles(9);
    // An unsupported element type is an ArgumentError here, where the list throws
    // InvalidCastError.
    EXPECT_THROW(bits.CopyTo(UntypedArray(doubles), 0), engine::ArgumentError);
    EXPECT_THROW(bits.CopyTo(UntypedArray(), 0), engine::ArgumentNullError);
    EXPECT_THROW(bits.CopyTo(UntypedArray(std::span<bool>(flags)), 2), engine::ArgumentError);
}

} // namespace
