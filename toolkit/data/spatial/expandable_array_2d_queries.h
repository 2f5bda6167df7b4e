/*
 * Answers questions about cells near a start cell or region and returns local indices whichever
 * frame the input used. GetNeighborTilesLocal supplies the offsets for the border, ring and
 * nearest-neighbour queries, while Advanced_FloodFind is the one walk behind the fill, find and
 * flood border methods. FindClosetIndicesLocal works alone, stepping outward along the two axes.
 * The flood enters only stored cells, whereas the other queries also look at unwritten ones, which
 * read as T's default.
 */
#pragma once
// The neighbourhood queries of ExpandableArray2D: neighbour rings, flood searches, region borders,
// rings grown from a region and nearest searches. They read cells through Contains, GetElementAt and
// GetLocalIndices and never write cells.
//
// Choices:
// - The flood walk keeps the depth-first preorder (up, down, left, right) on an explicit stack, so
//   its depth is not limited by the call stack: a cell is tested when it is popped, exactly when the
//   recursive walk would have reached it.
// - GetOuterBorder takes the region in the caller's frame (isWorldIndices), turns it into local
//   indices once, and works in local indices from there (neighbours and values alike).
// - FindClosetIndicesLocal reads local indices. An unlimited axis (negative limit) grows until its
//   step reaches one cell beyond the stored bounds on both sides, so a search without any candidate
//   ends with false instead of running for ever; allowDiagonal changes nothing.

#include "foundation/collections/collection_extentions.h"

#include <algorithm>
#include <unordered_set>

