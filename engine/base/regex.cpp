/*
 * Tests UTF-8 text against ICU patterns. IsMatch fetches the compiled pattern from a process-wide
 * cache, converts the text to ICU's string type and searches with a matcher of its own. The cache
 * hands out shared pointers, so a pattern dropped by one thread stays alive while another is still
 * matching with it. ICU reports failures through status codes, which are turned into exceptions
 * here.
 */
#include "engine/base/regex.h"

#include "engine/base/error.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>
#include <utility>
#include <vector>

namespace engine {

namespace {

using CompiledPattern = std::shared_ptr<const icu::RegexPattern>;

class PatternCache {
public:
    CompiledPattern Get(std::string_view pattern) {
        {
            std::lock_guard lock(_mutex);
            auto found = std::find_if(_entries.begin(), _entries.end(),
                                      [&](const auto& entry) { return entry.first == pattern; });
            if (found != _entries.end()) {
                // Most recent first.
                std::rotate(_entries.begin(), found, found + 1);
                // The rotate has moved the hit to the front, so `found` may now refer to a
                // different entry.
                return _entries.front().second;
            }
        }
        // Compiling outside the lock keeps other threads from waiting. Two threads that miss the
        // same pattern may both insert it; lookups then return the copy nearer the front and the
        // other ages out. If compiling throws, the cache is unchanged.
        CompiledPattern compiled = Compile(pattern);
        std::lock_guard lock(_mutex);
        _entries.insert(_entries.begin(), {std::string(pattern), compiled});
        if (_entries.size() > Regex::kCacheSize)
            _entries.pop_back();
        return compiled;
    }

private:
    static CompiledPattern Compile(std::string_view pattern) {
        // ICU calls do nothing when the status passed in already holds a failure, so it must start
        // as success.
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError{};
        const icu::UnicodeString source =
            icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<std::int32_t>(pattern.size())));
        std::unique_ptr<icu::RegexPattern> compiled(
            icu::RegexPattern::compile(source, UREGEX_UNIX_LINES, parseError, status));
        if (U_FAILURE(status) || compiled == nullptr) {
            throw ArgumentError("Invalid pattern '" + std::string(pattern) + "' at offset " +
                                    std::to_string(parseError.offset) + ". " + u_errorName(status),
                                "pattern");
        }
        return CompiledPattern(compiled.release());
    }

    std::mutex _mutex;
    std::vector<std::pair<std::string, CompiledPattern>> _entries;
};

PatternCache& Cache() {
    static PatternCache cache;
    return cache;
}

} // namespace

bool Regex::IsMatch(std::string_view input, std::string_view pattern) {
    const CompiledPattern compiled = Cache().Get(pattern);
    // The matcher refers to this string without copying it, so the string must outlive the
    // matcher.
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(input.data(), static_cast<std::int32_t>(input.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text, status));
    if (U_FAILURE(status) || matcher == nullptr)
        throw InvalidOperationError(std::string("regex: ") + u_errorName(status));
    // The search itself can fail, so its result counts only once the status has been checked.
    const bool found = matcher->find(status);
    if (U_FAILURE(status))
        throw InvalidOperationError(std::string("regex: ") + u_errorName(status));
    return found;
}

} // namespace engine
