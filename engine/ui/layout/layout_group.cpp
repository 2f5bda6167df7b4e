/*
 * Does the work shared by the placing groups. The horizontal input step collects the children to
 * place, and derived groups store their totals per axis through SetLayoutInputForAxis, which the
 * size getters then report. When sizes are set, GetStartOffset gives the origin of the block and
 * SetChildAlongAxis writes each child's rect, one axis at a time.
 */
#include "engine/ui/layout/layout_group.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout/layout_utility.h"

namespace engine {

void RectOffset::Reflect(TypeBuilder<RectOffset>& type) {
    type.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

LayoutGroup::LayoutGroup() = default;
LayoutGroup::~LayoutGroup() = default;

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& type) {
    type.Base<Behaviour>()
        .Field("_padding", &LayoutGroup::_padding)
        .Field("_childAlignment", &LayoutGroup::_childAlignment);
}

RectTransform& LayoutGroup::rectTransform() const {
    return static_cast<RectTransform&>(transform());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list is rebuilt on each call; without the clear, a second pass would place every child
    // twice.
    _rectChildren.clear();
    const Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(&self.GetChild(i));
        if (child == nullptr || !child->sceneObject().ActiveInHierarchy())
            continue;
        // One ignoring element is enough, whatever its priority.
        bool ignored = false;
        for (const ILayoutElement* element : LayoutUtility::ElementsOf(child->sceneObject()))
            ignored = ignored || element->ignoreLayout();
        if (!ignored)
            _rectChildren.push_back(child);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Relies on TextAnchor counting row by row, three to a row: value 5 gives 5 % 3 = 2, so 1.0
    // across, and 5 / 3 = 1, so 0.5 down.
    const int anchor = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float padding = static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    const float available = rectTransform().rect().size()[axis];
    // Width 400, block 210 and padding 20 leave 170; centred with left padding 10, the block
    // starts at 10 + 85 = 95. A block too large gives a negative surplus, which pulls the start
    // back unless the alignment is 0.
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    const float start = static_cast<float>(axis == 0 ? _padding.left : _padding.top);
    return start + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Top-left anchors on both axes, so that positions along one axis never move the other.
    const Vector2 topLeft(0.0f, 1.0f);
    if (!child.anchorMin().ExactlyEquals(topLeft))
        child.SetAnchorMin(topLeft);
    if (!child.anchorMax().ExactlyEquals(topLeft))
        child.SetAnchorMax(topLeft);
    // With both anchors on one point, sizeDelta is the size itself.
    Vector2 sizeDelta = child.sizeDelta();
    if (sizeDelta[axis] != size) {
        sizeDelta[axis] = size;
        child.SetSizeDelta(sizeDelta);
    }
    Vector2 anchored = child.anchoredPosition();
    const Vector2 pivot = child.pivot();
    // `pos` is the child's near edge while anchoredPosition locates its pivot, with y pointing up.
    // For pos 5, size 30 and pivot.y 0.5, y becomes -5 - 15 = -20.
    anchored[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1.0f - pivot.y);
    if (anchored[axis] != child.anchoredPosition()[axis])
        child.SetAnchoredPosition(anchored);
}

} // namespace engine
