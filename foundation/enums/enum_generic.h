#pragma once
// EnumGeneric: holds a value of any registered enumeration with the name of its type, stored as
// "typeName", "typeValue", and rebuilds the value after loading.
//
// - The type name is the enumeration's registered name in the global registry (TypeRegistry::Global());
//   resolving looks it up there. A value of an enumeration that is not registered has no name to store:
//   making a holder from one is KeyNotFoundError. A value outside the 32-bit range is OverflowError.
// - The type object is the registry's EnumInfo; the type-erased value (EnumObject) pairs it with the
//   number. Registry pointers stay valid until the registry is reset.
// - Resolving fails with an error when the name is registered as a record, not as an enumeration: that is
//   logged as "[EnumGeneric] Cannot create enum type: <error>" and the holder drops its type and name. A
//   name that matches nothing leaves the holder without type and value, the name kept.
// - After a load the cached value is dropped before UpdateType runs, since the stored number may have
//   changed under it.
// - The conversion to an enumeration reads CurrentValue: InvalidCastError when there is none or it is of
//   another enumeration. GetValue<TEnum>() ignores the stored name.

#include "engine/base/error.h"
#include "engine/reflect/fwd.h"
#include "foundation/reflection/type_cache.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Kestrov::EngineExtension {

class EnumGeneric {
public:
    struct EnumObject {
        const engine::EnumInfo* type = nullptr;
        std::int64_t value = 0;
        bool operator==(const EnumObject&) const = default;
    };

    EnumGeneric() = default;

    template <class E>
    requires std::is_enum_v<E> EnumGeneric(E value) { // NOLINT: from an enumeration value
        SetCurrentValue(typeid(E), static_cast<std::int64_t>(value));
    }

    static void Reflect(engine::TypeBuilder<EnumGeneric>& type);
    void OnAfterDeserialize();

    std::int32_t RawValue() const noexcept { return typeValue; }
    const engine::EnumInfo* CurrentEnumType() const noexcept { return _currentEnumType; }
    // Resolves the type first when there is none yet; none when no type can be resolved.
    std::optional<EnumObject> CurrentValue();
    void UpdateType();

    template <class TEnum>
    TEnum GetValue() const {
        if constexpr (!std::is_enum_v<TEnum>) {
            throw engine::InvalidCastError("Cannot return a non Enum value");
        } else {
            // Through the underlying type, which wraps a number it cannot hold, as the managed conversion does.
            return static_cast<TEnum>(static_cast<std::underlying_type_t<TEnum>>(typeValue));
        }
    }

    template <class E>
    requires std::is_enum_v<E>
    explicit operator E() { return static_cast<E>(CurrentNumberAs(typeid(E))); }

private:
    void SetCurrentEnumType(const engine::EnumInfo* type);
    void SetCurrentValue(const std::type_info& type, std::int64_t value);
    std::int64_t CurrentNumberAs(std::type_index type);

    std::string typeName;
    std::int32_t typeValue = 0;
    const engine::EnumInfo* _currentEnumType = nullptr;
    std::optional<EnumObject> _currentValue;
};

} // namespace Kestrov::EngineExtension

namespace Kestrov::CoreExtension {
template <>
struct IsDeclaredValueType<EngineExtension::EnumGeneric> : std::true_type {};
} // namespace Kestrov::CoreExtension
