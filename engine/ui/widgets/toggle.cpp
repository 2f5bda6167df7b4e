/*
 * Switches on/off controls and keeps a group of them down to one that is on. Clicks, submits and
 * both public setters all end in Toggle::Set, which stores the value, lets an active group object
 * or switch the others off, then updates the graphic and raises the event. A group holds only
 * toggles that registered with it, which they do when enabled or when given a group while active.
 * The group's calls back into Set are marked by _forceOff, so that its own rule does not refuse
 * them.
 */
#include "engine/ui/widgets/toggle.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/graphics/graphic.h"

#include <algorithm>

namespace engine {

Toggle::Toggle() = default;
Toggle::~Toggle() = default;

void Toggle::Reflect(TypeBuilder<Toggle>& type) {
    type.Base<Selectable>()
        .Field("_isOn", &Toggle::_isOn)
        .Field("_graphic", &Toggle::_graphic)
        .Field("_group", &Toggle::_group)
        .Field("_onValueChanged", &Toggle::_onValueChanged);
}

void Toggle::SetGraphic(Ref<Graphic> value) {
    _graphic = std::move(value);
    ShowGraphic();
}

// An inactive toggle only stores the group here, and OnEnable registers it later. A toggle that
// joins while on switches the group's other toggles off, with their events.
void Toggle::SetGroup(Ref<ToggleGroup> value) {
    if (ToggleGroup* old = _group.TryGet())
        old->UnregisterToggle(*this);
    _group = std::move(value);
    if (ToggleGroup* now = _group.TryGet(); now != nullptr && isActiveAndEnabled()) {
        now->RegisterToggle(*this);
        if (_isOn)
            now->NotifyToggleOn(*this);
    }
}

void Toggle::ShowGraphic() const {
    if (Graphic* graphic = _graphic.TryGet())
        graphic->SetEnabled(_isOn);
}

void Toggle::Set(bool value, bool notify) {
    if (_isOn == value)
        return;
    // Stored before the group is asked, so AnyTogglesOn no longer counts this toggle when it is
    // being switched off.
    _isOn = value;
    ToggleGroup* group = _group.TryGet();
    if (group != nullptr && group->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Without switching off, the group keeps its last toggle on.
        const bool keepOn = !group->allowSwitchOff() && !group->_forceOff && !group->AnyTogglesOn();
        if (_isOn || keepOn) {
            _isOn = true;
            group->NotifyToggleOn(*this, notify);
        }
        // A refused switch-off ends here: the value is back to true, so the graphic is already
        // right and no event is due.
        if (!value && _isOn)
            return;
    }
    ShowGraphic();
    if (notify)
        _onValueChanged.Invoke(_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left && isActiveAndEnabled() && IsInteractable())
        SetIsOn(!_isOn);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (isActiveAndEnabled() && IsInteractable())
        SetIsOn(!_isOn);
}

// A toggle that comes back still on takes over from the one now on, without raising that one's
// event.
void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.TryGet()) {
        group->RegisterToggle(*this);
        if (_isOn)
            group->NotifyToggleOn(*this, false);
    }
    ShowGraphic();
}

// _isOn survives disabling, but the group no longer counts this toggle.
void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = _group.TryGet())
        group->UnregisterToggle(*this);
}

ToggleGroup::ToggleGroup() = default;
ToggleGroup::~ToggleGroup() = default;

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& type) {
    type.Base<Behaviour>().Field("_allowSwitchOff", &ToggleGroup::_allowSwitchOff);
}

// Duplicates are ignored, since SetGroup and OnEnable can both register the same toggle.
void ToggleGroup::RegisterToggle(Toggle& toggle) {
    const Ref<Toggle> ref(&toggle);
    if (std::find(_toggles.begin(), _toggles.end(), ref) == _toggles.end())
        _toggles.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    const Ref<Toggle> ref(&toggle);
    _toggles.erase(std::remove(_toggles.begin(), _toggles.end(), ref), _toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Iterates over a copy, because listeners run inside Set and may register or unregister
    // toggles.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& other : toggles) {
        Toggle* t = other.TryGet();
        if (t == nullptr || t == &toggle || !t->isOn())
            continue;
        _forceOff = true;
        t->Set(false, sendCallback);
        _forceOff = false;
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> on;
    for (const Ref<Toggle>& t : _toggles) {
        if (t && t->isOn())
            on.push_back(t);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const std::vector<Ref<Toggle>> toggles = _toggles;
    // Without this flag, Set would refuse to switch off the last toggle that is on.
    _forceOff = true;
    for (const Ref<Toggle>& t : toggles) {
        if (Toggle* toggle = t.TryGet())
            toggle->Set(false, sendCallback);
    }
    _forceOff = false;
}

void ToggleGroup::EnsureValidState() {
    if (_allowSwitchOff || AnyTogglesOn() || _toggles.empty())
        return;
    if (Toggle* first = _toggles.front().TryGet())
        first->SetIsOn(true);
}

} // namespace engine
