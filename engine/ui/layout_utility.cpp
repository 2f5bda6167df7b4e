/*
 * Works out the minimum, preferred and flexible size of a rect along one axis. Each getter passes
 * a width or height accessor to LayoutProperty, which asks the object for its ILayoutElements
 * afresh on every call, so nothing is kept between calls and a change to a component shows in the
 * next answer.
 */
#include "engine/ui/layout_utility.h"

#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

namespace {

template <class Get>
float LayoutProperty(const RectTransform& rect, float fallback, Get&& get) {
    float result = fallback;
    int priority = -1;
    for (const Ref<ILayoutElement>& ref : rect.sceneObject().GetComponents<ILayoutElement>()) {
        const ILayoutElement* element = ref.TryGet();
        // The cast of a null element gives a null behaviour, so the null check can wait for the
        // next line.
        const auto* behaviour = dynamic_cast<const Behaviour*>(element);
        if (element == nullptr || (behaviour != nullptr && !behaviour->isActiveAndEnabled()))
            continue;
        const float value = get(*element);
        // Zero is a real answer and competes with the others; only a negative value passes the
        // turn.
        if (value < 0.0f)
            continue;
        const int p = element->layoutPriority();
        // Values 10 at priority 0, then 4 at priority 2, then 7 at priority 2 give 10, 4 and at
        // last 7.
        if (p > priority) {
            priority = p;
            result = value;
        } else if (p == priority && value > result) {
            result = value;
        }
    }
    return result;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.minWidth(); })
                     : LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        axis == 0 ? LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.preferredWidth(); })
                  : LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // Any axis other than 0 is read as vertical, here and in the other getters.
    const float minimum = GetMinSize(rect, axis);
    return preferred > minimum ? preferred : minimum;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

} // namespace engine
