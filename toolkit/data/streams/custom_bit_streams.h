#pragma once
// A fixed-buffer reader and writer of a few value kinds at a byte position, multi-byte values most
// significant byte first. No lock: one thread at a time.
//
// Choices:
// - A character is one byte; writing a character above 255 throws ArgumentOutOfRangeError("value")
//   instead of keeping only its low byte, and nothing is written.
// - ToByteAtPosition copies the bytes the serialised values occupy: the first `position` bytes.
// - A value that does not fit before the buffer's end throws (ArgumentError; IndexOutOfRangeError for
//   a character) and the position stays.

#include <cstdint>
#include <span>
#include <vector>

namespace Kestrov::EngineExtension {

class CustomBitStreams {
public:
    explicit CustomBitStreams(std::int32_t bufferSize = 1024);

    void ResetPosition() noexcept { _position = 0; }
    void SetAsReading() noexcept { _isReading = true; }
    void SetAsWriting() noexcept { _isReading = false; }
    bool isReading() const noexcept { return _isReading; }
    std::int32_t position() const noexcept { return _position; }
    const std::vector<std::uint8_t>& buffers() const noexcept { return _buffers; }

    void Resize(std::int32_t bufferSize);
    void SetBuffer(std::span<const std::uint8_t> buff);
    std::vector<std::uint8_t> ToByteAtPosition() const;

    void Serialize(bool& value);
    void Serialize(char16_t& value);
    void Serialize(std::int16_t& value);
    void Serialize(std::int32_t& value);
    void Serialize(float& value);

private:
    template <class Bits>
    void SerializeBits(Bits& bits);

    std::vector<std::uint8_t> _buffers;
    std::int32_t _position = 0;
    bool _isReading = false;
};

} // namespace Kestrov::EngineExtension
