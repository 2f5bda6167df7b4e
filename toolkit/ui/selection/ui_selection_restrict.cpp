/*
 * Holds the UI selection inside one container by checking it every frame and putting back the last
 * valid object when it strays. Enabled instances register in a static set, from which a ranked
 * list is built on demand; an empty list means it must be rebuilt, so code that changes the set or
 * the active flag clears it. In Update only the active instance at the head of the list acts, so
 * several restrictors do not fight over the selection.
 */
#include "toolkit/ui/selection/ui_selection_restrict.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/widgets/selectable.h"

#include <algorithm>

namespace Kestrov::Utilities::Ui {

using engine::Ref;

void UISelectionRestrict::Reflect(engine::TypeBuilder<UISelectionRestrict>& type) {
    using Self = UISelectionRestrict;
    type.Base<engine::Behaviour>()
        .Field("_isActive", &Self::_isActive)
        .Field("_priority", &Self::_priority)
        .Field("_container", &Self::_container)
        .Field("_firstSelect", &Self::_firstSelect)
        .Property("IsActive", &Self::IsActive, &Self::SetIsActive);
}

// Both vectors are static and outlive the instances, so without this the restrictors of one test
// would still be ranked in the next.
void UISelectionRestrict::ResetForTesting() {
    setUISelectionRestrict.clear();
    listUISelectionRestrict.clear();
}

// Repeating the current value changes nothing, so setting true twice keeps the original activation
// time and with it the place among equals.
void UISelectionRestrict::SetIsActive(bool value) {
    if (value == _isActive)
        return;
    _isActive = value;
    if (value)
        activateTime = engine::Time::time();
    listUISelectionRestrict.clear();
}

engine::Transform& UISelectionRestrict::Container() {
    if (!_container.IsAlive())
        _container = &transform();
    return *_container;
}

void UISelectionRestrict::Register(UISelectionRestrict* instance) {
    const Ref<UISelectionRestrict> ref(instance);
    if (std::find(setUISelectionRestrict.begin(), setUISelectionRestrict.end(), ref) != setUISelectionRestrict.end())
        return;
    setUISelectionRestrict.push_back(ref);
    listUISelectionRestrict.clear();
}

void UISelectionRestrict::Deregister(UISelectionRestrict* instance) {
    const Ref<UISelectionRestrict> ref(instance);
    const auto found = std::find(setUISelectionRestrict.begin(), setUISelectionRestrict.end(), ref);
    if (found == setUISelectionRestrict.end())
        return;
    setUISelectionRestrict.erase(found);
    listUISelectionRestrict.clear();
}

void UISelectionRestrict::RebuildList() {
    listUISelectionRestrict.clear();
    // Dead references are left out before sorting, because the comparison dereferences its
    // arguments.
    for (const Ref<UISelectionRestrict>& r : setUISelectionRestrict) {
        if (r.IsAlive())
            listUISelectionRestrict.push_back(r);
    }
    // An active entry of priority 0 goes ahead of an inactive one of priority 9. Entries equal on
    // all three keys keep their registration order, since the sort is stable.
    std::stable_sort(listUISelectionRestrict.begin(), listUISelectionRestrict.end(),
                     [](const Ref<UISelectionRestrict>& a, const Ref<UISelectionRestrict>& b) {
                         if (a->_isActive != b->_isActive)
                             return a->_isActive;
                         if (a->_priority != b->_priority)
                             return a->_priority > b->_priority;
                         return a->activateTime < b->activateTime;
                     });
}

// With no active instance the head of the list is an inactive one, so a true result does not imply
// activity; Update tests the flag separately.
bool UISelectionRestrict::CheckIfActive(const UISelectionRestrict* instance) {
    if (listUISelectionRestrict.empty())
        RebuildList();
    return !listUISelectionRestrict.empty() && listUISelectionRestrict.front().TryGet() == instance;
}

// Enabling an already active instance restarts its activation time, so it ranks behind equals that
// were active before.
void UISelectionRestrict::OnEnable() {
    if (_isActive)
        activateTime = engine::Time::time();
    Register(this);
}

void UISelectionRestrict::OnDisable() {
    Deregister(this);
}

void UISelectionRestrict::Update() {
    if (!_isActive || !CheckIfActive(this))
        return;
    engine::EventSystem* events = engine::EventSystem::current();
    if (events == nullptr)
        return;
    const Ref<engine::SceneObject> selected = events->currentSelectedGameObject();
    // A newly selected object must be the container or lie under it, be active and, if it has a
    // Selectable, be interactable. A live selection that has not changed is accepted without
    // repeating these checks; a failed check or an empty selection goes on to the restore step.
    if (selected != lastSelectedSceneObject && selected.IsAlive()) {
        const engine::Transform& container = Container();
        bool valid = (&selected->transform() == &container || selected->transform().IsChildOf(container)) &&
                     selected->ActiveInHierarchy();
        if (valid) {
            if (const Ref<engine::Selectable> control = selected->GetComponent<engine::Selectable>(); control.IsAlive())
                valid = control->interactable();
        }
        if (valid) {
            lastSelectedSceneObject = selected;
            return;
        }
    } else if (selected.IsAlive()) {
        lastSelectedSceneObject = selected;
        return;
    }
    Ref<engine::SceneObject> restore = lastSelectedSceneObject;
    // The first select is used only when the remembered object is gone, so a valid earlier choice
    // takes precedence.
    if (_firstSelect.IsAlive() && !lastSelectedSceneObject.IsAlive())
        restore = _firstSelect;
    if (restore.IsAlive())
        events->SetSelectedGameObject(restore);
    lastSelectedSceneObject = events->currentSelectedGameObject();
}

} // namespace Kestrov::Utilities::Ui
