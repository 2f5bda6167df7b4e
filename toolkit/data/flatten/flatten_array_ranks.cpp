/*
 * Converts between coordinates and flat indices using two parallel vectors: the rank lengths and
 * their running products. Each change of shape edits a copy of the lengths and hands it to
 * Replace, the one place where both vectors and the version counter are written. The mutex is
 * recursive because locked methods call other locking methods. Vector overloads convert to or from
 * integer coordinates around the span and std::vector versions, and enumerators compare versions
 * to notice a changed shape.
 */
#include "toolkit/data/flatten/flatten_array_ranks.h"

#include "engine/base/error.h"
#include "engine/base/numeric.h"

#include <cmath>
#include <limits>
#include <string>

namespace Kestrov::Utilities::Collection {

namespace detail {

// NaN is handled before the cast; its negative result fails the range test for every length.
// Truncation means 2.9 becomes 2, and -0.5 becomes 0, which counts as a valid coordinate.
std::int32_t Coordinate(float value) noexcept {
    if (std::isnan(value))
        return std::numeric_limits<std::int32_t>::min();
    return engine::SaturatingCast<std::int32_t>(static_cast<double>(value));
}

std::vector<std::int32_t> RunningProducts(std::span<const std::int32_t> lengths) {
    std::vector<std::int32_t> products;
    products.reserve(lengths.size());
    // Lengths {2, 3, 4} give {2, 6, 24}. Each partial product is checked to fit 32 bits before the
    // next multiplication, so the 64-bit product itself cannot overflow. An oversized partial
    // product throws even if a later length is 0.
    std::int64_t product = 1;
    for (std::int32_t length : lengths) {
        product *= length;
        if (product > std::numeric_limits<std::int32_t>::max() || product < std::numeric_limits<std::int32_t>::min())
            throw engine::OverflowError("The rank lengths' product does not fit a 32-bit count.");
        products.push_back(static_cast<std::int32_t>(product));
    }
    return products;
}

void ThrowCoordinate(std::size_t rank, std::int32_t length, std::int32_t coordinate) {
    // The length is widened before subtracting 1 because negative lengths are allowed and
    // INT32_MIN - 1 would overflow.
    throw engine::IndexOutOfRangeError("Invalid coordinate expected: index " + std::to_string(rank) +
                                       ", expected [0, " + std::to_string(static_cast<std::int64_t>(length) - 1) +
                                       "], got " + std::to_string(coordinate) + " instead");
}

void ThrowFlattenIndex() {
    throw engine::IndexOutOfRangeError("Parameter: flattenIndex");
}

} // namespace detail

namespace {
[[noreturn]] void ThrowRank() {
    throw engine::ArgumentOutOfRangeError(
        "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
}
} // namespace

// Holds a reference to the shape, which must outlive it. The lock is taken per step, not for the
// whole walk, so the version check is what detects a change between steps.
class FlattenArrayRanks::Enumerator final : public FlattenEnumerator<std::int32_t> {
public:
    explicit Enumerator(const FlattenArrayRanks& owner) : _owner(owner) {
        Lock lock(owner._syncRoot);
        _version = owner._version;
    }
    bool MoveNext() override {
        Lock lock(_owner._syncRoot);
        // Checked before the end test, so a change made after the last element was read still
        // throws instead of ending the walk normally.
        CheckUnchanged();
        if (_next >= _owner._rankLength.size()) {
            _current = 0;
            return false;
        }
        _current = _owner._rankLength[_next++];
        return true;
    }
    // Needs no lock, as it returns the enumerator's own copy: 0 before the first MoveNext and
    // after the end.
    std::int32_t Current() const override { return _current; }
    void Reset() override {
        Lock lock(_owner._syncRoot);
        // The stored version is not refreshed, so an enumerator outdated by a change stays
        // unusable; a new one is needed.
        CheckUnchanged();
        _next = 0;
        _current = 0;
    }

private:
    void CheckUnchanged() const {
        if (_version != _owner._version)
            detail::ThrowCollectionModified();
    }

