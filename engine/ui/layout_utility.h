#pragma once
// LayoutUtility: the layout sizes of a rect, from the ILayoutElements on its object that are active
// and enabled: the highest priority speaks, ties give the largest value, negative values don't count.
// Minimum and flexible default to 0; preferred is at least the minimum.

namespace engine {

class RectTransform;

class LayoutUtility {
public:
    LayoutUtility() = delete;

    // axis 0 is horizontal, 1 vertical.
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
};

} // namespace engine
