/*
 * Transfers values between the caller's variables and one of three backings, with the mode flags
 * choosing the direction. A number passes through the scratch buffer, where TqConverter encodes or
 * decodes it, and ReadFromBuffer or WriteFromBuffer moves the bytes; byte spans skip the scratch
 * step. Compound values are sequences of number calls. The cursor indexes the array and list
 * backings, but for an engine::Stream it only counts, as the stream keeps its own place. A mode
 * must be set before the first Serialize, or values are skipped over without being copied.
 */
#include "toolkit/data/streams/tq_byte_stream.h"

#include "engine/base/error.h"
#include "engine/base/stream.h"
#include "toolkit/data/streams/tq_converter.h"

#include <cstring>
#include <limits>
#include <mutex>

namespace Kestrov::Utilities::BytesUtils {

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;

[[noreturn]] void ThrowRegion() {
    throw engine::ArgumentError("Source array was not long enough. Check the source index, length, and the array's "
                                "lower bounds.");
}

// cursor + size must lie within [0, available].
void CheckRegion(std::int32_t cursor, std::size_t size, std::size_t available) {
    // Testing the cursor first keeps the subtraction from wrapping. Cursor 6 with 4 bytes wanted
    // of 8 fails because 4 > 2.
    if (cursor < 0 || static_cast<std::size_t>(cursor) > available || size > available - cursor)
        ThrowRegion();
}
} // namespace

// Each constructor fills in one backing and leaves the other pointers null; the transfer methods
// test _stream, then _listBytes, and otherwise use the array.
TqByteStream::TqByteStream(std::span<std::uint8_t> buffer, bool alwaysBigEndian)
    : _array(buffer), _alwaysBigEndian(alwaysBigEndian) {}
TqByteStream::TqByteStream(engine::Stream& stream, bool alwaysBigEndian)
    : _stream(&stream), _alwaysBigEndian(alwaysBigEndian) {}
// Keeps the vector's address rather than its data pointer, so the stream still works after growth
// moves the storage, and the caller sees the new size.
TqByteStream::TqByteStream(std::vector<std::uint8_t>& buffer, bool alwaysBigEndian)
    : _listBytes(&buffer), _alwaysBigEndian(alwaysBigEndian) {}

void TqByteStream::setReading(bool value) {
    Lock lock(_syncRoot);
    // Asking for the current state does nothing, so it does not rewind; use ResetCursor to read
    // again from the start. Calling setReading(false) while writing also lands here and leaves
    // writing on.
    if (value == _isReading.load())
        return;
    // The opposite flag is cleared first, so the two are never both true. The public getters take
    // no lock and may briefly see both false during a switch.
    _isWriting.store(false, std::memory_order_release);
    _isReading.store(value, std::memory_order_release);
    _cursor = 0;
}

void TqByteStream::setWriting(bool value) {
    Lock lock(_syncRoot);
    if (value == _isWriting.load())
        return;
    _isReading.store(false, std::memory_order_release);
    _isWriting.store(value, std::memory_order_release);
    // A real change of mode rewinds the cursor only; an engine::Stream backing is not moved and
    // has to be repositioned by its owner.
    _cursor = 0;
}

void TqByteStream::ResetCursor() {
    Lock lock(_syncRoot);
    _cursor = 0;
}

std::int32_t TqByteStream::cursor() const {
    Lock lock(_syncRoot);
    return _cursor;
}

void TqByteStream::Advance(std::size_t size) {
    // The counter wraps as the original's 32-bit cursor does; computed unsigned to stay defined.
    _cursor = static_cast<std::int32_t>(static_cast<std::uint32_t>(_cursor) + static_cast<std::uint32_t>(size));
}

