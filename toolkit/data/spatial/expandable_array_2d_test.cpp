/*
 * Drives a sparse two-dimensional grid through its public calls and compares counts, bounds,
 * frames and array copies with values worked out by hand. Each test builds its own grid, so no
 * state passes between them. Writes widen the bounds, removals leave them alone until
 * RecalculateBounds, and ToArray sizes its result from them. The last test instead replays one
 * random sequence on the grid and on a std::unordered_map and demands equal contents.
 */
#include "toolkit/data/spatial/expandable_array_2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_map>

namespace {

using namespace Kestrov::CoreExtension::ExpandableCollection;
using Cells = std::vector<Indices2D>;

TEST(ExpandableArray2DTest, BoundsFollowWritesAndShrinkOnlyOnRequest) {
    ExpandableArray2D<int> grid;
    EXPECT_EQ(grid.Count(), 0);
    EXPECT_EQ(grid.GetElementAt(3, 3), 0);
    // The size is highest minus lowest, not a number of cells, so a one-cell grid gives (0, 0) as
    // well.
    EXPECT_EQ(grid.boundSize(), Indices2D(0, 0));

    grid.Set(5, -3, 1);
    EXPECT_EQ(grid.lowestIndicesAbs(), Indices2D(5, -3));
    EXPECT_EQ(grid.highestIndicesAbs(), Indices2D(5, -3));
    EXPECT_EQ(grid.boundCenterAbs(), Indices2D(5, -3));

    grid.Clear();
    // Clear must drop the old bounds too: had (5, -3) stayed, the lowest y below would be -3, not
    // 2.
    grid.Set(2, 2, 1);
    grid.Set(-1, 4, 2);
    // The axes are tracked separately: x = -1 and y = 2 come from different cells, and the corner
    // (-1, 2) itself holds nothing.
    EXPECT_EQ(grid.lowestIndicesAbs(), Indices2D(-1, 2));
    EXPECT_EQ(grid.highestIndicesAbs(), Indices2D(2, 4));
    EXPECT_EQ(grid.boundSize(), Indices2D(3, 2));
    // Half the size, truncated: (3, 2) / 2 gives (1, 1), and lowest (-1, 2) plus that is the
    // centre (0, 3).
    EXPECT_EQ(grid.boundExtendAbs(), Indices2D(1, 1));
    EXPECT_EQ(grid.boundCenterAbs(), Indices2D(0, 3));

    grid.RemoveElementAt({-1, 4});
    EXPECT_EQ(grid.lowestIndicesAbs(), Indices2D(-1, 2));
    grid.RecalculateBounds();
    EXPECT_EQ(grid.lowestIndicesAbs(), Indices2D(2, 2));
    grid.RemoveElementAt({2, 2});
    grid.RecalculateBounds();
    // With no cells left, recalculating keeps the last bounds instead of resetting them to (0, 0).
    EXPECT_EQ(grid.highestIndicesAbs(), Indices2D(2, 2));
    // A value type's default is stored like any other value.
    grid.Set(0, 0, 0);
    EXPECT_EQ(grid.Count(), 1);
}

TEST(ExpandableArray2DTest, NullOfAReferenceTypeRemovesTheCell) {
    ExpandableArray2D<std::shared_ptr<int>> grid;
    grid.SetElementAt({1, 1}, std::make_shared<int>(4));
    grid.SetElementAt({3, 3}, std::make_shared<int>(5));
    grid.SetElementAt({3, 3}, nullptr);
    EXPECT_EQ(grid.Count(), 1);
    EXPECT_FALSE(grid.Contains(3, 3));
    EXPECT_EQ(grid.highestIndicesAbs(), Indices2D(3, 3));
}

// One frame convention: local = world - pivot everywhere.
TEST(ExpandableArray2DTest, PivotShiftsWorldIndicesTheSameWayInEveryOperation) {
    ExpandableArray2D<int> grid;
    grid.SetPivot(4, 4);
    // Indices are world ones by default, so this lands on local (5, 6) - (4, 4) = (1, 2); a last
    // argument of false selects local.
    grid.Set(5, 6, 7);
    EXPECT_TRUE(grid.Contains(1, 2, false));
    EXPECT_TRUE(grid.Contains(5, 6));
    EXPECT_EQ(grid.GetLocalIndices({5, 6}), Indices2D(1, 2));
    EXPECT_EQ(grid.ToLocalIndices({5, 6}), Indices2D(1, 2));
    EXPECT_EQ(grid.ToWorldIndices(grid.GetLocalIndices({5, 6})), Indices2D(5, 6));
    EXPECT_EQ(grid.GetElementAt(1, 2, false), 7);
    grid.Clear();
    EXPECT_EQ(grid.Pivot(), Indices2D(0, 0));
}

TEST(ExpandableArray2DTest, AreaWritesRowByRow) {
    ExpandableArray2D<int> grid;
    // The extent is 3 along x and 2 along y, with x advancing fastest.
    EXPECT_EQ(grid.GetIndicesByAreaLocal({1, 1}, 3, 2, false), (Cells{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
    grid.SetElementAreaAt({1, 1}, 9, {3, 2});
    EXPECT_EQ(grid.Count(), 6);
    // A zero extent on one axis writes nothing, whatever the other is.
    grid.SetElementAreaAt({0, 0}, 1, 0, 5);
    EXPECT_EQ(grid.Count(), 6);
}

TEST(ExpandableArray2DTest, ToArrayCoversTheBounds) {
    ExpandableArray2D<int> grid;
    // Each length is the bound size plus one, so even an empty grid yields length 1 here.
    EXPECT_EQ(grid.ToArray().Length(0), 1);
    grid.Set(0, 0, 1);
    grid.Set(2, 1, 2);
    Array2D<int> a = grid.ToArray();
    ASSERT_EQ(a.Length(0), 3);
    ASSERT_EQ(a.Length(1), 2);
    EXPECT_EQ(a(0, 0), 1);
    EXPECT_EQ(a(2, 1), 2);
    EXPECT_EQ(a(1, 0), 0);

    ExpandableArray2D<int> negative;
    negative.Set(-2, -2, 1);
    negative.Set(-1, -1, 2);
    Array2D<int> b = negative.ToArray();
    EXPECT_EQ(b.Length(0), 2);
    // The lowest corner maps to array index (0, 0), so the cell (-1, -1) lands at (-1, -1) - (-2,
    // -2) = (1, 1).
    EXPECT_EQ(b(1, 1), 2);
}

TEST(ExpandableArray2DTest, FromArrayRoundTripsAndSkipsDiscardableCells) {
    Array2D<int> source(3, 2);
    // Each cell gets a distinct value, such as 21 at (2, 1), so swapped axes would fail the round
    // trip.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            source(i, j) = i * 10 + j;
    ExpandableArray2D<int> grid(source);
    EXPECT_EQ(grid.Count(), 6);
    EXPECT_EQ(grid.highestIndicesAbs(), Indices2D(2, 1));
    EXPECT_EQ(grid.ToArray(), source);
    EXPECT_THROW(grid.FromArray(source), engine::ArgumentError); // cells already held

    Array2D<std::shared_ptr<int>> sparse(3, 2);
    sparse(2, 1) = std::make_shared<int>(1);
    ExpandableArray2D<std::shared_ptr<int>> fromSparse(sparse);
    EXPECT_EQ(fromSparse.Count(), 1);
    // The bounds span the whole source, null cells included, though only (2, 1) is stored.
    EXPECT_EQ(fromSparse.lowestIndicesAbs(), Indices2D(0, 0));
    EXPECT_EQ(fromSparse.highestIndicesAbs(), Indices2D(2, 1));
    try {
        fromSparse.FromArray(nullptr);
        FAIL();
    } catch (const engine::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Input array cannot be null.");
    }
}

TEST(ExpandableArray2DTest, CountingAndFinding) {
    ExpandableArray2D<int> grid;
    grid.Set(0, 0, 1);
    grid.Set(1, 0, 2);
    grid.Set(0, 5, 3);
    EXPECT_EQ(grid.CountOfValue([](const int& v) { return v > 1; }), 2);
    EXPECT_EQ(grid.CountOfIndices([](const Indices2D& i) { return i.y == 0; }), 2);
    Cells found = grid.FindAllIndices([](const Indices2D& i) { return i.x == 0; });
    // Sorting keeps the test independent of the order in which the grid visits its cells; x is 0
    // in both, so y decides.
    std::sort(found.begin(), found.end(), [](Indices2D a, Indices2D b) { return a.y < b.y; });
    EXPECT_EQ(found, (Cells{{0, 0}, {0, 5}}));
    std::vector<int> values = grid.ToList();
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
}

// The storage against a reference map under a random mix of writes, overwrites and removals
// (exercises probing and backward-shift deletion through many table growths).
TEST(ExpandableArray2DTest, StorageAgreesWithAReferenceMap) {
    ExpandableArray2D<int> grid;
    std::unordered_map<Indices2D, int> reference;
    std::mt19937 random(7);
    // This allows 81 * 81 = 6561 cells against 20000 steps, so overwrites and removals of held
    // cells are bound to occur.
    std::uniform_int_distribution<int> coordinate(-40, 40);
    for (int step = 0; step < 20000; ++step) {
        const Indices2D at(coordinate(random), coordinate(random));
        if (step % 3 == 0) {
            grid.RemoveElementAt(at);
            reference.erase(at);
        } else {
            grid.SetElementAt(at, step);
            reference[at] = step;
        }
    }
    ASSERT_EQ(grid.Count(), static_cast<std::int32_t>(reference.size()));
    // The scan goes one past the drawn range on each side, so cells that were never written are
    // probed too.
    for (int x = -41; x <= 41; ++x) {
        for (int y = -41; y <= 41; ++y) {
            auto it = reference.find({x, y});
            ASSERT_EQ(grid.Contains(x, y), it != reference.end());
            if (it != reference.end()) {
                ASSERT_EQ(grid.GetElementAt(x, y), it->second);
            }
        }
    }
}

} // namespace
