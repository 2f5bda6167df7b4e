/*
 * Makes the built-in asset classes known in two places: the asset store's own list by C++ type,
 * and the reflection registry by name. Content that names a type is matched to a registry entry
 * first, and the C++ type found there leads to the store's entry.
 */
#include "engine/assets/asset_types.h"

#include "engine/assets/asset_reference.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/config_asset.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {
// Assets read from their own file formats, not as records: no stored fields.
template <class T, class B>
void AssetBase(TypeBuilder<T>& type) {
    // Only the base is declared, so the registry can relate the types but has no fields to read or
    // write for them.
    type.template Base<B>();
}
} // namespace

void RegisterAssetTypes(TypeRegistry& registry) {
    // Each call is made for its side effect: the first one per type remembers it, and later ones
    // change nothing.
    detail::AssetTypeOf<Texture>();
    detail::AssetTypeOf<Texture2D>();
    detail::AssetTypeOf<Sprite>();
    detail::AssetTypeOf<TextAsset>();
    detail::AssetTypeOf<AudioClip>();
    detail::AssetTypeOf<Material>();
    detail::AssetTypeOf<ConfigAsset>();
    detail::AssetTypeOf<SceneObject>();
    registry.Register<Texture>("Texture", &AssetBase<Texture, Object>);
    // Texture is registered just above because this entry names it as its base.
    registry.Register<Texture2D>("Texture2D", &AssetBase<Texture2D, Texture>);
    registry.Register<Sprite>("Sprite", &AssetBase<Sprite, Object>);
    registry.Register<TextAsset>("TextAsset", &AssetBase<TextAsset, Object>);
    registry.Register<AudioClip>("AudioClip", &AssetBase<AudioClip, Object>);
    registry.Register<Material>("Material", &AssetBase<Material, Object>);
    registry.Register<ConfigAsset>("ConfigAsset");
    registry.Register<AssetReference>("AssetReference");
}

} // namespace engine
