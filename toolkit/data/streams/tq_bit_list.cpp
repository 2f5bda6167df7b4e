/*
 * Builds a byte vector one bit at a time. Numbers are first turned into bytes in a scratch buffer
 * by TqConverter, each byte is split into eight bits, and each bit goes through Add(bool), which
 * grows the vector and stores it with Set. An append starts at the current bit count, not at a
 * byte boundary, so a number added after three single bits straddles bytes. The nested calls rely
 * on the lock being re-entrant.
 */
#include "toolkit/data/streams/tq_bit_list.h"

#include "engine/base/error.h"
#include "toolkit/data/streams/tq_converter.h"

#include <limits>
#include <span>

namespace Kestrov::Utilities::BytesUtils {

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
}

TqBitList::TqBitList(bool bigEndianMode) : _bigEndianMode(bigEndianMode) {}

std::int32_t TqBitList::Count() const {
    Lock lock(_lock);
    return _count;
}

void TqBitList::SetCount(std::int32_t value) {
    Lock lock(_lock);
    // Changes only the count, which is where the next Add writes; the bytes are neither trimmed
    // nor extended.
    _count = value;
}

void TqBitList::CheckIndex(std::int32_t idx) const {
    // The limit is the stored bytes, not _count, so spare bits of the last byte are reachable. The
    // sign needs its own test because -1 / 8 is 0.
    if (idx < 0 || static_cast<std::size_t>(idx / 8) >= _data.size())
        throw engine::ArgumentOutOfRangeError(
            "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
}

bool TqBitList::Get(std::int32_t idx) const {
    Lock lock(_lock);
    CheckIndex(idx);
    // Bit 10 is in byte 1, shifted right by 7 - 2 = 5.
    return ((_data[static_cast<std::size_t>(idx / 8)] >> (7 - idx % 8)) & 1u) != 0;
}

void TqBitList::Set(std::int32_t idx, bool value) {
    Lock lock(_lock);
    CheckIndex(idx);
    const auto mask = static_cast<std::uint8_t>(1u << (7 - idx % 8));
    std::uint8_t& byte = _data[static_cast<std::size_t>(idx / 8)];
    byte = value ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

void TqBitList::Clear() {
    Lock lock(_lock);
    _count = 0;
    _data.clear();
}

void TqBitList::Add(bool bitValue) {
    Lock lock(_lock);
    if (_count == std::numeric_limits<std::int32_t>::max())
        throw engine::OverflowError();
    // Rounds the new bit count up to whole bytes: with 7 bits present 15 / 8 = 1 byte is enough,
    // with 8 present 16 / 8 = 2 are needed.
    const std::size_t bytes = (static_cast<std::size_t>(_count) + 1 + 7) / 8;
    if (_data.size() < bytes)
        _data.resize(bytes, 0);
    const std::int32_t idx = _count;
    _count += 1;
    // Set writes zeros as well as ones, which matters when a spare bit was set earlier through its
    // index.
    Set(idx, bitValue);
}

void TqBitList::Add(std::uint8_t b) {
    Lock lock(_lock);
    for (int bit = 7; bit >= 0; --bit)
        Add(((b >> bit) & 1u) != 0);
}

template <class T>
void TqBitList::AddNumber(T value) {
    // Held over the whole append because _buffer is shared by all calls on this list.
    Lock lock(_lock);
    const std::span<std::uint8_t> scratch(_buffer, sizeof(T));
    if constexpr (std::is_same_v<T, char16_t>)
        TqConverter::WriteByte(scratch, static_cast<std::uint16_t>(value), 0, _bigEndianMode);
    else
        TqConverter::WriteByte(scratch, value, 0, _bigEndianMode);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        Add(_buffer[i]);
}

void TqBitList::Add(char16_t value) {
    AddNumber(value);
}
void TqBitList::Add(std::int16_t value) {
    AddNumber(value);
}
void TqBitList::Add(std::uint16_t value) {
    AddNumber(value);
}
void TqBitList::Add(std::int32_t value) {
    AddNumber(value);
}
void TqBitList::Add(std::uint32_t value) {
    AddNumber(value);
}
void TqBitList::Add(float value) {
    AddNumber(value);
}
void TqBitList::Add(double value) {
    AddNumber(value);
}

std::vector<std::uint8_t> TqBitList::Data() const {
    Lock lock(_lock);
    return _data;
}

} // namespace Kestrov::Utilities::BytesUtils
