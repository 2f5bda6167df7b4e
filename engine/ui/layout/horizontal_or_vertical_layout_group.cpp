/*
 * Lays children out in a row or a column with one shared algorithm. CalcAlongAxis turns the
 * children's sizes into totals for the group, and SetChildrenAlongAxis later compares those totals
 * with the group's real size to share out the space, so the calculation for an axis must come
 * before its placement. Along the stacking direction sizes add up; across it the largest child
 * decides. The row and column classes only choose the direction through the isVertical argument.
 */
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"

#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/layout/layout_utility.h"

#include <algorithm>

namespace engine {

HorizontalOrVerticalLayoutGroup::HorizontalOrVerticalLayoutGroup() = default;
HorizontalOrVerticalLayoutGroup::~HorizontalOrVerticalLayoutGroup() = default;

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("_spacing", &HorizontalOrVerticalLayoutGroup::_spacing)
        .Field("_childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::_childForceExpandWidth)
        .Field("_childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::_childForceExpandHeight)
        .Field("_childControlWidth", &HorizontalOrVerticalLayoutGroup::_childControlWidth)
        .Field("_childControlHeight", &HorizontalOrVerticalLayoutGroup::_childControlHeight)
        .Field("_reverseArrangement", &HorizontalOrVerticalLayoutGroup::_reverseArrangement);
}

// Both passes take child sizes from here, so the totals and the placement rest on the same rules.
HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                           int axis, bool controlSize,
                                                                                           bool forceExpand) const {
    ChildSizes sizes;
    if (controlSize) {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // A child whose size is not controlled reports its own sizeDelta as both minimum and
        // preferred, so it neither shrinks nor grows between the two.
        sizes.min = child.sizeDelta()[axis];
        sizes.preferred = sizes.min;
    }
    // Force expand gives a child a flexible share of at least 1, and a larger share of its own is
    // kept.
    if (forceExpand)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    // True when the axis is not the stacking direction: the width of a column or the height of a
    // row.
    const bool acrossAxis = isVertical != (axis == 1);

    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    for (const RectTransform* child : rectChildren()) {
        const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
        if (acrossAxis) {
            // Across the stack the children lie side by side in the same band, so with padding 10
            // and minimums of 50 and 30 the group needs 60.
            totalMin = std::max(sizes.min + padding, totalMin);
            totalPreferred = std::max(sizes.preferred + padding, totalPreferred);
            totalFlexible = std::max(sizes.flexible, totalFlexible);
        } else {
            // Along the stack the sizes add up. With padding 10, spacing 5 and minimums of 50 and
            // 30, the sum is 10 + 55 + 35, and taking off the last spacing below gives 95.
            totalMin += sizes.min + _spacing;
            totalPreferred += sizes.preferred + _spacing;
            totalFlexible += sizes.flexible;
        }
    }
    // The empty test matters because without children no spacing was added that could be taken
    // off.
    if (!acrossAxis && !rectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Keeps the preferred total from falling below the minimum, which the interpolation in
    // SetChildrenAlongAxis relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform().rect().size()[axis];
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool acrossAxis = isVertical != (axis == 1);
    const float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
    const std::vector<RectTransform*>& children = rectChildren();
    const int count = static_cast<int>(children.size());

    if (acrossAxis) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
            // Each child gets the inner size within its own limits. In a group of 100 with padding
            // 20, a child with minimum 10 and preferred 50 gets 50, or 80 when it is flexible. A
            // minimum of 90 wins over the inner 80, and the child then reaches into the padding.
            const float space = Mathf::Clamp(inner, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
            const float start = GetStartOffset(axis, space);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, space);
            } else {
                // An uncontrolled child keeps its size, and the alignment fraction decides how
                // much of the spare space goes before it.
                SetChildAlongAxis(*child, axis, start + (space - child->sizeDelta()[axis]) * alignment);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? this->padding().left : this->padding().top);
    float flexibleMultiplier = 0.0f;
    // Positive when the group is larger than its children prefer. Without flexible children the
    // whole block is moved by the alignment; otherwise the surplus is split by flexible share. A
    // surplus of 100 over a flexible total of 2 gives 50 for each unit.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        // The padding is taken off because GetStartOffset is given the children's extent alone, as
        // in the branch above.
        if (GetTotalFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
        else
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    float minToPreferred = 0.0f;
    // Says how far the children may grow from minimum to preferred: a size of 150 between totals
    // of 100 and 200 gives 0.5, so a child with 40 and 80 gets 60. Below the minimum total the
    // factor is 0 and the children run past the group. Equal totals skip the division, which would
    // be by zero.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minToPreferred =
            Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (int i = 0; i < count; ++i) {
        // Reversing changes which child comes next, not where placing starts: three children are
        // taken as 2, 1, 0 from the same first position.
        RectTransform& child = *children[static_cast<std::size_t>(_reverseArrangement ? count - 1 - i : i)];
        const ChildSizes sizes = GetChildSizes(child, axis, controlSize, forceExpand);
        const float childSize =
            Mathf::Lerp(sizes.min, sizes.preferred, minToPreferred) + sizes.flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            // childSize is the slot here, not the child's own size. A child of 60 in a slot of 100
            // with alignment 0.5 is moved by 20.
            SetChildAlongAxis(child, axis, pos + (childSize - child.sizeDelta()[axis]) * alignment);
        }
        // Advances by the slot even when the child is smaller or larger, so an uncontrolled child
        // does not shift those after it.
        pos += childSize + _spacing;
    }
}

HorizontalLayoutGroup::HorizontalLayoutGroup() = default;
HorizontalLayoutGroup::~HorizontalLayoutGroup() = default;
void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup>& type) {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base step runs before CalcAlongAxis walks rectChildren(). The vertical step does not
    // call it again and works with the same list.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

VerticalLayoutGroup::VerticalLayoutGroup() = default;
VerticalLayoutGroup::~VerticalLayoutGroup() = default;
void VerticalLayoutGroup::Reflect(TypeBuilder<VerticalLayoutGroup>& type) {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // The width lies across a column, so it comes from the widest child and spacing plays no part.
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    // The height is the stacking direction here, so this call uses the totals that
    // CalculateLayoutInputVertical stored for axis 1.
    SetChildrenAlongAxis(1, true);
}

} // namespace engine
