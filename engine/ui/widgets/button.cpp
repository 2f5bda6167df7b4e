/*
 * Routes a left click and a submit through Press to one event.
 */
#include "engine/ui/widgets/button.h"

#include "engine/reflect/type_builder.h"
#include "engine/ui/events/event_data.h"

namespace engine {

Button::Button() = default;
Button::~Button() = default;

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Base<Selectable>().Field("_onClick", &Button::_onClick);
}

void Button::Press() {
    // The state is checked at the moment of the press; a refused press is dropped without any
    // signal.
    if (isActiveAndEnabled() && IsInteractable())
        _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left)
        Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

} // namespace engine
