#pragma once
// UIBase: the base of every UI panel. A shown flag with four boolean events, a canvas group whose
// interactivity and raycast blocking follow the flag, an optional fade of the group's alpha over
// real (unscaled) time, and a static registry from scene object to panel.
//
// Choices:
// - The registry is keyed by the scene object's instance id and kept in order of registration;
//   Find<T>() without an object walks it in that order (the first panel of type T registered).
// - A scene object that is unset or destroyed counts as missing, as for every engine reference.
// - Deregister removes only the panel's own entry, so a second panel of the same object that is
//   disabled does not take the first one out of the registry.
// - OnValidate (the editor's validation) takes the canvas group of the panel's own scene object
//   when none is set; there is no edit mode apart from play here, so it applies whenever scene
//   building or a test validates the panel.
// - Subclasses that override Start, Update, OnEnable or OnDisable call the base step first.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/events/typed_events.h"
#include "foundation/serialization/serialized_nullable_struct.h"

#include <optional>
#include <type_traits>

namespace engine {
class CanvasGroup;
class SceneObject;
} // namespace engine

namespace Velmont {

class UIBase : public engine::Behaviour {
public:
    UIBase();
    ~UIBase() override;

    static void Reflect(engine::TypeBuilder<UIBase>& type);

    std::optional<float> FadeAlphaSpeed() const { return _fadeAlphaSpeed.Value(); }
    void SetFadeAlphaSpeed(std::optional<float> value) { _fadeAlphaSpeed.SetValue(value); }
    const engine::Ref<engine::CanvasGroup>& CanvasGroupController() const noexcept { return _canvasGroupController; }
    void SetCanvasGroupController(engine::Ref<engine::CanvasGroup> value);
    Kestrov::Utilities::BoolEvent& OnShown() noexcept { return _onShown; }
    Kestrov::Utilities::BoolEvent& OnShownReverse() noexcept { return _onShownReverse; }
    Kestrov::Utilities::BoolEvent& OnShownTrue() noexcept { return _onShownTrue; }
    Kestrov::Utilities::BoolEvent& OnShownFalse() noexcept { return _onShownFalse; }

    bool IsShown() const noexcept { return _isShown; }
    // An equal value does nothing; a new one is stored and applied without a snap.
    void SetIsShown(bool value);

    // Raises the events, applies the flag to the canvas group and, with `snap`, snaps the alpha.
    virtual void EvaluateShown(bool snap);
    // With a canvas group and a fade speed: alpha 1 (shown) or 0 (hidden) at once.
    void SnapShow();

    // False for a missing panel or when nothing changed; the first panel of a scene object stays.
    static bool Register(const engine::Ref<UIBase>& ui);
    static bool Deregister(const engine::Ref<UIBase>& ui);
    // The panel registered for the object; unset for a missing object.
    static engine::Ref<UIBase> Find(const engine::Ref<engine::SceneObject>& sceneObject);
    // With a live object, its panel when it is a T; with none, the first registered panel of type T.
    template <class T>
    static engine::Ref<T> Find(const engine::Ref<engine::SceneObject>& sceneObject);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnValidate() override;

private:
    // The first registered panel (in order of registration) that `accept` takes.
    static engine::Ref<UIBase> FindFirstRegistered(bool (*accept)(const engine::Ref<UIBase>&));

    Kestrov::EngineExtension::SerializedNullableStruct<float> _fadeAlphaSpeed;
    engine::Ref<engine::CanvasGroup> _canvasGroupController;
    Kestrov::Utilities::BoolEvent _onShown;
    Kestrov::Utilities::BoolEvent _onShownReverse;
    Kestrov::Utilities::BoolEvent _onShownTrue;
    Kestrov::Utilities::BoolEvent _onShownFalse;
    bool _isShown = true;
};

template <class T>
engine::Ref<T> UIBase::Find(const engine::Ref<engine::SceneObject>& sceneObject) {
    static_assert(std::is_base_of_v<UIBase, T>, "Find<T>: T must derive from UIBase");
    if (sceneObject.IsAlive())
        return Find(sceneObject).template As<T>();
    return FindFirstRegistered([](const engine::Ref<UIBase>& panel) { return panel.template Is<T>(); })
        .template As<T>();
}

} // namespace Velmont
