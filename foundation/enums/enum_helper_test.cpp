/*
 * Checks two flag tests that both look for one shared bit and not for all bits of the flag. They
 * part ways on a zero value, false for HasFlag and true for HasFlagZero, and on mixed enumeration
 * types, which only HasFlag rejects.
 */
#include "foundation/enums/enum_helper.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace EH = Kestrov::EngineExtension::EnumHelper;

// Powers of two give each need its own bit, so OutOfStockItem | BagType is 9 and shares bit 8 with
// BagType.
enum class Needs { None = 0, OutOfStockItem = 1, OverpricedItem = 2, BuyingAdditionalItem = 4, BagType = 8 };
enum class Bag { None = 0, Plastic = 1, PaperBag = 2 };
enum class Signed8 : std::int8_t { Minus = -1 };
enum class Bits : std::uint32_t { High = 0x80000000u };

constexpr Needs operator|(Needs a, Needs b) {
    return static_cast<Needs>(static_cast<int>(a) | static_cast<int>(b));
}

TEST(EnumHelperTest, HasFlagSharesABitAndIsFalseForZero) {
    EXPECT_TRUE(EH::HasFlag(Needs::OutOfStockItem | Needs::BagType, Needs::BagType));
    EXPECT_TRUE(EH::HasFlag(Needs::BagType, Needs::BagType | Needs::OverpricedItem)); // any shared bit
    EXPECT_FALSE(EH::HasFlag(Needs::OutOfStockItem, Needs::OverpricedItem));
    // None has no bits to share, so as a flag it gives false for any value.
    EXPECT_FALSE(EH::HasFlag(Needs::OutOfStockItem, Needs::None));
    EXPECT_FALSE(EH::HasFlag(Needs::None, Needs::BagType));
    EXPECT_FALSE(EH::HasFlag(Needs::None, Bag::Plastic)); // no type test for a zero value
}

TEST(EnumHelperTest, HasFlagRejectsAnotherEnumerationType) {
    try {
        // The value must not be 0 here, or HasFlag would return false before reaching the type
        // test.
        EH::HasFlag(Needs::OutOfStockItem, Bag::Plastic);
        ADD_FAILURE() << "expected ArgumentError";
    } catch (const engine::ArgumentError& error) {
        EXPECT_EQ(error.Message(), "The checked flag is not from the same type as the checked variable.");
    }
}

TEST(EnumHelperTest, HasFlagZeroIsTrueForZeroAndNeverTestsTypes) {
    EXPECT_TRUE(EH::HasFlagZero(Needs::None, Needs::BagType));
    EXPECT_TRUE(EH::HasFlagZero(Needs::BagType, Needs::BagType));
    EXPECT_FALSE(EH::HasFlagZero(Needs::OutOfStockItem, Needs::BagType));
    // Both are 2, and the bits are compared without regard to type.
    EXPECT_TRUE(EH::HasFlagZero(Bag::PaperBag, Needs::OverpricedItem));
    // -1 widens with its sign, so it shares the top bit of a 32-bit value.
    EXPECT_TRUE(EH::HasFlagZero(Signed8::Minus, Bits::High));
}

} // namespace
