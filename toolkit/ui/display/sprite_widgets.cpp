/*
 * Sets a sprite renderer's alpha and plays a sprite list on an image, a renderer or both. The
 * animator keeps a fractional position in the list: Update shows the sprite nearest to it, then
 * advances it by the frame's time. Play, Pause and Stop only change the playing flag and the
 * position, so their effect appears at the next Update.
 */
#include "toolkit/ui/display/sprite_widgets.h"

#include "engine/reflect/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/graphics/image.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities::SpriteRenderingUtilities::EngineComponent {

void SpriteRendererExposedUtilies::Reflect(engine::TypeBuilder<SpriteRendererExposedUtilies>& type) {
    using Self = SpriteRendererExposedUtilies;
    type.Base<engine::Behaviour>()
        .Field("spriteRenderer", &Self::spriteRenderer)
        .Field("_alpha", &Self::_alpha)
        .Property("Alpha", &Self::Alpha, &Self::SetAlpha);
}

void SpriteRendererExposedUtilies::SetAlpha(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == _alpha)
        return;
    _alpha = value;
    if (engine::SpriteRenderer* renderer = spriteRenderer.TryGet()) {
        // The current colour is read back and only its alpha replaced, so a tint set elsewhere
        // survives: (0.2, 0.4, 0.6, 1) with 0.5 becomes (0.2, 0.4, 0.6, 0.5).
        engine::Color colour = renderer->color();
        colour.a = _alpha;
        renderer->SetColor(colour);
    }
}

void SpriteRendererExposedUtilies::OnValidate() {
    if (!spriteRenderer.IsAlive())
        spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

} // namespace Kestrov::Utilities::SpriteRenderingUtilities::EngineComponent

namespace Kestrov::Utilities::Ui {

void SimpleImageAnimator::Reflect(engine::TypeBuilder<SimpleImageAnimator>& type) {
    using Self = SimpleImageAnimator;
    type.Base<engine::Behaviour>()
        .Field("imageComponent", &Self::imageComponent)
        .Field("spriteRendererComponent", &Self::spriteRendererComponent)
        .Field("sprite", &Self::sprite)
        .Field("fps", &Self::fps)
        .Field("loop", &Self::loop)
        .Field("reverse", &Self::reverse)
        .Field("loopOffset", &Self::loopOffset)
        .Attr(engine::Range{0, 1})
        .Field("updateMode", &Self::updateMode)
        .Field("onEnable", &Self::onEnable)
        .Field("onDisabled", &Self::onDisabled)
        .Method("Play", &Self::Play)
        .Method("Pause", &Self::Pause)
        .Method("Stop", &Self::Stop)
        .Method("SortSpritesByName", &Self::SortSpritesByName);
}

// OnEnable and OnDisable pass their configured choice here. Pause keeps the position and Stop
// resets it to 0, so onDisabled decides whether the animation later resumes or starts over.
void SimpleImageAnimator::PlaybackControl(PlayControl control) {
    switch (control) {
    case PlayControl::Play:
        Play();
        break;
    case PlayControl::Pause:
        Pause();
        break;
    case PlayControl::Stop:
        Stop();
        break;
    case PlayControl::DoNothing:
        break;
    }
}

void SimpleImageAnimator::SortSpritesByName() {
    std::stable_sort(sprite.begin(), sprite.end(),
                     [](const engine::Ref<engine::Sprite>& a, const engine::Ref<engine::Sprite>& b) {
                         // A dead reference has no name to read, so it sorts as an empty string,
                         // ahead of named sprites.
                         const std::string nameA = a.IsAlive() ? a->name() : std::string();
                         const std::string nameB = b.IsAlive() ? b->name() : std::string();
                         return nameA < nameB;
                     });
}

void SimpleImageAnimator::FillTargets() {
    // Live references are kept; the host's own components fill in only for missing ones. Either
    // may stay empty, as Update needs just one target.
    if (!imageComponent.IsAlive())
        imageComponent = GetComponent<engine::Image>();
    if (!spriteRendererComponent.IsAlive())
        spriteRendererComponent = GetComponent<engine::SpriteRenderer>();
}

void SimpleImageAnimator::OnValidate() {
    FillTargets();
    // A negative rate would turn the direction round; 0 holds the current sprite.
    fps = std::max(fps, 0);
}

void SimpleImageAnimator::Update() {
    engine::Image* image = imageComponent.TryGet();
    engine::SpriteRenderer* renderer = spriteRendererComponent.TryGet();
    // With nothing to show or nowhere to show it, the position goes back to 0, even while paused.
    if (sprite.empty() || (image == nullptr && renderer == nullptr)) {
        indexProgress = 0.0f;
        return;
    }
    if (!isPlaying)
        return;
    const int count = static_cast<int>(sprite.size());
    // nearbyint rounds halves to even in the default rounding mode, so 1.5 and 2.5 both show
    // sprite 2. With four sprites 3.5 rounds to 4, which the clamp brings back to 3.
    const int index = std::clamp(static_cast<int>(std::nearbyint(indexProgress)), 0, count - 1);
    if (image != nullptr)
        image->SetSprite(sprite[static_cast<std::size_t>(index)]);
    if (renderer != nullptr)
        renderer->SetSprite(sprite[static_cast<std::size_t>(index)]);

    const float dt =
        updateMode == UpdateMode::UnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // The step is counted in sprites: 1/60 s at 30 fps moves the position by 0.5.
    const float d = dt * static_cast<float>(fps);
    if (!reverse) {
        indexProgress += d;
        // The overshoot is dropped and the position restarts at a share of the list: with four
        // sprites, an offset of 0.5 restarts at 2, and an offset of 1 stays at 4, shown as the
        // last sprite.
        if (indexProgress >= static_cast<float>(count))
            indexProgress = loopOffset * static_cast<float>(count);
    } else {
        indexProgress -= d;
        if (indexProgress < 0.0f)
            indexProgress = loopOffset * static_cast<float>(count);
    }
}

} // namespace Kestrov::Utilities::Ui
