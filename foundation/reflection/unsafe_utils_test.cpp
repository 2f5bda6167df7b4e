#include "foundation/reflection/unsafe_utils.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

namespace UU = Kestrov::CoreExtension::UnsafeUtils;

enum class Small : std::uint8_t { A = 0x7F };

// The byte expectations assume a little-endian machine, as every target of the engine is.
static_assert(std::endian::native == std::endian::little);

TEST(UnsafeUtilsTest, SameTypesGiveTheValueBack) {
    std::int32_t i = 0;
    float f = 0;
    double d = 0;
    char c = 0;
    bool b = false;
    std::uint8_t u = 0;
    EXPECT_TRUE(UU::TryMakeLiteral(std::int32_t{-42}, i));
    EXPECT_TRUE(UU::TryMakeLiteral(1.5f, f));
    EXPECT_TRUE(UU::TryMakeLiteral(-0.25, d));
    EXPECT_TRUE(UU::TryMakeLiteral('q', c));
    EXPECT_TRUE(UU::TryMakeLiteral(true, b));
    EXPECT_TRUE(UU::TryMakeLiteral(std::uint8_t{200}, u));
    EXPECT_EQ(i, -42);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -0.25);
    EXPECT_EQ(c, 'q');
    EXPECT_TRUE(b);
    EXPECT_EQ(u, 200);
}

TEST(UnsafeUtilsTest, CopiesNoMoreThanEitherSideHolds) {
    std::int16_t narrow = 7;
    EXPECT_TRUE(UU::TryMakeLiteral(std::int32_t{0x12345678}, narrow));
    EXPECT_EQ(narrow, 0x5678);

    std::int32_t wide = -1; // zeroed first, so the upper bytes end up 0
    EXPECT_TRUE(UU::TryMakeLiteral(std::int16_t{0x1234}, wide));
    EXPECT_EQ(wide, 0x1234);

    // TypeSize of an enumeration is 4, its storage one byte: one byte is copied.
    wide = -1;
    EXPECT_TRUE(UU::TryMakeLiteral(Small::A, wide));
    EXPECT_EQ(wide, 0x7F);

    bool flag = false;
    EXPECT_TRUE(UU::TryMakeLiteral(std::uint8_t{2}, flag)); // a non-zero byte is true, never an invalid bool
    EXPECT_TRUE(flag);
    EXPECT_TRUE(UU::TryMakeLiteral(std::int32_t{0x0200}, flag)); // only the first byte fits a bool
    EXPECT_FALSE(flag);
}

TEST(UnsafeUtilsTest, APointerHasNoSizeAndGivesFalseWithTheDefault) {
    int target = 5;
    std::intptr_t out = 99;
    EXPECT_FALSE(UU::TryMakeLiteral(&target, out));
    EXPECT_EQ(out, 0);
}

} // namespace
