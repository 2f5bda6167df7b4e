/*
 * Supplies the coordinate overloads, so that a storage class has to provide little more than
 * access by flat index, the count, copying and enumeration. A vector argument is turned into a
 * list of coordinates, passed to the virtual span overload, converted by the shape and handed to
 * the virtual flat accessor. Overriding the span or flat form therefore also affects the vector
 * forms. The shape knows nothing of the store, so a derived class must refit its elements whenever
 * the lengths change.
 */
#pragma once
// A multi-dimensional block of elements kept in one flat store, addressed by flat index or by
// coordinates through the shape the collection owns. Coordinate forms compute the flat index under
// the shape's lock only, then reach the flat accessors, which take the collection's lock: the order
// is always the collection's lock, then the shape's.
//
// Choices:
// - The indexer is Get/Set (a C++ operator[] cannot check a write).
// - Enumeration is an Enumerator that fails with InvalidOperationError once the collection changed
//   after it was made, and with NotSupportedError on Reset.

#include "engine/base/error.h"
#include "toolkit/data/flatten/flatten_array_ranks.h"
#include "toolkit/data/flatten/flatten_enumerator.h"
#include "toolkit/data/flatten/untyped_array.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Kestrov::Utilities::Collection {

template <class T>
class FlattenCollection {
public:
    // Virtual so that a collection can be deleted through a pointer to this base.
    virtual ~FlattenCollection() = default;
    FlattenCollection(const FlattenCollection&) = delete;
    FlattenCollection& operator=(const FlattenCollection&) = delete;

    // Implementations must reject a negative index too: a shape without ranks converts coordinates
    // to -1 instead of throwing.
    virtual T Get(std::int32_t index) const = 0;
    virtual void Set(std::int32_t index, T value) = 0;
    // The conversion and the access are two separate steps. A caller that needs both to see the
    // same shape while other threads may resize holds SyncRoot around the call.
    virtual T Get(std::span<const std::int32_t> coordinates) const { return Get(rank.GetFlattenIndex(coordinates)); }
    virtual void Set(std::span<const std::int32_t> coordinates, T value) {
        Set(rank.GetFlattenIndex(coordinates), std::move(value));
    }
    virtual T Get(const engine::Vector2Int& v) const { return Get(Coordinates(v)); }
    virtual void Set(const engine::Vector2Int& v, T value) { Set(Coordinates(v), std::move(value)); }
    virtual T Get(const engine::Vector2& v) const { return Get(Coordinates(v)); }
    virtual void Set(const engine::Vector2& v, T value) { Set(Coordinates(v), std::move(value)); }
    virtual T Get(const engine::Vector3Int& v) const { return Get(Coordinates(v)); }
    virtual void Set(const engine::Vector3Int& v, T value) { Set(Coordinates(v), std::move(value)); }
    virtual T Get(const engine::Vector3& v) const { return Get(Coordinates(v)); }
    virtual void Set(const engine::Vector3& v, T value) { Set(Coordinates(v), std::move(value)); }

    virtual std::int32_t Count() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual void CopyTo(std::span<T> array, std::int32_t arrayIndex) const = 0;
    virtual void CopyTo(const UntypedArray& array, std::int32_t index) const = 0;
    virtual std::unique_ptr<FlattenEnumerator<T>> GetEnumerator() const = 0;

    // Lets callers make several calls one atomic step. The mutex is recursive, so the holding
    // thread can still use members that lock it.
    std::recursive_mutex& SyncRoot() const noexcept { return _syncRoot; }
    bool IsSynchronized() const noexcept { return true; }