// Fills the whole span or throws, and leaves the cursor to the caller, which advances it only
// after success.
void TqByteStream::ReadFromBuffer(std::span<std::uint8_t> bytes) {
    if (_stream != nullptr) {
        std::size_t done = 0;
        // A stream may return fewer bytes than asked, so the loop continues where the last read
        // stopped: 8 bytes arriving as 5 and then 3 take two turns. A result of zero or less means
        // no progress and ends it with an error.
        while (done < bytes.size()) {
            const auto want = static_cast<std::int32_t>(bytes.size() - done);
            const std::int32_t got = _stream->Read(bytes, static_cast<std::int32_t>(done), want);
            if (got <= 0)
                throw engine::IoError("Unable to read beyond the end of the stream.");
            done += static_cast<std::size_t>(got);
        }
        return;
    }
    const std::uint8_t* source = nullptr;
    if (_listBytes != nullptr) {
        CheckRegion(_cursor, bytes.size(), _listBytes->size());
        source = _listBytes->data();
    } else {
        CheckRegion(_cursor, bytes.size(), _array.size());
        source = _array.data();
    }
    // An empty span may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty())
        std::memcpy(bytes.data(), source + _cursor, bytes.size());
}

void TqByteStream::WriteFromBuffer(std::span<const std::uint8_t> bytes) {
    if (_stream != nullptr) {
        // No region check here: whether the bytes fit is decided by the stream, and an exception
        // from it keeps the cursor where it was.
        _stream->Write(bytes, 0, static_cast<std::int32_t>(bytes.size()));
        return;
    }
    if (_listBytes != nullptr) {
        if (_cursor < 0)
            ThrowRegion();
        // Inside the list bytes are overwritten; past its end the list grows.
        const std::size_t start = static_cast<std::size_t>(_cursor);
        const std::size_t end = start + bytes.size();
        // Writing may begin at the end of the list but not beyond it, so no gap of unwritten bytes
        // can appear.
        if (start > _listBytes->size())
            ThrowRegion();
        // With 3 bytes in the list and the cursor at 2, writing 4 gives end 6: one byte is
        // overwritten and three are added. The data pointer is fetched after this, since resizing
        // can move the storage.
        if (end > _listBytes->size())
            _listBytes->resize(end);
        if (!bytes.empty())
            std::memcpy(_listBytes->data() + start, bytes.data(), bytes.size());
        return;
    }
    CheckRegion(_cursor, bytes.size(), _array.size());
    if (!bytes.empty())
        std::memcpy(_array.data() + _cursor, bytes.data(), bytes.size());
}

void TqByteStream::Move(std::span<std::uint8_t> bytes) {
    // Stream counts and the cursor are 32-bit signed, so a longer span is refused before any byte
    // moves.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw engine::ArgumentOutOfRangeError("bytes");
    // With neither flag set both branches are skipped and only the cursor moves.
    if (_isReading.load(std::memory_order_relaxed))
        ReadFromBuffer(bytes);
    else if (_isWriting.load(std::memory_order_relaxed))
        WriteFromBuffer(bytes);
    Advance(bytes.size());
}

// Common path for every single number. The branch on T is settled at compile time, and the value
// is assigned only after all its bytes have arrived, so a failed read leaves the caller's variable
// as it was.
template <class T>
void TqByteStream::SerializeNumber(T& value, bool bigEndian) {
    constexpr std::size_t w = sizeof(T);
    const std::span<std::uint8_t> scratch(_buffer, w);
    // Guards _buffer as well as the cursor and backing, since every number on this stream uses the
    // same scratch bytes.
    Lock lock(_syncRoot);
    // Relaxed loads are enough because the flags are changed only under the lock held here.
    if (_isReading.load(std::memory_order_relaxed)) {
        ReadFromBuffer(scratch);
        if constexpr (std::is_same_v<T, bool>)
            value = TqConverter::ReadBool(scratch, 0);
        else if constexpr (std::is_same_v<T, std::uint8_t>)
            value = TqConverter::ReadByte(scratch, 0);
        else if constexpr (std::is_same_v<T, char16_t>)
            value = TqConverter::ReadChar(scratch, 0, true);
        else if constexpr (std::is_same_v<T, std::int16_t>)
            value = TqConverter::ReadInt16(scratch, 0, bigEndian);
        else if constexpr (std::is_same_v<T, std::uint16_t>)
            value = TqConverter::ReadUInt16(scratch, 0, bigEndian);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            value = TqConverter::ReadInt32(scratch, 0, bigEndian);
        else if constexpr (std::is_same_v<T, std::uint32_t>)
            value = TqConverter::ReadUInt32(scratch, 0, bigEndian);
        else if constexpr (std::is_same_v<T, std::int64_t>)
            value = TqConverter::ReadInt64(scratch, 0, bigEndian);
        else if constexpr (std::is_same_v<T, std::uint64_t>)
            value = TqConverter::ReadUInt64(scratch, 0, bigEndian);
        else if constexpr (std::is_same_v<T, float>)
            value = TqConverter::ReadSingle(scratch, 0, bigEndian);
        else
            value = TqConverter::ReadDouble(scratch, 0, bigEndian);
    } else if (_isWriting.load(std::memory_order_relaxed)) {
        // These types are written without the byte-order argument, so the stream's setting has no
        // effect on them.
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, char16_t>)
            TqConverter::WriteByte(scratch, value, 0);
        else
            TqConverter::WriteByte(scratch, value, 0, bigEndian);
        WriteFromBuffer(scratch);
    }
    // Reached only when the transfer did not throw, which is what keeps the cursor in place on
    // failure.
    Advance(w);
}

