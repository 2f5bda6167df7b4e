#pragma once
// DataBinderUtils: the binder operations on any engine object (a scene object, one of its components
// or the binder itself), reaching the registered binder of its scene object. Nothing happens when the
// target has no live binder.

#include "engine/base/value.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/ref.h"
#include "toolkit/binding/data_binder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Kestrov::Utilities {

// The kinds of the typed sets.
template <class V>
concept BinderValueKind =
    std::is_same_v<V, std::string> || std::is_same_v<V, const char*> || std::is_same_v<V, char16_t> ||
    std::is_same_v<V, std::uint8_t> || std::is_same_v<V, std::int32_t> || std::is_same_v<V, float> ||
    std::is_same_v<V, double> || std::is_same_v<V, bool> || std::is_same_v<V, engine::Ref<engine::Object>>;

class DataBinderUtils {
public:
    static engine::Ref<DataBinder> GetDataBinderFrom(const engine::Ref<engine::Object>& target);

    // The typed sets (DataBinder::SetData with a 32-bit key); a text key is hashed first.
    template <BinderValueKind V>
    static void SetBinderData(const engine::Ref<engine::Object>& target, std::int32_t key, const V& value) {
        if (const engine::Ref<DataBinder> binder = GetDataBinderFrom(target); binder.IsAlive()) {
            binder->SetData(key, value);
        }
    }
    template <BinderValueKind V>
    static void SetBinderData(const engine::Ref<engine::Object>& target, std::string_view key, const V& value) {
        SetBinderData(target, StringHashPair::Hash(key), value);
    }
    static void SetBinderData(const engine::Ref<engine::Object>& target, std::int32_t key, const engine::Value& value,
                              bool tryInterpret);
    static void SetBinderData(const engine::Ref<engine::Object>& target, std::string_view key,
                              const engine::Value& value, bool tryInterpret) {
        SetBinderData(target, StringHashPair::Hash(key), value, tryInterpret);
    }

    // The binder's SetAllDataFrom with the value (instance members) or the type (static members).
    template <class T>
    static void SetAllBinderDataFrom(const engine::Ref<engine::Object>& target, const T* value) {
        if (const engine::Ref<DataBinder> binder = GetDataBinderFrom(target); binder.IsAlive()) {
            binder->SetAllDataFrom(value);
        }
    }
    static void SetAllBinderDataFrom(const engine::Ref<engine::Object>& target, const engine::TypeInfo& type);
};

} // namespace Kestrov::Utilities
