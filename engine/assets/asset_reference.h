#pragma once
// AssetReference: a stored reference to an asset of the content by its key or address (a content
// path such as "templates/tutorial_welcome", or a GUID text that the content catalogue maps to one),
// with the load state of the original's asset references.
//
// Choices:
// - Only the key is stored ("_key"); the load handle is run-time state. Copies share a load that
//   was started before the copy.
// - A started load is kept for the rest of the run (nothing here releases the asset itself).
//   The type of the first load decides what is loaded; a later load of another type gets the same
//   asset cast to that type (unset when it is not one).
// - Loads go through AssetStore::Main() and complete on a later frame (see AssetStore).

#include "engine/assets/asset_type.h"
#include "engine/assets/async_operation_handle.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

#include <string>
#include <typeinfo>

namespace engine {

class Transform;

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string key);

    static void Reflect(TypeBuilder<AssetReference>& type);

    const std::string& RuntimeKey() const noexcept { return _key; }
    bool RuntimeKeyIsValid() const noexcept { return !_key.empty(); }

    // Starts the load on first call; later calls give a view of the same load.
    template <class T>
    AsyncOperationHandle<Ref<T>> LoadAssetAsync() {
        return detail::TypedHandle<T>(StartLoad(detail::AssetTypeOf<T>()), _key);
    }
    // A load has been started.
    bool IsValid() const noexcept { return _operation.IsSet(); }
    bool IsDone() const noexcept { return _operation.IsDone(); }
    const AsyncOperationHandle<Ref<Object>>& OperationHandle() const noexcept { return _operation; }
    // The loaded asset; unset until the load is done (and when it failed).
    Ref<Object> Asset() const;
    // A new instance of the referenced template, on a later frame (AssetStore::InstantiateAsync).
    AsyncOperationHandle<Ref<SceneObject>> InstantiateAsync(Transform* parent = nullptr) const;
    // Forgets the load handle; the store keeps the asset.
    void ReleaseAsset() noexcept { _operation = {}; }

    bool operator==(const AssetReference& other) const noexcept { return _key == other._key; }

private:
    const AsyncOperationHandle<Ref<Object>>& StartLoad(const detail::AssetType& type);

    std::string _key;
    AsyncOperationHandle<Ref<Object>> _operation;
};

// A reference whose asset has type T (the original's typed references).
template <class T>
class AssetReferenceT : public AssetReference {
public:
    using AssetReference::AssetReference;

    AsyncOperationHandle<Ref<T>> LoadAssetAsync() { return AssetReference::LoadAssetAsync<T>(); }
    Ref<T> Asset() const { return AssetReference::Asset().template As<T>(); }
};

} // namespace engine
