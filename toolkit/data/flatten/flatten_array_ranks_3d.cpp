/*
 * Converts three-rank coordinates to a flat index and back, with x moving fastest, then y, then z.
 * SetLengths writes the lengths and their running products together, and both directions of the
 * conversion read them. The overloads that take a vector without a flag, or a sequence, end in the
 * Vector3Int form with the flag, which does the range check and the arithmetic. The way back ends
 * in GetRankedIndiceNoAlloc, and the other output types convert its result.
 */
#include "toolkit/data/flatten/flatten_array_ranks_3d.h"

#include "engine/base/error.h"
#include "toolkit/data/flatten/flatten_array_ranks.h"

#include <algorithm>

namespace Kestrov::Utilities::Collection {

namespace {
// The size bound lets a short sequence leave zeros behind and drops values past the third: {5, -2}
// gives (5, 0, 0).
engine::Vector3Int FromSequence(std::span<const std::int32_t> values) {
    std::int32_t v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < std::min<std::size_t>(3, values.size()); ++i)
        v[i] = std::max(values[i], 0);
    return {v[0], v[1], v[2]};
}

// Returns a reference so that reading and writing a length share one index check.
std::int32_t& Component(engine::Vector3Int& v, std::int32_t index) {
    if (index == 0)
        return v.x;
    if (index == 1)
        return v.y;
    if (index == 2)
        return v.z;
    throw engine::IndexOutOfRangeError("Invalid Vector3Int index!");
}
} // namespace

// The products are computed before either field is assigned, so an overflow thrown there leaves
// the old shape whole. Lengths (2, 3, 4) give products (2, 6, 24), the last being the cell count.
void FlattenArrayRanks3D::SetLengths(const engine::Vector3Int& lengths) {
    const std::int32_t l[] = {lengths.x, lengths.y, lengths.z};
    const std::vector<std::int32_t> p = detail::RunningProducts(l);
    rankLength = lengths;
    accumulatedRankLength = {p[0], p[1], p[2]};
}

void FlattenArrayRanks3D::ResizeRanksLength(const engine::Vector3Int& lengths) {
    SetLengths({std::max(lengths.x, 0), std::max(lengths.y, 0), std::max(lengths.z, 0)});
}

// A missing length becomes 0, not 1, so {2, 3} makes a shape with no cells.
void FlattenArrayRanks3D::ResizeRanksLength(std::span<const std::int32_t> lengths) {
    ResizeRanksLength(FromSequence(lengths));
}

// Edits a copy, so neither a bad index nor an overflowing product touches the stored lengths.
void FlattenArrayRanks3D::SetRankLength(std::int32_t index, std::int32_t length) {
    engine::Vector3Int lengths = rankLength;
    Component(lengths, index) = length;
    SetLengths(lengths);
}

std::int32_t FlattenArrayRanks3D::GetRankLength(std::int32_t index) const {
    engine::Vector3Int lengths = rankLength;
    return Component(lengths, index);
}

// Checks each coordinate against its own rank, since a wrong one could still yield a plausible
// flat index: in shape (2, 3, 4), (2, 0, 0) would sum to 2, the index of (0, 1, 0).
std::int32_t FlattenArrayRanks3D::GetFlattenIndex(const engine::Vector3Int& coordinates, bool throwError) const {
    const std::int32_t c[] = {coordinates.x, coordinates.y, coordinates.z};
    const std::int32_t l[] = {rankLength.x, rankLength.y, rankLength.z};
    for (std::size_t i = 0; i < 3; ++i) {
        if (c[i] < 0 || c[i] >= l[i]) {
            if (throwError)
                detail::ThrowCoordinate(i, l[i], c[i]);
            return -1;
        }
    }
    // accumulatedRankLength.y is x * y, the size of one z plane. In shape (2, 3, 4), (1, 2, 3)
    // gives 1 + 2 * 2 + 3 * 6 = 23. Checked coordinates keep the sum below Count, so it fits in 32
    // bits.
    return c[0] + c[1] * l[0] + c[2] * accumulatedRankLength.y;
}

std::int32_t FlattenArrayRanks3D::GetFlattenIndex(std::span<const std::int32_t> coordinates, bool throwError) const {
    return GetFlattenIndex(FromSequence(coordinates), throwError);
}
std::int32_t FlattenArrayRanks3D::GetFlattenIndex(std::span<const std::int32_t> coordinates) const {
    return GetFlattenIndex(coordinates, true);
}
// The missing z becomes 0 in FromSequence, which addresses the first plane.
std::int32_t FlattenArrayRanks3D::GetFlattenIndex(const engine::Vector2Int& v) const {
    const std::int32_t c[] = {v.x, v.y};
    return GetFlattenIndex(c, true);
}
std::int32_t FlattenArrayRanks3D::GetFlattenIndex(const engine::Vector2& v) const {
    const std::int32_t c[] = {detail::Coordinate(v.x), detail::Coordinate(v.y)};
    return GetFlattenIndex(c, true);
}
// Goes through the sequence form, so a negative component is raised to 0. The overload with the
// flag takes the same vector unchanged and rejects it.
std::int32_t FlattenArrayRanks3D::GetFlattenIndex(const engine::Vector3Int& v) const {
    const std::int32_t c[] = {v.x, v.y, v.z};
    return GetFlattenIndex(c, true);
}
std::int32_t FlattenArrayRanks3D::GetFlattenIndex(const engine::Vector3& v) const {
    const std::int32_t c[] = {detail::Coordinate(v.x), detail::Coordinate(v.y), detail::Coordinate(v.z)};
    return GetFlattenIndex(c, true);
}
// The w component is ignored.
std::int32_t FlattenArrayRanks3D::GetFlattenIndex(const engine::Vector4& v) const {
    const std::int32_t c[] = {detail::Coordinate(v.x), detail::Coordinate(v.y), detail::Coordinate(v.z)};
    return GetFlattenIndex(c, true);
}

