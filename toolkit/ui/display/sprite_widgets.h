#pragma once
// SpriteRendererExposedUtilies (Kestrov::Utilities::SpriteRenderingUtilities::EngineComponent): a
// sprite renderer's alpha as a settable value. SimpleImageAnimator (Kestrov::Utilities::Ui): plays a
// list of sprites as a flip-book on a UI image and/or a sprite renderer.

#include "engine/assets/sprite.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "toolkit/ui/update_mode.h"

#include <vector>

namespace engine {
class Image;
class SpriteRenderer;
} // namespace engine

namespace Kestrov::Utilities::SpriteRenderingUtilities::EngineComponent {

class SpriteRendererExposedUtilies : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<SpriteRendererExposedUtilies>& type);

    float Alpha() const noexcept { return _alpha; }
    // Clamped into 0..1; when it changed, the renderer's colour takes it as alpha.
    void SetAlpha(float value);

    engine::Ref<engine::SpriteRenderer> spriteRenderer;

protected:
    void OnValidate() override;

private:
    float _alpha = 0.0f;
};

} // namespace Kestrov::Utilities::SpriteRenderingUtilities::EngineComponent

namespace Kestrov::Utilities::Ui {

class SimpleImageAnimator : public engine::Behaviour {
public:
    ENGINE_NESTED_ENUM(PlayControl, DoNothing, Play, Pause, Stop)

    static void Reflect(engine::TypeBuilder<SimpleImageAnimator>& type);

    bool IsPlaying() const noexcept { return isPlaying; }
    void SetIsPlaying(bool value) { isPlaying = value; }
    bool IsPlayable() const { return !sprite.empty(); }
    void Play() { isPlaying = true; }
    void Pause() { isPlaying = false; }
    void Stop() {
        isPlaying = false;
        indexProgress = 0.0f;
    }
    void PlaybackControl(PlayControl control);
    // By name, ascending; equal names keep their order.
    void SortSpritesByName();
    float IndexProgress() const noexcept { return indexProgress; }

    engine::Ref<engine::Image> imageComponent;
    engine::Ref<engine::SpriteRenderer> spriteRendererComponent;
    std::vector<engine::Ref<engine::Sprite>> sprite;
    int fps = 30;
    bool loop = true;
    bool reverse = false;
    float loopOffset = 0.0f;
    UpdateMode updateMode = UpdateMode::Normal;
    PlayControl onEnable = PlayControl::Play;
    PlayControl onDisabled = PlayControl::Stop;

protected:
    void Awake() override { FillTargets(); }
    void OnEnable() override { PlaybackControl(onEnable); }
    void OnDisable() override { PlaybackControl(onDisabled); }
    void Start() override { indexProgress = 0.0f; }
    void Update() override;
    void OnValidate() override;

private:
    void FillTargets();

    float indexProgress = 0.0f;
    bool isPlaying = false;
};

} // namespace Kestrov::Utilities::Ui
