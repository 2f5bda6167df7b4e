#pragma once
// The serialisable nullable class family: SerializedNullable<> (the abstract root, so that code can hold
// an optional value without knowing its type), SerializedNullable<T>, its eleven concrete classes, and the
// null-safe functions of SerializedNullableUtils (a missing wrapper is a null pointer).
//
// - C++ cannot name a class and a class template alike, so the root is SerializedNullable<void>, spelled
//   SerializedNullable<>.
// - Stored as "_hasValue", "_value"; the boxed copy (ObjValue, an engine::Value) is a cache, not stored,
//   and dropped after every load, so GetValue<engine::Value>() and GetValue<T>() agree on loaded data.
// - Value() reads "_value" whatever the flag says; SetValue(value) writes it, refreshes the box and sets
//   the flag.
// - The type-tested operations GetValue<U>() and SetValue<U>(value) take U explicitly. "The held value is
//   a U" holds when U is T and the held value is not missing, or when U is engine::Value (the managed
//   object) and the box is not none. A value type is never missing; for a text the empty text is the
//   missing one (the serialiser stores a missing text as the empty text, so the two cannot be told apart
//   after a load); pointers, optionals, Values and handles are missing as collection_traits.h says.
//   SetValue<engine::Value> converts the boxed value to T exactly (no numeric widening, as unboxing
//   does); a value that is not a T is InvalidCastError and changes nothing. SetValue<U> reports whether
//   it stored the value.
// - T must have a boxed form (engine::BoxTraits): numbers, bool, texts and the math types do.
// - Registration: the concrete classes are registered under their own names (value_wrapper_types.h);
//   Reflect is a template that serves SerializedNullable<T> and every class derived from it.

#include "engine/base/error.h"
#include "engine/base/value.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector_int.h"
#include "engine/reflect/box_traits.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "foundation/collections/collection_traits.h"
#include "foundation/reflection/type_cache.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace Kestrov::EngineExtension {

template <class T = void>
class SerializedNullable;

template <>
class SerializedNullable<void> {
public:
    virtual ~SerializedNullable();

    // The type of the held value.
    virtual const CoreExtension::TypeDescriptor& GetValueType() const = 0;

    // The held value taken as a U when it is one, else U's default.
    template <class U>
    U GetValue() const {
        if constexpr (std::is_same_v<U, engine::Value>) {
            return ObjValue();
        } else {
            const auto* typed = dynamic_cast<const SerializedNullable<U>*>(this);
            if (typed != nullptr && typed->HeldValuePresent())
                return typed->Value();
            return U{};
        }
    }

    // Writes the value through Value when the held value is a U; otherwise nothing changes.
    template <class U>
    bool SetValue(const std::type_identity_t<U>& value) {
        if constexpr (std::is_same_v<U, engine::Value>) {
            if (ObjValue().IsNone())
                return false;
            SetFromObject(value);
            return true;
        } else {
            auto* typed = dynamic_cast<SerializedNullable<U>*>(this);
            if (typed == nullptr || !typed->HeldValuePresent())
                return false;
            typed->SetValue(value);
            return true;
        }
    }

protected:
    SerializedNullable() = default;
    SerializedNullable(const SerializedNullable&) = default;
    SerializedNullable& operator=(const SerializedNullable&) = default;

    // The held value boxed (cached); none when the held reference is missing.
    virtual engine::Value ObjValue() const = 0;
    // The boxed value converted to T and written through Value; InvalidCastError when it is no T.
    virtual void SetFromObject(const engine::Value& value) = 0;

    [[noreturn]] static void ThrowNotAValueOf(const std::string& typeName);
};

template <class T>
class SerializedNullable : public SerializedNullable<> {
    static_assert(engine::Boxing<T>, "the held type needs a boxed form (engine::BoxTraits)");

public:
    SerializedNullable() = default;
    SerializedNullable(const T& value) : _hasValue(true), _value(value) {} // NOLINT: from T

