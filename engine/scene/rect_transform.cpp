/*
 * Keeps a rectangle's local position and its anchor-based layout state in step, in both
 * directions. Anchors, pivot, size delta and anchored position are stored, while the rectangle
 * itself is computed on demand from them and the parent's rectangle. Setters that can alter the
 * rectangle share one order: capture the old rectangle, change the state, run Relayout, then
 * RectChanged. RectChanged notifies behaviours and calls ParentRectChanged on the children, which
 * calls RectChanged again, so a change travels down the tree until a rectangle comes out
 * unchanged. Moves made through the base transform run the other way and rewrite the anchored
 * position.
 */
#include "engine/scene/rect_transform.h"

#include "engine/scene/behaviour.h"
#include "engine/scene/callback_guard.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace engine {

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

Rect RectTransform::ParentRect() const {
    const auto* up = dynamic_cast<const RectTransform*>(parent());
    return up != nullptr ? up->rect() : Rect();
}

// Takes the parent rect as an argument so that ParentRectChanged can ask what this rect was under
// an earlier parent rect. With a parent 200 wide, anchors at 0.25 and 0.75 and a size delta of 20,
// the width is 200 x 0.5 + 20 = 120, and a pivot of 0.5 puts x at -60.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 size = Vector2::Scale(parentRect.size(), _anchorMax - _anchorMin) + _sizeDelta;
    return Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

// For a parent spanning -100 to 100 with anchors at 0.25 and 0.75, low is -50 and high is 50, so a
// pivot of 0.5 gives 0.
Vector2 RectTransform::AnchorReference() const {
    const Rect parentRect = ParentRect();
    const Vector2 low = parentRect.min() + Vector2::Scale(_anchorMin, parentRect.size());
    const Vector2 high = parentRect.min() + Vector2::Scale(_anchorMax, parentRect.size());
    return low + Vector2::Scale(high - low, _pivot);
}

// Only x and y derive from the layout state; z has no stored counterpart here and is carried over.
void RectTransform::Relayout() {
    const Vector2 reference = AnchorReference();
    const Vector3 local = localPosition();
    SetLocalPositionRaw({reference.x + _anchoredPosition.x, reference.y + _anchoredPosition.y, local.z});
    MarkChanged();
}

void RectTransform::RectChanged(const Rect& oldRect) {
    const Rect now = rect();
    // This ends the walk down the tree: if the rect is the same, nothing below it has to move.
    if (now == oldRect)
        return;
    // The callbacks below may destroy this object, so the handle is tested before any member is
    // touched again.
    const Ref<RectTransform> self(this);
    // A pivot change can move the rect's origin without resizing it. That skips the callbacks, but
    // the children must still follow.
    if (!now.size().ExactlyEquals(oldRect.size())) {
        for (const Ref<Behaviour>& ref : GetComponents<Behaviour>()) {
            Behaviour* behaviour = ref.TryGet();
            if (behaviour == nullptr || !behaviour->isActiveAndEnabled())
                continue;
            detail::Guarded(behaviour, "OnRectTransformDimensionsChange",
                            [behaviour] { behaviour->OnRectTransformDimensionsChange(); });
        }
        if (!self.IsAlive())
            return;
    }
    // Handles are collected first because a child's own callbacks may destroy or reparent siblings
    // while the loop runs. The parent test below then skips those that have left.
    std::vector<Ref<RectTransform>> children;
    for (int i = 0; i < childCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(&GetChild(i)))
            children.emplace_back(child);
    }
    for (const Ref<RectTransform>& child : children) {
        if (RectTransform* c = child.TryGet(); c != nullptr && c->parent() == this)
            c->ParentRectChanged(oldRect);
    }
}

void RectTransform::ParentRectChanged(const Rect& oldParentRect) {
    // The old rect must be worked out from the old parent rect, since rect() already sees the new
    // one. Relayout runs even if this rect keeps its size, because the anchor reference may have
    // moved.
    const Rect old = RectIn(oldParentRect);
    Relayout();
    RectChanged(old);
}

void RectTransform::AdoptPlacement() {
    const Vector3 local = localPosition();
    const Vector2 reference = AnchorReference();
    _anchoredPosition = Vector2(local.x - reference.x, local.y - reference.y);
    // The children measured from a plain transform's zero rect until now.
    std::vector<Ref<RectTransform>> children;
    for (int i = 0; i < childCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(&GetChild(i)))
            children.emplace_back(child);
    }
    for (const Ref<RectTransform>& child : children) {
        if (RectTransform* c = child.TryGet())
            c->ParentRectChanged(Rect());
    }
}

