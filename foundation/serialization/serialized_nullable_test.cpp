/*
 * Drives the SerializedNullable classes directly and through their type-erased root, where a read
 * or write first asks whether the held value is of the requested type. Some tests read the boxed
 * value before they change the held one, since a stale box would show only then. The fixture
 * prepares the global registry for the JSON calls and resets it after each test.
 */
#include "engine/reflect/reflect_types.h"
#include "engine/serial/record_json.h"
#include "foundation/serialization/serialized_nullable.h"
#include "foundation/value_wrapper_types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

namespace EE = Kestrov::EngineExtension;
namespace Utils = Kestrov::EngineExtension::SerializedNullableUtils;
using Kestrov::CoreExtension::TypeCache;

class SerializedNullableTest : public testing::Test {
protected:
    void SetUp() override {
        auto& registry = engine::TypeRegistry::Global();
        registry.ResetForTesting();
        engine::RegisterReflectTypes(registry);
        EE::RegisterValueWrapperTypes(registry);
    }
    void TearDown() override { engine::TypeRegistry::Global().ResetForTesting(); }
};

TEST_F(SerializedNullableTest, StoredAsFlagAndValueWithoutTheBox) {
    EE::SerializableNullableInt wrapper;
    EXPECT_EQ(engine::WriteRecordJson(wrapper), R"({"_hasValue":false,"_value":0})");
    wrapper.SetValue(4);
    (void)wrapper.GetValue<engine::Value>(); // fills the box, which is not stored
    EXPECT_EQ(engine::WriteRecordJson(wrapper), R"({"_hasValue":true,"_value":4})");

    EE::SerializedNullableVec2 spot;
    // The root's SetValue<U> cannot deduce U, so a call without a type argument picks the overload
    // taking T, and the braces build a Vector2.
    spot.SetValue({0.5f, 2.0f});
    EXPECT_EQ(engine::WriteRecordJson(spot), R"({"_hasValue":true,"_value":{"x":0.5,"y":2.0}})");
}

TEST_F(SerializedNullableTest, ConversionToTReadsTheValueWhateverTheFlag) {
    auto loaded = engine::ReadRecordJson<EE::SerializableNullableInt>(R"({"_hasValue":false,"_value":5})");
    EXPECT_FALSE(loaded.HasValue());
    // The conversion operator returns the stored value without looking at the flag, so it gives 5
    // although HasValue is false.
    EXPECT_EQ(static_cast<std::int32_t>(loaded), 5);
    EXPECT_EQ(Utils::GetValue(&loaded), 5);

    // The null pointer needs a typed variable, because the helpers deduce T from the pointer's
    // type and a bare nullptr has none to offer.
    const EE::SerializableNullableInt* missing = nullptr;
    EXPECT_EQ(Utils::GetValue(missing), 0);
    EXPECT_FALSE(Utils::GetHasValue(missing));
    EXPECT_EQ(Utils::GetValueTypeOf(missing), nullptr);
    EE::SerializableNullableInt* absent = nullptr;
    Utils::SetValue(absent, 3); // nothing happens

    Utils::SetValue(&loaded, 8);
    EXPECT_TRUE(Utils::GetHasValue(&loaded));
    EXPECT_EQ(loaded.Value(), 8);

    // The constructor from T sets the flag but leaves the box unfilled; a first boxed read would
    // build it.
    const EE::SerializedNullable<std::int32_t> converted = 6;
    EXPECT_TRUE(converted.HasValue());
    EXPECT_EQ(converted.Value(), 6);
}

TEST_F(SerializedNullableTest, TypedReadsThroughTheRoot) {
    EE::SerializableNullableInt three;
    three.SetValue(3);
    const EE::SerializedNullable<>& root = three;
    EXPECT_EQ(root.GetValue<engine::Value>(), engine::Value(3));
    // The cast to SerializedNullable<float> fails for an int wrapper, so the answer is float's
    // default and not 3 converted.
    EXPECT_EQ(root.GetValue<float>(), 0.0f);
    EXPECT_EQ(root.GetValue<std::int32_t>(), 3);
    EXPECT_TRUE(root.GetValueType() == TypeCache<std::int32_t>::CachedType());
    // The addresses match because GetValueType returns a reference to the cached descriptor
    // itself.
    EXPECT_EQ(Utils::GetValueTypeOf(&root), &TypeCache<std::int32_t>::CachedType());
}

