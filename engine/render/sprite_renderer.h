#pragma once
// SpriteRenderer: draws a sprite in the world, tinted by a colour and mirrored by the flips.
//
// Bounds: the sprite's rect in world units (pixels / pixels per unit) placed so that its pivot sits
// at the transform's origin, mirrored about the pivot by flipX/flipY, with no depth. The world box
// goes through the transform (position, rotation and scale). Without a live sprite nothing is drawn.

#include "engine/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/reflect/fwd.h"
#include "engine/render/renderer.h"
#include "engine/scene/ref.h"

#include <utility>

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    static void Reflect(TypeBuilder<SpriteRenderer>& type);

    const Ref<Sprite>& sprite() const noexcept { return _sprite; }
    void SetSprite(Ref<Sprite> value) { _sprite = std::move(value); }
    const Color& color() const noexcept { return _color; }
    void SetColor(const Color& value) { _color = value; }
    bool flipX() const noexcept { return _flipX; }
    void SetFlipX(bool value) { _flipX = value; }
    bool flipY() const noexcept { return _flipY; }
    void SetFlipY(bool value) { _flipY = value; }

protected:
    bool LocalDrawnBox(Bounds& box) const override;

private:
    Ref<Sprite> _sprite;
    Color _color = Color::white;
    bool _flipX = false;
    bool _flipY = false;
};

} // namespace engine
