/*
 * Runs IsValidUtf8 over a table with one text per sequence length and one per way of being
 * ill-formed. Each row's label goes into the trace, so a failure names its case.
 */
#include "engine/base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Test, AcceptsWellFormedTextOnly) {
    struct Case {
        const char* label;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"ascii", "plain", true},
        {"two bytes", "\xC3\xA9", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"stray continuation", "\x80", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"truncated", "\xE2\x82", false},
    };
    // The texts hold no zero byte, so building them from literals keeps their full length.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(engine::IsValidUtf8(c.text), c.valid);
    }
}

} // namespace
