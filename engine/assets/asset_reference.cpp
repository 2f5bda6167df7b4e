/*
 * Forwards loading and instantiating to the main asset store and caches the type-erased load
 * handle in _operation, which Asset() reads back.
 */
#include "engine/assets/asset_reference.h"

#include "engine/assets/asset_store.h"
#include "engine/reflect/type_builder.h"

#include <utility>

namespace engine {

AssetReference::AssetReference(std::string key) : _key(std::move(key)) {}

void AssetReference::Reflect(TypeBuilder<AssetReference>& type) {
    type.Field("_key", &AssetReference::_key);
}

const AsyncOperationHandle<Ref<Object>>& AssetReference::StartLoad(const detail::AssetType& type) {
    // The set handle is the start-once guard; after ReleaseAsset clears it, the next call asks the
    // store again.
    if (!_operation.IsSet())
        _operation = AssetStore::Main().LoadAsyncErased(_key, type);
    return _operation;
}

Ref<Object> AssetReference::Asset() const {
    if (!_operation.IsDone() || _operation.Status() != AsyncOperationStatus::Succeeded)
        return {};
    return _operation.Result();
}

AsyncOperationHandle<Ref<SceneObject>> AssetReference::InstantiateAsync(Transform* parent) const {
    return AssetStore::Main().InstantiateAsync(*this, parent);
}

} // namespace engine
