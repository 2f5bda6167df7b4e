/*
 * Answers size queries for a rect by polling the ILayoutElements on its object. Each size getter
 * picks the width or height member by axis and hands it to LayoutProperty, which walks the list
 * from ElementsOf. The lists live in one cache shared by all callers: between BeginPass and
 * EndPass a list is built once per object, outside a pass it is rebuilt at each call.
 */
#include "engine/ui/layout/layout_utility.h"

#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout/layout_interfaces.h"

#include <unordered_map>

namespace engine {

namespace {

struct PassCache {
    int depth = 0;
    std::unordered_map<const SceneObject*, std::vector<ILayoutElement*>> elements;
    // Holds the answer outside a pass. The next such call overwrites it, so a caller must not keep
    // the reference.
    std::vector<ILayoutElement*> scratch;
};

PassCache& Cache() {
    static PassCache cache;
    return cache;
}

void Collect(const SceneObject& object, std::vector<ILayoutElement*>& out) {
    out.clear();
    // Component 0 is the transform.
    for (int i = 1; i < object.componentCount(); ++i) {
        Component& component = object.GetComponentAtIndex(i);
        auto* element = dynamic_cast<ILayoutElement*>(&component);
        const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
        // A component that is not a Behaviour has no enabled state to ask for and counts as
        // running.
        if (element != nullptr && (behaviour == nullptr || behaviour->isActiveAndEnabled()))
            out.push_back(element);
    }
}

template <class Get>
float LayoutProperty(const RectTransform& rect, float fallback, Get&& get) {
    float result = fallback;
    // 30 and 50 at priority 1 with 80 at priority 0 give 50. Starting at -1 lets an element of
    // priority 0 replace the fallback.
    int priority = -1;
    for (const ILayoutElement* element : LayoutUtility::ElementsOf(rect.sceneObject())) {
        const float value = get(*element);
        if (value < 0.0f)
            continue;
        const int p = element->layoutPriority();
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

const std::vector<ILayoutElement*>& LayoutUtility::ElementsOf(const SceneObject& object) {
    PassCache& cache = Cache();
    if (cache.depth == 0) {
        Collect(object, cache.scratch);
        return cache.scratch;
    }
    // References into an unordered_map survive a rehash, so lists handed out earlier in the pass
    // stay valid while other objects are added.
    const auto [it, added] = cache.elements.try_emplace(&object);
    if (added)
        Collect(object, it->second);
    return it->second;
}

void LayoutUtility::BeginPass() {
    ++Cache().depth;
}

void LayoutUtility::EndPass() {
    PassCache& cache = Cache();
    // An EndPass with no open pass does nothing. With two nested passes the depth goes 2, 1, 0,
    // and the lists are dropped only at 0.
    if (cache.depth > 0 && --cache.depth == 0)
        cache.elements.clear();
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.minWidth(); })
                     : LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        axis == 0 ? LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.preferredWidth(); })
                  : LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.preferredHeight(); });
    const float minimum = GetMinSize(rect, axis);
    // A preferred 40 with a minimum of 60 gives 60.
    return preferred > minimum ? preferred : minimum;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : LayoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

} // namespace engine
