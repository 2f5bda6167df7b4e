/*
 * Keeps grid cells in a hash map keyed by local indices, next to a pivot that relates them to
 * world indices and the lowest and highest corner. SetElementAt resolves its key through
 * GetLocalIndices, then erases the cell or stores it and widens the corners; GetElementAt resolves
 * the key the same way and returns a copy. Counting, finding and listing work on a Snapshot, while
 * ToArray and RecalculateBounds walk the map itself under the lock. Removing cells leaves the
 * corners alone, so RecalculateBounds has to run first when ToArray should fit the remaining cells
 * tightly.
 */
#pragma once
// An unbounded two-dimensional grid that stores only the cells holding a value. Every index pair is a
// cell; a cell never written reads as T's default. The bounds grow as cells are written and shrink
// only through RecalculateBounds and Clear.
//
// Choices:
// - Frames: local = world - pivot and world = local + pivot, in every operation (GetLocalIndices,
//   Contains, ToLocalIndices, ToWorldIndices). The neighbourhood queries that work on local indices
//   read them as local indices.
// - One re-entrant lock guards the map, the pivot and the bounds; every operation takes it, also the
//   counting, finding, listing and conversion ones (predicates run under it and may re-enter).
// - CanBeDiscarded: false for value types; for pointer-like T (raw, shared, optional) true when empty.
// - The map's enumeration order is its slot order (see cell_map.h).
// - ToArray of bounds wider than a 32-bit length throws OverflowError.
//
// The neighbourhood queries (neighbour rings, flood searches, borders, nearest searches) are
// declared here and defined in expandable_array_2d_queries.h.

#include "engine/base/error.h"
#include "toolkit/data/collections/null_key.h"
#include "toolkit/data/spatial/array_2d.h"
#include "toolkit/data/spatial/cell_map.h"
#include "toolkit/data/spatial/indices_2d.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Kestrov::CoreExtension::ExpandableCollection {

// A set of indices that enumerates in the order its members were first added.
class IndicesSet {
public:
    bool Add(Indices2D value) {
        // The hash set decides whether a value is new, and the vector is appended only then, so
        // both hold the same members. Adding a, b and a again returns false the third time, and
        // enumeration gives a, b.
        if (!_members.insert(value).second)
            return false;
        _order.push_back(value);
        return true;
    }
    void insert(Indices2D value) { Add(value); }
    bool Contains(Indices2D value) const { return _members.count(value) != 0; }
    std::size_t size() const noexcept { return _order.size(); }
    bool empty() const noexcept { return _order.empty(); }
    // Iterators are const, since changing an element of the vector in place would part it from the
    // hash set.
    auto begin() const { return _order.begin(); }
    auto end() const { return _order.end(); }

private:
    std::unordered_set<Indices2D> _members;
    std::vector<Indices2D> _order;
};

// T has to be default-constructible and copyable: a missing cell is returned as T{}, free map
// slots hold a default pair, and values are handed out as copies.
template <class T>
class ExpandableArray2D {
public:
    using Pair = std::pair<Indices2D, T>;
    using ValueMatch = std::function<bool(const T&)>;
    using IndexMatch = std::function<bool(const Indices2D&)>;
    using PairMatch = std::function<bool(const Indices2D&, const T&)>;

    ExpandableArray2D() = default;
    // NullReferenceError("Input array cannot be null.") for a null array.
    explicit ExpandableArray2D(const Array2D<T>* array) { FromArray(array); }
    // FromArray calls the virtual CanBeDiscarded. During construction that resolves to the version
    // in this class, so an override in a subclass takes no part in this load.
    explicit ExpandableArray2D(const Array2D<T>& array) { FromArray(&array); }
    virtual ~ExpandableArray2D() = default;
    // Deleting the copies rules out implicit moves too; the mutex member could be neither copied
    // nor moved in any case.
    ExpandableArray2D(const ExpandableArray2D&) = delete;
    ExpandableArray2D& operator=(const ExpandableArray2D&) = delete;

    Indices2D Pivot() const {
        Lock lock(_syncRoot);
        return _pivot;
    }
    // Moves the world frame without touching the stored keys. A cell written at world (3, 3) with
    // pivot (0, 0) keeps the key (3, 3), and after SetPivot(1, 1) it is found at world (4, 4).
    void SetPivot(Indices2D value) {
        Lock lock(_syncRoot);
        _pivot = value;
    }
    void SetPivot(std::int32_t x, std::int32_t y) { SetPivot(Indices2D(x, y)); }

