/*
 * Pins down the coordinate arithmetic, range errors, overflow refusal and enumeration of the shape
 * types. Most cases use lengths 2, 3, 4, whose running products 2, 6, 24 make the expected indices
 * easy to work out by hand. Several tests change one shape step by step, so their later
 * expectations depend on the order of the earlier calls.
 */
#include "engine/base/error.h"
#include "toolkit/data/flatten/flatten_array_ranks.h"
#include "toolkit/data/flatten/flatten_array_ranks_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Kestrov::Utilities::Collection;
using Ints = std::vector<std::int32_t>;

TEST(FlattenArrayRanksTest, ConvertsBothWaysFirstRankFastest) {
    FlattenArrayRanks shape{2, 3, 4};
    EXPECT_EQ(shape.Count(), 24);
    struct Case {
        Ints coordinates;
        std::int32_t flat;
    };
    // The first row is 1 + 2 * 2 + 3 * 6 = 23. Missing coordinates count as 0, and a fourth one
    // has no rank to apply to and is ignored.
    const Case cases[] = {{{1, 2, 3}, 23}, {{1}, 1}, {{1, 2, 3, 99}, 23}, {{0, 1}, 2}, {{1, 2, 0}, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flat);
        EXPECT_EQ(shape.GetFlattenIndex(c.coordinates), c.flat);
    }
    EXPECT_EQ(shape.GetRankedIndices(23), (Ints{1, 2, 3}));
    EXPECT_EQ(shape.GetRankedIndices(5), (Ints{1, 2, 0}));
    engine::Vector2Int v2;
    shape.GetRankedIndices(23, v2);
    EXPECT_EQ(v2, engine::Vector2Int(1, 2));
    // Fractions are cut off, not rounded: (1.9, 2.9) becomes (1, 2), so 1 + 2 * 2 = 5. Rounding
    // would give (2, 3), outside both ranks.
    EXPECT_EQ(shape.GetFlattenIndex(engine::Vector2(1.9f, 2.9f)), 5);
}

TEST(FlattenArrayRanksTest, CoordinatesOutsideTheirRank) {
    FlattenArrayRanks shape{2, 3, 4};
    // Caught by hand because the message is checked as well as the type.
    try {
        shape.GetFlattenIndex(Ints{1, 3});
        FAIL();
    } catch (const engine::IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Invalid coordinate expected: index 1, expected [0, 2], got 3 instead");
    }
    EXPECT_EQ(shape.GetFlattenIndex(Ints{1, 3}, false), -1);
    EXPECT_FALSE(shape.ContainsIndices(Ints{1, 3}));
    // NaN and infinity have no integer value; they must answer false and not throw.
    EXPECT_FALSE(shape.ContainsIndices(engine::Vector2(std::nanf(""), 0.0f)));
    EXPECT_FALSE(shape.ContainsIndices(engine::Vector2(std::numeric_limits<float>::infinity(), 0.0f)));
    try {
        shape.GetRankedIndices(24);
        FAIL();
    } catch (const engine::IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Parameter: flattenIndex");
    }

    // With no ranks there is no coordinate to reject, so the result is -1 even when errors are
    // requested. The reverse direction still throws, as no flat index is below a count of 0.
    FlattenArrayRanks none;
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.GetFlattenIndex(Ints{0}, true), -1);
    EXPECT_THROW(none.GetRankedIndices(0), engine::IndexOutOfRangeError);
}

