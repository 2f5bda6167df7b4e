/*
 * Checks the order of the values GetValues<T>() returns and the error it gives for a type without
 * registered values. The fixture fills the global type registry before each test and resets it
 * afterwards, since GetValues<T>() takes no registry argument.
 */
#include "foundation/enums/enum_utils.h"

#include "engine/base/error.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/type_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace EU = Kestrov::CoreExtension::EnumUtils;

ENGINE_ENUM(CustomerNeed, None = 0, OutOfStockItem = 1, OverpricedItem = 2, BagType = 8)
// Declared out of order, with a negative value and two names for one value.
enum class Shelf : std::int16_t { Top = 3, Broken = -1, Bottom = 0, Middle = 1, Centre = 1 };
// High has the top bit set, so it is negative once held as std::int64_t; a signed comparison would
// put it before Low.
enum class Flags : std::uint64_t { Low = 1, High = 0x8000000000000000ULL };
enum class Unregistered { A, B };

class EnumUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        auto& registry = engine::TypeRegistry::Global();
        registry.ResetForTesting();
        registry.RegisterEnum<CustomerNeed>("CustomerNeed");
        registry.RegisterEnum<Shelf>("Shelf")
            .Value("Top", Shelf::Top)
            .Value("Broken", Shelf::Broken)
            .Value("Bottom", Shelf::Bottom)
            .Value("Middle", Shelf::Middle)
            .Value("Centre", Shelf::Centre);
        // High is registered first, so returning the values in registration order would fail the
        // test.
        registry.RegisterEnum<Flags>("Flags").Value("High", Flags::High).Value("Low", Flags::Low);
    }
    void TearDown() override { engine::TypeRegistry::Global().ResetForTesting(); }
};

TEST_F(EnumUtilsTest, ValuesAscendByTheirUnsignedBitPattern) {
    EXPECT_EQ(EU::GetValues<CustomerNeed>(),
              (std::vector<CustomerNeed>{CustomerNeed::None, CustomerNeed::OutOfStockItem,
                                         CustomerNeed::OverpricedItem, CustomerNeed::BagType}));
    EXPECT_EQ(EU::GetValues<Shelf>(),
              (std::vector<Shelf>{Shelf::Bottom, Shelf::Middle, Shelf::Centre, Shelf::Top, Shelf::Broken}));
    EXPECT_EQ(EU::GetValues<Flags>(), (std::vector<Flags>{Flags::Low, Flags::High}));
}

TEST_F(EnumUtilsTest, OnlyARegisteredEnumerationHasValues) {
    // The unary plus turns each lambda into a plain function pointer, giving both list elements
    // one type. int is not an enumeration, while Unregistered is one that SetUp leaves out.
    for (auto call : {+[] { EU::GetValues<int>(); }, +[] { EU::GetValues<Unregistered>(); }}) {
        try {
            call();
            ADD_FAILURE() << "expected ArgumentError";
        } catch (const engine::ArgumentError& error) {
            EXPECT_EQ(error.ParamName(), "enumType");
        }
    }
}

} // namespace
