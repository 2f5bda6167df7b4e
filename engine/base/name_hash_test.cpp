#include "engine/base/name_hash.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(NameHashTest, MatchesReferenceVectorsAndRules) {
    struct Case {
        std::string_view text;
        std::uint32_t hash;
    };
    const Case cases[] = {
        {"", 0u},           // our rule, not the FNV offset basis
        {"a", 0xE40C292Cu}, // published FNV-1a vectors
        {"foobar", 0xBF9CF968u},
        {"qzs0UD", 1u}, // plain FNV-1a gives 0 (found by an independent brute-force search)
        {"sXbssr", 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::NameHash(c.text), c.hash);
    }
    EXPECT_EQ(engine::detail::Fnv1a32("qzs0UD"), 0u);
    EXPECT_EQ(engine::detail::Fnv1a32(""), 2166136261u);
}

TEST(NameHashTest, HashesUtf8BytesNotCharacters) {
    // "é" is two bytes in UTF-8 (C3 A9); value from an independent script.
    EXPECT_EQ(engine::NameHash("\xC3\xA9"), 0x1E9DE8C1u);
    EXPECT_NE(engine::NameHash("Abc"), engine::NameHash("abc"));
}

} // namespace
