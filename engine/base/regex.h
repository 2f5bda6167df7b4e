#pragma once
// The platform's regular expressions: a search for a pattern anywhere in a text, with the managed
// runtime's default options (case-sensitive; ^ and $ anchor at the whole text's start and end; . does
// not match a line break; no match time-out).
//
// Choices:
// - ICU's dialect, which is Perl-style like the managed runtime's (classes, lookaround, named groups,
//   inline options). Only "\n" counts as a line break, as in the managed runtime.
// - Compiled patterns are kept in a small cache of the most recently used ones (shared by all threads,
//   under a lock); a compiled pattern is immutable, so matching runs outside the lock.
// - A pattern that does not compile throws ArgumentError (parameter "pattern") at each test, naming the
//   pattern, the offset and ICU's reason. Failed patterns are not cached.

#include <cstddef>
#include <string_view>

namespace engine {

class Regex {
public:
    static constexpr std::size_t kCacheSize = 15;

    // True when `pattern` finds a match anywhere in `input` (UTF-8; invalid bytes read as U+FFFD).
    static bool IsMatch(std::string_view input, std::string_view pattern);
};

} // namespace engine
