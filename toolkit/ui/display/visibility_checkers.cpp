/*
 * Checks a target on enable and then at a fixed rate, and raises an event only when the answer
 * changes. Update asks the updater whether an interval has passed and calls the derived class's
 * CheckVisibility, which hands its result to SetIsVisible. A check that finds no target returns
 * early, so the last state stands.
 */
#include "toolkit/ui/display/visibility_checkers.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/canvas_renderer.h"
#include "engine/ui/graphics/image.h"

namespace Kestrov::Utilities::Ui {

UIVisibilityChecker::UIVisibilityChecker() : updater(0.0f) {}

void UIVisibilityChecker::Reflect(engine::TypeBuilder<UIVisibilityChecker>& type) {
    type.Base<engine::Behaviour>()
        .Field("_updateFPS", &UIVisibilityChecker::_updateFPS)
        .Field("_onVisible", &UIVisibilityChecker::_onVisible);
}

void UIVisibilityChecker::SetIsVisible(bool value) {
    // _visible starts false, so a target that is hidden at the first check raises nothing.
    if (value == _visible)
        return;
    // Stored before the event, so a listener that reads IsVisible sees the new value.
    _visible = value;
    _onVisible.Invoke(value);
}

void UIVisibilityChecker::Update() {
    // Set on each Update so that a changed rate takes hold at once: 10 checks per second give a
    // step of 0.1. At 0 the step stays as it was.
    if (_updateFPS > 0)
        updater.SetFixedDeltaTime(1.0f / static_cast<float>(_updateFPS));
    // Real time: the checks go on while the game is paused.
    if (updater.ProgressAndGetUpdateCount(engine::Time::unscaledDeltaTime()) > 0)
        CheckVisibility();
}

void UIVisibilityChecker::OnValidate() {
    if (_updateFPS < 0)
        _updateFPS = 0;
    OnValidateEvent();
}

void UIVisibilityCheckerCanvasRenderer::Reflect(engine::TypeBuilder<UIVisibilityCheckerCanvasRenderer>& type) {
    type.Base<UIVisibilityChecker>().Field("_targetRenderer", &UIVisibilityCheckerCanvasRenderer::_targetRenderer);
}

engine::Ref<engine::CanvasRenderer> UIVisibilityCheckerCanvasRenderer::TargetRenderer() {
    if (_targetRenderer.IsSet() && !_targetRenderer.IsAlive())
        _targetRenderer = {};
    return _targetRenderer;
}

void UIVisibilityCheckerCanvasRenderer::CheckVisibility() {
    const engine::Ref<engine::CanvasRenderer> target = TargetRenderer();
    if (!target.IsAlive())
        return;
    SetIsVisible(target->sceneObject().ActiveInHierarchy() && target->GetInheritedAlpha() > 0.0f);
}

void UIVisibilityCheckerCanvasRenderer::OnValidateEvent() {
    // Fills an empty target from the same object, outside play mode only. TargetRenderer first
    // clears a destroyed reference, so that one counts as empty too.
    if (!engine::PlayMode::IsPlaying() && !TargetRenderer().IsSet())
        _targetRenderer = GetComponent<engine::CanvasRenderer>();
}

void UIVisibilityCheckerImage::Reflect(engine::TypeBuilder<UIVisibilityCheckerImage>& type) {
    type.Base<UIVisibilityChecker>().Field("_targetImage", &UIVisibilityCheckerImage::_targetImage);
}

void UIVisibilityCheckerImage::CheckVisibility() {
    const engine::Image* image = _targetImage.TryGet();
    if (image == nullptr)
        return;
    SetIsVisible(image->isActiveAndEnabled() && image->color().a > 0.0f);
}

void UIVisibilityCheckerImage::OnValidateEvent() {
    if (!engine::PlayMode::IsPlaying() && !_targetImage.IsAlive())
        _targetImage = GetComponent<engine::Image>();
}

} // namespace Kestrov::Utilities::Ui
