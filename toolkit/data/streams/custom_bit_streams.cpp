/*
 * Moves bool, char16_t, int16, int32 and float values between the caller's variables and a byte
 * buffer, in the direction set by one mode flag. The wider kinds and bool go through SerializeBits
 * as unsigned bit patterns, while char16_t handles its single byte itself. Both paths check that
 * the value fits before touching a byte, then advance the shared position. Switching mode does not
 * rewind, so reading back what was written needs ResetPosition as well as SetAsReading, and the
 * same order of Serialize calls.
 */
#include "toolkit/data/streams/custom_bit_streams.h"

#include "engine/base/error.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Kestrov::EngineExtension {

namespace {
[[noreturn]] void ThrowDoesNotFit() {
    throw engine::ArgumentError("Destination array was not long enough. Check the destination index, length, and "
                                "the array's lower bounds.");
}

bool Fits(std::int32_t position, std::size_t width, std::size_t size) {
    // The position is compared with the size first, so the unsigned subtraction cannot wrap. At
    // position 1022 of 1024 a 4-byte value fails because 4 > 2.
    return position >= 0 && static_cast<std::size_t>(position) <= size && width <= size - position;
}
} // namespace

CustomBitStreams::CustomBitStreams(std::int32_t bufferSize) {
    if (bufferSize < 0)
        throw engine::ArgumentOutOfRangeError("bufferSize", "Non-negative number required.");
    _buffers.assign(static_cast<std::size_t>(bufferSize), 0);
}

void CustomBitStreams::Resize(std::int32_t bufferSize) {
    if (bufferSize < 0)
        throw engine::ArgumentOutOfRangeError("bufferSize", "Non-negative number required.");
    // Resize only grows or keeps the size; a smaller request throws before anything changes, so
    // stored bytes are never cut off.
    if (static_cast<std::size_t>(bufferSize) < _buffers.size())
        ThrowDoesNotFit();
    _buffers.resize(static_cast<std::size_t>(bufferSize), 0);
}

void CustomBitStreams::SetBuffer(std::span<const std::uint8_t> buff) {
    if (buff.data() == nullptr && !buff.empty())
        throw engine::ArgumentNullError("buff");
    if (_buffers.size() < buff.size())
        _buffers.resize(buff.size(), 0);
    // Overwrites only the front of the buffer. A shorter input leaves the older bytes after it in
    // place, and neither the position nor the mode changes.
    std::copy(buff.begin(), buff.end(), _buffers.begin());
}

std::vector<std::uint8_t> CustomBitStreams::ToByteAtPosition() const {
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(_position, 0)), _buffers.size());
    return {_buffers.begin(), _buffers.begin() + static_cast<std::ptrdiff_t>(count)};
}

template <class Bits>
void CustomBitStreams::SerializeBits(Bits& bits) {
    constexpr std::size_t w = sizeof(Bits);
    if (!Fits(_position, w, _buffers.size()))
        ThrowDoesNotFit();
    std::uint8_t* at = _buffers.data() + _position;
    if (_isReading) {
        Bits value = 0;
        // Each step shifts the earlier bytes up and puts the next one lowest: 0xFF then 0xFE gives
        // 0xFFFE, which is -2 as an int16.
        for (std::size_t i = 0; i < w; ++i)
            value = static_cast<Bits>((value << 8) | at[i]);
        bits = value;
    } else {
        // The shift starts at the top byte: for a 4-byte value it is 24, 16, 8, then 0.
        for (std::size_t i = 0; i < w; ++i)
            at[i] = static_cast<std::uint8_t>((bits >> (8 * (w - 1 - i))) & 0xFFu);
    }
    _position += static_cast<std::int32_t>(w);
}

// In reading mode the caller's value is not read: it may not hold a value yet.
void CustomBitStreams::Serialize(bool& value) {
    std::uint8_t byte = !_isReading && value ? 1 : 0;
    SerializeBits(byte);
    if (_isReading)
        value = byte != 0;
}

void CustomBitStreams::Serialize(char16_t& value) {
    // Checked here rather than in SerializeBits because a character that does not fit raises a
    // different error type.
    if (!Fits(_position, 1, _buffers.size()))
        throw engine::IndexOutOfRangeError();
    if (_isReading) {
        value = static_cast<char16_t>(_buffers[static_cast<std::size_t>(_position)]);
    } else {
        // One byte per character: a character above 255 cannot be stored without changing it.
        if (value > 0xFF)
            throw engine::ArgumentOutOfRangeError("value", "Only characters 0 to 255 fit in one byte.");
        _buffers[static_cast<std::size_t>(_position)] = static_cast<std::uint8_t>(value);
    }
    _position += 1;
}

void CustomBitStreams::Serialize(std::int16_t& value) {
    std::uint16_t bits = _isReading ? 0 : std::bit_cast<std::uint16_t>(value);
    SerializeBits(bits);
    if (_isReading)
        value = std::bit_cast<std::int16_t>(bits);
}

void CustomBitStreams::Serialize(std::int32_t& value) {
    std::uint32_t bits = _isReading ? 0 : std::bit_cast<std::uint32_t>(value);
    SerializeBits(bits);
    if (_isReading)
        value = std::bit_cast<std::int32_t>(bits);
}

void CustomBitStreams::Serialize(float& value) {
    std::uint32_t bits = _isReading ? 0 : std::bit_cast<std::uint32_t>(value);
    SerializeBits(bits);
    if (_isReading)
        value = std::bit_cast<float>(bits);
}

} // namespace Kestrov::EngineExtension
