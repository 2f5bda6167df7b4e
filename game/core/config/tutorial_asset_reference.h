#pragma once
// TutorialAssetReference: a reference to the UI template of one picture-tutorial screen, made from
// the template's key or address. A started load is kept for the rest of the run (AssetReference), so
// a later showing of the same reference finds the template at once.

#include "engine/assets/asset_reference.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/scene_object.h"

#include <string>
#include <utility>

namespace Velmont::Stockvale {

class TutorialAssetReference : public engine::AssetReferenceT<engine::SceneObject> {
public:
    TutorialAssetReference() = default;
    explicit TutorialAssetReference(std::string key) : AssetReferenceT(std::move(key)) {}

    static void Reflect(engine::TypeBuilder<TutorialAssetReference>& type);
};

} // namespace Velmont::Stockvale