// Builds the Vector3Int directly instead of a sequence, so negative coordinates are reported as
// outside and not raised to 0.
bool FlattenArrayRanks3D::ContainsIndices(const engine::Vector2Int& v) const {
    return GetFlattenIndex(engine::Vector3Int{v.x, v.y, 0}, false) >= 0;
}
bool FlattenArrayRanks3D::ContainsIndices(const engine::Vector2& v) const {
    return GetFlattenIndex(engine::Vector3Int{detail::Coordinate(v.x), detail::Coordinate(v.y), 0}, false) >= 0;
}
bool FlattenArrayRanks3D::ContainsIndices(const engine::Vector3Int& v) const {
    return GetFlattenIndex(v, false) >= 0;
}
bool FlattenArrayRanks3D::ContainsIndices(const engine::Vector3& v) const {
    return GetFlattenIndex(
               engine::Vector3Int{detail::Coordinate(v.x), detail::Coordinate(v.y), detail::Coordinate(v.z)}, false) >=
           0;
}
bool FlattenArrayRanks3D::ContainsIndices(const engine::Vector4& v) const {
    return ContainsIndices(engine::Vector3(v.x, v.y, v.z));
}
bool FlattenArrayRanks3D::ContainsIndices(std::span<const std::int32_t> coordinates) const {
    return GetFlattenIndex(FromSequence(coordinates), false) >= 0;
}

// Needs the range check first: an index can pass only when Count is above 0, so no length is 0 and
// neither division below has a zero divisor. For index 23 in shape (2, 3, 4), z = 23 / 6 = 3 with
// rest 5, then y = 5 / 2 = 2 and x = 1. The result passes through a member, which is why the
// method is not const.
void FlattenArrayRanks3D::GetRankedIndiceNoAlloc(std::int32_t flattenIndex, engine::Vector3Int& output) {
    if (flattenIndex < 0 || flattenIndex >= Count())
        detail::ThrowFlattenIndex();
    const std::int32_t plane = accumulatedRankLength.y;
    buffer_listInt.z = flattenIndex / plane;
    const std::int32_t rest = flattenIndex % plane;
    buffer_listInt.y = rest / rankLength.x;
    buffer_listInt.x = rest % rankLength.x;
    output = buffer_listInt;
}

engine::Vector3Int FlattenArrayRanks3D::GetRankedIndice(std::int32_t flattenIndex) {
    engine::Vector3Int output;
    GetRankedIndiceNoAlloc(flattenIndex, output);
    return output;
}
void FlattenArrayRanks3D::GetRankedIndice(std::int32_t flattenIndex, engine::Vector3Int& output) {
    GetRankedIndiceNoAlloc(flattenIndex, output);
}
void FlattenArrayRanks3D::GetRankedIndice(std::int32_t flattenIndex, engine::Vector3& output) {
    const engine::Vector3Int c = GetRankedIndice(flattenIndex);
    output = {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}
// Drops z, so cells that differ only in their plane give the same output: 5 and 23 in shape (2, 3,
// 4) both give (1, 2).
void FlattenArrayRanks3D::GetRankedIndice(std::int32_t flattenIndex, engine::Vector2Int& output) {
    const engine::Vector3Int c = GetRankedIndice(flattenIndex);
    output = {c.x, c.y};
}
void FlattenArrayRanks3D::GetRankedIndice(std::int32_t flattenIndex, engine::Vector2& output) {
    const engine::Vector3Int c = GetRankedIndice(flattenIndex);
    output = {static_cast<float>(c.x), static_cast<float>(c.y)};
}

// Appends unless asked to clear, so lengths of several shapes can be gathered in one vector.
void FlattenArrayRanks3D::GetAllRankLengthsNoAlloc(std::vector<std::int32_t>& output, bool clearBeforeCopy) const {
    if (clearBeforeCopy)
        output.clear();
    output.insert(output.end(), {rankLength.x, rankLength.y, rankLength.z});
}
void FlattenArrayRanks3D::GetAllRankLengths(engine::Vector2& output) const noexcept {
    output = {static_cast<float>(rankLength.x), static_cast<float>(rankLength.y)};
}
void FlattenArrayRanks3D::GetAllRankLengths(engine::Vector3& output) const noexcept {
    output = {static_cast<float>(rankLength.x), static_cast<float>(rankLength.y), static_cast<float>(rankLength.z)};
}

} // namespace Kestrov::Utilities::Collection
