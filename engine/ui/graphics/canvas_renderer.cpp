/*
 * Works out an element's effective alpha afresh on each call by walking up its parents, with
 * nothing cached.
 */
#include "engine/ui/graphics/canvas_renderer.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas_group.h"

namespace engine {

void CanvasRenderer::Reflect(TypeBuilder<CanvasRenderer>& type) {
    type.Base<Component>();
}

float CanvasRenderer::GetInheritedAlpha() const {
    float alpha = _alpha;
    for (const SceneObject* object = &sceneObject(); object != nullptr; object = object->Parent()) {
        bool stop = false;
        for (const Ref<CanvasGroup>& group : object->GetComponents<CanvasGroup>()) {
            if (!group.IsAlive() || !group->enabled())
                continue;
            alpha *= group->alpha();
            // The walk stops only after this object's remaining groups are counted: groups of 0.5,
            // which ignores parents, and 0.8 give 0.4, whatever the parent's group holds.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop)
            break;
    }
    return alpha;
}

} // namespace engine
