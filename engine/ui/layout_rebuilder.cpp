/*
 * Lays out a tree of rects in one call, first the horizontal axis and then the vertical. For each
 * axis CalculateInputs gathers sizes from the leaves up, then SetLayout applies them from the root
 * down. Both walks stop at an object that is inactive or has no RectTransform, and leave out
 * everything below it.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout_interfaces.h"

#include <vector>

namespace engine {

namespace {

template <class T>
void RunningOn(const SceneObject& object, std::vector<T*>& out) {
    // The list holds raw pointers, so the components must outlive the calls made through it.
    out.clear();
    for (const Ref<T>& ref : object.GetComponents<T>()) {
        T* item = ref.TryGet();
        const auto* behaviour = dynamic_cast<const Behaviour*>(item);
        if (item != nullptr && (behaviour == nullptr || behaviour->isActiveAndEnabled()))
            out.push_back(item);
    }
}

void CalculateInputs(SceneObject& object, int axis) {
    if (!object.ActiveInHierarchy() || dynamic_cast<RectTransform*>(&object.transform()) == nullptr)
        return;
    // Children go first, so a parent's elements can build their input on child values that are
    // already up to date.
    for (int i = 0; i < object.ChildCount(); ++i)
        CalculateInputs(object.ChildAt(i), axis);
    std::vector<ILayoutElement*> elements;
    RunningOn(object, elements);
    for (ILayoutElement* element : elements) {
        if (axis == 0)
            element->CalculateLayoutInputHorizontal();
        else
            element->CalculateLayoutInputVertical();
    }
}

void SetLayout(SceneObject& object, int axis) {
    if (!object.ActiveInHierarchy() || dynamic_cast<RectTransform*>(&object.transform()) == nullptr)
        return;
    std::vector<ILayoutController*> controllers;
    RunningOn(object, controllers);
    // Self controllers run in pass 0 and the others in pass 1, so the object's own rect is settled
    // before the rest arrange its children.
    for (int pass = 0; pass < 2; ++pass) {
        for (ILayoutController* controller : controllers) {
            const bool self = dynamic_cast<ILayoutSelfController*>(controller) != nullptr;
            if (self != (pass == 0))
                continue;
            if (axis == 0)
                controller->SetLayoutHorizontal();
            else
                controller->SetLayoutVertical();
        }
    }
    for (int i = 0; i < object.ChildCount(); ++i)
        SetLayout(object.ChildAt(i), axis);
}

} // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
    SceneObject& object = root.sceneObject();
    // The axes can't be swapped or merged: vertical inputs are calculated once the widths are set,
    // and may depend on them.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(object, axis);
        SetLayout(object, axis);
    }
}

} // namespace engine
