/*
 * Relays a boolean or a text to scene events. The plain invoker fires on every call and keeps no
 * value, while the toggle stores its value and fires from SetIsOn only on a change. The toggle and
 * the text also raise their events on enabling, so listeners start in step with the current value.
 */
#include "toolkit/ui/display/event_invokers.h"

#include "engine/reflect/type_builder.h"

namespace Kestrov::Utilities::Ui {

void BooleanEventInvoker::Reflect(engine::TypeBuilder<BooleanEventInvoker>& type) {
    using Self = BooleanEventInvoker;
    type.Base<engine::Behaviour>()
        .Field("onTrue", &Self::onTrue)
        .Field("onFalse", &Self::onFalse)
        .Field("onValue", &Self::onValue)
        .Field("onValueInverse", &Self::onValueInverse)
        .Method("InvokeValue", &Self::InvokeValue)
        .Method("InvokeOnTrue", &Self::InvokeOnTrue)
        .Method("InvokeOnFalse", &Self::InvokeOnFalse);
}

void BooleanEventInvoker::InvokeOnTrue() {
    onTrue.Invoke();
    onValue.Invoke(true);
    onValueInverse.Invoke(false);
}

void BooleanEventInvoker::InvokeOnFalse() {
    onFalse.Invoke();
    onValue.Invoke(false);
    onValueInverse.Invoke(true);
}

void ToggleEventInvoker::Reflect(engine::TypeBuilder<ToggleEventInvoker>& type) {
    using Self = ToggleEventInvoker;
    type.Base<engine::Behaviour>()
        .Field("isOn", &Self::isOn)
        .Field("onToggle", &Self::onToggle)
        .Field("onToggleReverse", &Self::onToggleReverse)
        .Field("onTrue", &Self::onTrue)
        .Field("onFalse", &Self::onFalse)
        .Property("IsOn", &Self::IsOn, &Self::SetIsOn)
        .Method("Toggle", &Self::Toggle)
        .Method("InvokeValue", &Self::InvokeValue)
        .Method("InvokeOnTrue", &Self::InvokeOnTrue)
        .Method("InvokeOnFalse", &Self::InvokeOnFalse)
        .Method("InvokeOnToggle", &Self::InvokeOnToggle);
}

void ToggleEventInvoker::SetIsOn(bool value) {
    if (value == isOn)
        return;
    // Stored before the events, because InvokeOnToggle reads isOn and a listener that asks IsOn
    // should see the new value.
    isOn = value;
    InvokeValue(isOn);
    InvokeOnToggle();
}

void ToggleEventInvoker::InvokeOnToggle() {
    onToggle.Invoke(isOn);
    onToggleReverse.Invoke(!isOn);
}

// Raised on every enabling, changed or not, in the same order as in SetIsOn.
void ToggleEventInvoker::OnEnable() {
    InvokeValue(isOn);
    InvokeOnToggle();
}

namespace Extension {

void TextWithEvents::Reflect(engine::TypeBuilder<TextWithEvents>& type) {
    type.Base<engine::Text>().Field("onValueChanged", &TextWithEvents::onValueChanged);
}

void TextWithEvents::SetText(std::string value) {
    if (value == text())
        return;
    // The base takes a copy because the event still needs value. It is called before the event so
    // that listeners run after the text has been handed over.
    engine::Text::SetText(value);
    onValueChanged.Invoke(std::move(value));
}

void TextWithEvents::OnEnable() {
    engine::Text::OnEnable();
    onValueChanged.Invoke(text());
}

} // namespace Extension

} // namespace Kestrov::Utilities::Ui
