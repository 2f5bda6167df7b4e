/*
 * Creates, parses and prints 128-bit identifiers and hashes them for unordered containers.
 * TryParse trims the text, picks a form by its length and leaves the digits to ParseDigits; Parse
 * wraps it and turns an empty result into an exception. ToString walks the same byte order as
 * ParseDigits, so its output parses back to the same value.
 */
#include "engine/base/guid.h"

#include "engine/base/error.h"

#include <random>

namespace engine {

namespace {

// Returns -1 for a character that is not a hex digit; ParseDigits relies on the negative value to
// reject the text.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A fixed ASCII set, so that the result does not depend on the C locale as std::isspace does.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads 32 hex digits; with `hyphens`, the text is the 36-character D form with hyphens at 8, 13, 18, 23.
std::optional<Guid> ParseDigits(std::string_view text, bool hyphens) {
    Guid::Bytes bytes{};
    std::size_t digit = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (hyphens && (pos == 8 || pos == 13 || pos == 18 || pos == 23)) {
            if (text[pos] != '-')
                return std::nullopt;
            continue;
        }
        const int value = HexValue(text[pos]);
        // The digit limit also guards the array: a 33rd digit would write to bytes[16], past the
        // end.
        if (value < 0 || digit >= 32)
            return std::nullopt;
        // Two digits fill one byte, high half first: "8f" gives 8, then 8 * 16 + 15 = 143.
        bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] * 16 + value);
        ++digit;
    }
    if (digit != 32)
        return std::nullopt;
    return Guid(bytes);
}

} // namespace

Guid Guid::NewGuid() {
    // One device per thread lets threads create identifiers without a lock.
    static thread_local std::random_device device;
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    // The top two bits become 10, so the digit at this place is 8, 9, a or b: 0xFF turns into
    // 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (text.size() == 32)
        return ParseDigits(text, false);
    if (text.size() == 36)
        return ParseDigits(text, true);
    // The opening and closing characters must be of the same kind; the 36 characters between them
    // are then read as the D form.
    if (text.size() == 38 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        return ParseDigits(text.substr(1, 36), true);
    }
    return std::nullopt;
}

Guid Guid::Parse(std::string_view text) {
    if (std::optional<Guid> guid = TryParse(text))
        return *guid;
    throw FormatError("Unrecognized Guid format.");
}

std::string Guid::ToString(std::string_view format) const {
    char kind = 'D';
    if (format.size() == 1) {
        kind = format[0];
        if (kind >= 'a' && kind <= 'z')
            kind = static_cast<char>(kind - 'a' + 'A');
    } else if (!format.empty()) {
        // A marker that matches no valid kind, so that formats longer than one character fail the
        // check below.
        kind = '?';
    }
    if (kind != 'D' && kind != 'N' && kind != 'B' && kind != 'P') {
        throw FormatError("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\" or \"b\".");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(38);
    if (kind == 'B')
        text += '{';
    if (kind == 'P')
        text += '(';
    for (std::size_t i = 0; i < _bytes.size(); ++i) {
        // A hyphen before bytes 4, 6, 8 and 10 lands at text positions 8, 13, 18 and 23, where
        // ParseDigits expects it.
        if (kind != 'N' && (i == 4 || i == 6 || i == 8 || i == 10))
            text += '-';
        text += kDigits[_bytes[i] >> 4];
        text += kDigits[_bytes[i] & 0x0F];
    }
    if (kind == 'B')
        text += '}';
    if (kind == 'P')
        text += ')';
    return text;
}

} // namespace engine

std::size_t std::hash<engine::Guid>::operator()(const engine::Guid& guid) const noexcept {
    // FNV-1a over the bytes: cheap and spreads every byte.
    std::uint64_t value = 14695981039346656037ull;
    for (const std::uint8_t byte : guid.ToBytes()) {
        value ^= byte;
        value *= 1099511628211ull;
    }
    // Where size_t has 32 bits, this keeps the low half of the hash.
    return static_cast<std::size_t>(value);
}