void TqByteStream::Serialize(bool& value) {
    SerializeNumber(value, true);
}
void TqByteStream::Serialize(std::uint8_t& value) {
    SerializeNumber(value, true);
}
// The stream's own order is not passed on, so a little-endian stream stores its characters in the
// same way as a big-endian one.
void TqByteStream::Serialize(char16_t& value) {
    SerializeNumber(value, true);
}
// From here on the numbers follow the order given at construction; no mark of it is stored, so the
// reader must be built with the same setting as the writer.
void TqByteStream::Serialize(std::int16_t& value) {
    SerializeNumber(value, _alwaysBigEndian);
}
void TqByteStream::Serialize(std::uint16_t& value) {
    SerializeNumber(value, _alwaysBigEndian);
}
void TqByteStream::Serialize(std::int32_t& value) {
    SerializeNumber(value, _alwaysBigEndian);
}
void TqByteStream::Serialize(std::uint32_t& value) {
    SerializeNumber(value, _alwaysBigEndian);
}
void TqByteStream::Serialize(std::int64_t& value) {
    SerializeNumber(value, _alwaysBigEndian);
}
void TqByteStream::Serialize(std::uint64_t& value) {
    SerializeNumber(value, _alwaysBigEndian);
}
void TqByteStream::Serialize(float& value) {
    SerializeNumber(value, _alwaysBigEndian);
}
void TqByteStream::Serialize(double& value) {
    SerializeNumber(value, _alwaysBigEndian);
}

// The outer lock keeps another thread's value from landing between the components, and the inner
// calls take it again. The components are separate transfers: in a 6-byte array x succeeds and
// moves the cursor to 4, then y throws and the cursor stays at 4.
void TqByteStream::Serialize(engine::Vector2& value) {
    Lock lock(_syncRoot);
    Serialize(value.x);
    Serialize(value.y);
}
void TqByteStream::Serialize(engine::Vector2Int& value) {
    Lock lock(_syncRoot);
    Serialize(value.x);
    Serialize(value.y);
}
void TqByteStream::Serialize(engine::Vector3& value) {
    Lock lock(_syncRoot);
    Serialize(value.x);
    Serialize(value.y);
    Serialize(value.z);
}
void TqByteStream::Serialize(engine::Vector3Int& value) {
    Lock lock(_syncRoot);
    Serialize(value.x);
    Serialize(value.y);
    Serialize(value.z);
}
// The order x, y, z, w is the stored layout, so changing it would make existing data read back
// into the wrong components.
void TqByteStream::Serialize(engine::Quaternion& value) {
    Lock lock(_syncRoot);
    Serialize(value.x);
    Serialize(value.y);
    Serialize(value.z);
    Serialize(value.w);
}
void TqByteStream::Serialize(engine::Vector4& value) {
    Lock lock(_syncRoot);
    Serialize(value.x);
    Serialize(value.y);
    Serialize(value.z);
    Serialize(value.w);
}

// Copies the bytes as they are, with no byte order applied and no length stored; the reader must
// pass a span of the same size as the writer did.
void TqByteStream::Serialize(std::span<std::uint8_t> bytes) {
    Lock lock(_syncRoot);
    Move(bytes);
}

} // namespace Kestrov::Utilities::BytesUtils
