/*
 * Tests SerializedNullableStruct alone and as fields of a Session record. Many checks compare the
 * exact JSON, because Value() hides the held value while the flag is off and only the stored text
 * shows whether it was kept or reset. The fixture registers the wrapper types and Session in the
 * global registry, which the JSON calls use by default.
 */
#include "engine/reflect/math_traits.h"
#include "engine/reflect/reflect_types.h"
#include "engine/serial/record_json.h"
#include "foundation/serialization/serialized_nullable_struct.h"
#include "foundation/value_wrapper_types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using Kestrov::EngineExtension::SerializedNullableStruct;

struct Session {
    static void Reflect(engine::TypeBuilder<Session>& type) {
        type.Field("_lastClaim", &Session::_lastClaim)
            .Field("_streak", &Session::_streak)
            .Field("_spot", &Session::_spot);
    }
    SerializedNullableStruct<std::int64_t> _lastClaim;
    SerializedNullableStruct<std::int32_t> _streak;
    SerializedNullableStruct<engine::Vector2> _spot;
};

class SerializedNullableStructTest : public testing::Test {
protected:
    void SetUp() override {
        auto& registry = engine::TypeRegistry::Global();
        registry.ResetForTesting();
        engine::RegisterReflectTypes(registry);
        Kestrov::EngineExtension::RegisterValueWrapperTypes(registry);
        registry.Register<Session>("Session");
    }
    void TearDown() override { engine::TypeRegistry::Global().ResetForTesting(); }
};

TEST_F(SerializedNullableStructTest, AFreshWrapperIsStoredWithoutAValue) {
    EXPECT_EQ(engine::TypeRegistry::Global().Get<SerializedNullableStruct<std::int64_t>>().Name(),
              "SerializedNullableStruct<long>");
    const SerializedNullableStruct<std::int32_t> fresh;
    EXPECT_FALSE(fresh.hasValue());
    EXPECT_FALSE(fresh.Value().has_value());
    EXPECT_EQ(engine::WriteRecordJson(fresh), R"({"_hasValue":false,"_value":0})");

    // An object without "_hasValue" leaves the flag at its default.
    const auto loaded = engine::ReadRecordJson<SerializedNullableStruct<std::int32_t>>(R"({"_value":5})");
    // Value() looks at the flag alone, so the 5 that was just read stays hidden behind an empty
    // optional.
    EXPECT_FALSE(loaded.Value().has_value());
}

TEST_F(SerializedNullableStructTest, WritingNoValueKeepsTheValueButConvertingNoValueResetsIt) {
    SerializedNullableStruct<std::int32_t> held = 7;
    EXPECT_EQ(held.Value(), 7);
    // An empty optional turns the flag off and skips the write of the value, so the 7 remains and
    // is stored below.
    held.SetValue(std::nullopt);
    EXPECT_FALSE(held.hasValue());
    EXPECT_EQ(engine::WriteRecordJson(held), R"({"_hasValue":false,"_value":7})");

    held = 7;
    // The right side becomes a new wrapper whose value starts at 0 and is not written, since the
    // optional is empty; copying that wrapper replaces the held 7 as well as the flag.
    held = std::optional<std::int32_t>();
    EXPECT_EQ(engine::WriteRecordJson(held), R"({"_hasValue":false,"_value":0})");
    held = 7;
    // This needs the constructor from nullopt_t: going through std::optional first would take two
    // user-defined conversions, and an implicit conversion allows only one.
    held = std::nullopt;
    EXPECT_EQ(engine::WriteRecordJson(held), R"({"_hasValue":false,"_value":0})");

    const std::optional<std::int32_t> read = SerializedNullableStruct<std::int32_t>(std::optional<std::int32_t>(3));
    EXPECT_EQ(read, 3);
}

TEST_F(SerializedNullableStructTest, ARecordHoldingWrappersRoundTrips) {
    Session session;
    // The value is far above 2^53, where doubles near it lie 128 apart, so a detour through double
    // would change its last digits.
    session._lastClaim = std::int64_t{638400000000000123}; // needs all 64 bits
    // Both coordinates are exact in binary, so the text and the equality check below need no
    // tolerance.
    session._spot = engine::Vector2(1.5f, -2.0f);
    const std::string json = engine::WriteRecordJson(session);
    EXPECT_EQ(json, R"({"_lastClaim":{"_hasValue":true,"_value":638400000000000123},)"
                    R"("_streak":{"_hasValue":false,"_value":0},)"
                    R"("_spot":{"_hasValue":true,"_value":{"x":1.5,"y":-2.0}}})");

    const Session back = engine::ReadRecordJson<Session>(json);
    EXPECT_EQ(back._lastClaim.Value(), std::int64_t{638400000000000123});
    // The streak was never assigned, yet it is written in full, and its flag comes back as false.
    EXPECT_FALSE(back._streak.hasValue());
    EXPECT_EQ(back._spot.Value(), engine::Vector2(1.5f, -2.0f));
}

} // namespace
