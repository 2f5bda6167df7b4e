#pragma once
// The managed runtime's abstract byte stream: a sequence of bytes with a position, read and written
// through a caller's buffer. Concrete streams decide what each operation does; the defaults of
// ReadByte and WriteByte go through Read and Write with a one-byte buffer.
//
// Choices:
// - A buffer is a span; a span without storage (data() == nullptr) is the missing buffer, which the
//   checked forms reject with ArgumentNullError("buffer").
// - CheckBufferArguments is the managed argument check every Read/Write starts with: missing buffer,
//   negative offset or count (ArgumentOutOfRangeError), a region beyond the buffer (ArgumentError).

#include <cstdint>
#include <span>

namespace engine {

enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

class Stream {
public:
    virtual ~Stream() = default;

    virtual bool CanRead() const = 0;
    virtual bool CanSeek() const = 0;
    virtual bool CanWrite() const = 0;
    virtual std::int64_t Length() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t value) = 0;
    virtual void Flush() = 0;
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual void SetLength(std::int64_t value) = 0;
    // Up to count bytes into buffer[offset...]; the number read, 0 at the end.
    virtual std::int32_t Read(std::span<std::uint8_t> buffer, std::int32_t offset, std::int32_t count) = 0;
    virtual void Write(std::span<const std::uint8_t> buffer, std::int32_t offset, std::int32_t count) = 0;
    // The byte as 0..255, or -1 at the end.
    virtual std::int32_t ReadByte();
    virtual void WriteByte(std::uint8_t value);

protected:
    static void CheckBufferArguments(const void* data, std::size_t size, std::int32_t offset, std::int32_t count);
};

} // namespace engine
