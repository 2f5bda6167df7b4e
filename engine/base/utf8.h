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

} // namespace engine
