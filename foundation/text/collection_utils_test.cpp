/*
 * Compares the exact texts that the forms of CollectionToString give, then watches the pool's free
 * count around a join that throws. The fixture sets the invariant culture before each test and
 * resets it afterwards, because number texts follow the current culture.
 */
#include "engine/base/culture.h"
#include "engine/base/value.h"
#include "foundation/text/collection_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace CU = Kestrov::Utilities::CollectionUtils;

class CollectionToStringTest : public testing::Test {
protected:
    void SetUp() override { engine::Culture::SetCurrentForTesting(engine::Culture::Invariant()); }
    void TearDown() override { engine::Culture::ResetCurrent(); }
};

TEST_F(CollectionToStringTest, ValuesFormsUseParenthesesAndCommas) {
    EXPECT_EQ(CU::CollectionToString({1, 2, 3}), "(1, 2, 3)");
    EXPECT_EQ(CU::CollectionToString(), "()");
    EXPECT_EQ(CU::CollectionToString({7}), "(7)");
    // With custom pieces the values come last, after prefix, infix and postfix.
    EXPECT_EQ(CU::CollectionToString("<", "|", ">", {1, 2}), "<1|2>");
}

TEST_F(CollectionToStringTest, MissingCollectionGivesEmptyTextNotPrefixAndPostfix) {
    const std::vector<int>* missing = nullptr;
    EXPECT_EQ(CU::CollectionToString(missing, "(", ", ", ")"), "");
    const std::vector<int> empty;
    // The address selects the pointer overload. A collection that is present but empty still gets
    // its prefix and postfix, unlike the null one above.
    EXPECT_EQ(CU::CollectionToString(&empty, "(", ", ", ")"), "()");
}

TEST_F(CollectionToStringTest, PiecesAreJoinedAndEmptyOnesLeftOut) {
    struct Case {
        std::vector<std::string> values;
        const char* prefix;
        const char* infix;
        const char* postfix;
        const char* expected;
    };
    const Case cases[] = {
        {{"a", "b"}, "[", "; ", "]", "[a; b]"}, {{"a"}, "[", "; ", "]", "[a]"},   {{}, "[", "; ", "]", "[]"},
        {{"a", "b", "c"}, "", "", "", "abc"},   {{"a", "b"}, "", "-", "", "a-b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CU::CollectionToString(c.values, c.prefix, c.infix, c.postfix), c.expected);
    }
}

TEST_F(CollectionToStringTest, MissingElementsGiveNull) {
    // The null test in AppendElementText has to come before the conversion to std::string_view,
    // which may not be built from a null character pointer.
    const std::vector<const char*> texts{"x", nullptr};
    EXPECT_EQ(CU::CollectionToString(texts, "", "+", ""), "x+null");
    // A shared_ptr has no text of its own, so the element is dereferenced and the string inside is
    // appended.
    const std::vector<std::shared_ptr<std::string>> shared{std::make_shared<std::string>("x"), nullptr};
    EXPECT_EQ(CU::CollectionToString(shared, "", "+", ""), "x+null");
    // Boxed values stand for the managed objects of mixed types; one holding none is a null object.
    EXPECT_EQ(CU::CollectionToString({engine::Value(1), engine::Value("a"), engine::Value()}), "(1, a, null)");
    const std::vector<engine::Value> boxed{engine::Value(), engine::Value(true)};
    EXPECT_EQ(CU::CollectionToString(boxed, "[", ";", "]"), "[null;True]");
}

TEST_F(CollectionToStringTest, ElementsGiveTheirDefaultTextForms) {
    EXPECT_EQ(CU::CollectionToString({true, false}), "(True, False)");
    EXPECT_EQ(CU::CollectionToString({'a', 'b'}), "(a, b)");
    // std::uint8_t is not one of the character types in kIsCharacter, so 65 is written as a number
    // and not as "A".
    EXPECT_EQ(CU::CollectionToString({std::uint8_t{65}, std::uint8_t{200}}), "(65, 200)");
    // The value lies outside the 32-bit range, so any narrowing on the way would change the
    // digits.
    EXPECT_EQ(CU::CollectionToString({std::int64_t{-9000000000}}), "(-9000000000)");
    EXPECT_EQ(CU::CollectionToString({1.5, 0.1, 1e15}), "(1.5, 0.1, 1E+15)");
    // Needs the float overload: widened to double, 0.1f is about 0.100000001, and the extra digits
    // could show.
    EXPECT_EQ(CU::CollectionToString({0.1f}), "(0.1)");

    // The culture is read while joining, so the switch takes effect at once. "1,5" is one element
    // with a decimal comma, not two elements. TearDown undoes the switch.
    engine::Culture::SetCurrentForTesting(engine::Culture::Get("de-DE"));
    EXPECT_EQ(CU::CollectionToString({1.5}), "(1,5)");
}

TEST_F(CollectionToStringTest, EnumeratorFormTakesTheRemainingElements) {
    const std::forward_list<int> values{1, 2, 3};
    // Join only compares, dereferences and increments, so a forward-only iterator is enough.
    // Starting one past the beginning leaves out the 1.
    EXPECT_EQ(CU::CollectionToString(std::next(values.begin()), values.end(), "", ",", ""), "2,3");
}

struct Throwing {
    bool fail;
    std::string ToString() const {
        if (fail)
            throw std::runtime_error("no text");
        return "ok";
    }
};

TEST_F(CollectionToStringTest, BuilderReturnsToThePoolEmptyEvenWhenAnElementThrows) {
    auto& pool = CU::StringBuilderPool();
    CU::CollectionToString({1});
    // The join above makes sure that at least one builder has been created and given back, which
    // makes this count a usable baseline.
    const std::size_t steady = pool.FreeCount();
    ASSERT_GE(steady, 1u);

    EXPECT_EQ(CU::CollectionToString({2, 3}), "(2, 3)");
    // A builder that was not returned would lower the count, and a needlessly created one would
    // raise it.
    EXPECT_EQ(pool.FreeCount(), steady);

    // The good element comes first, so the exception arrives when the builder already holds text.
    const std::vector<Throwing> values{{false}, {true}};
    EXPECT_THROW(CU::CollectionToString(values, "(", ", ", ")"), std::runtime_error);
    EXPECT_EQ(pool.FreeCount(), steady);
    // The builder that held "(ok, " comes back empty.
    EXPECT_EQ(CU::CollectionToString(), "()");
}

} // namespace