    // Changes only the shape. A class with its own store overrides this, calls it first and then
    // resizes the store, all under one lock.
    virtual void ResizeRanksLength(std::span<const std::int32_t> lengths) {
        Lock lock(_syncRoot);
        rank.ResizeRanksLength(lengths);
    }
    // Forwards to the virtual span form, so braced lengths also reach a derived class's resizing.
    void ResizeRanksLength(std::initializer_list<std::int32_t> lengths) {
        ResizeRanksLength(std::span<const std::int32_t>(lengths.begin(), lengths.size()));
    }
    virtual std::int32_t GetRankLength(std::int32_t index) const { return rank.GetRankLength(index); }
    virtual std::int32_t GetFlattenIndex(std::span<const std::int32_t> coordinates) const {
        Lock lock(_syncRoot);
        return rank.GetFlattenIndex(coordinates, true);
    }
    std::int32_t GetFlattenIndex(const engine::Vector4& v) const { return rank.GetFlattenIndex(v); }
    std::int32_t GetFlattenIndex(const engine::Vector3& v) const { return rank.GetFlattenIndex(v); }
    std::int32_t GetFlattenIndex(const engine::Vector3Int& v) const { return rank.GetFlattenIndex(v); }
    std::int32_t GetFlattenIndex(const engine::Vector2& v) const { return rank.GetFlattenIndex(v); }
    std::int32_t GetFlattenIndex(const engine::Vector2Int& v) const { return rank.GetFlattenIndex(v); }
    // The type of output selects the overload of the shape, and with it how many coordinates are
    // returned: a Vector2Int receives the first two.
    template <class V>
    void GetRankedIndices(std::int32_t flattenIndex, V& output) const {
        rank.GetRankedIndices(flattenIndex, output);
    }
    template <class V>
    void GetAllRankLengths(V& output) const {
        rank.GetAllRankLengths(output);
    }

    virtual bool ContainsIndices(const engine::Vector2Int& v) const { return ContainsIndices(Coordinates(v)); }
    virtual bool ContainsIndices(const engine::Vector2& v) const { return ContainsIndices(Coordinates(v)); }
    virtual bool ContainsIndices(const engine::Vector3Int& v) const { return ContainsIndices(Coordinates(v)); }
    virtual bool ContainsIndices(const engine::Vector3& v) const { return ContainsIndices(Coordinates(v)); }
    // Here w counts as a fourth coordinate, unlike in FlattenArrayRanks3D, which ignores it.
    virtual bool ContainsIndices(const engine::Vector4& v) const {
        return ContainsIndices(std::vector<std::int32_t>{detail::Coordinate(v.x), detail::Coordinate(v.y),
                                                         detail::Coordinate(v.z), detail::Coordinate(v.w)});
    }
    // Uses the virtual Count, so the answer follows what the derived class reports.
    virtual bool ContainsIndex(std::int32_t index) const { return index >= 0 && index < Count(); }
    virtual bool ContainsIndices(std::span<const std::int32_t> coordinates) const {
        return rank.ContainsIndices(coordinates);
    }
    // Not virtual: it hands the list to the span overload, which is the one to override.
    bool ContainsIndices(const std::vector<std::int32_t>& coordinates) const {
        return ContainsIndices(std::span<const std::int32_t>(coordinates));
    }

protected:
    using Lock = std::lock_guard<std::recursive_mutex>;
    FlattenCollection() = default;

    // The braces list the elements: (3, 7) becomes the coordinates 3 and 7, whereas parentheses
    // would make three elements of value 7.
    static std::vector<std::int32_t> Coordinates(const engine::Vector2Int& v) { return {v.x, v.y}; }
    // Floats go through the same conversion as in the shape's own overloads, so both address the
    // same cell.
    static std::vector<std::int32_t> Coordinates(const engine::Vector2& v) {
        return {detail::Coordinate(v.x), detail::Coordinate(v.y)};
    }
    static std::vector<std::int32_t> Coordinates(const engine::Vector3Int& v) { return {v.x, v.y, v.z}; }
    static std::vector<std::int32_t> Coordinates(const engine::Vector3& v) {
        return {detail::Coordinate(v.x), detail::Coordinate(v.y), detail::Coordinate(v.z)};
    }
    // Receives the temporary list made by Coordinates. The span only views it, which is enough
    // because the temporary lives until the whole call ends.
    T Get(const std::vector<std::int32_t>& coordinates) const {
        return Get(std::span<const std::int32_t>(coordinates));
    }
    void Set(const std::vector<std::int32_t>& coordinates, T value) {
        Set(std::span<const std::int32_t>(coordinates), std::move(value));
    }

    // Mutable so that const readers can lock it. Recursive because a locked override of
    // ResizeRanksLength calls the base version, which locks again.
    mutable std::recursive_mutex _syncRoot;
    // Derived classes size their stores from rank.Count(), so changing it directly, without
    // ResizeRanksLength, would leave shape and store out of step.
    FlattenArrayRanks rank;
};

} // namespace Kestrov::Utilities::Collection