    std::int32_t Count() const {
        Lock lock(_syncRoot);
        return static_cast<std::int32_t>(_dictArray.size());
    }

    Indices2D lowestIndicesAbs() const {
        Lock lock(_syncRoot);
        return _lowestIndicesAbs;
    }
    Indices2D highestIndicesAbs() const {
        Lock lock(_syncRoot);
        return _highestIndicesAbs;
    }
    // The difference of two inclusive corners, so one less than the number of cells across. Stored
    // x values from 2 to 5 give 3 here, while ToArray makes that dimension 4 long.
    Indices2D boundSize() const {
        Lock lock(_syncRoot);
        return _highestIndicesAbs - _lowestIndicesAbs;
    }
    Indices2D boundExtendAbs() const { return boundSize() / 2; }
    // The lock is held over both reads so that the corner and the extent belong to the same state;
    // boundExtendAbs locks again inside it, which needs the recursive mutex.
    Indices2D boundCenterAbs() const {
        Lock lock(_syncRoot);
        return _lowestIndicesAbs + boundExtendAbs();
    }

    // The indexer in world indices.
    T operator()(std::int32_t x, std::int32_t y) const { return GetElementAt(x, y, true); }
    void Set(std::int32_t x, std::int32_t y, const T& value) { SetElementAt(x, y, value, true); }

    bool Contains(std::int32_t x, std::int32_t y, bool isWorldIndices = true) const {
        return Contains(Indices2D(x, y), isWorldIndices);
    }
    // Tells a written default from a cell that was never written, which GetElementAt cannot do
    // because both read as T{}.
    bool Contains(Indices2D indices, bool isWorldIndices = true) const {
        Lock lock(_syncRoot);
        const Indices2D key = isWorldIndices ? indices - _pivot : indices;
        return _dictArray.Find(key) != nullptr;
    }

    // The indices pass through unchanged when they are already local. GetElementAt, SetElementAt
    // and RemoveElementAt all find their key through this method, so an override changes which
    // cell they reach.
    virtual Indices2D GetLocalIndices(Indices2D indices, bool isWorldIndices = true) const {
        return isWorldIndices ? ToLocalIndices(indices) : indices;
    }
    virtual Indices2D ToWorldIndices(Indices2D local) const { return local + Pivot(); }
    // Inverse of ToWorldIndices for an unchanged pivot: with pivot (10, 0), world (12, 5) becomes
    // local (2, 5), and adding the pivot gives (12, 5) again.
    virtual Indices2D ToLocalIndices(Indices2D world) const { return world - Pivot(); }

    virtual T GetElementAt(std::int32_t x, std::int32_t y, bool isWorldIndices = true) const {
        return GetElementAt(Indices2D(x, y), isWorldIndices);
    }
    virtual T GetElementAt(Indices2D indices, bool isWorldIndices = true) const {
        Lock lock(_syncRoot);
        const T* found = _dictArray.Find(GetLocalIndices(indices, isWorldIndices));
        // Copied while the lock is held. The pointer from Find must not outlive it, because a
        // later write can grow the map and move its slots, and an erase can shift them.
        return found != nullptr ? *found : T{};
    }

    virtual void SetElementAt(std::int32_t x, std::int32_t y, const T& value, bool isWorldIndices = true) {
        SetElementAt(Indices2D(x, y), value, isWorldIndices);
    }
    // Writing a discardable value removes the cell and leaves the corners as they are. Other
    // values are stored, replacing what was there, and then the corners are adjusted to the local
    // key.
    virtual void SetElementAt(Indices2D indices, const T& value, bool isWorldIndices = true) {
        Lock lock(_syncRoot);
        const Indices2D key = GetLocalIndices(indices, isWorldIndices);
        if (CanBeDiscarded(value)) {
            _dictArray.Erase(key);
            return;
        }
        _dictArray.Set(key, value);
        // The size is read after the store, so 1 means this cell is the only one and both corners
        // collapse onto it instead of stretching from their old place. In an empty grid, writing
        // (5, 5) sets both corners to (5, 5); writing (2, 7) next gives (2, 5) and (5, 7).
        if (_dictArray.size() > 1) {
            _lowestIndicesAbs = Indices2D::Min(_lowestIndicesAbs, key);
            _highestIndicesAbs = Indices2D::Max(_highestIndicesAbs, key);
        } else {
            _lowestIndicesAbs = key;
            _highestIndicesAbs = key;
        }
    }