    const FlattenArrayRanks& _owner;
    std::uint64_t _version = 0;
    std::size_t _next = 0;
    std::int32_t _current = 0;
};

std::unique_ptr<FlattenEnumerator<std::int32_t>> FlattenArrayRanks::GetEnumerator() const {
    return std::make_unique<Enumerator>(*this);
}

FlattenArrayRanks::FlattenArrayRanks(std::span<const std::int32_t> lengths) {
    ResizeRanksLength(lengths);
}

FlattenArrayRanks::FlattenArrayRanks(std::initializer_list<std::int32_t> lengths) {
    ResizeRanksLength(std::span<const std::int32_t>(lengths.begin(), lengths.size()));
}

std::int32_t FlattenArrayRanks::Count() const {
    Lock lock(_syncRoot);
    // The last running product is the total: 24 for {2, 3, 4}. A zero length makes it 0, and an
    // odd number of negative lengths with no zero makes it negative.
    return _accumulatedRankLength.empty() ? 0 : _accumulatedRankLength.back();
}

std::int32_t FlattenArrayRanks::RankCount() const {
    Lock lock(_syncRoot);
    return static_cast<std::int32_t>(_rankLength.size());
}

// The caller must hold the lock. The version rises even when the new lengths equal the old ones,
// so that also ends running enumerations.
void FlattenArrayRanks::Replace(std::vector<std::int32_t> lengths) {
    // Products first: an overflow leaves the shape untouched.
    std::vector<std::int32_t> products = detail::RunningProducts(lengths);
    _rankLength = std::move(lengths);
    _accumulatedRankLength = std::move(products);
    ++_version;
}

void FlattenArrayRanks::ResizeRanksLength(std::span<const std::int32_t> lengths) {
    Lock lock(_syncRoot);
    Replace(std::vector<std::int32_t>(lengths.begin(), lengths.end()));
}

void FlattenArrayRanks::CheckRank(std::int32_t index) const {
    // The sign is tested first, since a negative index cast to size_t would become a huge value.
    if (index < 0 || static_cast<std::size_t>(index) >= _rankLength.size())
        ThrowRank();
}

void FlattenArrayRanks::SetRankLength(std::int32_t index, std::int32_t length) {
    Lock lock(_syncRoot);
    CheckRank(index);
    // Work on a copy: if Replace throws on overflow, the stored lengths still match their
    // products.
    std::vector<std::int32_t> lengths = _rankLength;
    lengths[static_cast<std::size_t>(index)] = length;
    Replace(std::move(lengths));
}

std::int32_t FlattenArrayRanks::GetRankLength(std::int32_t index) const {
    Lock lock(_syncRoot);
    CheckRank(index);
    return _rankLength[static_cast<std::size_t>(index)];
}

void FlattenArrayRanks::AddNewRank(std::int32_t length) {
    Lock lock(_syncRoot);
    std::vector<std::int32_t> lengths = _rankLength;
    // The new rank goes last and varies slowest, so existing flat indices keep their meaning: in
    // {2, 3}, (1, 2) is 5, and after adding a rank of 4, (1, 2, 0) is still 5.
    lengths.push_back(length);
    Replace(std::move(lengths));
}

void FlattenArrayRanks::RemoveRank(std::int32_t rank) {
    Lock lock(_syncRoot);
    CheckRank(rank);
    std::vector<std::int32_t> lengths = _rankLength;
    // Dropping a rank before the last changes the strides of later ones: {2, 3, 4} without rank 0
    // has products {3, 12}, so flat indices computed earlier no longer match.
    lengths.erase(lengths.begin() + rank);
    Replace(std::move(lengths));
}

void FlattenArrayRanks::RemoveLastRank() {
    // Held across reading the size and removing, so no other thread can change the rank count in
    // between. With no ranks the index is -1 and CheckRank throws.
    Lock lock(_syncRoot);
    RemoveRank(static_cast<std::int32_t>(_rankLength.size()) - 1);
}

void FlattenArrayRanks::RemoveFirtRank() {
    RemoveRank(0);
}

// With no ranks the result is -1 even when throwError is true. Otherwise missing trailing
// coordinates count as 0 and surplus ones are ignored without a range test, so an empty span gives
// 0.
std::int32_t FlattenArrayRanks::GetFlattenIndex(std::span<const std::int32_t> coordinates, bool throwError) const {
    Lock lock(_syncRoot);
    if (_rankLength.empty())
        return -1;
    std::int64_t sum = 0;
    const std::size_t n = std::min(coordinates.size(), _rankLength.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t c = coordinates[i];
        const std::int32_t length = _rankLength[i];
        if (c < 0 || c >= length) {
            if (throwError)
                detail::ThrowCoordinate(i, length, c);
            return -1;
        }
        // The first rank has stride 1, each later one the product of the lengths before it. In {2,
        // 3, 4}, (1, 2, 3) gives 1 + 2 * 2 + 3 * 6 = 23, the last index.
        sum += static_cast<std::int64_t>(c) * (i == 0 ? 1 : _accumulatedRankLength[i - 1]);
    }
    // Every coordinate used is below its length, so the sum is below a running product that
    // already fits 32 bits, and the casts keep its value.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum)));
}

std::int32_t FlattenArrayRanks::GetFlattenIndex(std::span<const std::int32_t> coordinates) const {
    return GetFlattenIndex(coordinates, true);
}
// On a shape with fewer ranks than components the extra components are ignored: with {5}, (3, 9)
// gives 3.
std::int32_t FlattenArrayRanks::GetFlattenIndex(const engine::Vector2Int& v) const {
    const std::int32_t c[] = {v.x, v.y};
    return GetFlattenIndex(c, true);
}
std::int32_t FlattenArrayRanks::GetFlattenIndex(const engine::Vector2& v) const {
    const std::int32_t c[] = {detail::Coordinate(v.x), detail::Coordinate(v.y)};
    return GetFlattenIndex(c, true);
}
std::int32_t FlattenArrayRanks::GetFlattenIndex(const engine::Vector3Int& v) const {
    const std::int32_t c[] = {v.x, v.y, v.z};
    return GetFlattenIndex(c, true);
}
std::int32_t FlattenArrayRanks::GetFlattenIndex(const engine::Vector3& v) const {
    const std::int32_t c[] = {detail::Coordinate(v.x), detail::Coordinate(v.y), detail::Coordinate(v.z)};
    return GetFlattenIndex(c, true);
}
std::int32_t FlattenArrayRanks::GetFlattenIndex(const engine::Vector4& v) const {
    const std::int32_t c[] = {detail::Coordinate(v.x), detail::Coordinate(v.y), detail::Coordinate(v.z),
                              detail::Coordinate(v.w)};
    return GetFlattenIndex(c, true);
}

bool FlattenArrayRanks::ContainsIndices(std::span<const std::int32_t> coordinates) const {
    Lock lock(_syncRoot);
    const std::int32_t index = GetFlattenIndex(coordinates, false);
    // The count test matters for partial coordinates: in {2, 0}, the single coordinate 1 gives
    // index 1, yet the block has no elements. The lock keeps both calls on the same shape.
    return index >= 0 && index < Count();
}
bool FlattenArrayRanks::ContainsIndices(const engine::Vector2Int& v) const {
    const std::int32_t c[] = {v.x, v.y};
    return ContainsIndices(c);
}
bool FlattenArrayRanks::ContainsIndices(const engine::Vector2& v) const {
    const std::int32_t c[] = {detail::Coordinate(v.x), detail::Coordinate(v.y)};
    return ContainsIndices(c);
}
bool FlattenArrayRanks::ContainsIndices(const engine::Vector3Int& v) const {
    const std::int32_t c[] = {v.x, v.y, v.z};
    return ContainsIndices(c);
}
bool FlattenArrayRanks::ContainsIndices(const engine::Vector3& v) const {
    const std::int32_t c[] = {detail::Coordinate(v.x), detail::Coordinate(v.y), detail::Coordinate(v.z)};
    return ContainsIndices(c);
}
bool FlattenArrayRanks::ContainsIndices(const engine::Vector4& v) const {
    const std::int32_t c[] = {detail::Coordinate(v.x), detail::Coordinate(v.y), detail::Coordinate(v.z),
                              detail::Coordinate(v.w)};
    return ContainsIndices(c);
}

bool FlattenArrayRanks::ContainsIndex(std::int32_t index) const {
    return index >= 0 && index < Count();
}

void FlattenArrayRanks::GetRankedIndiceNoAlloc(std::int32_t flattenIndex, std::vector<std::int32_t>& output) const {
    Lock lock(_syncRoot);
    // Passing this test means the count is positive, so there is at least one rank and no running
    // product is 0. The loop start and the divisions below depend on that. On failure output is
    // untouched.
    if (flattenIndex < 0 || flattenIndex >= Count())
        detail::ThrowFlattenIndex();
    const std::size_t ranks = _rankLength.size();
    _bufferListInt.assign(ranks, 0);
    std::int32_t rest = flattenIndex;
    // Peels off the slowest rank first. For 23 in {2, 3, 4}: 23 / 6 = 3 rest 5, then 5 / 2 = 2
    // rest 1, and the rest is the first coordinate, giving (1, 2, 3).
    for (std::size_t i = ranks - 1; i >= 1; --i) {
        const std::int32_t product = _accumulatedRankLength[i - 1];
        _bufferListInt[i] = rest / product;
        rest = rest % product;
    }
    _bufferListInt[0] = rest;
    output.insert(output.end(), _bufferListInt.begin(), _bufferListInt.end());
    // This scratch buffer is shared by all callers and used only under the lock; clearing keeps
    // its capacity for the next call.
    _bufferListInt.clear();
}

std::vector<std::int32_t> FlattenArrayRanks::GetRankedIndices(std::int32_t flattenIndex) const {
    std::vector<std::int32_t> output;
    GetRankedIndiceNoAlloc(flattenIndex, output);
    return output;
}

std::vector<std::int32_t> FlattenArrayRanks::Ranked(std::int32_t flattenIndex) const {
    std::vector<std::int32_t> c = GetRankedIndices(flattenIndex);
    // Lets the vector overloads read up to c[3] whatever the rank count. Longer results are not
    // cut here; the overloads drop coordinates beyond their own components.
    c.resize(std::max<std::size_t>(c.size(), 4), 0);
    return c;
}

void FlattenArrayRanks::GetRankedIndices(std::int32_t index, engine::Vector2Int& output) const {
    const auto c = Ranked(index);
    output = {c[0], c[1]};
}
void FlattenArrayRanks::GetRankedIndices(std::int32_t index, engine::Vector2& output) const {
    const auto c = Ranked(index);
    // A float holds whole numbers exactly up to 2^24, so a coordinate of 16777217 comes back as
    // 16777216.
    output = {static_cast<float>(c[0]), static_cast<float>(c[1])};
}
void FlattenArrayRanks::GetRankedIndices(std::int32_t index, engine::Vector3Int& output) const {
    const auto c = Ranked(index);
    output = {c[0], c[1], c[2]};
}
void FlattenArrayRanks::GetRankedIndices(std::int32_t index, engine::Vector3& output) const {
    const auto c = Ranked(index);
    output = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
}
void FlattenArrayRanks::GetRankedIndices(std::int32_t index, engine::Vector4& output) const {
    const auto c = Ranked(index);
    output = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3])};
}

