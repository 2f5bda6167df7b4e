/*
 * Stores the cells of a multi-dimensional shape as bits in a byte vector and copies them out as
 * booleans, bytes or 32-bit integers. The shape fixes the number of bits: resizing and loading
 * both end in SetLength, which fits the bytes to it and clears the spare bits. Public operations
 * take the recursive collection lock, so they can call each other while holding it. Each write or
 * length change raises a version number, by which enumerators notice that they are stale.
 */
#include "toolkit/data/flatten/flatten_bit_array.h"

#include "engine/base/error.h"
#include "toolkit/data/collections/list_exd.h"

#include <algorithm>

namespace Kestrov::Utilities::Collection {

// Keeps a reference to the collection, which must outlive it.
class FlattenBitArray::Enumerator : public FlattenEnumerator<bool> {
public:
    explicit Enumerator(const FlattenBitArray& owner) : _owner(owner), _version(owner._version) {}
    bool MoveNext() override {
        Lock lock(_owner._syncRoot);
        // Tested before the end check, so a change is reported even to a walk that has no bits
        // left.
        if (_version != _owner._version)
            detail::ThrowCollectionModified();
        if (_next >= _owner._length)
            return false;
        _current = _owner.Get(_next++);
        return true;
    }
    // False before the first MoveNext; after the end it keeps the last bit read.
    bool Current() const override { return _current; }

private:
    const FlattenBitArray& _owner;
    std::uint64_t _version;
    std::int32_t _next = 0;
    bool _current = false;
};

FlattenBitArray::FlattenBitArray(std::span<const std::int32_t> lengths) {
    ResizeRanksLength(lengths);
}

FlattenBitArray::FlattenBitArray(std::initializer_list<std::int32_t> lengths) {
    ResizeRanksLength(std::span<const std::int32_t>(lengths.begin(), lengths.size()));
}

void FlattenBitArray::CheckIndex(std::int32_t index) const {
    if (index < 0 || index >= _length)
        Kestrov::detail::ThrowListIndex();
}

bool FlattenBitArray::Get(std::int32_t index) const {
    Lock lock(_syncRoot);
    CheckIndex(index);
    // Bit 10 is in byte 1 at shift 2.
    return ((_bits[static_cast<std::size_t>(index / 8)] >> (index % 8)) & 1u) != 0;
}

void FlattenBitArray::Set(std::int32_t index, bool value) {
    Lock lock(_syncRoot);
    CheckIndex(index);
    std::uint8_t& byte = _bits[static_cast<std::size_t>(index / 8)];
    const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
    byte = value ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
    // Raised even when the bit already had this value, so any Set ends running enumerations.
    ++_version;
}

std::int32_t FlattenBitArray::Count() const {
    Lock lock(_syncRoot);
    return _length;
}

// Takes no lock itself; its callers hold it.
void FlattenBitArray::SetLength(std::int32_t length) {
    if (length < 0)
        throw engine::ArgumentOutOfRangeError("value", "Non-negative number required.");
    // Rounds up, so 10 bits need 17 / 8 = 2 bytes. Widening first keeps the + 7 from overflowing
    // near the 32-bit maximum.
    const std::size_t bytes = (static_cast<std::size_t>(length) + 7) / 8;
    _bits.resize(bytes, 0);
    // Bits past the new length are dropped: clear them so a later growth reads false.
    if (length % 8 != 0)
        _bits.back() = static_cast<std::uint8_t>(_bits.back() & ((1u << (length % 8)) - 1u));
    _length = length;
    ++_version;
}

// One lock spans both steps, so no other locked call sees the new shape with the old bits. The
// shape changes first: if its product overflows, the exception leaves the bits as they were.
// Surviving bits keep their flat index, not their coordinates.
void FlattenBitArray::ResizeRanksLength(std::span<const std::int32_t> lengths) {
    Lock lock(_syncRoot);
    FlattenCollection<bool>::ResizeRanksLength(lengths);
    SetLength(rank.Count());
}

std::vector<std::uint8_t> FlattenBitArray::ToByteArray() const {
    Lock lock(_syncRoot);
    return _bits;
}

void FlattenBitArray::FromByteArray(const std::vector<std::uint8_t>* bytes) {
    if (bytes == nullptr)
        throw engine::ArgumentNullError("bytes");
    Lock lock(_syncRoot);
    // Keeps the bit count within 32 bits: the largest accepted size, 268435455 bytes, makes
    // 2147483640 bits.
    if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / 8)
        throw engine::ArgumentError("The input array is too large.", "bytes");
    _bits = *bytes;
    _length = static_cast<std::int32_t>(_bits.size() * 8);
    // The shape, not the input, sets the final length. With 10 cells, three bytes of 0xFF are cut
    // to 0xFF, 0x03; a shorter input is padded with false.
    SetLength(rank.Count());
}