    virtual void SetElementAreaAt(Indices2D start, const T& value, Indices2D size, bool isWorldIndices = true) {
        SetElementAreaAt(start, value, size.x, size.y, isWorldIndices);
    }
    virtual void SetElementAreaAt(Indices2D start, const T& value, std::int32_t sizeX, std::int32_t sizeY,
                                  bool isWorldIndices = true) {
        // The list already holds local indices, hence the false for each write; passing true would
        // subtract the pivot twice. The pivot is applied once, while the list is built.
        for (const Indices2D& index : GetIndicesByAreaLocal(start, sizeX, sizeY, isWorldIndices))
            SetElementAt(index, value, false);
    }

    // Does nothing for a cell that is not stored. The corners keep their extent even when the
    // removed cell lay on the edge.
    virtual void RemoveElementAt(Indices2D indices, bool isWorldIndices = true) {
        Lock lock(_syncRoot);
        _dictArray.Erase(GetLocalIndices(indices, isWorldIndices));
    }

    std::vector<Indices2D> GetIndicesByAreaLocal(Indices2D start, Indices2D size, bool isWorldIndices = true) const {
        return GetIndicesByAreaLocal(start, size.x, size.y, isWorldIndices);
    }
    // Lists the area row by row with x running fastest, whether or not the cells are stored. With
    // pivot (1, 1), world start (3, 4) and size 2 by 2, the result is (2, 3), (3, 3), (2, 4), (3,
    // 4). A size of zero or less on either axis gives an empty list.
    std::vector<Indices2D> GetIndicesByAreaLocal(Indices2D start, std::int32_t sizeX, std::int32_t sizeY,
                                                 bool isWorldIndices = true) const {
        std::vector<Indices2D> indices;
        if (sizeX <= 0 || sizeY <= 0)
            return indices;
        const Indices2D local = GetLocalIndices(start, isWorldIndices);
        // Widened before multiplying, since 100000 by 100000 already exceeds 32 bits.
        indices.reserve(static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY));
        for (std::int32_t i = 0; i < sizeY; ++i) {
            for (std::int32_t j = 0; j < sizeX; ++j)
                indices.push_back(local + Indices2D(j, i));
        }
        return indices;
    }

    // The first visited key sets both corners, so the old ones have no influence, and later keys
    // only widen them. Without stored cells the visitor does not run and the corners stay as they
    // were.
    void RecalculateBounds() {
        Lock lock(_syncRoot);
        bool first = true;
        _dictArray.ForEach([&](Indices2D key, const T&) {
            if (first) {
                _lowestIndicesAbs = key;
                _highestIndicesAbs = key;
                first = false;
            } else {
                _lowestIndicesAbs = Indices2D::Min(_lowestIndicesAbs, key);
                _highestIndicesAbs = Indices2D::Max(_highestIndicesAbs, key);
            }
        });
    }

    // The predicate runs on the copy made by Snapshot, after that call has released the lock. It
    // may therefore read or write the grid without disturbing this loop, and such writes do not
    // show in the count.
    std::int32_t CountOfValue(const ValueMatch& match) const {
        CheckMatch(match);
        std::int32_t count = 0;
        for (const Pair& pair : Snapshot())
            count += match(pair.second) ? 1 : 0;
        return count;
    }
    std::int32_t CountOfIndices(const IndexMatch& match) const {
        CheckMatch(match);
        std::int32_t count = 0;
        for (const Pair& pair : Snapshot())
            count += match(pair.first) ? 1 : 0;
        return count;
    }
    std::vector<T> FindAllValue(const ValueMatch& match) const {
        CheckMatch(match);
        std::vector<T> found;
        for (const Pair& pair : Snapshot()) {
            if (match(pair.second))
                found.push_back(pair.second);
        }
        return found;
    }
    // Predicates receive local indices and local indices are returned; ToWorldIndices converts
    // them for callers that work in the world frame.
    std::vector<Indices2D> FindAllIndices(const IndexMatch& match) const {
        CheckMatch(match);
        std::vector<Indices2D> found;
        for (const Pair& pair : Snapshot()) {
            if (match(pair.first))
                found.push_back(pair.first);
        }
        return found;
    }
    std::vector<T> ToList() const {
        std::vector<T> values;
        for (const Pair& pair : Snapshot())
            values.push_back(pair.second);
        return values;
    }

    Array2D<T> ToArray() const {
        Lock lock(_syncRoot);
        // Computed in 64 bits because the corners can lie almost the whole 32-bit range apart.
        // Both ends count: x from -2 to 1 gives 1 - (-2) + 1 = 4.
        const auto width = static_cast<std::int64_t>(_highestIndicesAbs.x) - _lowestIndicesAbs.x + 1;
        const auto height = static_cast<std::int64_t>(_highestIndicesAbs.y) - _lowestIndicesAbs.y + 1;
        if (width > std::numeric_limits<std::int32_t>::max() || height > std::numeric_limits<std::int32_t>::max())
            throw engine::OverflowError();
        // Positions without a stored cell keep the T{} that the array starts with. A new or
        // cleared grid has both corners at zero and so yields a 1 by 1 array with a default
        // element.
        Array2D<T> array(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        _dictArray.ForEach([&](Indices2D key, const T& value) {
            // Shifts the lowest corner to index 0, so a cell at x = -2 in bounds starting at -2
            // lands at i = 0. ToArray followed by FromArray therefore does not bring back negative
            // indices.
            const auto i = static_cast<std::int64_t>(key.x) - _lowestIndicesAbs.x;
            const auto j = static_cast<std::int64_t>(key.y) - _lowestIndicesAbs.y;
            // A subclass may have narrowed the bounds; cells outside them are left out.
            if (i >= 0 && i < width && j >= 0 && j < height)
                array(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j)) = value;
        });
        return array;
    }

    // Copies array positions as local indices, without applying the pivot, and skips discardable
    // values. Existing cells are kept, not cleared first.
    void FromArray(const Array2D<T>* array) {
        if (array == nullptr)
            throw engine::NullReferenceError("Input array cannot be null.");
        Lock lock(_syncRoot);
        for (std::int32_t i = array->GetLowerBound(0); i <= array->GetUpperBound(0); ++i) {
            for (std::int32_t j = array->GetLowerBound(1); j <= array->GetUpperBound(1); ++j) {
                const T& value = (*array)(i, j);
                if (CanBeDiscarded(value))
                    continue;
                // The corners widen from their present values, which are zero in a new grid, so
                // the origin stays inside. If (2, 2) is the only element kept from an array, the
                // bounds run from (0, 0) to (2, 2), and ToArray keeps the empty rows before it.
                _lowestIndicesAbs = Indices2D::Min(_lowestIndicesAbs, Indices2D(i, j));
                _highestIndicesAbs = Indices2D::Max(_highestIndicesAbs, Indices2D(i, j));
                // Add throws ArgumentError when the cell is already stored, which ends the load
                // with the cells copied so far in place. Call Clear first to load over old
                // content.
                _dictArray.Add(Indices2D(i, j), value);
            }
        }
    }
    void FromArray(const Array2D<T>& array) { FromArray(&array); }

    // Resets the pivot as well, so world and local indices coincide again until SetPivot is
    // called.
    void Clear() {
        Lock lock(_syncRoot);
        _dictArray.Clear();
        _lowestIndicesAbs = Indices2D::zero;
        _highestIndicesAbs = Indices2D::zero;
        _pivot = Indices2D::zero;
    }

    // The stored (local index, value) pairs in map order, copied under the lock.
    std::vector<Pair> Snapshot() const {
        Lock lock(_syncRoot);
        return _dictArray.Pairs();
    }

    // ---- Neighbourhood queries (expandable_array_2d_queries.h) --------------------------------------

    std::vector<Indices2D> GetNeighborTilesLocal(Indices2D center, bool vertical, bool horizontal, bool diagonal,
                                                 std::int32_t thickness = 1, bool isWorldIndices = true) const;
    std::vector<Indices2D> GetNeighborTilesVerticalLocal(Indices2D center, std::int32_t thickness = 1,
                                                         bool isWorldIndices = true) const {
        return GetNeighborTilesLocal(center, true, false, false, thickness, isWorldIndices);
    }
    std::vector<Indices2D> GetNeighborTilesHorizontalLocal(Indices2D center, std::int32_t thickness = 1,
                                                           bool isWorldIndices = true) const {
        return GetNeighborTilesLocal(center, false, true, false, thickness, isWorldIndices);
    }
    std::vector<Indices2D> GetNeighborTilesDiagonalLocal(Indices2D center, std::int32_t thickness = 1,
                                                         bool isWorldIndices = true) const {
        return GetNeighborTilesLocal(center, false, false, true, thickness, isWorldIndices);
    }

    // Result and visited are caller collections: anything with Add, push_back or insert; visited also
    // answers Contains, count or a linear search.
    template <class Result, class Visited>
    void Advanced_FloodFind(Indices2D start, Result* resultIndices, Visited* alreadyChecked,
                            const ValueMatch& floodMatch, const ValueMatch& findMatch,
                            bool isWorldIndices = true) const;
    // The returned indices are local, even when start is given in world indices.
    std::vector<Indices2D> FloodFind(Indices2D start, const ValueMatch& floodMatch, const ValueMatch& findMatch,
                                     bool isWorldIndices = true) const;
    template <class Result, class Visited>
    void Advanced_FloodFill(Indices2D start, Result* resultIndices, Visited* alreadyChecked, const ValueMatch& match,
                            bool isWorldIndices = true) const;
    std::vector<Indices2D> FloodFill(Indices2D start, const ValueMatch& match, bool isWorldIndices = true) const;

    template <class Inner, class Outer>
    void Advanced_FloodFindBorder(Indices2D start, const ValueMatch& floodMatch, const ValueMatch& floodFindMatch,
                                  Inner* inner, Outer* outer, bool vertical, bool horizontal, bool diagonal,
                                  bool isWorldIndices = true) const;
    std::vector<Indices2D> FloodFindOuterBorder(Indices2D start, const ValueMatch& floodMatch,
                                                const ValueMatch& floodFindMatch, bool vertical, bool horizontal,
                                                bool diagonal, bool isWorldIndices = true) const;

    // Region can be any type a range-based for can walk that yields Indices2D; its cells are read
    // in the frame chosen by isWorldIndices, but the result is local.
    template <class Region>
    std::vector<Indices2D> GetOuterBorder(const Region& region, const PairMatch& match, bool vertical, bool horizontal,
                                          bool diagonal, std::int32_t thickness = 1, bool isWorldIndices = true) const;

    // Unlike the neighbouring queries, start is taken as local unless isWorldIndices is passed as
    // true. The result is local in either case.
    bool FindClosetNeighbor(Indices2D start, Indices2D& result, bool vertical, bool horizontal, bool diagonal,
                            const PairMatch& match, std::int32_t thickness = 1, bool isWorldIndices = false) const;
    bool FindClosetIndicesLocal(Indices2D localStart, Indices2D& result, const ValueMatch& condition,
                                const IndexMatch& coordCondition = {}, std::int32_t maxSizeX = -1,
                                std::int32_t maxSizeY = -1, bool allowDiagonal = false) const;

