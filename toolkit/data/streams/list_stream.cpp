/*
 * Presents a vector of bytes as a stream with one shared position for reading and writing. Reads
 * hand out what remains and may come up short, whereas writes are all or nothing because the
 * vector is never resized. Public methods that use the position or the list take a re-entrant
 * lock, so they can call one another while holding it. That lock does not cover code that touches
 * the caller's vector directly.
 */
#include "toolkit/data/streams/list_stream.h"

#include "engine/base/error.h"

#include <algorithm>
#include <cstring>

namespace Kestrov::CoreExtension {

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;

[[noreturn]] void ThrowCannotGrow() {
    throw engine::NotSupportedError("Memory stream is not expandable.");
}
} // namespace

ListStream::ListStream(std::vector<std::uint8_t>* list) : _list(list) {
    if (_list == nullptr) {
        _owned = std::make_unique<std::vector<std::uint8_t>>();
        // _list points at the owned vector here, so the other methods need no separate case for a
        // stream built without a list.
        _list = _owned.get();
    }
}

bool ListStream::CanRead() const {
    Lock lock(_syncRoot);
    return _position >= 0 && _position < static_cast<std::int64_t>(_list->size());
}

std::int64_t ListStream::Length() const {
    Lock lock(_syncRoot);
    return static_cast<std::int64_t>(_list->size());
}

std::int64_t ListStream::Position() const {
    Lock lock(_syncRoot);
    return _position;
}

void ListStream::SetPosition(std::int64_t value) {
    Lock lock(_syncRoot);
    // Stored without clamping, unlike Seek. Outside the list, reads then return 0 bytes or -1, and
    // non-empty writes throw.
    _position = value;
}

std::int64_t ListStream::Seek(std::int64_t offset, engine::SeekOrigin origin) {
    Lock lock(_syncRoot);
    std::int64_t target = _position;
    // Offsets are added in unsigned arithmetic so an extreme offset wraps instead of overflowing.
    const auto add = [](std::int64_t a, std::int64_t b) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
    };
    switch (origin) {
    case engine::SeekOrigin::Begin:
        target = offset;
        break;
    case engine::SeekOrigin::Current:
        target = add(_position, offset);
        break;
    case engine::SeekOrigin::End:
        target = add(static_cast<std::int64_t>(_list->size()), offset);
        break;
    }
    // The lower bound is applied first and the upper one last, so an empty list gives min(0, -1) =
    // -1. With 3 bytes, seeking to the end gives min(3, 2) = 2.
    _position = std::min(std::max<std::int64_t>(target, 0), static_cast<std::int64_t>(_list->size()) - 1);
    return _position;
}

std::int64_t ListStream::Available() const {
    // Takes no lock itself: Read and Write call it while holding theirs, so the size and position
    // belong together.
    const auto size = static_cast<std::int64_t>(_list->size());
    if (_position < 0 || _position >= size)
        return 0;
    return size - _position;
}

std::int32_t ListStream::Read(std::span<std::uint8_t> buffer, std::int32_t offset, std::int32_t count) {
    Lock lock(_syncRoot);
    CheckBufferArguments(buffer.data(), buffer.size(), offset, count);
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(count, Available()));
    // When nothing is available the position may lie outside the list, so no pointer is formed
    // from it.
    if (n > 0)
        std::memcpy(buffer.data() + offset, _list->data() + _position, static_cast<std::size_t>(n));
    _position += n;
    return n;
}

void ListStream::Write(std::span<const std::uint8_t> buffer, std::int32_t offset, std::int32_t count) {
    Lock lock(_syncRoot);
    CheckBufferArguments(buffer.data(), buffer.size(), offset, count);
    if (count == 0)
        return;
    // Tested before the copy, so a refused write changes neither the bytes nor the position.
    if (Available() < count)
        ThrowCannotGrow();
    std::memcpy(_list->data() + _position, buffer.data() + offset, static_cast<std::size_t>(count));
    _position += count;
}

std::int32_t ListStream::ReadByte() {
    Lock lock(_syncRoot);
    if (!CanRead())
        return -1;
    return (*_list)[static_cast<std::size_t>(_position++)];
}

void ListStream::WriteByte(std::uint8_t value) {
    Lock lock(_syncRoot);
    if (!CanWrite())
        ThrowCannotGrow();
    (*_list)[static_cast<std::size_t>(_position++)] = value;
}

} // namespace Kestrov::CoreExtension
