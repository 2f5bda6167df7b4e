#pragma once
// Small null-safe steps the screens take on their scene references: every reference may be unset
// or gone, in which case the element is skipped.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/selectable.h"

#include <string>
#include <type_traits>

namespace Velmont::Stockvale::ScreenElements {

template <class T>
void SetActive(const engine::Ref<T>& element, bool active) {
    if (element.IsAlive())
        element->sceneObject().SetActive(active);
}

inline void SetText(const engine::Ref<engine::TextGraphic>& text, std::string value) {
    if (text.IsAlive())
        text->SetText(std::move(value));
}

template <class T>
void SetInteractable(const engine::Ref<T>& control, bool interactable) {
    static_assert(std::is_base_of_v<engine::Selectable, T>, "SetInteractable takes a control");
    if (control.IsAlive())
        control->SetInteractable(interactable);
}

} // namespace Velmont::Stockvale::ScreenElements
