/*
 * Encodes code points as UTF-8 and decodes them again, one sequence at a time. Decode does all the
 * checking of a sequence: IsValidUtf8 walks a text with it and stops at the first failure, while
 * NextCodePoint turns the same failure into a replacement character, so a loop over broken text
 * still advances.
 */
#include "engine/base/utf8.h"

#include <cstddef>
#include <cstdint>

namespace engine {

void AppendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = 0xFFFD;
    // The size of c picks the byte count. U+20AC takes the three-byte branch and gives E2, 82, AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {
// The code point of the well-formed sequence at text[at], with its length; -1 when ill-formed.
std::int32_t Decode(std::string_view text, std::size_t at, std::size_t& length) noexcept {
    // The byte at `at` is read at once, so `at` must be below text.size().
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const std::size_t left = text.size() - at;
    const unsigned char c = *p;
    length = 1;
    if (c < 0x80)
        return c;
    std::uint32_t code = 0;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07u;
    } else {
        return -1;
    }
    // Must come before the loop, which reads up to p[length - 1].
    if (left < length)
        return -1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0u) != 0x80u)
            return -1;
        code = (code << 6) | (p[i] & 0x3Fu);
    }
    // E0 80 AF passes the loop but decodes to 0x2F, which fits in one byte, so it is refused here.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
        return -1;
    if (code >= 0xD800 && code <= 0xDFFF)
        return -1;
    return static_cast<std::int32_t>(code);
}
} // namespace

bool IsValidUtf8(std::string_view text) noexcept {
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); at += length) {
        if (Decode(text, at, length) < 0)
            return false;
    }
    return true;
}

char32_t NextCodePoint(std::string_view text, std::size_t& at) noexcept {
    std::size_t length = 0;
    const std::int32_t code = Decode(text, at, length);
    if (code < 0) {
        // Decode may have set length to 2, 3 or 4 before failing, so it is not used here.
        at += 1;
        return U'\uFFFD';
    }
    at += length;
    return static_cast<char32_t>(code);
}

} // namespace engine
