#pragma once
// What the asset store needs to know of an asset type T, made once per type, and the typed view of
// an erased load. Internal to engine/assets; the templates of asset_store.h and asset_reference.h
// use it.

#include "engine/assets/async_operation_handle.h"
#include "engine/assets/config_asset.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace engine {
class TypeRegistry;
}

namespace engine::detail {

struct AssetType {
    std::type_index type;
    bool (*isA)(const Object& object);
    // For configuration assets: a new object with the constructor's defaults (null for other types),
    // and the object as a pointer to its registered record type T.
    std::unique_ptr<Object> (*newConfig)();
    void* (*asRecord)(Object& object);
    // A configuration asset type that can be made with its defaults (newConfig gives an object).
    bool isConfig;
};

// Every AssetType made so far, by C++ type, so data that names a registered type can find it.
void RememberAssetType(const AssetType& type);
const AssetType* FindAssetType(std::type_index type) noexcept;

template <class T>
const AssetType& AssetTypeOf() {
    static_assert(std::is_polymorphic_v<T>, "an asset type is an engine object type or an interface of one");
    constexpr bool kConfig =
        std::is_base_of_v<ConfigAsset, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>;
    static const AssetType info{typeid(T),
                                [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; },
                                []() -> std::unique_ptr<Object> {
                                    if constexpr (kConfig) {
                                        return Object::New<T>();
                                    } else {
                                        return nullptr;
                                    }
                                },
                                [](Object& object) -> void* { return dynamic_cast<T*>(&object); }, kConfig};
    static const bool remembered = (RememberAssetType(info), true);
    (void)remembered;
    return info;
}

// The type's registered name in `registry` (the global one when null), else its C++ name without the
// engine namespace.
std::string AssetTypeName(const AssetType& type, const TypeRegistry* registry = nullptr);
// Logs that the asset under `key` is not of the type asked for.
void LogAssetTypeMismatch(std::string_view key, const AssetType& type);

template <class T>
AsyncOperationHandle<Ref<T>> TypedHandle(const AsyncOperationHandle<Ref<Object>>& erased, std::string key) {
    auto typed = AsyncOperationHandle<Ref<T>>::Create();
    if (!erased.IsSet()) {
        typed.Fail("The load was not started.");
        return typed;
    }
    erased.OnCompleted([typed, key = std::move(key)](const AsyncOperationHandle<Ref<Object>>& done) {
        if (done.Status() != AsyncOperationStatus::Succeeded) {
            typed.Fail(done.ErrorText());
            return;
        }
        Ref<T> asset = done.Result().template As<T>();
        if (!asset.IsSet()) {
            LogAssetTypeMismatch(key, AssetTypeOf<T>());
            typed.Fail("The asset is not of the type asked for.");
            return;
        }
        typed.Succeed(std::move(asset));
    });
    return typed;
}

} // namespace engine::detail
