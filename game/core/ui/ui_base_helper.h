#pragma once
// UIBaseHelper: null-safe static access to panels (UIBase). A missing panel, object or component
// (unset or destroyed) gives none or false and changes nothing.

#include "engine/scene/ref.h"

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace Velmont {

class UIBase;

class UIBaseHelper {
public:
    static engine::Ref<UIBase> FindUIBaseOn(const engine::Ref<engine::SceneObject>& sceneObject);
    // The panel of the component's scene object.
    static engine::Ref<UIBase> FindUIBaseOn(const engine::Ref<engine::Component>& component);
    // Stores a new value and applies it without a snap; then, with `snap`, snaps the alpha (also
    // when the value did not change).
    static void SetShownState(const engine::Ref<UIBase>& ui, bool value, bool snap);
    // A panel is registered for the object and is shown.
    static bool GetShownState(const engine::Ref<engine::SceneObject>& sceneObject);
    static bool GetShownState(const engine::Ref<UIBase>& ui);
};

} // namespace Velmont
