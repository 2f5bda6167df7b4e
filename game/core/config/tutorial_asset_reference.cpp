#include "game/core/config/tutorial_asset_reference.h"

#include "engine/reflect/type_builder.h"

namespace Velmont::Stockvale {

// Only the key is stored (the base's "_key"); the load state belongs to the run.
void TutorialAssetReference::Reflect(engine::TypeBuilder<TutorialAssetReference>& type) {
    type.Base<engine::AssetReference>();
}

} // namespace Velmont::Stockvale
