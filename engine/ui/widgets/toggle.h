#pragma once
// Toggle and ToggleGroup: an on/off control, and the group in which at most one toggle is on.
//
// Choices:
// - A click (left button) or a submit flips isOn while the toggle is active and interactable.
//   SetIsOn raises onValueChanged when the value changes; SetIsOnWithoutNotify never does.
// - In a group, turning a toggle on turns the group's other toggles off (each raising its event);
//   turning the last one off is refused unless the group allows switching off.
// - The graphic (the check mark) is shown exactly while isOn: its enabled flag follows the value.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/widgets/selectable.h"

#include <vector>

namespace engine {

class Graphic;
class ToggleGroup;

class ToggleEvent : public SceneEvent<bool> {};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Toggle();
    ~Toggle() override;

    static void Reflect(TypeBuilder<Toggle>& type);

    bool isOn() const noexcept { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    const Ref<Graphic>& graphic() const noexcept { return _graphic; }
    void SetGraphic(Ref<Graphic> value);
    const Ref<ToggleGroup>& group() const noexcept { return _group; }
    // Leaves the old group and joins the new one (unset: none).
    void SetGroup(Ref<ToggleGroup> value);
    ToggleEvent& onValueChanged() noexcept { return _onValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic() const;

    bool _isOn = false;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
    ToggleEvent _onValueChanged;
};

class ToggleGroup : public Behaviour {
public:
    ToggleGroup();
    ~ToggleGroup() override;

    static void Reflect(TypeBuilder<ToggleGroup>& type);

    bool allowSwitchOff() const noexcept { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other registered toggle off (with notification).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    // Every registered toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool sendCallback = true);
    // With switching off not allowed and no toggle on, turns the first registered toggle on.
    void EnsureValidState();

private:
    friend class Toggle;

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
    bool _forceOff = false;
};

} // namespace engine