void RectTransform::OnAfterDeserialize() {
    Transform::OnAfterDeserialize();
    // Overwrites the x and y of the loaded local position with those derived from the loaded
    // anchors and offsets.
    Relayout();
}

// The inverse of Relayout: with the reference at 20 and a local x of 50, the anchored x becomes
// 30.
void RectTransform::OnLocalPositionChanged() {
    const Vector3 local = localPosition();
    const Vector2 reference = AnchorReference();
    _anchoredPosition = Vector2(local.x - reference.x, local.y - reference.y);
}

void RectTransform::OnParentChanging() {
    // Must be taken before the parent switches, as rect() would afterwards measure against the new
    // parent.
    _rectBeforeMove = rect();
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
    // Either the position is kept and the anchored position is recomputed, or the reverse. The
    // size delta stays in both cases, so a rect with spread anchors can still change size.
    if (worldPositionStays) {
        OnLocalPositionChanged();
    } else {
        Relayout();
    }
    RectChanged(_rectBeforeMove);
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    const Rect old = rect();
    _anchorMin = value;
    Relayout();
    RectChanged(old);
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    const Rect old = rect();
    _anchorMax = value;
    Relayout();
    RectChanged(old);
}

void RectTransform::SetPivot(const Vector2& value) {
    const Rect old = rect();
    _pivot = value;
    Relayout();
    RectChanged(old);
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    const Rect old = rect();
    _sizeDelta = value;
    Relayout();
    RectChanged(old);
}

// The rect is expressed relative to the pivot and does not depend on this value, so RectChanged is
// not needed.
void RectTransform::SetAnchoredPosition(const Vector2& value) {
    _anchoredPosition = value;
    Relayout();
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {_anchoredPosition.x, _anchoredPosition.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
    _anchoredPosition = Vector2(value.x, value.y);
    const Vector3 local = localPosition();
    // z has to be stored before Relayout, which reads it back from the local position.
    SetLocalPositionRaw({local.x, local.y, value.z});
    Relayout();
}

Vector2 RectTransform::offsetMin() const noexcept {
    return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. With anchored x 10, size
// delta 100 and pivot 0.5, the offsets are -40 and 60; setting -60 gives size delta 120 and
// anchored x 0, so the offsets become -60 and 60.
void RectTransform::SetOffsetMin(const Vector2& value) {
    const Rect old = rect();
    const Vector2 offset = value - offsetMin();
    _sizeDelta = _sizeDelta - offset;
    _anchoredPosition = _anchoredPosition + Vector2::Scale(offset, Vector2(1.0f, 1.0f) - _pivot);
    Relayout();
    RectChanged(old);
}

Vector2 RectTransform::offsetMax() const noexcept {
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2(1.0f, 1.0f) - _pivot);
}

// The mirror case: from offsets -40 and 60, setting 80 gives size delta 120 and anchored x 20, and
// the lower offset stays -40.
void RectTransform::SetOffsetMax(const Vector2& value) {
    const Rect old = rect();
    const Vector2 offset = value - offsetMax();
    _sizeDelta = _sizeDelta + offset;
    _anchoredPosition = _anchoredPosition + Vector2::Scale(offset, _pivot);
    Relayout();
    RectChanged(old);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& corner : corners)
        corner = TransformPoint(corner);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect old = rect();
    const int i = static_cast<int>(axis);
    const Vector2 parentSize = ParentRect().size();
    // Solves RectIn for the size delta: a size of 150 in a parent of 200 with an anchor span of
    // 0.5 needs 50. The Axis values double as vector indices.
    _sizeDelta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    Relayout();
    RectChanged(old);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Rect old = rect();
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    _anchorMin[i] = anchor;
    _anchorMax[i] = anchor;
    _sizeDelta[i] = size;
    // With both anchors on the edge the span is zero, so the size delta is the full size. For
    // inset 10, size 50 and pivot 0.5, the pivot lands at 35 from the left edge, or at -35 from
    // the right edge.
    _anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - _pivot[i]) : inset + size * _pivot[i];
    Relayout();
    RectChanged(old);
}

} // namespace engine
