#pragma once
// Image: a UI graphic that shows a sprite, or its override sprite while one is set.
//
// Choices:
// - activeSprite() is the override sprite while it is alive, else the sprite (either may be unset).
//   The override sprite is set by code at run time and is not stored.
// - fillAmount is clamped to 0..1 (NaN is ArgumentOutOfRangeError("value")); it matters for the
//   Filled type only.

#include "engine/assets/sprite.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphics/graphic.h"

#include <utility>

namespace engine {

ENGINE_ENUM(ImageType, Simple, Sliced, Tiled, Filled)

class Image : public Graphic {
public:
    Image();
    ~Image() override;

    static void Reflect(TypeBuilder<Image>& type);

    const Ref<Sprite>& sprite() const noexcept { return _sprite; }
    void SetSprite(Ref<Sprite> value) { _sprite = std::move(value); }
    const Ref<Sprite>& overrideSprite() const noexcept { return _overrideSprite; }
    void SetOverrideSprite(Ref<Sprite> value) { _overrideSprite = std::move(value); }
    // What is shown: the override sprite while it is alive, else the sprite.
    const Ref<Sprite>& activeSprite() const noexcept;

    ImageType type() const noexcept { return _type; }
    void SetType(ImageType value) { _type = value; }
    float fillAmount() const noexcept { return _fillAmount; }
    void SetFillAmount(float value);
    bool preserveAspect() const noexcept { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }

private:
    Ref<Sprite> _sprite;
    Ref<Sprite> _overrideSprite;
    ImageType _type = ImageType::Simple;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
};

} // namespace engine
