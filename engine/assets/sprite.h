#pragma once
// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale.
//
// Choices:
// - The pivot is kept in pixels from the rect's bottom-left corner, as the original's Sprite.pivot;
//   Create takes it normalised (0..1 of the rect), as the original's Sprite.Create does.
// - A sprite may have no texture (a headless content set that gives sizes only); its rect is then
//   not checked against a texture.
// - The texture is held by Ref: the store (or whoever made it) owns it.

#include "engine/assets/texture.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

#include <memory>
#include <string>

namespace engine {

class Sprite : public Object {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    Sprite() = default;

    // ArgumentOutOfRangeError("rect") for a negative or non-finite size, or (with a live texture) a
    // rect outside it; ("pivot") for a non-finite pivot; ("pixelsPerUnit") unless positive and finite.
    static std::unique_ptr<Sprite> Create(Ref<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                          float pixelsPerUnit = kDefaultPixelsPerUnit, std::string name = {});

    const Ref<Texture2D>& texture() const noexcept { return _texture; }
    const Rect& rect() const noexcept { return _rect; }
    // The rect's size in pixels.
    Vector2 size() const noexcept { return _rect.size(); }
    // In pixels from the rect's bottom-left corner.
    const Vector2& pivot() const noexcept { return _pivot; }
    float pixelsPerUnit() const noexcept { return _pixelsPerUnit; }
    // The size in world units (pixels / pixels per unit).
    Vector2 boundsSize() const noexcept;

private:
    Ref<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit = kDefaultPixelsPerUnit;
};

} // namespace engine
