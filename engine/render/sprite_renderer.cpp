/*
 * Registers the component's serialized fields for reflection and derives its local box from the
 * sprite's pixel rect, pivot and pixels per unit.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

namespace engine {

SpriteRenderer::SpriteRenderer() = default;
SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& type) {
    type.Base<Renderer>()
        .Field("_sprite", &SpriteRenderer::_sprite)
        .Field("_color", &SpriteRenderer::_color)
        .Field("_flipX", &SpriteRenderer::_flipX)
        .Field("_flipY", &SpriteRenderer::_flipY);
}

bool SpriteRenderer::LocalDrawnBox(Bounds& box) const {
    const Sprite* sprite = _sprite.TryGet();
    // `box` is left untouched on false, so a caller must not read it then.
    if (sprite == nullptr) return false;
    const float ppu = sprite->pixelsPerUnit();
    const Vector2 size = sprite->size();
    const Vector2 pivot = sprite->pivot();
    // The rect's centre relative to the pivot, in units.
    float cx = (size.x * 0.5f - pivot.x) / ppu;
    float cy = (size.y * 0.5f - pivot.y) / ppu;
    // The pivot is the local origin, so negating the centre mirrors the box: 200 pixels wide,
    // pivot x 0 and 100 per unit give cx 1, flipped -1.
    if (_flipX) cx = -cx;
    if (_flipY) cy = -cy;
    box = Bounds(Vector3(cx, cy, 0.0f), Vector3(size.x / ppu, size.y / ppu, 0.0f));
    return true;
}

} // namespace engine