TEST(FlattenArrayRanksTest, ChangingRanksKeepsTheProducts) {
    FlattenArrayRanks shape{2, 3, 4};
    shape.SetRankLength(1, 5);
    EXPECT_EQ(shape.Count(), 40);
    // The third rank's step is the product of the first two lengths, so it follows the change: 2 *
    // 5 = 10.
    EXPECT_EQ(shape.GetFlattenIndex(Ints{0, 0, 1}), 10);
    shape.SetRankLength(2, 1);
    EXPECT_EQ(shape.Count(), 10);
    shape.ResizeRanksLength(Ints{2, 3});
    shape.AddNewRank(2);
    EXPECT_EQ(shape.Count(), 12);
    shape.ResizeRanksLength(Ints{2, 3, 4});
    shape.RemoveFirtRank();
    EXPECT_EQ(shape.GetAllRankLengths(), (Ints{3, 4}));
    EXPECT_EQ(shape.Count(), 12);
    // Removing the only rank must give a count of 0, not the 1 of an empty product.
    shape.ResizeRanksLength(Ints{5});
    shape.RemoveLastRank();
    EXPECT_EQ(shape.Count(), 0);
    EXPECT_THROW(shape.RemoveLastRank(), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(shape.GetRankLength(0), engine::ArgumentOutOfRangeError);
}

// Products that leave the 32-bit range are refused, whichever change would make them.
TEST(FlattenArrayRanksTest, OverflowingProductsAreRefused) {
    // The zero in the middle holds the product at 0. Removing it or setting it to 1 would expose
    // 65536 * 65536 = 2^32, so both changes must fail.
    FlattenArrayRanks shape{65536, 0, 65536};
    EXPECT_EQ(shape.Count(), 0);
    EXPECT_THROW(shape.RemoveRank(1), engine::OverflowError);
    EXPECT_THROW(shape.SetRankLength(1, 1), engine::OverflowError);
    EXPECT_EQ(shape.GetAllRankLengths(), (Ints{65536, 0, 65536}));
    // 46341 squared is 2147488281, just above the 32-bit maximum of 2147483647.
    EXPECT_THROW(FlattenArrayRanks({46341, 46341}), engine::OverflowError);
    FlattenArrayRanks3D three;
    // 2048 * 2048 * 1024 is 2^32, which would wrap to 0 if it were not checked.
    EXPECT_THROW(three.ResizeRanksLength(engine::Vector3Int(2048, 2048, 1024)), engine::OverflowError);
    EXPECT_EQ(three.Count(), 0);
}

TEST(FlattenArrayRanksTest, RankLengthsOut) {
    FlattenArrayRanks shape{2, 3, 4};
    // The 9 shows whether existing content survives: it stays by default and goes when clearing is
    // requested.
    Ints out{9};
    shape.GetAllRankLengthsNoAlloc(out);
    EXPECT_EQ(out, (Ints{9, 2, 3, 4}));
    shape.GetAllRankLengthsNoAlloc(out, true);
    EXPECT_EQ(out, (Ints{2, 3, 4}));
    FlattenArrayRanks one{7};
    engine::Vector3Int v;
    one.GetAllRankLengths(v);
    EXPECT_EQ(v, engine::Vector3Int(7, 0, 0));
}

TEST(FlattenArrayRanks3DTest, SequencesRaiseNegativesToZero) {
    FlattenArrayRanks3D empty(engine::Vector3Int(-1, 2, 3));
    EXPECT_EQ(empty.GetAllRankLengths(), engine::Vector3Int(0, 2, 3));
    EXPECT_EQ(empty.Count(), 0);

    FlattenArrayRanks3D shape(engine::Vector3Int(2, 3, 4));
    // The sequence form raises -1 to 0, giving 0 + 1 * 2 + 1 * 6 = 8, while ContainsIndices on the
    // next line takes the -1 as it is and answers false.
    EXPECT_EQ(shape.GetFlattenIndex(Ints{-1, 1, 1}), 8);
    EXPECT_FALSE(shape.ContainsIndices(engine::Vector3Int(-1, 1, 1)));
    EXPECT_EQ(shape.GetFlattenIndex(engine::Vector2Int(1, 2)), 5);
    EXPECT_EQ(shape.GetRankedIndice(23), engine::Vector3Int(1, 2, 3));
    EXPECT_THROW(shape.GetRankedIndice(24), engine::IndexOutOfRangeError);
    EXPECT_THROW(shape.SetRankLength(3, 1), engine::IndexOutOfRangeError);

    // A two-component vector gets z = 0, which needs a third length of at least 1, so even (0, 0)
    // fails here.
    FlattenArrayRanks3D flat(engine::Vector3Int(2, 3, 0));
    EXPECT_THROW(flat.GetFlattenIndex(engine::Vector2Int(0, 0)), engine::IndexOutOfRangeError);
}

// The shape enumerates its rank lengths in order; a change of the ranks fails a walk begun before it,
// a refused change does not.
TEST(FlattenArrayRanksTest, EnumerationYieldsTheLengthsAndFailsAfterAChange) {
    FlattenArrayRanks shape{2, 3, 4};
    Ints seen;
    for (std::int32_t length : shape)
        seen.push_back(length);
    EXPECT_EQ(seen, (Ints{2, 3, 4}));
    FlattenArrayRanks none;
    EXPECT_TRUE(none.begin() == none.end());

    auto walk = shape.GetEnumerator();
    ASSERT_TRUE(walk->MoveNext());
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(walk->Current(), 3);
    walk->Reset();
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(walk->Current(), 2);
    // The new product overflows, so the shape is unchanged and the walk may continue.
    EXPECT_THROW(shape.AddNewRank(std::numeric_limits<std::int32_t>::max()), engine::OverflowError);
    EXPECT_TRUE(walk->MoveNext());
    shape.SetRankLength(1, 5);
    EXPECT_THROW(walk->MoveNext(), engine::InvalidOperationError);
    EXPECT_THROW(walk->Reset(), engine::InvalidOperationError);
    // The body runs once and appends the first length, 2; the next step of the loop then throws.
    // The single trailing 2 in the lengths below confirms that.
    EXPECT_THROW(
        {
            for (std::int32_t length : shape)
                shape.AddNewRank(length);
        },
        engine::InvalidOperationError);
    EXPECT_EQ(shape.GetAllRankLengths(), (Ints{2, 5, 4, 2}));
}

} // namespace
