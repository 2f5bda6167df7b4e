/*
 * Resolves references before touching a panel and searches by object through UIBase's registry, so
 * a disabled panel, being deregistered, is not found that way.
 */
#include "game/core/ui/ui_base_helper.h"

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/core/ui/ui_base.h"

namespace Velmont {

engine::Ref<UIBase> UIBaseHelper::FindUIBaseOn(const engine::Ref<engine::SceneObject>& sceneObject) {
    return UIBase::Find(sceneObject);
}

engine::Ref<UIBase> UIBaseHelper::FindUIBaseOn(const engine::Ref<engine::Component>& component) {
    const engine::Component* owner = component.TryGet();
    if (owner == nullptr)
        return {};
    return UIBase::Find(owner->sceneObject());
}

void UIBaseHelper::SetShownState(const engine::Ref<UIBase>& ui, bool value, bool snap) {
    UIBase* panel = ui.TryGet();
    if (panel == nullptr)
        return;
    panel->SetIsShown(value);
    // Done separately because SetIsShown returns early on an equal value; a fade still under way
    // can thus be ended at once.
    if (snap)
        panel->SnapShow();
}

bool UIBaseHelper::GetShownState(const engine::Ref<engine::SceneObject>& sceneObject) {
    return GetShownState(UIBase::Find(sceneObject));
}

// Asks the panel itself without the registry, so it also answers for a disabled one.
bool UIBaseHelper::GetShownState(const engine::Ref<UIBase>& ui) {
    const UIBase* panel = ui.TryGet();
    return panel != nullptr && panel->IsShown();
}

} // namespace Velmont
