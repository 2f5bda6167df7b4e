/*
 * Tests UTF-8 texts for emptiness and white space, upper-cases a first letter and turns
 * identifiers into words. White-space tests and the first-letter change both rest on Decode, which
 * reports a malformed sequence as one invalid byte, so callers can step over it and go on. The
 * pointer overloads settle null themselves before any text is read.
 */
#include "foundation/text/string_utils.h"

#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/base/utf8.h"

#include <cstddef>
#include <cstdint>

namespace Kestrov::CoreExtension::StringUtils {

namespace {

struct CodePoint {
    char32_t value;
    std::size_t length; // bytes; 1 for a byte that starts no valid sequence
    bool valid;
};

// `at` must be below text.size(), as the first byte is read unchecked. The high bits of that byte
// give the length, and each following byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
CodePoint Decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80)
        return {first, 1, true};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((first & 0xE0) == 0xC0) {
        // `minimum` is the smallest value that needs this many bytes; the check at the end uses it
        // to refuse longer spellings of smaller values.
        length = 2, value = first & 0x1F, minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, value = first & 0x0F, minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, value = first & 0x07, minimum = 0x10000;
    } else {
        return {first, 1, false};
    }
    // A sequence cut off by the end of the text is invalid; this also keeps the loop below from
    // reading past the end.
    if (at + length > text.size())
        return {first, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return {first, 1, false};
        value = (value << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, surrogates and values above U+10FFFF. Without the minimum, C0 A0
    // would decode to U+0020 and pass as a space.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {first, 1, false};
    return {value, length, true};
}

bool IsWhiteSpace(char32_t c) noexcept {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The white-space code point starting at `at`, or 0 bytes when there is none.
std::size_t WhiteSpaceLength(std::string_view text, std::size_t at) {
    const CodePoint c = Decode(text, at);
    // The `valid` test matters because an invalid byte carries its own value: a lone A0 byte would
    // otherwise count as U+00A0.
    return c.valid && IsWhiteSpace(c.value) ? c.length : 0;
}

bool IsAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsAsciiLower(char c) {
    return c >= 'a' && c <= 'z';
}

} // namespace

bool IsNullOrEmpty(std::string_view s) noexcept {
    return s.empty();
}

bool IsNullOrEmpty(const std::string* s) noexcept {
    return s == nullptr || s->empty();
}

bool IsNullOrEmpty(const char* s) noexcept {
    return s == nullptr || *s == '\0';
}

// Stops at the first code point that is not white space; an empty text never enters the loop and
// gives true.
bool IsNullOrEmptyWhiteSpace(std::string_view s) noexcept {
    std::size_t at = 0;
    while (at < s.size()) {
        const std::size_t length = WhiteSpaceLength(s, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

bool IsNullOrEmptyWhiteSpace(const std::string* s) noexcept {
    return s == nullptr || IsNullOrEmptyWhiteSpace(std::string_view(*s));
}

bool IsNullOrEmptyWhiteSpace(const char* s) noexcept {
    return s == nullptr || IsNullOrEmptyWhiteSpace(std::string_view(s));
}

std::string FirstLetterToUpperCase(std::string_view s) {
    if (s.empty())
        throw engine::IndexOutOfRangeError();
    const CodePoint first = Decode(s, 0);
    std::string result;
    // The upper-case form can take one byte more than the original: in Turkish, 'i' (1 byte)
    // becomes U+0130 (2 bytes).
    result.reserve(s.size() + 1);
    if (first.valid) {
        engine::AppendUtf8(result, engine::Culture::Current().ToUpper(first.value));
    } else {
        result.push_back(s[0]);
    }
    // Skips the length of the original letter, not that of its replacement, which may differ.
    result.append(s.substr(first.length));
    return result;
}

std::string FirstLetterToUpperCase(const std::string* s) {
    if (s == nullptr)
        throw engine::ArgumentNullError("s");
    return FirstLetterToUpperCase(std::string_view(*s));
}

// Four passes, each over the result of the one before, so their order matters: "_myFieldName"
// becomes " myFieldName", " my Field Name", " My Field Name" and at last "My Field Name".
std::string NicifyName(std::string_view text) {
    // 1. "[_][A-z]": the underscore gives way to a space. The class A-z also holds '[' to '`', the
    //    underscore among them, so of two underscores the second is the one kept.
    std::string step1;
    step1.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_' && i + 1 < text.size() && text[i + 1] >= 'A' && text[i + 1] <= 'z') {
            step1.push_back(' ');
            step1.push_back(text[i + 1]);
            // The matched character is used up and cannot start a match itself: in "a__b" the
            // second underscore is copied, giving "a _b".
            ++i;
        } else {
            step1.push_back(text[i]);
        }
    }
    // 2. "[A-Z][a-z]": a space before each capital that starts a word.
    std::string step2;
    // Each match turns two characters into three, so twice the size is more than enough.
    step2.reserve(step1.size() * 2);
    for (std::size_t i = 0; i < step1.size(); ++i) {
        if (IsAsciiUpper(step1[i]) && i + 1 < step1.size() && IsAsciiLower(step1[i + 1])) {
            step2.push_back(' ');
            step2.push_back(step1[i]);
            step2.push_back(step1[i + 1]);
            ++i;
        } else {
            step2.push_back(step1[i]);
        }
    }
    // 3. "\s[a-z]": a lower-case letter after white space becomes a capital.
    std::string step3;
    step3.reserve(step2.size());
    for (std::size_t i = 0; i < step2.size();) {
        const std::size_t space = WhiteSpaceLength(step2, i);
        // White space can take up to three bytes, so the letter is looked for at i + space and not
        // at i + 1.
        if (space > 0 && i + space < step2.size() && IsAsciiLower(step2[i + space])) {
            step3.append(step2, i, space);
            step3.push_back(static_cast<char>(step2[i + space] - 'a' + 'A'));
            i += space + 1;
        } else {
            // Copies a single byte even when a longer white-space character starts here. Its
            // remaining bytes are invalid starts for Decode, so the next rounds copy them
            // unchanged.
            step3.push_back(step2[i]);
            ++i;
        }
    }
    // 4. Leading white space goes.
    std::size_t start = 0;
    while (start < step3.size()) {
        const std::size_t space = WhiteSpaceLength(step3, start);
        if (space == 0)
            break;
        start += space;
    }
    return step3.substr(start);
}

std::optional<std::string> NicifyName(const std::string* text) {
    if (text == nullptr)
        return std::nullopt;
    return NicifyName(std::string_view(*text));
}

} // namespace Kestrov::CoreExtension::StringUtils
