#pragma once
// The binding library's "any object": an engine::Value. Values set through the typed and generic
// operations are boxed here, once, so that every road sees the same run-time kinds.
//
// - An engine object is a boxed Ref<Object> (whatever its class), as the engine boxes references.
// - A missing text, none and an unset Ref are the managed null; a destroyed object is not (it is still
//   a reference, as in the managed runtime).

#include "engine/base/value.h"
#include "engine/scene/ref.h"
#include "engine/scene/ref_field.h"

#include <optional>
#include <string>
#include <type_traits>

namespace Kestrov::Utilities::detail {

template <class T>
inline constexpr bool kIsRef = false;
template <class U>
inline constexpr bool kIsRef<engine::Ref<U>> = true;

template <class T>
engine::Value Box(const T& value) {
    if constexpr (std::is_same_v<T, engine::Value>) {
        return value;
    } else if constexpr (kIsRef<T>) {
        if (!value.IsSet())
            return {};
        return engine::Value::Box(engine::Ref<engine::Object>::FromBlock(value.Block()));
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return value ? engine::Value(*value) : engine::Value();
    } else {
        return engine::Value(value);
    }
}

// The engine object a value holds (set, alive or not); null for anything else.
inline const engine::Ref<engine::Object>* AsEngineObject(const engine::Value& value) noexcept {
    const engine::Ref<engine::Object>* ref = value.TryGet<engine::Ref<engine::Object>>();
    return ref != nullptr && ref->IsSet() ? ref : nullptr;
}

inline bool IsNull(const engine::Value& value) noexcept {
    if (value.IsNone())
        return true;
    const engine::Ref<engine::Object>* ref = value.TryGet<engine::Ref<engine::Object>>();
    return ref != nullptr && !ref->IsSet();
}

// A value type of the managed runtime (a number, bool, character or boxed struct), not a reference.
inline bool IsValueKind(const engine::Value& value) noexcept {
    const engine::ValueKind kind = value.Kind();
    if (kind == engine::ValueKind::None || kind == engine::ValueKind::String)
        return false;
    return !value.Is<engine::Ref<engine::Object>>();
}

} // namespace Kestrov::Utilities::detail
