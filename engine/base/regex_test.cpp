#include "engine/base/error.h"
#include "engine/base/regex.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using engine::Regex;

TEST(RegexTest, SearchesWithTheManagedRuntimesDefaultOptions) {
    struct Case {
        std::string_view pattern;
        std::string_view text;
        bool match;
    };
    const Case cases[] = {
        {"at", "cat", true}, // a search, not a whole-text match
        {"^$", "", true},
        {"abc", "ABC", false},    // case-sensitive
        {"(?i)abc", "ABC", true}, // inline options
        {"a.b", "a\nb", false},   // . stops at a line break
        {"a.b", "a\rb", true},    // only \n is a line break
        {"^b", "a\nb", false},    // ^ anchors at the whole text
        {"a$", "a\n", true},      // $ also before a final line break
        {"(?<=x)y", "xy", true},  // lookbehind
        {"(?<word>\\w+)!", "hi!", true},
        {"\\d{3}", "ab12c", false},
        {"caf\u00e9", "un caf\u00e9", true}, // UTF-8 on both sides
        {"^.$", "\u00e9", true},             // one code point, not one byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + std::string(c.text));
        EXPECT_EQ(Regex::IsMatch(c.text, c.pattern), c.match);
    }
}

TEST(RegexTest, AnInvalidPatternFailsAtEveryTestWithAnArgumentError) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Regex::IsMatch("abc", "a(b");
            FAIL() << "no error";
        } catch (const engine::ArgumentError& error) {
            EXPECT_EQ(error.ParamName(), "pattern");
            EXPECT_NE(error.Message().find("a(b"), std::string::npos);
        }
    }
}

TEST(RegexTest, PatternsBeyondTheCacheStillMatch) {
    // More distinct patterns than the cache keeps, then the first ones again.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < Regex::kCacheSize + 5; ++i) {
            const std::string digits = std::to_string(i);
            EXPECT_TRUE(Regex::IsMatch("n" + digits + "n", "n" + digits + "n"));
            EXPECT_FALSE(Regex::IsMatch("n" + digits + "x", "n" + digits + "n"));
        }
    }
}

} // namespace
