#pragma once
// Registration of the configuration assets and their row types: the game settings, the goods
// catalogue, the level database and the rows they hold, the settings record and the enumerations
// GoodsItemCategory and DraggableMiscType. The assets are registered as asset types, so content can
// name them in {"$asset": key, "$type": "GoodsItemAssetDatabase"}.
//
// The assets derive from engine::ConfigAsset, so the engine's scene and asset types must be in the
// registry first; they are registered here when the registry lacks them (an app that registers them
// itself does so before this call).

namespace engine {
class TypeRegistry;
}

namespace Velmont {

void RegisterConfigAssetTypes(engine::TypeRegistry& registry);

} // namespace Velmont
