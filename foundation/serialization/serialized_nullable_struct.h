#pragma once
// SerializedNullableStruct<T>: an optional value that the record serialiser can store, as "_hasValue"
// then "_value". "_value" is always written, holding whatever it last held.
//
// - SetValue (the write of Value) with an empty optional clears only the flag and keeps "_value"; the
//   conversion from an empty optional (assigning std::nullopt or an empty optional) gives a fresh wrapper
//   whose "_value" is T's zero value.
// - Registration: Reflect is a template, so each instantiation is registered under its own stable name
//   with RegisterSerializedNullableStruct<T>(registry, "long"), which gives "SerializedNullableStruct<long>".
//   The element names are the managed keyword names for numbers ("int", "long", "float", ...) and the
//   registered names for records ("Vector2"). T must be a field type of the registry; a math type needs
//   engine/reflect/math_traits.h included where it is registered.

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "foundation/reflection/type_cache.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Kestrov::EngineExtension {

template <class T>
class SerializedNullableStruct {
public:
    SerializedNullableStruct() = default;
    SerializedNullableStruct(const T& value) : _hasValue(true), _value(value) {} // NOLINT: from T
    SerializedNullableStruct(const std::optional<T>& value) { SetValue(value); } // NOLINT: from optional T
    SerializedNullableStruct(std::nullopt_t) {}                                  // NOLINT: from no value

    template <class Self = SerializedNullableStruct>
    static void Reflect(engine::TypeBuilder<Self>& type) {
        static_assert(std::is_base_of_v<SerializedNullableStruct, Self>);
        type.Field("_hasValue", &SerializedNullableStruct::_hasValue)
            .Field("_value", &SerializedNullableStruct::_value);
    }

    bool hasValue() const noexcept { return _hasValue; }

    std::optional<T> Value() const {
        if (_hasValue)
            return _value;
        return std::nullopt;
    }

    void SetValue(const std::optional<T>& value) {
        _hasValue = value.has_value();
        if (value.has_value())
            _value = *value;
    }

    operator std::optional<T>() const { return Value(); } // NOLINT: to optional T

private:
    bool _hasValue = false;
    T _value{};
};

template <class T>
const engine::TypeInfo& RegisterSerializedNullableStruct(engine::TypeRegistry& registry, std::string_view elementName) {
    return registry.Register<SerializedNullableStruct<T>>("SerializedNullableStruct<" + std::string(elementName) + ">");
}

} // namespace Kestrov::EngineExtension

namespace Kestrov::CoreExtension {
template <class T>
struct IsDeclaredValueType<EngineExtension::SerializedNullableStruct<T>> : std::true_type {};
} // namespace Kestrov::CoreExtension
