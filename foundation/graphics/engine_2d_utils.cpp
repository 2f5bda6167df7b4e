/*
 * Reads and writes sprites through handles whose target may be gone. Each function resolves its
 * handle once with TryGet and uses the pointer only if it is not null; otherwise a getter returns
 * an empty Ref and a setter drops the sprite without reporting it.
 */
#include "foundation/graphics/engine_2d_utils.h"

#include <utility>

namespace Kestrov::EngineExtension::Engine2DUtils {

engine::Ref<engine::Sprite> GetSprite(const engine::Ref<engine::SpriteRenderer>& spriteRenderer) {
    const engine::SpriteRenderer* renderer = spriteRenderer.TryGet();
    return renderer != nullptr ? renderer->sprite() : engine::Ref<engine::Sprite>();
}

void SetSprite(const engine::Ref<engine::SpriteRenderer>& spriteRenderer, engine::Ref<engine::Sprite> sprite) {
    if (engine::SpriteRenderer* renderer = spriteRenderer.TryGet())
        renderer->SetSprite(std::move(sprite));
}

engine::Ref<engine::Sprite> GetSprite(const engine::Ref<engine::Image>& image) {
    const engine::Image* target = image.TryGet();
    return target != nullptr ? target->sprite() : engine::Ref<engine::Sprite>();
}

void SetSprite(const engine::Ref<engine::Image>& image, engine::Ref<engine::Sprite> sprite) {
    if (engine::Image* target = image.TryGet())
        target->SetSprite(std::move(sprite));
}

// Reads only the override, so an image showing its plain sprite gives an empty Ref here; GetSprite
// reads the other slot.
engine::Ref<engine::Sprite> GetOverridedSprite(const engine::Ref<engine::Image>& image) {
    const engine::Image* target = image.TryGet();
    return target != nullptr ? target->overrideSprite() : engine::Ref<engine::Sprite>();
}

void SetOverridedSprite(const engine::Ref<engine::Image>& image, engine::Ref<engine::Sprite> sprite) {
    if (engine::Image* target = image.TryGet())
        target->SetOverrideSprite(std::move(sprite));
}

} // namespace Kestrov::EngineExtension::Engine2DUtils