protected:
    using Lock = std::lock_guard<std::recursive_mutex>;

    // Decides whether writing a value means removing the cell. For int, writing 0 stores a cell
    // and can raise Count; for a shared pointer, writing null erases the cell. An override changes
    // this for SetElementAt and FromArray alike.
    virtual bool CanBeDiscarded(const T& value) const {
        if constexpr (
            std::is_pointer_v<T> || requires { value == nullptr; } || requires { value.has_value(); })
            return Kestrov::detail::IsNullKey(value);
        else
            return false;
    }
    // Moves the corner only; no cell is added or removed. A later SetElementAt may widen or reset
    // it, and RecalculateBounds replaces it as soon as a cell is stored.
    void SetLowestIndicesAbs(Indices2D value) {
        Lock lock(_syncRoot);
        _lowestIndicesAbs = value;
    }
    void SetHighestIndicesAbs(Indices2D value) {
        Lock lock(_syncRoot);
        _highestIndicesAbs = value;
    }
    // Lets a subclass hold the same lock over several calls; the mutex is recursive, so the public
    // methods can still be called meanwhile.
    std::recursive_mutex& SyncRoot() const noexcept { return _syncRoot; }

private:
    // One shared function object, so callers can bind a reference to it without building a
    // std::function for each query.
    static const ValueMatch& AcceptAll() {
        static const ValueMatch all = [](const T&) { return true; };
        return all;
    }
    // Rejects an empty std::function up front, even if the grid has no cells to test. Otherwise
    // the failure would come only at the first call, as std::bad_function_call.
    template <class M>
    static void CheckMatch(const M& match) {
        if (!match)
            throw engine::ArgumentNullError("match");
    }

    Indices2D _pivot;
    // Keys are local indices, which is why changing the pivot needs no rehashing.
    detail::CellMap<T> _dictArray;
    // Both corners are inclusive and in the local frame. They may enclose more than the stored
    // cells, because erasing does not shrink them.
    Indices2D _lowestIndicesAbs;
    Indices2D _highestIndicesAbs;
    // Mutable so that const queries can lock it, and recursive because locked methods call other
    // methods that lock, as SetElementAt does through GetLocalIndices and Pivot.
    mutable std::recursive_mutex _syncRoot;
};

} // namespace Kestrov::CoreExtension::ExpandableCollection

#include "toolkit/data/spatial/expandable_array_2d_queries.h"
