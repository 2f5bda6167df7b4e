#pragma once
// A three-rank shape as a small value: lengths, running products and the coordinate conversions of
// FlattenArrayRanks, without a lock. Lengths given as a vector are raised to 0; sequences of lengths
// or coordinates take their first three values, negative ones raised to 0 and missing ones 0.
// A change whose product would leave the 32-bit range throws OverflowError and changes nothing.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/math/vector_int.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Kestrov::Utilities::Collection {

struct FlattenArrayRanks3D {
    engine::Vector3Int rankLength;
    engine::Vector3Int accumulatedRankLength;
    engine::Vector3Int buffer_listInt;

    FlattenArrayRanks3D() = default;
    explicit FlattenArrayRanks3D(const engine::Vector3Int& lengths) { ResizeRanksLength(lengths); }

    std::int32_t Count() const noexcept { return accumulatedRankLength.z; }

    void ResizeRanksLength(const engine::Vector3Int& lengths);
    void ResizeRanksLength(std::span<const std::int32_t> lengths);
    // IndexOutOfRangeError for an index outside 0..2; the length is stored as given.
    void SetRankLength(std::int32_t index, std::int32_t length);
    std::int32_t GetRankLength(std::int32_t index) const;

    std::int32_t GetFlattenIndex(const engine::Vector3Int& coordinates, bool throwError) const;
    std::int32_t GetFlattenIndex(std::span<const std::int32_t> coordinates, bool throwError) const;
    std::int32_t GetFlattenIndex(std::span<const std::int32_t> coordinates) const;
    std::int32_t GetFlattenIndex(const engine::Vector2Int& v) const;
    std::int32_t GetFlattenIndex(const engine::Vector2& v) const;
    std::int32_t GetFlattenIndex(const engine::Vector3Int& v) const;
    std::int32_t GetFlattenIndex(const engine::Vector3& v) const;
    std::int32_t GetFlattenIndex(const engine::Vector4& v) const;

    bool ContainsIndices(const engine::Vector2Int& v) const;
    bool ContainsIndices(const engine::Vector2& v) const;
    bool ContainsIndices(const engine::Vector3Int& v) const;
    bool ContainsIndices(const engine::Vector3& v) const;
    bool ContainsIndices(const engine::Vector4& v) const;
    bool ContainsIndices(std::span<const std::int32_t> coordinates) const;
    bool ContainsIndex(std::int32_t index) const noexcept { return index >= 0 && index < Count(); }

    void GetRankedIndiceNoAlloc(std::int32_t flattenIndex, engine::Vector3Int& output);
    engine::Vector3Int GetRankedIndice(std::int32_t flattenIndex);
    void GetRankedIndice(std::int32_t flattenIndex, engine::Vector3Int& output);
    void GetRankedIndice(std::int32_t flattenIndex, engine::Vector3& output);
    void GetRankedIndice(std::int32_t flattenIndex, engine::Vector2Int& output);
    void GetRankedIndice(std::int32_t flattenIndex, engine::Vector2& output);

    engine::Vector3Int GetAllRankLengths() const noexcept { return rankLength; }
    void GetAllRankLengthsNoAlloc(std::vector<std::int32_t>& output, bool clearBeforeCopy = false) const;
    void GetAllRankLengths(engine::Vector2Int& output) const noexcept { output = {rankLength.x, rankLength.y}; }
    void GetAllRankLengths(engine::Vector2& output) const noexcept;
    void GetAllRankLengths(engine::Vector3Int& output) const noexcept { output = rankLength; }
    void GetAllRankLengths(engine::Vector3& output) const noexcept;

private:
    void SetLengths(const engine::Vector3Int& lengths);
};

} // namespace Kestrov::Utilities::Collection
