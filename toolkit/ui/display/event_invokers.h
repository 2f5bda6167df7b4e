#pragma once
// BooleanEventInvoker fans one boolean out to true, false, value and inverse-value events;
// ToggleEventInvoker also keeps the boolean. TextWithEvents (Kestrov::Utilities::Ui::Extension) is a
// UI text that raises an event when its text changes.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/graphics/text.h"
#include "foundation/events/typed_events.h"

#include <string>

namespace Kestrov::Utilities::Ui {

class BooleanEventInvoker : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<BooleanEventInvoker>& type);

    void InvokeValue(bool value) { value ? InvokeOnTrue() : InvokeOnFalse(); }
    void InvokeOnTrue();
    void InvokeOnFalse();

    engine::SceneEvent<> onTrue;
    engine::SceneEvent<> onFalse;
    BoolEvent onValue;
    BoolEvent onValueInverse;
};

class ToggleEventInvoker : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ToggleEventInvoker>& type);

    bool IsOn() const noexcept { return isOn; }
    // A different value is stored, then onTrue or onFalse, then the toggle events.
    void SetIsOn(bool value);
    void Toggle() { SetIsOn(!isOn); }
    // onTrue or onFalse only; the stored value is left alone.
    void InvokeValue(bool value) { value ? InvokeOnTrue() : InvokeOnFalse(); }
    void InvokeOnTrue() { onTrue.Invoke(); }
    void InvokeOnFalse() { onFalse.Invoke(); }
    void InvokeOnToggle();

    BoolEvent onToggle;
    BoolEvent onToggleReverse;
    engine::SceneEvent<> onTrue;
    engine::SceneEvent<> onFalse;

protected:
    void OnEnable() override;

private:
    bool isOn = false;
};

namespace Extension {

class TextWithEvents : public engine::Text {
public:
    class StringEvent : public engine::SceneEvent<std::string> {};

    static void Reflect(engine::TypeBuilder<TextWithEvents>& type);

    // Raises onValueChanged when the text differs.
    void SetText(std::string value) override;

    StringEvent onValueChanged;

protected:
    void OnEnable() override;
};

} // namespace Extension

} // namespace Kestrov::Utilities::Ui
