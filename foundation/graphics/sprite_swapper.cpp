/*
 * Turns an index or a fraction into one sprite and pushes it to an image, a renderer and an event.
 * Every path ends in DoSpriteSwap, which reads the stored index and corrects it in place.
 */
#include "foundation/graphics/sprite_swapper.h"

#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/graphics/image.h"

#include <algorithm>
#include <cstddef>

namespace Kestrov::Utilities::Ui {

SpriteSwapper::SpriteSwapper() = default;
SpriteSwapper::~SpriteSwapper() = default;

void SpriteSwapper::Reflect(engine::TypeBuilder<SpriteSwapper>& type) {
    type.Base<engine::Behaviour>()
        .Field("targetRenderer", &SpriteSwapper::targetRenderer)
        .Field("targetGraphic", &SpriteSwapper::targetGraphic)
        .Field("currentIndex", &SpriteSwapper::currentIndex)
        .Field("spriteList", &SpriteSwapper::spriteList)
        .Field("_onSpriteChanged", &SpriteSwapper::_onSpriteChanged);
}

void SpriteSwapper::SetCurrentIndex(std::int32_t value) {
    // Compares with the corrected index: with 3 sprites, writing 7 stores 2, so writing 7 again
    // swaps and raises again.
    if (value == currentIndex) return;
    currentIndex = value;
    DoSpriteSwap();
}

void SpriteSwapper::SetSpriteIndexByPercentage(float input) {
    std::int32_t index = -1;
    // False for NaN as well, which leaves the index at -1.
    if (input >= 0.0f) {
        const auto count = static_cast<std::int32_t>(spriteList.size());
        // With 4 sprites, 0.375 gives 1.5 and so index 2.
        index = count == 0 ? 0 : engine::Mathf::RoundToInt(std::clamp(input, 0.0f, 1.0f) * static_cast<float>(count));
    }
    SetCurrentIndex(index);
}

void SpriteSwapper::Start() { DoSpriteSwap(); }

void SpriteSwapper::OnValidate() {
    // Only a target that is not alive is looked up, so an assigned one is kept.
    if (!targetGraphic.IsAlive()) targetGraphic = GetComponent<engine::Image>();
    if (!targetRenderer.IsAlive()) targetRenderer = GetComponent<engine::SpriteRenderer>();
    DoSpriteSwap();
}

void SpriteSwapper::DoSpriteSwap() {
    const auto count = static_cast<std::int32_t>(spriteList.size());
    if (count == 0) {
        // The renderer keeps its sprite and nothing is raised.
        currentIndex = -1;
        if (engine::Image* image = targetGraphic.TryGet()) image->SetOverrideSprite({});
        return;
    }
    // Stays empty for index -1, which clears both targets and raises the event with no sprite.
    engine::Ref<engine::Sprite> sprite;
    if (currentIndex < -1) {
        currentIndex = -1;
    } else if (currentIndex >= count) {
        currentIndex = count - 1;
        sprite = spriteList.back();
    } else if (currentIndex >= 0) {
        sprite = spriteList[static_cast<std::size_t>(currentIndex)];
    }
    if (engine::Image* image = targetGraphic.TryGet()) image->SetOverrideSprite(sprite);
    if (engine::SpriteRenderer* renderer = targetRenderer.TryGet()) renderer->SetSprite(sprite);
    // Raised last, so listeners find the index and both targets already updated.
    _onSpriteChanged.Invoke(sprite);
}

} // namespace Kestrov::Utilities::Ui
