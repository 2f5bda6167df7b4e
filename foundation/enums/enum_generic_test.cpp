/*
 * Takes EnumGeneric holders through construction, JSON writing, loading and conversion, including
 * names that do not resolve. Each test fills the global registry before making holders, because
 * both construction and loading look types up there. The JSON comparisons show which of name and
 * number survive each outcome.
 */
#include "engine/base/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/serial/record_json.h"
#include "foundation/enums/enum_generic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kestrov::EngineExtension::EnumGeneric;

ENGINE_ENUM(PaymentType, None, Bill, Card)
ENGINE_ENUM(BagType, None, Plastic, PaperBag)
enum class Unlisted { A, B };

// Registered as a record and not as an enumeration, which gives name resolution its failing case.
struct Shelf {
    static void Reflect(engine::TypeBuilder<Shelf>& type) { type.Field("_slots", &Shelf::_slots); }
    int _slots = 0;
};

// The registry is global, so it is reset before filling and again afterwards to keep registrations
// from reaching other tests. Holders must not outlive a test, since their type pointers end with
// the reset.
class EnumGenericTest : public testing::Test {
protected:
    void SetUp() override {
        auto& registry = engine::TypeRegistry::Global();
        registry.ResetForTesting();
        registry.RegisterEnum<PaymentType>("PaymentType");
        registry.RegisterEnum<BagType>("BagType");
        registry.Register<EnumGeneric>("EnumGeneric");
        registry.Register<Shelf>("Shelf");
    }
    void TearDown() override { engine::TypeRegistry::Global().ResetForTesting(); }
};

TEST_F(EnumGenericTest, StoresTheRegisteredNameAndNumberAndRebuildsTheValue) {
    EnumGeneric holder = PaymentType::Card;
    EXPECT_EQ(holder.RawValue(), 2);
    ASSERT_NE(holder.CurrentEnumType(), nullptr);
    EXPECT_EQ(holder.CurrentEnumType()->Name(), "PaymentType");
    const std::string json = engine::WriteRecordJson(holder);
    EXPECT_EQ(json, R"({"typeName":"PaymentType","typeValue":2})");

    EnumGeneric loaded = engine::ReadRecordJson<EnumGeneric>(json);
    // Compares pointers: loading must arrive at the registry's own type object.
    EXPECT_EQ(loaded.CurrentEnumType(), engine::TypeRegistry::Global().FindEnum<PaymentType>());
    EXPECT_EQ(static_cast<PaymentType>(loaded), PaymentType::Card);
    // The number 2 would fit BagType too; the conversion fails because the stored type differs.
    EXPECT_THROW((void)static_cast<BagType>(loaded), engine::InvalidCastError);

    // A later load of another number is followed, not hidden by the cached value.
    engine::ReadRecordJsonOverlay(loaded, R"({"typeValue":1})");
    EXPECT_EQ(static_cast<PaymentType>(loaded), PaymentType::Bill);
}

TEST_F(EnumGenericTest, GetValueConvertsTheNumberWithoutLookingAtTheName) {
    // A const holder is enough for GetValue, which reads only the number. The conversion operator
    // is not const, as it may resolve the type and cache the value.
    const EnumGeneric holder = PaymentType::Card;
    // Card and PaperBag are both 2, so the number converts although the stored name is
    // PaymentType.
    EXPECT_EQ(holder.GetValue<BagType>(), BagType::PaperBag);
    try {
        (void)holder.GetValue<int>();
        ADD_FAILURE() << "expected InvalidCastError";
    } catch (const engine::InvalidCastError& error) {
        EXPECT_EQ(error.Message(), "Cannot return a non Enum value");
    }
}

TEST_F(EnumGenericTest, ANameThatMatchesNothingLeavesNoTypeButKeepsTheName) {
    engine::LogCapture log;
    EnumGeneric holder = engine::ReadRecordJson<EnumGeneric>(R"({"typeName":"Vanished","typeValue":1})");
    EXPECT_EQ(holder.CurrentEnumType(), nullptr);
    // CurrentValue looks the name up a second time, so the log count below covers both attempts.
    EXPECT_FALSE(holder.CurrentValue().has_value());
    EXPECT_EQ(holder.RawValue(), 1);
    EXPECT_EQ(engine::WriteRecordJson(holder), R"({"typeName":"Vanished","typeValue":1})");
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(EnumGenericTest, ANameThatFailsToResolveIsLoggedAndDropped) {
    // Must exist before the load, because the name is resolved, and the error logged, during it.
    engine::LogCapture log;
    EnumGeneric holder = engine::ReadRecordJson<EnumGeneric>(R"({"typeName":"Shelf","typeValue":1})");
    // Asserted and not just expected, since the next line reads the first entry.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    // rfind from position 0 matches only at the start, so the error text after the prefix is left
    // open.
    EXPECT_EQ(log.Entries()[0].text.rfind("[EnumGeneric] Cannot create enum type: ", 0), 0u);
    EXPECT_EQ(holder.CurrentEnumType(), nullptr);
    EXPECT_FALSE(holder.CurrentValue().has_value());
    // Only the name is dropped; the number 1 is still written.
    EXPECT_EQ(engine::WriteRecordJson(holder), R"({"typeName":"","typeValue":1})");
}

TEST_F(EnumGenericTest, AnUnregisteredEnumerationHasNoNameToStore) {
    EXPECT_THROW(EnumGeneric{Unlisted::B}, engine::KeyNotFoundError);
    // A default holder has an empty name, so there is nothing to resolve and the conversion finds
    // no value.
    EnumGeneric empty;
    EXPECT_FALSE(empty.CurrentValue().has_value());
    EXPECT_THROW((void)static_cast<PaymentType>(empty), engine::InvalidCastError);
}

} // namespace
