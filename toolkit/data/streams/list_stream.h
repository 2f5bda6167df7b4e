#pragma once
// A seekable byte stream over a caller's list of bytes: reads and overwrites bytes in place and never
// changes the list's length. The position stays on an existing byte after a seek (the last byte for
// a seek to the end, -1 on an empty list); Position may be set to any value.
//
// Choice: a write that would go past the list's end throws NotSupportedError and writes nothing
// (the list cannot grow, and cutting the write short would lose the caller's bytes silently).

#include "engine/base/stream.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Kestrov::CoreExtension {

class ListStream : public engine::Stream {
public:
    // Over the caller's list, used in place (it must outlive the stream); none makes an empty list.
    explicit ListStream(std::vector<std::uint8_t>* list = nullptr);

    bool CanRead() const override;
    bool CanSeek() const override { return _list != nullptr; }
    bool CanWrite() const override { return CanRead(); }
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t value) override;
    void Flush() override {}
    std::int64_t Seek(std::int64_t offset, engine::SeekOrigin origin) override;
    void SetLength(std::int64_t) override {}
    std::int32_t Read(std::span<std::uint8_t> buffer, std::int32_t offset, std::int32_t count) override;
    void Write(std::span<const std::uint8_t> buffer, std::int32_t offset, std::int32_t count) override;
    std::int32_t ReadByte() override;
    void WriteByte(std::uint8_t value) override;

private:
    std::int64_t Available() const;

    std::unique_ptr<std::vector<std::uint8_t>> _owned;
    std::vector<std::uint8_t>* _list = nullptr;
    std::int64_t _position = 0;
    mutable std::recursive_mutex _syncRoot;
};

} // namespace Kestrov::CoreExtension