std::vector<std::int32_t> FlattenArrayRanks::GetAllRankLengths() const {
    Lock lock(_syncRoot);
    return _rankLength;
}

void FlattenArrayRanks::GetAllRankLengthsNoAlloc(std::vector<std::int32_t>& output, bool clearBeforeCopy) const {
    // Happens outside the lock because output belongs to the caller and the mutex guards only the
    // shape. By default the lengths are appended.
    if (clearBeforeCopy)
        output.clear();
    Lock lock(_syncRoot);
    output.insert(output.end(), _rankLength.begin(), _rankLength.end());
}

void FlattenArrayRanks::GetAllRankLengths(engine::Vector2Int& output) const {
    auto l = GetAllRankLengths();
    // Missing ranks read as 0, which the caller cannot tell from a stored length of 0; RankCount
    // tells them apart. Ranks beyond the vector's components are dropped.
    l.resize(std::max<std::size_t>(l.size(), 3), 0);
    output = {l[0], l[1]};
}
void FlattenArrayRanks::GetAllRankLengths(engine::Vector2& output) const {
    auto l = GetAllRankLengths();
    l.resize(std::max<std::size_t>(l.size(), 3), 0);
    output = {static_cast<float>(l[0]), static_cast<float>(l[1])};
}
void FlattenArrayRanks::GetAllRankLengths(engine::Vector3Int& output) const {
    auto l = GetAllRankLengths();
    l.resize(std::max<std::size_t>(l.size(), 3), 0);
    output = {l[0], l[1], l[2]};
}
void FlattenArrayRanks::GetAllRankLengths(engine::Vector3& output) const {
    auto l = GetAllRankLengths();
    l.resize(std::max<std::size_t>(l.size(), 3), 0);
    output = {static_cast<float>(l[0]), static_cast<float>(l[1]), static_cast<float>(l[2])};
}

} // namespace Kestrov::Utilities::Collection
