#pragma once
// A growable list of bits packed most significant bit first into bytes: bit i lives in byte i / 8 at
// bit position 7 - i % 8. Numbers are appended as their bytes in the order chosen at construction
// (little-endian by default). Every operation holds the list's re-entrant lock, so a multi-byte
// append never interleaves with another thread's.

#include <cstdint>
#include <mutex>
#include <vector>

namespace Kestrov::Utilities::BytesUtils {

class TqBitList {
public:
    explicit TqBitList(bool bigEndianMode = false);
    virtual ~TqBitList() = default;

    std::int32_t Count() const;
    bool BigEndianMode() const noexcept { return _bigEndianMode; }

    // ArgumentOutOfRangeError("index") when the bit's byte lies outside the data.
    bool Get(std::int32_t idx) const;
    void Set(std::int32_t idx, bool value);
    bool operator[](std::int32_t idx) const { return Get(idx); }

    void Clear();
    void Add(bool bitValue);
    void Add(std::uint8_t b);
    void Add(char16_t value);
    void Add(std::int16_t value);
    void Add(std::uint16_t value);
    void Add(std::int32_t value);
    void Add(std::uint32_t value);
    void Add(float value);
    void Add(double value);

    // A copy of the packed bytes.
    std::vector<std::uint8_t> Data() const;

protected:
    void SetCount(std::int32_t value);

private:
    template <class T>
    void AddNumber(T value);
    void CheckIndex(std::int32_t idx) const;

    std::vector<std::uint8_t> _data;
    std::int32_t _count = 0;
    std::uint8_t _buffer[8] = {};
    bool _bigEndianMode = false;
    mutable std::recursive_mutex _lock;
};

} // namespace Kestrov::Utilities::BytesUtils
