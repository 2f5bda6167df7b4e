#pragma once
// The flattened collection of booleans packed one bit per cell. Packed byte form: bit i in byte i / 8
// at weight 2^(i % 8) (least significant bit first); the bytes round the bit count up to whole bytes
// and the spare high bits of the last byte are 0.

#include "toolkit/data/flatten/flatten_collection.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Kestrov::Utilities::Collection {

class FlattenBitArray : public FlattenCollection<bool> {
public:
    using FlattenCollection<bool>::Get;
    using FlattenCollection<bool>::Set;
    using FlattenCollection<bool>::ResizeRanksLength;

    FlattenBitArray() = default;
    explicit FlattenBitArray(std::span<const std::int32_t> lengths);
    FlattenBitArray(std::initializer_list<std::int32_t> lengths);

    bool Get(std::int32_t index) const override;
    void Set(std::int32_t index, bool value) override;
    std::int32_t Count() const override;
    bool IsReadOnly() const override { return false; }
    void CopyTo(std::span<bool> array, std::int32_t arrayIndex) const override;
    // The bits packed as above into array from byte `index` on.
    void CopyTo(std::span<std::uint8_t> array, std::int32_t index) const;
    // The bits packed 32 per integer, least significant bit first.
    void CopyTo(std::span<std::int32_t> array, std::int32_t index) const;
    // One of the three forms above by the array's element type; ArgumentError for any other type.
    void CopyTo(const UntypedArray& array, std::int32_t index) const override;
    std::unique_ptr<FlattenEnumerator<bool>> GetEnumerator() const override;
    void ResizeRanksLength(std::span<const std::int32_t> lengths) override;

    std::vector<std::uint8_t> ToByteArray() const;
    // ArgumentNullError("bytes") for a missing array; the old bits stay.
    void FromByteArray(const std::vector<std::uint8_t>* bytes);
    void FromByteArray(const std::vector<std::uint8_t>& bytes) { FromByteArray(&bytes); }

private:
    class Enumerator;
    void SetLength(std::int32_t length);
    void CheckIndex(std::int32_t index) const;
    static void CheckDestination(const void* data, std::size_t size, std::int32_t index, std::size_t needed);

    std::vector<std::uint8_t> _bits;
    std::int32_t _length = 0;
    std::uint64_t _version = 0;
};

} // namespace Kestrov::Utilities::Collection
