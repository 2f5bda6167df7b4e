#include "toolkit/data/spatial/expandable_array_2d.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Kestrov::CoreExtension::ExpandableCollection;
using Cells = std::vector<Indices2D>;

const auto kAll = [](const int&) { return true; };

TEST(NeighbourhoodQueriesTest, NeighbourRingsListRaysInOrder) {
    ExpandableArray2D<int> grid;
    const Cells ring1 = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    Cells ring2 = ring1;
    ring2.insert(ring2.end(), {{0, 2}, {0, -2}, {-2, 0}, {2, 0}, {-2, 2}, {2, 2}, {-2, -2}, {2, -2}});
    EXPECT_EQ(grid.GetNeighborTilesLocal({0, 0}, true, true, true, 2), ring2);
    EXPECT_EQ(grid.GetNeighborTilesLocal({0, 0}, true, true, true, 0), ring1);
    EXPECT_EQ(grid.GetNeighborTilesLocal({0, 0}, true, true, true, -3), ring1);
    EXPECT_TRUE(grid.GetNeighborTilesLocal({0, 0}, false, false, false).empty());
    EXPECT_EQ(grid.GetNeighborTilesHorizontalLocal({5, 5}), (Cells{{4, 5}, {6, 5}}));
}

TEST(NeighbourhoodQueriesTest, FloodFillWalksDepthFirstUpDownLeftRight) {
    ExpandableArray2D<int> grid;
    for (Indices2D c : Cells{{0, 0}, {0, 1}, {1, 1}, {1, 0}})
        grid.SetElementAt(c, 1);
    EXPECT_EQ(grid.FloodFill({0, 0}, kAll), (Cells{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_TRUE(grid.FloodFill({5, 5}, kAll).empty());
    EXPECT_TRUE(grid.FloodFill({0, 0}, [](const int& v) { return v > 1; }).empty());

    // Corner contact joins nothing; findMatch filters the result but not the walk.
    grid.SetElementAt({2, 2}, 2);
    EXPECT_EQ(grid.FloodFill({2, 2}, kAll), (Cells{{2, 2}}));
    grid.SetElementAt({1, 2}, 5);
    EXPECT_EQ(grid.FloodFind({0, 0}, kAll, [](const int& v) { return v > 1; }), (Cells{{1, 2}, {2, 2}}));
}

// Preorder of the recursive walk on a plus-shaped region with a loop: checks that a cell reached
// first through a deep branch is not listed again from a shallower one.
TEST(NeighbourhoodQueriesTest, FloodOrderMatchesTheRecursiveWalk) {
    ExpandableArray2D<int> grid;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            grid.SetElementAt({x, y}, 1);
    // Recursive order from (0,0): up (0,1) -> up none, down visited, left (-1,1) -> up none, down (-1,0)
    // -> down (-1,-1) -> right (0,-1) -> right (1,-1) -> up (1,0) -> up (1,1).
    EXPECT_EQ(grid.FloodFill({0, 0}, kAll),
              (Cells{{0, 0}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}}));
}

TEST(NeighbourhoodQueriesTest, FloodFillOverAMillionCellLineNeedsNoDeepStack) {
    ExpandableArray2D<int> grid;
    constexpr int kCells = 1'000'000;
    for (int x = 0; x < kCells; ++x)
        grid.SetElementAt({x, 0}, 1);
    const Cells region = grid.FloodFill({0, 0}, kAll);
    ASSERT_EQ(region.size(), static_cast<std::size_t>(kCells));
    EXPECT_EQ(region.front(), Indices2D(0, 0));
    EXPECT_EQ(region.back(), Indices2D(kCells - 1, 0));
}

TEST(NeighbourhoodQueriesTest, BordersOfAFloodedRegion) {
    ExpandableArray2D<int> grid;
    grid.SetElementAt({0, 0}, 1);
    EXPECT_EQ(grid.FloodFindOuterBorder({0, 0}, kAll, kAll, true, true, false),
              (Cells{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}));
    Cells inner;
    grid.Advanced_FloodFindBorder({0, 0}, kAll, kAll, &inner, static_cast<Cells*>(nullptr), true, true, false);
    EXPECT_EQ(inner, (Cells{{0, 0}}));

    // A rejected stored neighbour is outer border as well; cells seen from two found cells are listed once.
    grid.SetElementAt({1, 0}, 1);
    grid.SetElementAt({2, 0}, 9);
    EXPECT_EQ(grid.FloodFindOuterBorder(
                  {0, 0}, [](const int& v) { return v == 1; }, kAll, false, true, false),
              (Cells{{-1, 0}, {2, 0}}));
}

TEST(NeighbourhoodQueriesTest, OuterBorderGrowsPassByPass) {
    ExpandableArray2D<int> grid;
    const auto any = [](const Indices2D&, const int&) { return true; };
    EXPECT_EQ(grid.GetOuterBorder(Cells{{0, 0}, {2, 0}}, any, false, true, false),
              (Cells{{-1, 0}, {1, 0}, {1, 0}, {3, 0}}));
    EXPECT_EQ(grid.GetOuterBorder(Cells{{0, 0}}, any, false, true, false, 2),
              (Cells{{-1, 0}, {1, 0}, {-2, 0}, {2, 0}}));
    // With a pivot the region is given in world indices and the result is local.
    grid.SetPivot(10, 0);
    grid.Set(11, 0, 1);
    const auto stored = [](const Indices2D&, const int& v) { return v == 1; };
    EXPECT_EQ(grid.GetOuterBorder(Cells{{10, 0}}, stored, false, true, false), (Cells{{1, 0}}));
}

TEST(NeighbourhoodQueriesTest, ClosestNeighbourIsFirstInRingOrder) {
    ExpandableArray2D<int> grid;
    grid.SetElementAt({2, 0}, 1);
    grid.SetElementAt({0, -1}, 1);
    Indices2D result(9, 9);
    const auto stored = [](const Indices2D&, const int& v) { return v == 1; };
    EXPECT_TRUE(grid.FindClosetNeighbor({0, 0}, result, true, true, false, stored, 2));
    EXPECT_EQ(result, Indices2D(0, -1));
    EXPECT_FALSE(grid.FindClosetNeighbor(
        {0, 0}, result, true, true, false, [](const Indices2D&, const int&) { return false; }, 2));
    EXPECT_EQ(result, Indices2D(0, 0));
}

TEST(NeighbourhoodQueriesTest, ClosestAlongTheAxes) {
    ExpandableArray2D<int> grid;
    grid.SetElementAt({2, 0}, 1);
    grid.SetElementAt({0, -2}, 1);
    const auto one = [](const int& v) { return v == 1; };
    Indices2D result;
    EXPECT_TRUE(grid.FindClosetIndicesLocal({0, 0}, result, one, {}, 3, 3));
    EXPECT_EQ(result, Indices2D(0, -2)); // equal distance: the earlier candidate
    EXPECT_TRUE(grid.FindClosetIndicesLocal({0, 0}, result, one, [](const Indices2D& i) { return i.x > 0; }));
    EXPECT_EQ(result, Indices2D(2, 0));

    grid.SetElementAt({0, 0}, 1);
    bool coordAsked = false;
    EXPECT_TRUE(grid.FindClosetIndicesLocal({0, 0}, result, one, [&](const Indices2D&) { return coordAsked = true; }));
    EXPECT_FALSE(coordAsked);

    const auto seven = [](const int& v) { return v == 7; };
    EXPECT_FALSE(grid.FindClosetIndicesLocal({0, 0}, result, seven, {}, 2, 2));
    EXPECT_EQ(result, Indices2D(0, 0));
    // Unlimited axes end once the rays have passed the stored cells.
    EXPECT_FALSE(grid.FindClosetIndicesLocal({1, 1}, result, seven));
    EXPECT_EQ(result, Indices2D(1, 1));
}

} // namespace
