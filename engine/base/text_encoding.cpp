/*
 * Turns UTF-8 text into the bytes of one of six encodings. The accessors hand out function-local
 * statics, so an encoding is built on its first request and later calls return the same object.
 * GetBytes walks the text one code point at a time and lets _kind choose how each is written; it
 * keeps no state between calls.
 */
#include "engine/base/text_encoding.h"

#include "engine/base/utf8.h"

namespace engine {

const TextEncoding& TextEncoding::UTF8() {
    static const TextEncoding encoding(Kind::Utf8);
    return encoding;
}
const TextEncoding& TextEncoding::Unicode() {
    static const TextEncoding encoding(Kind::Utf16Le);
    return encoding;
}
const TextEncoding& TextEncoding::BigEndianUnicode() {
    static const TextEncoding encoding(Kind::Utf16Be);
    return encoding;
}
const TextEncoding& TextEncoding::UTF32() {
    static const TextEncoding encoding(Kind::Utf32Le);
    return encoding;
}
const TextEncoding& TextEncoding::ASCII() {
    static const TextEncoding encoding(Kind::Ascii);
    return encoding;
}
const TextEncoding& TextEncoding::Latin1() {
    static const TextEncoding encoding(Kind::Latin1);
    return encoding;
}

std::string_view TextEncoding::WebName() const noexcept {
    switch (_kind) {
    case Kind::Utf8:
        return "utf-8";
    case Kind::Utf16Le:
        return "utf-16";
    case Kind::Utf16Be:
        return "utf-16BE";
    case Kind::Utf32Le:
        return "utf-32";
    case Kind::Ascii:
        return "us-ascii";
    case Kind::Latin1:
        return "iso-8859-1";
    }
    return {};
}

std::vector<std::uint8_t> TextEncoding::GetBytes(std::string_view text) const {
    std::vector<std::uint8_t> bytes;
    // Each code point takes at least one byte of text, so four bytes per input byte bound UTF-32
    // and two bound UTF-16. For UTF-8 this is an estimate: a broken byte grows to the three bytes
    // of U+FFFD, and the vector then reallocates.
    bytes.reserve(text.size() * (_kind == Kind::Utf32Le ? 4 : _kind == Kind::Utf8 ? 1 : 2));
    const auto unit16 = [&](std::uint32_t unit) {
        const auto high = static_cast<std::uint8_t>(unit >> 8), low = static_cast<std::uint8_t>(unit);
        if (_kind == Kind::Utf16Le) {
            bytes.push_back(low);
            bytes.push_back(high);
        } else {
            bytes.push_back(high);
            bytes.push_back(low);
        }
    };
    // The loop has no increment of its own; NextCodePoint moves at past what it decoded.
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextCodePoint(text, at);
        switch (_kind) {
        case Kind::Utf8: {
            std::string utf8;
            AppendUtf8(utf8, c);
            bytes.insert(bytes.end(), utf8.begin(), utf8.end());
            break;
        }
        case Kind::Utf16Le:
        case Kind::Utf16Be:
            // Code points above U+FFFF need a surrogate pair: U+1F600 leaves v = 0xF600, whose
            // upper bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
            if (c >= 0x10000) {
                const std::uint32_t v = static_cast<std::uint32_t>(c) - 0x10000;
                unit16(0xD800 + (v >> 10));
                unit16(0xDC00 + (v & 0x3FF));
            } else {
                unit16(static_cast<std::uint32_t>(c));
            }
            break;
        case Kind::Utf32Le:
            // Shifting from the low byte up fixes little-endian order whatever the host's own
            // order is.
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(c) >> shift));
            break;
        case Kind::Ascii:
            bytes.push_back(c < 0x80 ? static_cast<std::uint8_t>(c) : std::uint8_t{'?'});
            break;
        case Kind::Latin1:
            bytes.push_back(c < 0x100 ? static_cast<std::uint8_t>(c) : std::uint8_t{'?'});
            break;
        }
    }
    return bytes;
}

} // namespace engine
