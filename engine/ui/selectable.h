#pragma once
// Selectable: the base of the UI controls (buttons, toggles, sliders, input fields), with the
// control's own interactable flag and the effective one that canvas groups above it may turn off.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Selectable : public Behaviour {
public:
    Selectable();
    ~Selectable() override;

    static void Reflect(TypeBuilder<Selectable>& type);

    // The control's own flag.
    bool interactable() const noexcept { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // The flag, and every canvas group on the way up allows interaction (CanvasGroup).
    bool IsInteractable() const;

private:
    bool _interactable = true;
};

} // namespace engine