    template <class Self = SerializedNullable>
    static void Reflect(engine::TypeBuilder<Self>& type) {
        static_assert(std::is_base_of_v<SerializedNullable, Self>);
        type.Field("_hasValue", &SerializedNullable::_hasValue)
            .Field("_value", &SerializedNullable::_value)
            .OnAfterDeserialize(&SerializedNullable::DropBox);
    }

    bool HasValue() const noexcept { return _hasValue; }
    const T& Value() const noexcept { return _value; }

    using SerializedNullable<>::SetValue;
    void SetValue(const T& value) {
        _value = value;
        _objValue = engine::BoxTraits<T>::Box(_value);
        _hasValue = true;
    }

    const CoreExtension::TypeDescriptor& GetValueType() const override {
        return CoreExtension::TypeCache<T>::CachedType();
    }

    // Value, whatever HasValue says.
    operator T() const { return _value; } // NOLINT: to T

protected:
    engine::Value ObjValue() const override {
        if (!_objValue.has_value())
            _objValue = HeldValuePresent() ? engine::BoxTraits<T>::Box(_value) : engine::Value();
        return *_objValue;
    }

    void SetFromObject(const engine::Value& value) override {
        if constexpr (std::is_same_v<T, std::string>) {
            if (value.IsNone()) {
                SetValue(std::string());
                return;
            }
        }
        if (value.IsNone() || value.Kind() != engine::Value(T{}).Kind() || !engine::BoxTraits<T>::Accepts(value))
            ThrowNotAValueOf(GetValueType().Name());
        SetValue(static_cast<T>(engine::BoxTraits<T>::Unbox(value)));
    }

private:
    friend class SerializedNullable<>;

    // A load (or a clone) writes "_value" behind the box's back; the next read boxes it afresh.
    void DropBox() noexcept { _objValue.reset(); }

    bool HeldValuePresent() const {
        if constexpr (std::is_same_v<T, std::string>) {
            return !_value.empty();
        } else {
            return !Kestrov::detail::IsMissing(_value);
        }
    }

    bool _hasValue = false;
    T _value{};
    mutable std::optional<engine::Value> _objValue;
};

class SerializedNullableShort final : public SerializedNullable<std::int16_t> {
public:
    SerializedNullableShort() = default;
};
class SerializableNullableInt final : public SerializedNullable<std::int32_t> {
public:
    SerializableNullableInt() = default;
};
class SerializableNullableFloat final : public SerializedNullable<float> {
public:
    SerializableNullableFloat() = default;
};
class SerializableNullableLong final : public SerializedNullable<std::int64_t> {
public:
    SerializableNullableLong() = default;
};
class SerializedNullableDouble final : public SerializedNullable<double> {
public:
    SerializedNullableDouble() = default;
};
class SerializedNullableBool final : public SerializedNullable<bool> {
public:
    SerializedNullableBool() = default;
};
class SerializedNullableString final : public SerializedNullable<std::string> {
public:
    SerializedNullableString() = default;
};
class SerializedNullableVec3 final : public SerializedNullable<engine::Vector3> {
public:
    SerializedNullableVec3() = default;
};
class SerializedNullableVec3Int final : public SerializedNullable<engine::Vector3Int> {
public:
    SerializedNullableVec3Int() = default;
};
class SerializedNullableVec2 final : public SerializedNullable<engine::Vector2> {
public:
    SerializedNullableVec2() = default;
};
class SerializedNullableVec2Int final : public SerializedNullable<engine::Vector2Int> {
public:
    SerializedNullableVec2Int() = default;
};

namespace SerializedNullableUtils {

template <class T>
bool GetHasValue(const SerializedNullable<T>* wrapper) noexcept {
    return wrapper != nullptr && wrapper->HasValue();
}

template <class T>
T GetValue(const SerializedNullable<T>* wrapper) {
    return wrapper != nullptr ? wrapper->Value() : T{};
}

template <class T>
void SetValue(SerializedNullable<T>* wrapper, const std::type_identity_t<T>& value) {
    if (wrapper != nullptr)
        wrapper->SetValue(value);
}

// Null for a missing wrapper.
const CoreExtension::TypeDescriptor* GetValueTypeOf(const SerializedNullable<>* wrapper);

} // namespace SerializedNullableUtils

} // namespace Kestrov::EngineExtension
