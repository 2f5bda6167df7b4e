#pragma once
// AutoBoxColliderSize: keeps a 2D box collider the size of a sprite renderer's drawing. Every frame,
// when the renderer's world bounds moved or changed size since the last fit (either by a squared
// distance of at least 1e-10), the collider takes the renderer's local box: size twice its x and y
// extents, offset its x and y centre. Validation fills a missing collider or renderer from the same
// scene object.

#include "engine/math/bounds.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
} // namespace engine

namespace Velmont::Stockvale {

class AutoBoxColliderSize : public engine::Behaviour {
public:
    AutoBoxColliderSize();
    ~AutoBoxColliderSize() override;

    static void Reflect(engine::TypeBuilder<AutoBoxColliderSize>& type);

    const engine::Ref<engine::SpriteRenderer>& SpriteRenderer() const noexcept { return _spriteRenderer; }
    void SetSpriteRenderer(engine::Ref<engine::SpriteRenderer> value);
    const engine::Ref<engine::BoxCollider2D>& BoxCollider2D() const noexcept { return _boxCollider2D; }
    void SetBoxCollider2D(engine::Ref<engine::BoxCollider2D> value);
    // The renderer's world bounds at the last fit.
    const engine::Bounds& LastBounds() const noexcept { return lastBounds; }

protected:
    void Update() override;
    void OnValidate() override;

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::BoxCollider2D> _boxCollider2D;
    engine::Bounds lastBounds;
};

} // namespace Velmont::Stockvale
