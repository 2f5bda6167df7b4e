#pragma once
// KeyboardSelectableGroup (global namespace, as scenes name it): Tab and Shift+Tab move the UI
// selection through an ordered list of controls; Escape and Return clear it.
//
// Choice: Shift+Tab from a control that is not in the list selects the last control (the step back
// from index -1 wraps as it does from the first).

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {
class Selectable;
}

class KeyboardSelectableGroup : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<KeyboardSelectableGroup>& type);

    void HandleHotkeySelect(bool backward, bool wrap);
    // None with fewer than two controls.
    engine::Ref<engine::Selectable> FindNextSelectable(int index, bool backward, bool wrap) const;
    void SelectFirstSelectable();

    std::vector<engine::Ref<engine::Selectable>> selectables;

protected:
    void Update() override;
};