namespace Kestrov::CoreExtension::ExpandableCollection {

namespace detail {

// The order of the tests matters: a vector also has insert, but with a position argument, so
// push_back is tried first, and insert is left for sets.
template <class C>
void AddIndex(C& collection, Indices2D value) {
    if constexpr (requires { collection.Add(value); })
        collection.Add(value);
    else if constexpr (requires { collection.push_back(value); })
        collection.push_back(value);
    else
        collection.insert(value);
}

// Collections with neither Contains nor count are searched from front to back. As a flood's
// visited collection, a vector therefore costs a scan for each stored cell popped, so large floods
// should pass a set.
template <class C>
bool HasIndex(const C& collection, Indices2D value) {
    if constexpr (requires { collection.Contains(value); })
        return collection.Contains(value);
    else if constexpr (requires { collection.count(value); })
        return collection.count(value) != 0;
    else
        return std::find(collection.begin(), collection.end(), value) != collection.end();
}

} // namespace detail

// Lists cells by distance step, and within a step up, down, left, right, then the four diagonals.
// Cells are listed whether or not they are stored. FindClosetNeighbor depends on this order, since
// it takes the first match.
template <class T>
std::vector<Indices2D> ExpandableArray2D<T>::GetNeighborTilesLocal(Indices2D center, bool vertical, bool horizontal,
                                                                   bool diagonal, std::int32_t thickness,
                                                                   bool isWorldIndices) const {
    Lock lock(_syncRoot);
    // Zero or a negative thickness counts as 1.
    thickness = std::max(thickness, 1);
    const Indices2D c = GetLocalIndices(center, isWorldIndices);
    std::vector<Indices2D> result;
    if (!vertical && !horizontal && !diagonal)
        return result;
    // Each step adds cells on the chosen arms only, not a filled square: with all three flags and
    // thickness 2 the result has 8 + 8 = 16 cells, not the 24 around the centre.
    for (std::int32_t i = 1; i <= thickness; ++i) {
        if (vertical) {
            result.push_back(c + Indices2D::up * i);
            result.push_back(c + Indices2D::down * i);
        }
        if (horizontal) {
            result.push_back(c + Indices2D::left * i);
            result.push_back(c + Indices2D::right * i);
        }
        if (diagonal) {
            result.push_back(c + Indices2D::up * i + Indices2D::left * i);
            result.push_back(c + Indices2D::up * i + Indices2D::right * i);
            result.push_back(c + Indices2D::down * i + Indices2D::left * i);
            result.push_back(c + Indices2D::down * i + Indices2D::right * i);
        }
    }
    return result;
}

// Walks from start in the caller's frame but records local indices in both collections. Cells
// already in alreadyChecked act as walls, so a caller can pass the same collection to several
// floods to keep them from overlapping. A cell that passes floodMatch is walked through even if
// findMatch rejects it, and is then left out of the result.
template <class T>
template <class Result, class Visited>
void ExpandableArray2D<T>::Advanced_FloodFind(Indices2D start, Result* resultIndices, Visited* alreadyChecked,
                                              const ValueMatch& floodMatch, const ValueMatch& findMatch,
                                              bool isWorldIndices) const {
    if (resultIndices == nullptr)
        throw engine::ArgumentNullError("resultIndices");
    if (alreadyChecked == nullptr)
        throw engine::ArgumentNullError("alreadyChecked");
    CheckMatch(floodMatch);
    CheckMatch(findMatch);
    // Kept in the caller's frame; a step to a neighbour is the same offset in both frames.
    std::vector<Indices2D> pending{start};
    while (!pending.empty()) {
        const Indices2D cell = pending.back();
        pending.pop_back();
        // Unwritten cells end the walk, which keeps it finite on an unbounded grid. If start
        // itself is not stored, the result stays empty.
        if (!Contains(cell, isWorldIndices))
            continue;
        const Indices2D local = GetLocalIndices(cell, isWorldIndices);
        // Cells are marked when accepted, not when pushed, so one cell can wait on the stack
        // several times; this drops the later copies. With two adjacent matching cells a and b, b
        // pushes a again and it is skipped here.
        if (detail::HasIndex(*alreadyChecked, local))
            continue;
        const T value = GetElementAt(cell, isWorldIndices);
        // A rejected cell is not marked: another neighbour may test it again.
        if (!floodMatch(value))
            continue;
        if (findMatch(value))
            detail::AddIndex(*resultIndices, local);
        detail::AddIndex(*alreadyChecked, local);
        // Pushed in reverse so that up is walked first, then down, left, right.
        pending.push_back(cell + Indices2D::right);
        pending.push_back(cell + Indices2D::left);
        pending.push_back(cell + Indices2D::down);
        pending.push_back(cell + Indices2D::up);
    }
}

// The visited set lives for this call only, so each call starts afresh. The result is in walk
// order, without duplicates.
template <class T>
std::vector<Indices2D> ExpandableArray2D<T>::FloodFind(Indices2D start, const ValueMatch& floodMatch,
                                                       const ValueMatch& findMatch, bool isWorldIndices) const {
    std::vector<Indices2D> result;
    std::unordered_set<Indices2D> visited;
    Advanced_FloodFind(start, &result, &visited, floodMatch, findMatch, isWorldIndices);
    return result;
}

// A fill is a find whose second predicate accepts everything, so each cell walked through is also
// reported.
template <class T>
template <class Result, class Visited>
void ExpandableArray2D<T>::Advanced_FloodFill(Indices2D start, Result* resultIndices, Visited* alreadyChecked,
                                              const ValueMatch& match, bool isWorldIndices) const {
    Advanced_FloodFind(start, resultIndices, alreadyChecked, match, AcceptAll(), isWorldIndices);
}

template <class T>
std::vector<Indices2D> ExpandableArray2D<T>::FloodFill(Indices2D start, const ValueMatch& match,
                                                       bool isWorldIndices) const {
    return FloodFind(start, match, AcceptAll(), isWorldIndices);
}

// Floods first, then looks at the direct neighbours of each found cell. Inner receives found cells
// with at least one neighbour outside the found set, and outer receives those outside neighbours.
// A cell that was walked through but rejected by floodFindMatch counts as outside. Either
// collection may be null, and with both null no flood is run.
template <class T>
template <class Inner, class Outer>
void ExpandableArray2D<T>::Advanced_FloodFindBorder(Indices2D start, const ValueMatch& floodMatch,
                                                    const ValueMatch& floodFindMatch, Inner* inner, Outer* outer,
                                                    bool vertical, bool horizontal, bool diagonal,
                                                    bool isWorldIndices) const {
    if (inner == nullptr && outer == nullptr)
        return;
    IndicesSet found;
    std::unordered_set<Indices2D> visited;
    Advanced_FloodFind(start, &found, &visited, floodMatch, floodFindMatch, isWorldIndices);
    // Shared by all found cells so that an outer cell is reported once. For found cells (0, 0),
    // (1, 0) and (0, 1) with straight neighbours, (1, 1) touches two of them but is added a single
    // time.
    std::unordered_set<Indices2D> seen;
    for (const Indices2D& b : found) {
        std::unordered_set<Indices2D> own;
        // The found cells are already local, hence the false.
        for (const Indices2D& n : GetNeighborTilesLocal(b, vertical, horizontal, diagonal, 1, false)) {
            if (found.Contains(n) || own.count(n) != 0)
                continue;
            // Recorded before the test against seen, so a cell whose outside neighbours were all
            // reported earlier still counts as inner.
            own.insert(n);
            if (!seen.insert(n).second)
                continue;
            // Without an outer collection, one outside neighbour is enough to settle that b
            // belongs to inner.
            if (outer == nullptr)
                break;
            detail::AddIndex(*outer, n);
        }
        if (!own.empty() && inner != nullptr)
            detail::AddIndex(*inner, b);
    }
}

template <class T>
std::vector<Indices2D> ExpandableArray2D<T>::FloodFindOuterBorder(Indices2D start, const ValueMatch& floodMatch,
                                                                  const ValueMatch& floodFindMatch, bool vertical,
                                                                  bool horizontal, bool diagonal,
                                                                  bool isWorldIndices) const {
    // Held over the flood and the neighbour pass, so both see the same cells. The predicates run
    // under the lock and may call back into the grid from the same thread.
    Lock lock(_syncRoot);
    std::vector<Indices2D> outer;
    Advanced_FloodFindBorder(start, floodMatch, floodFindMatch, static_cast<std::vector<Indices2D>*>(nullptr), &outer,
                             vertical, horizontal, diagonal, isWorldIndices);
    return outer;
}

// Grows outward from the region by one layer per pass. Only cells accepted by match join the
// result and the next frontier, so growth does not continue through a rejected cell. The region's
// own cells are never reported.
template <class T>
template <class Region>
std::vector<Indices2D> ExpandableArray2D<T>::GetOuterBorder(const Region& region, const PairMatch& match, bool vertical,
                                                            bool horizontal, bool diagonal, std::int32_t thickness,
                                                            bool isWorldIndices) const {
    CheckMatch(match);
    Lock lock(_syncRoot);
    const std::int32_t passes = std::max(thickness, 1);
    std::vector<Indices2D> result;
    std::unordered_set<Indices2D> known;
    IndicesSet frontier;
    for (const Indices2D& cell : region) {
        const Indices2D local = GetLocalIndices(cell, isWorldIndices);
        // Known blocks region cells from being reported, while the frontier holds the cells to
        // grow from; repeated cells in the region collapse in both.
        known.insert(local);
        frontier.Add(local);
    }
    for (std::int32_t pass = 0; pass < passes; ++pass) {
        IndicesSet next;
        for (const Indices2D& b : frontier) {
            for (const Indices2D& m : GetNeighborTilesLocal(b, vertical, horizontal, diagonal, 1, false)) {
                if (known.count(m) != 0)
                    continue;
                // The predicate gets the local index and the value, which is T{} for an unwritten
                // cell, so a border through empty space can be asked for.
                if (match(m, GetElementAt(m, false))) {
                    result.push_back(m);
                    // The result may list a cell twice, but next keeps it once, so the following
                    // pass does not expand it again.
                    next.Add(m);
                }
            }
        }
        // Known grows only when the pass ends: a cell two frontier cells reach is listed for each.
        CoreExtension::CollectionExtentions::AddRange(known, result);
        // The next pass grows only from the cells just accepted. If there were none, the remaining
        // passes have nothing to visit.
        frontier = std::move(next);
    }
    return result;
}

// Returns the first neighbour that match accepts, going through the steps outward and, within a
// step, in the order of GetNeighborTilesLocal.
template <class T>
bool ExpandableArray2D<T>::FindClosetNeighbor(Indices2D start, Indices2D& result, bool vertical, bool horizontal,
                                              bool diagonal, const PairMatch& match, std::int32_t thickness,
                                              bool isWorldIndices) const {
    CheckMatch(match);
    for (const Indices2D& n : GetNeighborTilesLocal(start, vertical, horizontal, diagonal, thickness, isWorldIndices)) {
        if (match(n, GetElementAt(n, false))) {
            result = n;
            return true;
        }
    }
    // Zero is also a valid cell, so callers must go by the return value and not by the result.
    result = Indices2D::zero;
    return false;
}

// Looks along the two axes through the start, at most four cells per pass, and not at the cells
// between the axes. Values are read from unwritten cells too, so condition can be used to look for
// an empty place.
template <class T>
bool ExpandableArray2D<T>::FindClosetIndicesLocal(Indices2D localStart, Indices2D& result, const ValueMatch& condition,
                                                  const IndexMatch& coordCondition, std::int32_t maxSizeX,
                                                  std::int32_t maxSizeY, bool /*allowDiagonal*/) const {
    CheckMatch(condition);
    result = localStart;
    if (condition(GetElementAt(localStart, false)))
        return true;
    // An unlimited axis stops one step past the farthest stored bound from the start.
    const auto reach = [](std::int32_t from, std::int32_t low, std::int32_t high) {
        // Widened to 64 bits so that neither the differences nor their absolute values overflow.
        // From 3 with bounds 0 to 10 the span is max(7, 3) + 1 = 8; from 12 it is max(2, 12) + 1 =
        // 13.
        const std::int64_t span = std::max(std::abs(static_cast<std::int64_t>(high) - from),
                                           std::abs(static_cast<std::int64_t>(from) - low)) +
                                  1;
        return static_cast<std::int32_t>(std::min<std::int64_t>(span, std::numeric_limits<std::int32_t>::max()));
    };
    const Indices2D low = lowestIndicesAbs();
    const Indices2D high = highestIndicesAbs();
    // A limit of 0 keeps this axis at the start cell, and a negative one means unlimited.
    const std::int32_t limitX = maxSizeX >= 0 ? maxSizeX : reach(localStart.x, low.x, high.x);
    const std::int32_t limitY = maxSizeY >= 0 ? maxSizeY : reach(localStart.y, low.y, high.y);
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (;;) {
        // Both distances grow together until each meets its own limit. With limitX 2 and limitY 4
        // the passes use (x, y) = (1, 1), (2, 2), (2, 3), (2, 4), after which the search gives up.
        if (y < limitY)
            ++y;
        if (x < limitX)
            ++x;
        const Indices2D candidates[4] = {localStart + Indices2D(0, y), localStart + Indices2D(0, -y),
                                         localStart + Indices2D(-x, 0), localStart + Indices2D(x, 0)};
        bool found = false;
        double best = 0.0;
        for (const Indices2D& candidate : candidates) {
            if (!condition(GetElementAt(candidate, false)))
                continue;
            if (coordCondition && !coordCondition(candidate))
                continue;
            const double distance = Indices2D::SquareDistance(candidate, localStart);
            // The strict comparison keeps the earlier candidate on a tie, so at equal distance (0,
            // y) wins over (0, -y), then (-x, 0), then (x, 0).
            if (!found || distance < best) {
                found = true;
                best = distance;
                result = candidate;
            }
        }
        if (found)
            return true;
        // Tested after the candidates, so the cells at the limits are still examined.
        if (y >= limitY && x >= limitX) {
            result = localStart;
            return false;
        }
    }
}

} // namespace Kestrov::CoreExtension::ExpandableCollection
