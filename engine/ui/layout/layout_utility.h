#pragma once
// LayoutUtility: the layout sizes of a rect, from the ILayoutElements on its object that are active
// and enabled: the highest priority speaks, ties give the largest value, negative values don't count.
// Minimum and flexible default to 0; preferred is at least the minimum.

#include <vector>

namespace engine {

class ILayoutElement;
class RectTransform;
class SceneObject;

class LayoutUtility {
public:
    LayoutUtility() = delete;

    // The running layout elements of an object. During a layout pass the answer is kept for the rest
    // of the pass (the pass asks for each object many times; the scene does not change inside it).
    static const std::vector<ILayoutElement*>& ElementsOf(const SceneObject& object);
    // Starts and ends the keeping of answers (the layout pass; nested passes share the outer one).
    static void BeginPass();
    static void EndPass();

    // axis 0 is horizontal, 1 vertical.
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
};

} // namespace engine
