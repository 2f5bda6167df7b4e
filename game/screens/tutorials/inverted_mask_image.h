#pragma once
// InvertedMaskImage: the image of the focus overlay. It renders with a copy of its material whose
// stencil comparison is "not equal", so it darkens the screen everywhere except where a cut-out mask
// has written the stencil: the hole around the thing a hint points at.
//
// Choices:
// - The copy is owned by the image and made anew on each request, so a changed material is followed;
//   without a material of its own the copy is of the default material.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphics/image.h"

#include <memory>

namespace engine {
class Material;
}

namespace Velmont {

class InvertedMaskImage : public engine::Image {
public:
    static constexpr std::int32_t kStencilNotEqual = 6;

    InvertedMaskImage();
    ~InvertedMaskImage() override;
    static void Reflect(engine::TypeBuilder<InvertedMaskImage>& type);

    engine::Ref<engine::Material> GetMaterialForRendering() const override;

private:
    mutable std::unique_ptr<engine::Material> _renderMaterial;
};

} // namespace Velmont
