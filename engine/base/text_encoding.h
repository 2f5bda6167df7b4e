#pragma once
// Text encodings for the places where a caller chooses the bytes a text goes out as (the managed
// runtime's Encoding): our texts are UTF-8 and GetBytes gives their bytes in the encoding, without a
// byte-order mark. A byte of the text that starts no well-formed UTF-8 sequence counts as U+FFFD; a
// code point the encoding cannot hold becomes '?' (ASCII, Latin-1), as the managed encoders'
// replacement fallback does.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextEncoding {
public:
    static const TextEncoding& UTF8();
    static const TextEncoding& Unicode(); // UTF-16, little-endian
    static const TextEncoding& BigEndianUnicode();
    static const TextEncoding& UTF32(); // little-endian
    static const TextEncoding& ASCII();
    static const TextEncoding& Latin1();

    std::vector<std::uint8_t> GetBytes(std::string_view text) const;
    // "utf-8", "utf-16", "utf-16BE", "utf-32", "us-ascii", "iso-8859-1".
    std::string_view WebName() const noexcept;

    TextEncoding(const TextEncoding&) = delete;
    TextEncoding& operator=(const TextEncoding&) = delete;

private:
    enum class Kind { Utf8, Utf16Le, Utf16Be, Utf32Le, Ascii, Latin1 };
    explicit TextEncoding(Kind kind) noexcept : _kind(kind) {}
    Kind _kind;
};

} // namespace engine
