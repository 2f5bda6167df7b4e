#pragma once
// UIVisibilityChecker: polls, at a fixed rate of real time, whether a UI element is visible and raises
// a boolean event group when that changes. The canvas-renderer form tests the object's activity and
// inherited alpha, the image form the image's activity and colour alpha.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/routines/fixed_updater.h"

namespace engine {
class CanvasRenderer;
class Image;
} // namespace engine

namespace Kestrov::Utilities::Ui {

class UIVisibilityChecker : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<UIVisibilityChecker>& type);

    int UpdateFPS() const noexcept { return _updateFPS; }
    void SetUpdateFPS(int value) { _updateFPS = value < 0 ? 0 : value; }
    BoolEventsGroup& OnVisible() noexcept { return _onVisible; }
    bool IsVisible() const noexcept { return _visible; }

protected:
    UIVisibilityChecker();
    // Stores a different value and raises OnVisible with it.
    void SetIsVisible(bool value);
    virtual void CheckVisibility() = 0;
    virtual void OnValidateEvent() {}

    void OnEnable() override { CheckVisibility(); }
    void Update() override;
    void OnValidate() override;

    FixedUpdater updater;

private:
    int _updateFPS = 60;
    BoolEventsGroup _onVisible;
    bool _visible = false;
};

class UIVisibilityCheckerCanvasRenderer : public UIVisibilityChecker {
public:
    static void Reflect(engine::TypeBuilder<UIVisibilityCheckerCanvasRenderer>& type);

    // None once the renderer was destroyed (the reference is then cleared).
    engine::Ref<engine::CanvasRenderer> TargetRenderer();
    void SetTargetRenderer(engine::Ref<engine::CanvasRenderer> value) { _targetRenderer = std::move(value); }

protected:
    void CheckVisibility() override;
    void OnValidateEvent() override;

private:
    engine::Ref<engine::CanvasRenderer> _targetRenderer;
};

class UIVisibilityCheckerImage : public UIVisibilityChecker {
public:
    static void Reflect(engine::TypeBuilder<UIVisibilityCheckerImage>& type);

    const engine::Ref<engine::Image>& TargetImage() const noexcept { return _targetImage; }
    void SetTargetImage(engine::Ref<engine::Image> value) { _targetImage = std::move(value); }

protected:
    void CheckVisibility() override;
    void OnValidateEvent() override;

private:
    engine::Ref<engine::Image> _targetImage;
};

} // namespace Kestrov::Utilities::Ui
