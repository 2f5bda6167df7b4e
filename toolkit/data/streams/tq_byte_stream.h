#pragma once
// A symmetric serialise-by-reference stream: the same sequence of Serialize calls writes a record in
// writing mode and reads it back in reading mode, over a byte array, a byte list or an engine::Stream.
// The backing is the caller's, used in place; it must outlive the stream.
//
// Layout: fields follow each other in call order with no tags, lengths or padding; multi-byte numbers
// in the stream's byte order (big-endian unless told otherwise), characters always big-endian,
// compound values as their float or int32 components in order.
//
// Choices:
// - Every copy is checked before it starts: a region beyond an array (or, when reading, beyond a
//   list) throws ArgumentError and the cursor stays; a write into a list grows it past its end.
// - A stream backing that ends before a value is complete throws IoError; the cursor stays.
// - The cursor advances by the value's width also in neither mode, wrapping as a 32-bit counter; a
//   negative cursor then fails the region check instead of indexing before the backing.
// - Serialize of a byte span moves a run of bytes in one copy (the bulk path).

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/math/vector_int.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace engine {
class Stream;
}

namespace Kestrov::Utilities::BytesUtils {

class TqByteStream {
public:
    explicit TqByteStream(std::span<std::uint8_t> buffer, bool alwaysBigEndian = true);
    explicit TqByteStream(engine::Stream& stream, bool alwaysBigEndian = true);
    explicit TqByteStream(std::vector<std::uint8_t>& buffer, bool alwaysBigEndian = true);

    bool isReading() const noexcept { return _isReading.load(std::memory_order_acquire); }
    bool isWriting() const noexcept { return _isWriting.load(std::memory_order_acquire); }
    void setReading(bool value);
    void setWriting(bool value);
    void ResetCursor();
    std::int32_t cursor() const;
    bool alwaysBigEndian() const noexcept { return _alwaysBigEndian; }

    void Serialize(bool& value);
    void Serialize(std::uint8_t& value);
    void Serialize(char16_t& value);
    void Serialize(std::int16_t& value);
    void Serialize(std::uint16_t& value);
    void Serialize(std::int32_t& value);
    void Serialize(std::uint32_t& value);
    void Serialize(std::int64_t& value);
    void Serialize(std::uint64_t& value);
    void Serialize(float& value);
    void Serialize(double& value);
    void Serialize(engine::Vector2& value);
    void Serialize(engine::Vector2Int& value);
    void Serialize(engine::Vector3& value);
    void Serialize(engine::Vector3Int& value);
    void Serialize(engine::Quaternion& value);
    void Serialize(engine::Vector4& value);
    void Serialize(std::span<std::uint8_t> bytes);

private:
    template <class T>
    void SerializeNumber(T& value, bool bigEndian);
    void Move(std::span<std::uint8_t> bytes);
    void ReadFromBuffer(std::span<std::uint8_t> bytes);
    void WriteFromBuffer(std::span<const std::uint8_t> bytes);
    void Advance(std::size_t size);

    std::span<std::uint8_t> _array;
    std::vector<std::uint8_t>* _listBytes = nullptr;
    engine::Stream* _stream = nullptr;
    std::int32_t _cursor = 0;
    std::atomic<bool> _isReading{false};
    std::atomic<bool> _isWriting{false};
    bool _alwaysBigEndian = true;
    std::uint8_t _buffer[8] = {};
    mutable std::recursive_mutex _syncRoot;
};

} // namespace Kestrov::Utilities::BytesUtils
