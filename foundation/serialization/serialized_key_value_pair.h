#pragma once
// SerializedKeyValuePair<K, V>: a key-value pair class stored as "_key", "_value" (an enumeration key as
// its integer). The game derives its resource pair from it.
//
// - Clone keeps the object's class through the virtual CloneObject: a derived class overrides it (one
//   line, returning a copy of itself). A derived class that does not is reported (InvalidOperationError)
//   instead of being sliced into a base copy. Clone<TResult>() is InvalidCastError when the copy is no
//   TResult.
// - The truth test and the null-safe conversion are the pointer's: ToPair(nullptr) is the default pair,
//   CopyTo(nullptr) does nothing.
// - Registration: Reflect is a template serving every derived class too; an instantiation used as a
//   base is registered with RegisterSerializedKeyValuePair<K, V>(registry, "PlayerDataResources",
//   "double"), giving "SerializedKeyValuePair<PlayerDataResources,double>".

#include "engine/base/error.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Kestrov::EngineExtension {

namespace detail {
[[noreturn]] void ThrowCloneNotOverridden(const std::type_info& type);
[[noreturn]] void ThrowCloneCast();
} // namespace detail

template <class K, class V>
class SerializedKeyValuePair {
public:
    SerializedKeyValuePair() = default;
    SerializedKeyValuePair(K key, V value) : _key(std::move(key)), _value(std::move(value)) {}
    SerializedKeyValuePair(const std::pair<K, V>& pair) : _key(pair.first), _value(pair.second) {} // NOLINT
    SerializedKeyValuePair(const SerializedKeyValuePair&) = default;
    SerializedKeyValuePair& operator=(const SerializedKeyValuePair&) = default;
    virtual ~SerializedKeyValuePair() = default;

    template <class Self = SerializedKeyValuePair>
    static void Reflect(engine::TypeBuilder<Self>& type) {
        static_assert(std::is_base_of_v<SerializedKeyValuePair, Self>);
        type.Field("_key", &SerializedKeyValuePair::_key).Field("_value", &SerializedKeyValuePair::_value);
    }

    const K& Key() const noexcept { return _key; }
    void SetKey(K key) { _key = std::move(key); }
    const V& Value() const noexcept { return _value; }
    void SetValue(V value) { _value = std::move(value); }

    void CopyTo(SerializedKeyValuePair* other) const {
        if (other == nullptr)
            return;
        other->_key = _key;
        other->_value = _value;
    }

    template <class TResult>
    std::unique_ptr<TResult> Clone() const {
        std::unique_ptr<SerializedKeyValuePair> copy = CloneObject();
        if (copy == nullptr || typeid(*copy) != typeid(*this))
            detail::ThrowCloneNotOverridden(typeid(*this));
        auto* result = dynamic_cast<TResult*>(copy.get());
        if (result == nullptr)
            detail::ThrowCloneCast();
        copy.release();
        return std::unique_ptr<TResult>(result);
    }

    std::unique_ptr<SerializedKeyValuePair> Clone() const { return Clone<SerializedKeyValuePair>(); }

    operator std::pair<K, V>() const { return {_key, _value}; } // NOLINT: to the standard pair

    static std::pair<K, V> ToPair(const SerializedKeyValuePair* pair) {
        return pair != nullptr ? static_cast<std::pair<K, V>>(*pair) : std::pair<K, V>{};
    }

protected:
    // A shallow copy of this object in its own class.
    virtual std::unique_ptr<SerializedKeyValuePair> CloneObject() const {
        return std::make_unique<SerializedKeyValuePair>(*this);
    }

private:
    K _key{};
    V _value{};
};

template <class K, class V>
const engine::TypeInfo& RegisterSerializedKeyValuePair(engine::TypeRegistry& registry, std::string_view keyName,
                                                       std::string_view valueName) {
    return registry.Register<SerializedKeyValuePair<K, V>>("SerializedKeyValuePair<" + std::string(keyName) + "," +
                                                           std::string(valueName) + ">");
}

} // namespace Kestrov::EngineExtension
