#pragma once
// SerializedKVP<K, V>: a key-value pair value type with public fields stored as "Key", "Value".
// Registration: RegisterSerializedKVP<K, V>(registry, "double", "Sprite") gives "SerializedKVP<double,Sprite>".

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "foundation/reflection/type_cache.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Kestrov::CoreExtension {

template <class K, class V>
struct SerializedKVP {
    K Key{};
    V Value{};

    SerializedKVP() = default;
    SerializedKVP(K key, V value) : Key(std::move(key)), Value(std::move(value)) {}
    SerializedKVP(const std::pair<K, V>& pair) : Key(pair.first), Value(pair.second) {} // NOLINT

    template <class Self = SerializedKVP>
    static void Reflect(engine::TypeBuilder<Self>& type) {
        static_assert(std::is_base_of_v<SerializedKVP, Self>);
        type.Field("Key", &SerializedKVP::Key).Field("Value", &SerializedKVP::Value);
    }

    operator std::pair<K, V>() const { return {Key, Value}; } // NOLINT: to the standard pair
};

template <class K, class V>
struct IsDeclaredValueType<SerializedKVP<K, V>> : std::true_type {};

template <class K, class V>
const engine::TypeInfo& RegisterSerializedKVP(engine::TypeRegistry& registry, std::string_view keyName,
                                              std::string_view valueName) {
    return registry.Register<SerializedKVP<K, V>>("SerializedKVP<" + std::string(keyName) + "," +
                                                  std::string(valueName) + ">");
}

} // namespace Kestrov::CoreExtension
