#include "engine/ui/selectable.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

Selectable::Selectable() = default;
Selectable::~Selectable() = default;

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Base<Behaviour>().Field("_interactable", &Selectable::_interactable);
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::GroupsAllowInteraction(sceneObject());
}

} // namespace engine