void FlattenBitArray::CheckDestination(const void* data, std::size_t size, std::int32_t index, std::size_t needed) {
    if (data == nullptr)
        throw engine::ArgumentNullError("array");
    if (index < 0)
        throw engine::ArgumentOutOfRangeError("index", "Non-negative number required.");
    // Testing the index first keeps the unsigned subtraction from wrapping. An index equal to the
    // size passes when nothing is to be copied.
    if (static_cast<std::size_t>(index) > size || size - static_cast<std::size_t>(index) < needed)
        throw engine::ArgumentError("Destination array was not long enough.");
}

void FlattenBitArray::CopyTo(std::span<bool> array, std::int32_t arrayIndex) const {
    Lock lock(_syncRoot);
    CheckDestination(array.data(), array.size(), arrayIndex, static_cast<std::size_t>(_length));
    for (std::int32_t i = 0; i < _length; ++i)
        array[static_cast<std::size_t>(arrayIndex + i)] = Get(i);
}

void FlattenBitArray::CopyTo(std::span<std::uint8_t> array, std::int32_t index) const {
    Lock lock(_syncRoot);
    CheckDestination(array.data(), array.size(), index, _bits.size());
    std::copy(_bits.begin(), _bits.end(), array.begin() + index);
}

// The index counts integers, not bits. For 40 bits, (40 + 31) / 32 gives 2 words, and the second
// takes only the fifth byte because the inner loop stops at the end of the store.
void FlattenBitArray::CopyTo(std::span<std::int32_t> array, std::int32_t index) const {
    Lock lock(_syncRoot);
    const std::size_t words = (static_cast<std::size_t>(_length) + 31) / 32;
    CheckDestination(array.data(), array.size(), index, words);
    for (std::size_t w = 0; w < words; ++w) {
        // Assembled unsigned because the fourth byte shifts into the top bit; after the cast, a
        // word with that bit set is negative.
        std::uint32_t word = 0;
        for (std::size_t b = 0; b < 4 && w * 4 + b < _bits.size(); ++b)
            word |= static_cast<std::uint32_t>(_bits[w * 4 + b]) << (8 * b);
        array[static_cast<std::size_t>(index) + w] = static_cast<std::int32_t>(word);
    }
}

void FlattenBitArray::CopyTo(const UntypedArray& array, std::int32_t index) const {
    Lock lock(_syncRoot);
    if (array.IsNull())
        throw engine::ArgumentNullError("array");
    if (array.Is<bool>())
        CopyTo(array.As<bool>(), index);
    else if (array.Is<std::uint8_t>())
        CopyTo(array.As<std::uint8_t>(), index);
    else if (array.Is<std::int32_t>())
        CopyTo(array.As<std::int32_t>(), index);
    else
        throw engine::ArgumentError("Only supported array types for CopyTo on BitArrays are Boolean[], Int32[] and "
                                    "Byte[].");
}

std::unique_ptr<FlattenEnumerator<bool>> FlattenBitArray::GetEnumerator() const {
    // Covers the constructor's read of the version, which takes no lock of its own.
    Lock lock(_syncRoot);
    return std::make_unique<Enumerator>(*this);
}

} // namespace Kestrov::Utilities::Collection
