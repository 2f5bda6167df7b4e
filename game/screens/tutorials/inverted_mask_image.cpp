/*
 * Replaces the material an image renders with by a private copy that has the stencil test turned
 * round.
 */
#include "game/screens/tutorials/inverted_mask_image.h"

#include "engine/assets/material.h"
#include "engine/reflect/type_builder.h"

namespace Velmont {

// Both are defined here because the header only declares engine::Material, and destroying the
// unique_ptr needs the complete type.
InvertedMaskImage::InvertedMaskImage() = default;
InvertedMaskImage::~InvertedMaskImage() = default;

void InvertedMaskImage::Reflect(engine::TypeBuilder<InvertedMaskImage>& type) {
    type.Base<engine::Image>();
}

engine::Ref<engine::Material> InvertedMaskImage::GetMaterialForRendering() const {
    const engine::Ref<engine::Material> base = engine::Image::GetMaterialForRendering();
    std::unique_ptr<engine::Material> copy =
        base.IsAlive() ? std::make_unique<engine::Material>(*base) : std::make_unique<engine::Material>();
    copy->SetInt("_StencilComp", kStencilNotEqual);
    // Storing the new copy destroys the one from the previous call, so a returned Ref should not
    // be kept beyond the next request.
    _renderMaterial = std::move(copy);
    return engine::Ref<engine::Material>(_renderMaterial.get());
}

} // namespace Velmont
