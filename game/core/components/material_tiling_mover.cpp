/*
 * Scrolls and wraps the texture offsets of the listed materials once per frame. Update reads each
 * offset back from its material instead of keeping a copy, so the material itself holds the scroll
 * position, and an offset set elsewhere is simply carried on from.
 */
#include "game/core/components/material_tiling_mover.h"

#include "engine/assets/material.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"

#include <cmath>

namespace Velmont::Stockvale::Utils {

MaterialTilingMover::MaterialTilingMover() = default;
MaterialTilingMover::~MaterialTilingMover() = default;

void MaterialTilingMover::Reflect(engine::TypeBuilder<MaterialTilingMover>& type) {
    type.Base<engine::Behaviour>()
        .Field("_listMaterials", &MaterialTilingMover::_listMaterials)
        .Field("_textureName", &MaterialTilingMover::_textureName)
        .Field("_speed", &MaterialTilingMover::_speed)
        .Field("_clampValue", &MaterialTilingMover::_clampValue);
}

void MaterialTilingMover::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // A material listed twice is advanced twice per frame.
    for (const engine::Ref<engine::Material>& ref : _listMaterials) {
        engine::Material* material = ref.TryGet();
        if (material == nullptr)
            continue;
        engine::Vector2 offset = material->GetTextureOffset(_textureName) + _speed * dt;
        // Wrapping keeps the offset from growing without end. The divisor must not be zero, since
        // fmod by zero gives NaN, which would then be read back every frame.
        offset.x = std::fmod(offset.x, _clampValue.x);
        offset.y = std::fmod(offset.y, _clampValue.y);
        material->SetTextureOffset(_textureName, offset);
    }
}

} // namespace Velmont::Stockvale::Utils
