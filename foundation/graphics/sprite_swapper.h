#pragma once
// SpriteSwapper: shows one sprite of a list, chosen by index or by a fraction, as a UI image's
// override sprite and as a sprite renderer's sprite, and raises an event with the sprite shown.
//
// Choices:
// - The index starts at 0 (the first sprite), as a plain integer field does; -1 shows no sprite.
// - The swap runs at Start, after each index change and in validation (the editor's role), which
//   first fills a missing image or renderer from the same scene object.
// - A fraction that is not a number selects -1, as a negative one does.

#include "engine/assets/sprite.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
class SpriteRenderer;
} // namespace engine

namespace Kestrov::Utilities::Ui {

class SpriteSwapper : public engine::Behaviour {
public:
    class SpriteEvent : public engine::SceneEvent<engine::Ref<engine::Sprite>> {};

    SpriteSwapper();
    ~SpriteSwapper() override;

    static void Reflect(engine::TypeBuilder<SpriteSwapper>& type);

    std::int32_t CurrentIndex() const noexcept { return currentIndex; }
    // Swaps when the value differs; the swap may correct the stored index to the list.
    void SetCurrentIndex(std::int32_t value);
    // Changes take effect at the next swap.
    std::vector<engine::Ref<engine::Sprite>>& SpriteList() noexcept { return spriteList; }
    SpriteEvent& OnSpriteChanged() noexcept { return _onSpriteChanged; }

    // Below 0: -1. Else clamp(input, 0, 1) x count, halves to even (1 gives the count, which the swap
    // corrects to the last index); 0 for an empty list.
    void SetSpriteIndexByPercentage(float input);

    // Stored first, in this order.
    engine::Ref<engine::SpriteRenderer> targetRenderer;
    engine::Ref<engine::Image> targetGraphic;

protected:
    void Start() override;
    void OnValidate() override;

private:
    void DoSpriteSwap();

    std::int32_t currentIndex = 0;
    std::vector<engine::Ref<engine::Sprite>> spriteList;
    SpriteEvent _onSpriteChanged;
};

} // namespace Kestrov::Utilities::Ui
