/*
 * Builds single-byte reads and writes on the stream's block Read and Write, and validates buffer,
 * offset and count arguments.
 */
#include "engine/base/stream.h"

#include "engine/base/error.h"

namespace engine {

std::int32_t Stream::ReadByte() {
    std::uint8_t byte = 0;
    // -1 lies outside 0 to 255, so the end of the stream differs from a byte of 255.
    return Read(std::span<std::uint8_t>(&byte, 1), 0, 1) == 0 ? -1 : byte;
}

void Stream::WriteByte(std::uint8_t value) {
    Write(std::span<const std::uint8_t>(&value, 1), 0, 1);
}

void Stream::CheckBufferArguments(const void* data, std::size_t size, std::int32_t offset, std::int32_t count) {
    if (data == nullptr)
        throw ArgumentNullError("buffer");
    if (offset < 0)
        throw ArgumentOutOfRangeError("offset", "Non-negative number required.");
    if (count < 0)
        throw ArgumentOutOfRangeError("count", "Non-negative number required.");
    // Both values are known to be non-negative here, so the unsigned sum is exact. For size 10,
    // offset 10 with count 0 passes, but offset 6 with count 5 throws.
    if (static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > size)
        throw ArgumentError("Offset and length were out of bounds for the array or count is greater than the number "
                            "of elements from index to the end of the source collection.");
}

} // namespace engine
