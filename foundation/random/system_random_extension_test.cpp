/*
 * Checks the range and pick helpers by running two generators from one seed: the helpers draw from
 * rnd, the tests draw from twin, and the results must agree. In a comparing loop every helper call
 * needs one twin draw with matching bounds, or the two streams drift apart and later rounds fail.
 * GoogleTest builds a new fixture for each test, so both generators start again from the seed.
 */
#include "foundation/random/system_random_extension.h"

#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

namespace {

namespace SRE = Kestrov::CoreExtension::SystemRandomExtension;

constexpr std::int32_t kSeed = 1234;

// A twin generator with the same seed is the oracle for "the next draw".
class SystemRandomExtensionTest : public testing::Test {
protected:
    engine::StandardRandom rnd{kSeed};
    engine::StandardRandom twin{kSeed};
};

TEST_F(SystemRandomExtensionTest, RangesScaleTheNextDouble) {
    for (int i = 0; i < 20; ++i) {
        const double expected = twin.NextDouble();
        const double value = SRE::NextDoubleRange(rnd, -2.0, 6.0);
        // The width is 6 - (-2) = 8, so a draw of 0.25 must give 8 * 0.25 - 2 = 0.
        EXPECT_DOUBLE_EQ(value, 8.0 * expected - 2.0);
        EXPECT_GE(value, -2.0);
        EXPECT_LT(value, 6.0);
    }
    // Narrowed before scaling: doing the arithmetic in double and narrowing last could round
    // differently, and EXPECT_EQ allows no tolerance.
    const float narrowed = static_cast<float>(twin.NextDouble());
    EXPECT_EQ(SRE::NextFloatRange(rnd, 1.0f, 3.0f), 2.0f * narrowed + 1.0f);
}

TEST_F(SystemRandomExtensionTest, ElementPicksDrawOneIntegerBelowTheCount) {
    const std::vector<std::string> list{"a", "b", "c", "d"};
    const std::set<int> set{10, 20, 30};
    const std::list<int> linked{5, 6, 7, 8, 9};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(SRE::RandomInSet(rnd, list), list[static_cast<std::size_t>(twin.Next(0, 4))]);
        EXPECT_EQ(SRE::RandomInSet(rnd, set), 10 * (twin.Next(0, 3) + 1)); // i-th in walking order
        EXPECT_EQ(SRE::RandomInSet(rnd, linked), 5 + twin.Next(0, 5));
        EXPECT_EQ(SRE::RandomInParam(rnd, {'x', 'y'}), twin.Next(0, 2) == 0 ? 'x' : 'y');
    }
}

TEST_F(SystemRandomExtensionTest, EmptyInputsDrawThenFailOrGiveTheDefault) {
    const std::set<int> emptySet;
    EXPECT_EQ(SRE::RandomInSet(rnd, emptySet), 0);
    twin.Next(0, 0);
    EXPECT_EQ(rnd.Next(), twin.Next()); // the empty pick consumed its draw

    const std::vector<int> emptyList;
    // Caught by hand because EXPECT_THROW alone would not check the parameter name.
    try {
        SRE::RandomInSet(rnd, emptyList);
        ADD_FAILURE() << "expected ArgumentOutOfRangeError";
    } catch (const engine::ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName(), "index");
    }
    // The element type is spelled out because empty braces give the compiler nothing to deduce it
    // from.
    EXPECT_THROW(SRE::RandomInParam<int>(rnd, {}), engine::IndexOutOfRangeError);

    const std::vector<int>* missing = nullptr;
    EXPECT_THROW(SRE::RandomInSet(rnd, missing), engine::ArgumentNullError);
}

} // namespace
