/*
 * Packs a type name and a JSON text into one tagged, length-prefixed byte buffer and takes them
 * apart again. Frame writes the parts in order, and Unframe reads them in the same order through a
 * Reader that moves a cursor and throws SerialError as soon as a part does not fit. The JSON text
 * itself is not looked at here.
 */
#include "foundation/serialization/serialization_utils.h"

#include "engine/reflect/serial_context.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace Kestrov::EngineExtension::SerializationUtils::detail {

namespace {

constexpr std::string_view kMagic = "KSR1";

void PutLength(std::vector<std::uint8_t>& out, std::size_t length) {
    // Without this test, a length above 4294967295 would lose its high bits and describe a shorter
    // part than the one written.
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw engine::SerialError("SerializationUtils: the record is too large for the byte format.");
    // Lowest byte first: a length of 300 is written as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((length >> shift) & 0xFF));
}

// A cursor over borrowed bytes. _at never passes the end, and the views it gives out are valid
// only as long as the buffer is.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    std::string_view Take(std::size_t count, std::string_view what) {
        // Comparing with the bytes left, rather than adding count to _at, cannot overflow: with 2
        // bytes left, a declared length of 4294967295 simply fails.
        if (_bytes.size() - _at < count)
            Fail("the bytes end inside the " + std::string(what));
        const auto* start = reinterpret_cast<const char*>(_bytes.data() + _at);
        _at += count;
        return {start, count};
    }

    std::size_t TakeLength(std::string_view what) {
        const std::string_view raw = Take(4, std::string(what) + " length");
        std::uint32_t length = 0;
        // The cast to an unsigned byte stops a char such as 0xFF from being sign-extended over the
        // bytes already gathered.
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<std::uint8_t>(raw[static_cast<std::size_t>(i)]);
        return length;
    }

    bool AtEnd() const noexcept { return _at == _bytes.size(); }

    [[noreturn]] static void Fail(const std::string& why) {
        throw engine::SerialError("SerializationUtils: malformed bytes: " + why + ".");
    }

private:
    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
};

} // namespace

std::vector<std::uint8_t> Frame(std::string_view typeName, std::string_view json) {
    std::vector<std::uint8_t> out;
    // The 8 covers the two four-byte lengths.
    out.reserve(kMagic.size() + 8 + typeName.size() + json.size());
    out.insert(out.end(), kMagic.begin(), kMagic.end());
    PutLength(out, typeName.size());
    out.insert(out.end(), typeName.begin(), typeName.end());
    PutLength(out, json.size());
    out.insert(out.end(), json.begin(), json.end());
    return out;
}

// The result points into buffer, which must therefore outlive it.
std::string_view Unframe(std::span<const std::uint8_t> buffer, std::string_view typeName) {
    Reader reader(buffer);
    // Taking at most what is there gives a short buffer such as "KS" the message about the missing
    // start, not the one about bytes ending early.
    if (reader.Take(std::min(buffer.size(), kMagic.size()), "header") != kMagic)
        Reader::Fail("they do not start with \"KSR1\"");
    const std::string_view storedName = reader.Take(reader.TakeLength("type name"), "type name");
    const std::string_view json = reader.Take(reader.TakeLength("record"), "record");
    if (!reader.AtEnd())
        Reader::Fail("bytes follow the record");
    // Tested after the whole layout, so damaged bytes are reported as malformed even when the name
    // differs too.
    if (storedName != typeName) {
        throw engine::SerialError("SerializationUtils: the bytes hold a '" + std::string(storedName) + "', not a '" +
                                  std::string(typeName) + "'.");
    }
    return json;
}

} // namespace Kestrov::EngineExtension::SerializationUtils::detail
