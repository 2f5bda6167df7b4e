#pragma once
// Null-safe sprite access on sprite renderers and UI images: each reads none, or does nothing, when
// the renderer or image is not live.

#include "engine/assets/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphics/image.h"

namespace Kestrov::EngineExtension::Engine2DUtils {

engine::Ref<engine::Sprite> GetSprite(const engine::Ref<engine::SpriteRenderer>& spriteRenderer);
void SetSprite(const engine::Ref<engine::SpriteRenderer>& spriteRenderer, engine::Ref<engine::Sprite> sprite);
engine::Ref<engine::Sprite> GetSprite(const engine::Ref<engine::Image>& image);
void SetSprite(const engine::Ref<engine::Image>& image, engine::Ref<engine::Sprite> sprite);
// The override sprite, shown instead of the sprite while set.
engine::Ref<engine::Sprite> GetOverridedSprite(const engine::Ref<engine::Image>& image);
void SetOverridedSprite(const engine::Ref<engine::Image>& image, engine::Ref<engine::Sprite> sprite);

} // namespace Kestrov::EngineExtension::Engine2DUtils
