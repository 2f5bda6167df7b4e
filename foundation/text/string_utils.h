#pragma once
// Text tests, safe formatting and name prettifying over UTF-8 texts.
//
// - A missing text is a null `const std::string*` (or a null `const char*`); the pointer forms of
//   StringFormat and NicifyName keep a missing text missing (an empty optional).
// - White space is the managed runtime's: U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000 to
//   U+200A, U+2028, U+2029, U+202F, U+205F and U+3000 (also what "\s" matches in NicifyName).
// - StringFormat formats in the device culture (engine::Format) and absorbs only engine::FormatError.
// - FirstLetterToUpperCase upper-cases the first code point with the device culture's simple Unicode
//   mapping (engine::Culture::ToUpper: "ǆ" gives "Ǆ", "ß" stays; the Turkish and Azeri cultures map 'i'
//   to U+0130). Bytes that are no valid UTF-8 are kept as they are.

#include "engine/base/format.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kestrov::CoreExtension::StringUtils {

bool IsNullOrEmpty(std::string_view s) noexcept;
bool IsNullOrEmpty(const std::string* s) noexcept;
bool IsNullOrEmpty(const char* s) noexcept;

bool IsNullOrEmptyWhiteSpace(std::string_view s) noexcept;
bool IsNullOrEmptyWhiteSpace(const std::string* s) noexcept;
bool IsNullOrEmptyWhiteSpace(const char* s) noexcept;

template <class... Args>
std::string StringFormat(std::string_view format, const Args&... args) {
    if (format.empty())
        return std::string();
    try {
        return engine::Format(format, args...);
    } catch (const engine::FormatError&) {
        return std::string(format);
    }
}

template <class... Args>
std::optional<std::string> StringFormat(const std::string* format, const Args&... args) {
    if (format == nullptr)
        return std::nullopt;
    return StringFormat(std::string_view(*format), args...);
}

// ArgumentNullError "s" for a missing text; IndexOutOfRangeError for an empty one.
std::string FirstLetterToUpperCase(std::string_view s);
std::string FirstLetterToUpperCase(const std::string* s);

std::string NicifyName(std::string_view text);
std::optional<std::string> NicifyName(const std::string* text);

} // namespace Kestrov::CoreExtension::StringUtils
