#pragma once
// LayoutGroup: the base of the groups that place their children (horizontal, vertical, grid).
//
// - The children it places are its active child rects without an ignoring LayoutElement, in sibling
//   order.
// - A child is placed from the top-left corner of the group's rect: its anchors go to the top-left
//   corner, its position to `pos` from that corner (x right, y down) and, when the group controls its
//   size, its size along that axis.
// - childAlignment places the children's block inside the space left over (the padding excluded).
// - As an ILayoutElement it reports what its children need (priority 0).

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_interfaces.h"

#include <vector>

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const noexcept { return left + right; }
    int vertical() const noexcept { return top + bottom; }
    bool operator==(const RectOffset&) const = default;

    static void Reflect(TypeBuilder<RectOffset>& type);
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    ~LayoutGroup() override;

    static void Reflect(TypeBuilder<LayoutGroup>& type);

    const RectOffset& padding() const noexcept { return _padding; }
    void SetPadding(const RectOffset& value) { _padding = value; }
    TextAnchor childAlignment() const noexcept { return _childAlignment; }
    void SetChildAlignment(TextAnchor value) { _childAlignment = value; }

    // Gathers the children it places; the layout pass calls it before the horizontal inputs.
    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }
    int layoutPriority() const override { return 0; }

protected:
    LayoutGroup();

    RectTransform& rectTransform() const;
    const std::vector<RectTransform*>& rectChildren() const noexcept { return _rectChildren; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    // 0 (left, top), 0.5 (centre) or 1 (right, bottom).
    float GetAlignmentOnAxis(int axis) const;
    // Where a block of `requiredSpaceWithoutPadding` starts on the axis, from the top-left corner.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> _rectChildren;
    float _totalMin[2] = {0.0f, 0.0f};
    float _totalPreferred[2] = {0.0f, 0.0f};
    float _totalFlexible[2] = {0.0f, 0.0f};
};

} // namespace engine
