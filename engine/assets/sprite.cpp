/*
 * Validates the arguments of a sprite and converts them to the stored form. All checks run before
 * the object is created, so a failed Create leaves nothing behind.
 */
#include "engine/assets/sprite.h"

#include "engine/base/error.h"

#include <cmath>
#include <utility>

namespace engine {

std::unique_ptr<Sprite> Sprite::Create(Ref<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit, std::string name) {
    // Tested apart from the sign, because NaN compares false with everything and would pass the
    // checks below.
    const bool finite =
        std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
    if (!finite || rect.width < 0.0f || rect.height < 0.0f)
        throw ArgumentOutOfRangeError("rect");
    if (const Texture2D* t = texture.TryGet()) {
        if (rect.x < 0.0f || rect.y < 0.0f || rect.xMax() > static_cast<float>(t->width()) ||
            rect.yMax() > static_cast<float>(t->height()))
            throw ArgumentOutOfRangeError("rect", "The rect lies outside the texture.");
    }
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y))
        throw ArgumentOutOfRangeError("pivot");
    if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f)
        throw ArgumentOutOfRangeError("pixelsPerUnit");
    auto sprite = Object::New<Sprite>();
    sprite->SetName(std::move(name));
    sprite->_texture = std::move(texture);
    sprite->_rect = rect;
    // From fractions to pixels: a pivot of (0.5, 0) on a 40 by 20 rect is stored as (20, 0).
    sprite->_pivot = Vector2(pivot.x * rect.width, pivot.y * rect.height);
    sprite->_pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

Vector2 Sprite::boundsSize() const noexcept {
    // Create accepts only a positive scale, so this does not divide by zero. A 200 pixel width at
    // 100 pixels per unit gives 2 units.
    return Vector2(_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit);
}

} // namespace engine
