/*
 * Covers name lookup for fields, property getters and delegates, using small record types whose
 * Reflect functions list their members by name. The fixture empties and refills the global
 * registry before each test, and the lookups use that registry by default. Failing cases are
 * chosen to stop at different stages: the null check, the record search, the creation of a scratch
 * instance, or the final match.
 */
#include "engine/math/vector2.h"
#include "engine/reflect/math_traits.h"
#include "foundation/reflection/lambda_express_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace LEH = Kestrov::CoreExtension::LambdaExpressHelpers;

struct Mover {
    static void Reflect(engine::TypeBuilder<Mover>& type) {
        type.Field("_position", &Mover::_position).Field("_speed", &Mover::_speed).Field("_label", &Mover::_label);
    }
    engine::Vector2 _position; // its x shares the record's address
    float _speed = 0;
    std::string _label;
    // Left out of Reflect, so the record is found but the scan of its fields matches nothing.
    int _unlisted = 0;
};

struct Runner : Mover {
    static void Reflect(engine::TypeBuilder<Runner>& type) { type.Base<Mover>().Field("_stamina", &Runner::_stamina); }
    int _stamina = 0;
};

// Has no default constructor, so no scratch instance can be made; its field can be named only
// through an instance the caller passes.
struct NoDefault {
    explicit NoDefault(int value) : _value(value) {}
    static void Reflect(engine::TypeBuilder<NoDefault>& type) { type.Field("_value", &NoDefault::_value); }
    int _value;
};

class Till {
public:
    static void Reflect(engine::TypeBuilder<Till>& type) {
        type.Field("_cents", &Till::_cents)
            .Property("Cents", &Till::Cents, &Till::SetCents)
            .Property("IsOpen", &Till::IsOpen);
    }
    int Cents() const { return _cents; }
    void SetCents(int value) { _cents = value; }
    // Since C++17 noexcept is part of the function pointer's type, so this getter tests a
    // different signature from Cents.
    bool IsOpen() const noexcept { return true; }
    int Unlisted() const { return 0; }

private:
    int _cents = 0;
};

struct SelfServiceTill : Till {
    static void Reflect(engine::TypeBuilder<SelfServiceTill>& type) {
        type.Base<Till>().Property("Queue", &SelfServiceTill::Queue);
    }
    // Not const, unlike the getters of Till, so lookup through a non-const member function pointer
    // is tested too.
    int Queue() { return 2; }
};

// Never passed to Register, so lookups on it fail at the record search, before any field or getter
// is compared.
struct Unregistered {
    int Get() const { return _field; }
    int _field = 0;
};

class LambdaExpressHelpersTest : public testing::Test {
protected:
    // Starts from an empty registry so that records left by other tests in the same process cannot
    // influence the lookups.
    void SetUp() override {
        auto& registry = engine::TypeRegistry::Global();
        registry.ResetForTesting();
        registry.Register<Mover>("Mover");
        registry.Register<Runner>("Runner");
        registry.Register<NoDefault>("NoDefault");
        registry.Register<Till>("Till");
        registry.Register<SelfServiceTill>("SelfServiceTill");
    }
    void TearDown() override { engine::TypeRegistry::Global().ResetForTesting(); }
};

TEST_F(LambdaExpressHelpersTest, GetNameOfGivesTheRegisteredFieldName) {
    EXPECT_EQ(LEH::GetNameOf(&Mover::_position), "_position");
    EXPECT_EQ(LEH::GetNameOf(&Mover::_speed), "_speed");
    EXPECT_EQ(LEH::GetNameOf(&Mover::_label), "_label");
    EXPECT_EQ(LEH::GetNameOf(&Runner::_stamina), "_stamina");
    // Runner must be named here: the pointer's type is float Mover::*, so without it the lookup
    // would search Mover's record.
    EXPECT_EQ(LEH::GetNameOf<Runner>(&Mover::_speed), "_speed"); // a base field seen from the derived record
    // The temporary lives until the end of the full expression, which is long enough for the field
    // addresses to be compared.
    EXPECT_EQ(LEH::GetNameOf(NoDefault(3), &NoDefault::_value), "_value");
}

TEST_F(LambdaExpressHelpersTest, GetNameOfRejectsWhatIsNoRegisteredField) {
    EXPECT_THROW(LEH::GetNameOf(&Mover::_unlisted), engine::InvalidCastError);
    EXPECT_THROW(LEH::GetNameOf(&Unregistered::_field), engine::InvalidCastError);
    EXPECT_THROW(LEH::GetNameOf(&NoDefault::_value), engine::NotSupportedError); // no scratch instance
    // A typed variable is needed because a bare nullptr carries no class or member type to deduce.
    float Mover::*missing = nullptr;
    try {
        LEH::GetNameOf(missing);
        ADD_FAILURE() << "expected ArgumentNullError";
    } catch (const engine::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "expression");
    }
}

TEST_F(LambdaExpressHelpersTest, GetNameOfNamesAPropertyByItsGetter) {
    EXPECT_EQ(LEH::GetNameOf(&Till::Cents), "Cents");
    EXPECT_EQ(LEH::GetNameOf(&Till::IsOpen), "IsOpen");
    EXPECT_EQ(LEH::GetNameOf(&SelfServiceTill::Queue), "Queue");
    EXPECT_EQ(LEH::GetNameOf<SelfServiceTill>(&Till::Cents), "Cents"); // a base property from the derived record

    // Till is registered, so this one fails only after all its properties were tried; the next
    // fails earlier, for want of a record.
    EXPECT_THROW(LEH::GetNameOf(&Till::Unlisted), engine::InvalidCastError);
    EXPECT_THROW(LEH::GetNameOf(&Unregistered::Get), engine::InvalidCastError);
    // The null check precedes the registry search, so this error does not depend on whether the
    // class is registered.
    int (Till::*missing)() const = nullptr;
    try {
        LEH::GetNameOf(missing);
        ADD_FAILURE() << "expected ArgumentNullError";
    } catch (const engine::ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "expression");
    }
}

TEST_F(LambdaExpressHelpersTest, GetMethodNameReadsTheDelegateAndNeedsOne) {
    const engine::Delegate<void(int)> onLevel("OnLevelChanged", [](int) {});
    EXPECT_EQ(LEH::GetMethodName(onLevel), "OnLevelChanged");

    const engine::Delegate<void(int)>* missing = nullptr;
    const engine::Delegate<void(int)> empty;
    // Both cases enter through the pointer overload, which tests for null before it dereferences
    // the delegate; the order matters for the first one. The reference overload forwards to the
    // same check.
    for (const auto* method : {missing, &empty}) {
        try {
            LEH::GetMethodName(method);
            ADD_FAILURE() << "expected ArgumentNullError";
        } catch (const engine::ArgumentNullError& error) {
            EXPECT_EQ(error.ParamName(), "method");
        }
    }
}

} // namespace
