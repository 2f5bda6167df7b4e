/*
 * Turns key presses into moves of the event system's selection along the ordered selectables list.
 * Update handles Tab before Escape and Return, so when both arrive in one frame the selection ends
 * up cleared. HandleHotkeySelect finds the place of the selected control, FindNextSelectable works
 * out the target from that index, and SelectFirstSelectable steps in when no active control is
 * selected.
 */
#include "toolkit/ui/selection/keyboard_selectable_group.h"

#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/widgets/selectable.h"

#include <algorithm>

using engine::Ref;
using engine::Selectable;

void KeyboardSelectableGroup::Reflect(engine::TypeBuilder<KeyboardSelectableGroup>& type) {
    type.Base<engine::Behaviour>().Field("selectables", &KeyboardSelectableGroup::selectables);
}

void KeyboardSelectableGroup::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Tab))
        HandleHotkeySelect(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift), true);
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Return)) {
        if (engine::EventSystem* events = engine::EventSystem::current())
            events->SetSelectedGameObject({});
    }
}

void KeyboardSelectableGroup::HandleHotkeySelect(bool backward, bool wrap) {
    engine::EventSystem* events = engine::EventSystem::current();
    const Ref<engine::SceneObject> selected = events ? events->currentSelectedGameObject() : Ref<engine::SceneObject>();
    if (selected.IsAlive() && selected->ActiveInHierarchy()) {
        if (const Ref<Selectable> control = selected->GetComponent<Selectable>(); control.IsAlive()) {
            const auto found = std::find(selectables.begin(), selectables.end(), control);
            const int index = found == selectables.end() ? -1 : static_cast<int>(found - selectables.begin());
            // Without a live target, as with a one-control list, the selection stays where it is;
            // the first control is not a fallback on this path.
            if (const Ref<Selectable> next = FindNextSelectable(index, backward, wrap); next.IsAlive())
                next->Select();
            return;
        }
    }
    SelectFirstSelectable();
}

Ref<Selectable> KeyboardSelectableGroup::FindNextSelectable(int index, bool backward, bool wrap) const {
    const int count = static_cast<int>(selectables.size());
    if (count < 2)
        return {};
    // Index -1 stands for a control outside the list, so a forward step lands on 0. With three
    // controls, index 2 forward gives 3 and wraps to 0, and index 0 backward gives -1 and wraps to
    // 2; without wrap both yield no control.
    int next = backward ? index - 1 : index + 1;
    if (next >= count)
        next = wrap ? 0 : -1;
    else if (next < 0)
        next = wrap ? count - 1 : -1;
    return next < 0 ? Ref<Selectable>() : selectables[static_cast<std::size_t>(next)];
}

void KeyboardSelectableGroup::SelectFirstSelectable() {
    if (!selectables.empty() && selectables.front().IsAlive())
        selectables.front()->Select();
}
