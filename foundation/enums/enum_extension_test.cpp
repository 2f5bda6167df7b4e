/*
 * Checks that IsEqual finds a value only among listed values of its own enumeration type, for
 * argument lists and for ranges. The two enumerations share the numbers 0 to 2, so a comparison by
 * number alone would fail these tests.
 */
#include "engine/base/error.h"
#include "foundation/enums/enum_extension.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace EE = Kestrov::CoreExtension::EnumExtension;

enum class PaymentType { None = 0, Bill = 1, Card = 2 };
enum class BagType { None = 0, Plastic = 1, PaperBag = 2 };

TEST(EnumExtensionTest, IsEqualMatchesSameTypeAndNumberOnly) {
    EXPECT_FALSE(EE::IsEqual(PaymentType::Bill));
    EXPECT_TRUE(EE::IsEqual(PaymentType::Bill, PaymentType::Card, PaymentType::Bill));
    EXPECT_FALSE(EE::IsEqual(PaymentType::None, PaymentType::Card, PaymentType::Bill));
    // Same number, other enumeration.
    EXPECT_FALSE(EE::IsEqual(PaymentType::Bill, BagType::Plastic));
    // One call may mix enumerations: the BagType entry compares false and the search goes on to
    // the match.
    EXPECT_TRUE(EE::IsEqual(PaymentType::Bill, BagType::Plastic, PaymentType::Bill));
    // The argument form is constexpr, so it can be checked at compile time.
    static_assert(EE::IsEqual(BagType::PaperBag, BagType::PaperBag));
}

TEST(EnumExtensionTest, IsEqualOverAListWhichMustBePresent) {
    const std::vector<PaymentType> listed{PaymentType::Card};
    const std::vector<PaymentType> empty;
    EXPECT_TRUE(EE::IsEqual(PaymentType::Card, listed));
    EXPECT_FALSE(EE::IsEqual(PaymentType::Bill, &listed));
    EXPECT_FALSE(EE::IsEqual(PaymentType::Card, empty));
    // PaperBag and Card are both 2, so only the element type keeps them apart.
    const std::vector<BagType> otherType{BagType::PaperBag};
    EXPECT_FALSE(EE::IsEqual(PaymentType::Card, otherType));

    // A null list throws, unlike the empty one above, which simply contains no match.
    const std::vector<PaymentType>* missing = nullptr;
    try {
        EE::IsEqual(PaymentType::Card, missing);
        ADD_FAILURE() << "expected ArgumentNullError";
    } catch (const engine::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "values");
    }
}

} // namespace
