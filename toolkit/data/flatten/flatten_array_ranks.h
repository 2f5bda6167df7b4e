#pragma once
// The shape of a multi-dimensional block stored flat: rank lengths, their running products and the
// conversions between coordinates and flat index. The first rank varies fastest: the flat index of
// (c0, c1, c2, ...) is c0 + c1 * L0 + c2 * L0 * L1 + ...
//
// Choices:
// - A change of the ranks whose running products would leave the 32-bit range throws OverflowError
//   and leaves the shape as it was (products never wrap).
// - Rank lengths are stored as given, negative ones included.
// - Float coordinates truncate toward zero; NaN and out-of-range values give a coordinate that fails
//   the range test.
// - Enumeration (GetEnumerator, or range-for) yields the rank lengths in order; each step reads the
//   length under the lock, and a change of the ranks after the enumerator was made fails the walk
//   with InvalidOperationError (Reset restarts a walk whose shape is unchanged).

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/math/vector_int.h"
#include "toolkit/data/flatten/flatten_enumerator.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Kestrov::Utilities::Collection {

namespace detail {
// Float coordinate to int: truncation toward zero; NaN gives INT32_MIN, beyond the range saturates.
std::int32_t Coordinate(float value) noexcept;
// The running products of lengths; OverflowError when one leaves the 32-bit range.
std::vector<std::int32_t> RunningProducts(std::span<const std::int32_t> lengths);
[[noreturn]] void ThrowCoordinate(std::size_t rank, std::int32_t length, std::int32_t coordinate);
[[noreturn]] void ThrowFlattenIndex();
} // namespace detail

class FlattenArrayRanks {
public:
    FlattenArrayRanks() = default;
    explicit FlattenArrayRanks(std::span<const std::int32_t> lengths);
    FlattenArrayRanks(std::initializer_list<std::int32_t> lengths);
    virtual ~FlattenArrayRanks() = default;
    FlattenArrayRanks(const FlattenArrayRanks&) = delete;
    FlattenArrayRanks& operator=(const FlattenArrayRanks&) = delete;

    std::int32_t Count() const;
    std::int32_t RankCount() const;

    void ResizeRanksLength(std::span<const std::int32_t> lengths);
    void SetRankLength(std::int32_t index, std::int32_t length);
    std::int32_t GetRankLength(std::int32_t index) const;
    void AddNewRank(std::int32_t length);
    void RemoveRank(std::int32_t rank);
    void RemoveLastRank();
    void RemoveFirtRank();

    std::int32_t GetFlattenIndex(std::span<const std::int32_t> coordinates, bool throwError) const;
    std::int32_t GetFlattenIndex(std::span<const std::int32_t> coordinates) const;
    std::int32_t GetFlattenIndex(const engine::Vector2Int& v) const;
    std::int32_t GetFlattenIndex(const engine::Vector2& v) const;
    std::int32_t GetFlattenIndex(const engine::Vector3Int& v) const;
    std::int32_t GetFlattenIndex(const engine::Vector3& v) const;
    std::int32_t GetFlattenIndex(const engine::Vector4& v) const;

    bool ContainsIndices(std::span<const std::int32_t> coordinates) const;
    bool ContainsIndices(const engine::Vector2Int& v) const;
    bool ContainsIndices(const engine::Vector2& v) const;
    bool ContainsIndices(const engine::Vector3Int& v) const;
    bool ContainsIndices(const engine::Vector3& v) const;
    bool ContainsIndices(const engine::Vector4& v) const;
    bool ContainsIndex(std::int32_t index) const;

    // Appends the coordinates to output (not cleared first).
    void GetRankedIndiceNoAlloc(std::int32_t flattenIndex, std::vector<std::int32_t>& output) const;
    std::vector<std::int32_t> GetRankedIndices(std::int32_t flattenIndex) const;
    void GetRankedIndices(std::int32_t index, engine::Vector2Int& output) const;
    void GetRankedIndices(std::int32_t index, engine::Vector2& output) const;
    void GetRankedIndices(std::int32_t index, engine::Vector3Int& output) const;
    void GetRankedIndices(std::int32_t index, engine::Vector3& output) const;
    void GetRankedIndices(std::int32_t index, engine::Vector4& output) const;

    std::vector<std::int32_t> GetAllRankLengths() const;
    void GetAllRankLengthsNoAlloc(std::vector<std::int32_t>& output, bool clearBeforeCopy = false) const;
    void GetAllRankLengths(engine::Vector2Int& output) const;
    void GetAllRankLengths(engine::Vector2& output) const;
    void GetAllRankLengths(engine::Vector3Int& output) const;
    void GetAllRankLengths(engine::Vector3& output) const;

    std::unique_ptr<FlattenEnumerator<std::int32_t>> GetEnumerator() const;
    FlattenIterator<std::int32_t> begin() const { return FlattenIterator<std::int32_t>(GetEnumerator()); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    class Enumerator;
    using Lock = std::lock_guard<std::recursive_mutex>;
    void Replace(std::vector<std::int32_t> lengths);
    void CheckRank(std::int32_t index) const;
    // The coordinates, padded with zeros to at least four.
    std::vector<std::int32_t> Ranked(std::int32_t flattenIndex) const;

    mutable std::recursive_mutex _syncRoot;
    std::vector<std::int32_t> _rankLength;
    std::vector<std::int32_t> _accumulatedRankLength;
    mutable std::vector<std::int32_t> _bufferListInt;
    std::uint64_t _version = 0; // changes with the ranks; guarded by the lock
};

} // namespace Kestrov::Utilities::Collection
