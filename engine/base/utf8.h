#pragma once
// UTF-8 checks shared by every reader and writer of text files: saves, preferences and scene data
// must reject broken text rather than pass it on.

#include <string>
#include <string_view>

namespace engine {

// Appends the UTF-8 form of a code point; a surrogate or a value above U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t c);

// True when text is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) noexcept;

// The code point at text[at] (at < text.size()), moving `at` past it; a byte that starts no
// well-formed sequence gives U+FFFD and moves `at` by one.
char32_t NextCodePoint(std::string_view text, std::size_t& at) noexcept;

} // namespace engine
