#pragma once
// Registration of engine/assets' types in a registry: the asset classes under their names (so
// stored references can name them) and the AssetReference record. RegisterSceneTypes must come
// first (the assets' base is Object); configuration assets of the game register after these, naming
// their base with Base<engine::ConfigAsset>().

#include "engine/assets/asset_type.h"
#include "engine/reflect/type_registry.h"

#include <string_view>

namespace engine {

void RegisterAssetTypes(TypeRegistry& registry);

// Registers an asset type of a later module (a configuration asset of the game, say) under `name`,
// and makes it known to the asset store, so content can name it in {"$asset": key, "$type": name}.
template <class T>
const TypeInfo& RegisterAssetType(TypeRegistry& registry, std::string_view name) {
    detail::AssetTypeOf<T>();
    return registry.Register<T>(name);
}

} // namespace engine
