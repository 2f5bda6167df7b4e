/*
 * Picks the sprite an image shows and keeps the fill amount set through SetFillAmount between 0
 * and 1.
 */
#include "engine/ui/graphics/image.h"

#include "engine/base/error.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

#include <algorithm>
#include <cmath>

namespace engine {

Image::Image() = default;
Image::~Image() = default;

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("_sprite", &Image::_sprite)
        .Field("_type", &Image::_type)
        .Field("_fillAmount", &Image::_fillAmount)
        .Field("_preserveAspect", &Image::_preserveAspect);
}

const Ref<Sprite>& Image::activeSprite() const noexcept {
    // A destroyed override counts as unset, so the image falls back to its own sprite, which may
    // itself be empty.
    return _overrideSprite.IsAlive() ? _overrideSprite : _sprite;
}

void Image::SetFillAmount(float value) {
    // std::clamp would let NaN through, as its comparisons are all false; 1.5 simply becomes 1.
    if (std::isnan(value)) throw ArgumentOutOfRangeError("value");
    _fillAmount = std::clamp(value, 0.0f, 1.0f);
}

} // namespace engine