TEST_F(SerializedNullableTest, BoxedAndTypedReadsAgreeAfterALoad) {
    EE::SerializableNullableInt number;
    number.SetValue(4);
    EE::SerializedNullableString text; // no text: the box holds none
    const EE::SerializedNullable<>& numberRoot = number;
    const EE::SerializedNullable<>& textRoot = text;
    // These two reads make sure the boxes hold 4 and none before the load. Without DropBox after
    // the load, the boxed reads further down would still return them.
    ASSERT_EQ(numberRoot.GetValue<engine::Value>(), engine::Value(4));
    ASSERT_TRUE(textRoot.GetValue<engine::Value>().IsNone());

    engine::ReadRecordJsonOverlay(number, R"({"_hasValue":true,"_value":9})");
    engine::ReadRecordJsonOverlay(text, R"({"_hasValue":true,"_value":"tea"})");
    EXPECT_EQ(numberRoot.GetValue<std::int32_t>(), 9);
    EXPECT_EQ(numberRoot.GetValue<engine::Value>(), engine::Value(9));
    EXPECT_EQ(textRoot.GetValue<std::string>(), "tea");
    EXPECT_EQ(textRoot.GetValue<engine::Value>(), engine::Value("tea"));
    // A boxed write is refused while the box is none, so a stale box from before the load would
    // make this return false.
    EXPECT_TRUE(text.SetValue<engine::Value>(engine::Value("milk"))) << "the loaded text counts as held";
    EXPECT_EQ(text.Value(), "milk");
}

TEST_F(SerializedNullableTest, AnEmptyTextIsTheMissingReference) {
    EE::SerializedNullableString text;
    EE::SerializedNullable<>& root = text;
    EXPECT_EQ(root.GetValue<std::string>(), "");
    EXPECT_TRUE(root.GetValue<engine::Value>().IsNone());
    // Through the root, a typed write needs a held value already; the text is empty, so the write
    // is refused and the flag stays off.
    EXPECT_FALSE(root.SetValue<std::string>("lost"));
    EXPECT_FALSE(text.HasValue());
    EXPECT_EQ(text.Value(), "");

    // The overload on the concrete class makes no such test, so it can supply the first text; from
    // then on the root accepts writes too.
    text.SetValue("first");
    EXPECT_TRUE(root.SetValue<std::string>("second"));
    EXPECT_EQ(text.Value(), "second");
    EXPECT_TRUE(text.HasValue());
    // The box held none from the earlier read, and each SetValue on the typed class replaced it
    // along with the text.
    EXPECT_EQ(root.GetValue<engine::Value>(), engine::Value("second"));
}

TEST_F(SerializedNullableTest, SetValueOfABoxTakesOnlyAValueOfTheHeldType) {
    EE::SerializableNullableInt number;
    EE::SerializedNullable<>& root = number;
    EXPECT_FALSE(root.SetValue<float>(2.0f)); // not the held type: nothing changes
    EXPECT_FALSE(number.HasValue());

    // A number is never missing, so the untouched wrapper boxes its 0 and accepts the write
    // although HasValue is still false.
    EXPECT_TRUE(root.SetValue<engine::Value>(engine::Value(9)));
    EXPECT_TRUE(number.HasValue());
    EXPECT_EQ(number.Value(), 9);
    EXPECT_EQ(root.GetValue<engine::Value>(), engine::Value(9)); // the box was refreshed

    // Even a 16-bit 1 or a double 1.0, whose values would fit an int, is refused. SetFromObject
    // checks the box before it writes, so the 9 survives every attempt.
    for (const engine::Value& wrong :
         {engine::Value(std::int16_t{1}), engine::Value(1.0), engine::Value("1"), engine::Value()}) {
        // Adds the current value to a failure message, since the loop runs the same checks for
        // each one.
        SCOPED_TRACE(wrong.ToString());
        EXPECT_THROW(root.SetValue<engine::Value>(wrong), engine::InvalidCastError);
        EXPECT_EQ(number.Value(), 9);
    }
}

} // namespace
