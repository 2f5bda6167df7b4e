#pragma once
// Button: a Selectable that raises onClick when clicked with the left button, or when submitted,
// while it is active and interactable.

#include "engine/reflect/fwd.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/widgets/selectable.h"

namespace engine {

class ButtonClickedEvent : public SceneEvent<> {};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Button();
    ~Button() override;

    static void Reflect(TypeBuilder<Button>& type);

    ButtonClickedEvent& onClick() noexcept { return _onClick; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();

    ButtonClickedEvent _onClick;
};

} // namespace engine
