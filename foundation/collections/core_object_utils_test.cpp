/*
 * Pins down when a value counts as present and which of several candidates WaterfallGet picks.
 * Value types and std::string are present whatever they hold, while raw pointers, shared_ptr,
 * engine::Value and Handle can be missing. WaterfallGet lets a later present candidate replace an
 * earlier one, whether the candidates come as arguments, as an array or as one sequence. The
 * fixture's pointer cases compare addresses, so a result must be the very pointer passed in.
 */
#include "engine/base/value.h"
#include "engine/math/vector2.h"
#include "foundation/collections/core_object_utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace COU = Kestrov::CoreExtension::CoreObjectUtils;

// Stands for an engine Ref: set-ness and liveness are separate.
struct Handle {
    // An id of 0 is the unset state. IsSet ignores alive, which is why Handle{3, false} still
    // counts as present.
    int id = 0;
    bool alive = true;
    bool IsSet() const { return id != 0; }
    bool operator==(const Handle&) const = default;
};

enum class Mood { None, Happy };

TEST(CoreObjectUtilsTest, IsNotNullIsTrueForEveryValueTypeAndPresentReferences) {
    EXPECT_TRUE(COU::IsNotNull(0));
    EXPECT_TRUE(COU::IsNotNull(Mood::None));
    EXPECT_TRUE(COU::IsNotNull(engine::Vector2()));
    EXPECT_TRUE(COU::IsNotNull(std::optional<int>())); // a value type, even when empty
    EXPECT_TRUE(COU::IsNotNull(std::string()));

    EXPECT_FALSE(COU::IsNotNull(std::shared_ptr<int>()));
    // The cast gives the null a pointer type; a bare nullptr would test std::nullptr_t instead.
    EXPECT_FALSE(COU::IsNotNull(static_cast<const int*>(nullptr)));
    EXPECT_FALSE(COU::IsNotNull(engine::Value()));
    EXPECT_FALSE(COU::IsNotNull(Handle{}));
    EXPECT_TRUE(COU::IsNotNull(Handle{3, false})); // set, though dead
    // The pointer itself is set; the 0 it points to plays no part.
    EXPECT_TRUE(COU::IsNotNull(std::make_shared<int>(0)));
}

TEST(CoreObjectUtilsTest, IsValueTypeDependsOnTheStaticTypeOnly) {
    const int* missing = nullptr;
    EXPECT_TRUE(COU::IsValueType(5));
    EXPECT_TRUE(COU::IsValueType(Mood::Happy));
    // The pointer is null, yet the answer follows from its being a pointer type and would be the
    // same for a set one.
    EXPECT_FALSE(COU::IsValueType(missing));
    EXPECT_FALSE(COU::IsValueType(std::string("text")));
    EXPECT_FALSE(COU::IsValueType(Handle{1}));
}

class WaterfallGetTest : public testing::Test {
protected:
    int _xv = 1, _yv = 2, _zv = 3;
    const int* x = &_xv;
    const int* y = &_yv;
    const int* z = &_zv;
    const int* missing = nullptr;
};

TEST_F(WaterfallGetTest, ReturnsTheLastPresentArgumentOrTheTarget) {
    EXPECT_EQ(COU::WaterfallGet(x, missing), x);
    EXPECT_EQ(COU::WaterfallGet(x, y), y);
    EXPECT_EQ(COU::WaterfallGet(x, y, missing), y);
    EXPECT_EQ(COU::WaterfallGet(x, missing, z, missing), z);
    EXPECT_EQ(COU::WaterfallGet(x, missing, missing, missing, missing), x);
    // y replaces x, z replaces y, and the nulls between and after change nothing.
    EXPECT_EQ(COU::WaterfallGet(x, y, missing, z, missing, missing), z);
    // With nothing present after it, the first argument is returned even when it is null itself.
    EXPECT_EQ(COU::WaterfallGet(missing, missing), missing);
}

TEST_F(WaterfallGetTest, OverAnArrayOfOthersWhichMustBePresent) {
    const std::vector<const int*> others{y, missing, z, missing};
    // An empty array is a valid list with no candidates, so the target comes back; only a null
    // array is an error.
    const std::vector<const int*> none;
    EXPECT_EQ(COU::WaterfallGet(x, others), z);
    EXPECT_EQ(COU::WaterfallGet(x, none), x);

    const std::vector<const int*>* absent = nullptr;
    try {
        COU::WaterfallGet(x, absent);
        // Reached only when the call returns normally; without it a missing exception would go
        // unnoticed.
        ADD_FAILURE() << "expected ArgumentNullError";
    } catch (const engine::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "others");
    }
}

TEST_F(WaterfallGetTest, TestsSetNessNeverLiveness) {
    const Handle target{1};
    const Handle dead{2, false};
    // dead has id 2, so it is set and replaces the target; Handle{} on the next line has id 0 and
    // is passed over.
    EXPECT_EQ(COU::WaterfallGet(target, dead), dead);
    EXPECT_EQ(COU::WaterfallGet(target, dead, Handle{}), dead);
}

TEST_F(WaterfallGetTest, SequenceFormsGiveTheLastPresentOrMatchingElement) {
    const std::vector<const int*> items{x, missing, y, missing};
    const std::vector<const int*> allMissing{missing, missing};
    EXPECT_EQ(COU::WaterfallGet(items), y);
    // This form has no target to fall back on, so a sequence of nulls gives null.
    EXPECT_EQ(COU::WaterfallGet(allMissing), nullptr);

    const std::vector<int> numbers{4, 7, 6, 9, 10};
    const auto isEven = [](const int& n) { return n % 2 == 0; };
    const auto isNegative = [](const int& n) { return n < 0; };
    EXPECT_EQ(COU::WaterfallGet(numbers, isEven), 10);
    // No match gives int's default, which a caller can't tell from a matching element that is 0.
    EXPECT_EQ(COU::WaterfallGet(numbers, isNegative), 0);
    // The last even number wins: 4, then 6, with the trailing 9 rejected.
    EXPECT_EQ(COU::WaterfallGet<int>(isEven, {4, 7, 6, 9}), 6);
}

TEST_F(WaterfallGetTest, MissingMatchGivesTheDefaultBeforeTheSequenceIsChecked) {
    const std::vector<int>* absent = nullptr;
    // The empty braces stand for a missing predicate. It is tested first, so the null sequence
    // gives 0 here and throws only once a predicate is supplied.
    EXPECT_EQ(COU::WaterfallGet(absent, {}), 0);
    try {
        COU::WaterfallGet(absent, [](const int&) { return true; });
        ADD_FAILURE() << "expected ArgumentNullError";
    } catch (const engine::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "listItem");
    }
    EXPECT_THROW(COU::WaterfallGet(absent), engine::ArgumentNullError);
}

} // namespace
