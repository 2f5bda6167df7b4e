/*
 * Places a target rectangle between others by blending copies of their layout values.
 * InterpolateRect copies both ends, blends them at interpolate and writes the result to the
 * target. One derived class blends between two given ends; the other picks a neighbouring pair
 * from a list and rescales the position to that pair. The list form works from a filtered copy, so
 * RebuildListRect has to run before DoUpdate and again after the list or the target changes.
 */
#include "toolkit/ui/layout/copy_rect_transform_lerp.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "toolkit/ui/transform/change_thresholds.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities {

using engine::Quaternion;
using engine::RectTransform;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {
// Does not limit t: 1.5 between 0 and 10 gives 15. Any limit is the caller's task.
template <class V>
V LerpUnclamped(const V& a, const V& b, float t) {
    return a + (b - a) * t;
}
} // namespace

// A null source leaves the fields as they were.
void CopyRectTransformLerp::RectTransformStruct::FromRectTransform(const RectTransform* source) {
    if (source == nullptr)
        return;
    anchoredPosition = source->anchoredPosition();
    anchoredPosition3D = source->anchoredPosition3D();
    anchorMax = source->anchorMax();
    anchorMin = source->anchorMin();
    offsetMax = source->offsetMax();
    offsetMin = source->offsetMin();
    pivot = source->pivot();
    sizeDelta = source->sizeDelta();
    position = source->position();
    rotation = source->rotation();
    localScale = source->localScale();
    rect = source->rect();
}

// The order matters, since several of these setters describe the same layout in overlapping ways
// and a later one can override an earlier one. Width and height come last, after the anchors they
// are worked out with.
void CopyRectTransformLerp::RectTransformStruct::ApplyTo(RectTransform* target) const {
    if (target == nullptr)
        return;
    target->SetAnchoredPosition(anchoredPosition);
    target->SetAnchoredPosition3D(anchoredPosition3D);
    target->SetAnchorMax(anchorMax);
    target->SetAnchorMin(anchorMin);
    target->SetOffsetMax(offsetMax);
    target->SetOffsetMin(offsetMin);
    target->SetPivot(pivot);
    target->SetSizeDelta(sizeDelta);
    // Compared after the layout writes above, which may already have moved the target; the world
    // position is written only if it still differs.
    if (detail::Differ(target->position(), position))
        target->SetPosition(position);
    if (detail::Differ(target->rotation(), rotation))
        target->SetRotation(rotation);
    if (detail::Differ(target->localScale(), localScale))
        target->SetLocalScale(localScale);
    target->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect.width);
    target->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect.height);
}

CopyRectTransformLerp::RectTransformStruct
CopyRectTransformLerp::RectTransformStruct::Lerp(const RectTransformStruct& a, const RectTransformStruct& b,
                                                 bool unclamped, float time) {
    // A time of 1.2 becomes 1 here unless unclamped is set, in which case the blend runs on past
    // b.
    const float t = unclamped ? time : std::clamp(time, 0.0f, 1.0f);
    RectTransformStruct r;
    r.anchoredPosition = LerpUnclamped(a.anchoredPosition, b.anchoredPosition, t);
    r.anchoredPosition3D = LerpUnclamped(a.anchoredPosition3D, b.anchoredPosition3D, t);
    r.anchorMax = LerpUnclamped(a.anchorMax, b.anchorMax, t);
    r.anchorMin = LerpUnclamped(a.anchorMin, b.anchorMin, t);
    r.offsetMax = LerpUnclamped(a.offsetMax, b.offsetMax, t);
    r.offsetMin = LerpUnclamped(a.offsetMin, b.offsetMin, t);
    r.pivot = LerpUnclamped(a.pivot, b.pivot, t);
    r.sizeDelta = LerpUnclamped(a.sizeDelta, b.sizeDelta, t);
    r.position = LerpUnclamped(a.position, b.position, t);
    r.localScale = LerpUnclamped(a.localScale, b.localScale, t);
    // Rotations are blended along the arc, which keeps unit quaternions at unit length; a
    // component-wise blend would not. The unclamped form fits because t has already been limited
    // where needed.
    r.rotation = Quaternion::SlerpUnclamped(a.rotation, b.rotation, t);
    const Vector2 size = LerpUnclamped(a.rect.size(), b.rect.size(), t);
    const Vector2 centre = LerpUnclamped(a.rect.center(), b.rect.center(), t);
    r.rect = engine::Rect(centre.x, centre.y, size.x, size.y); // only the size is applied
    return r;
}

void CopyRectTransformLerp::Reflect(engine::TypeBuilder<CopyRectTransformLerp>& type) {
    using Self = CopyRectTransformLerp;
    type.Base<engine::Behaviour>()
        .Field("interpolate", &Self::interpolate)
        .Attr(engine::Range{0, 1})
        .Field("_targetRect", &Self::_targetRect)
        .Attr(engine::FormerName{"targetRect"})
        .Field("_executeInEditMode", &Self::_executeInEditMode)
        .Attr(engine::FormerName{"executeInEditMode"})
        .Field("_allowLerpUnclamped", &Self::_allowLerpUnclamped)
        .Property("InterpolateTime", &Self::InterpolateTime, &Self::SetInterpolateTime);
}

void CopyRectTransformLerp::SetInterpolateTime(float value) {
    interpolate = std::clamp(value, 0.0f, 1.0f);
}

void CopyRectTransformLerp::InterpolateRect(RectTransform* targetRect, RectTransform* minRect, RectTransform* maxRect) {
    if (targetRect == nullptr || minRect == nullptr || maxRect == nullptr)
        return;
    // Both ends are copied before the target is written, so a write that also moves one of them,
    // for example a child of the target, cannot disturb the blend.
    const RectTransformStruct a(minRect);
    const RectTransformStruct b(maxRect);
    RectTransformStruct::Lerp(a, b, _allowLerpUnclamped, interpolate).ApplyTo(targetRect);
}

void CopyRectTransformLerp::OnValidate() {
    interpolate = std::clamp(interpolate, 0.0f, 1.0f);
}

// ---- Interpolate between two ------------------------------------------------------------------------

void CopyRectTransformInterpolate::Reflect(engine::TypeBuilder<CopyRectTransformInterpolate>& type) {
    using Self = CopyRectTransformInterpolate;
    type.Base<CopyRectTransformLerp>()
        .Field("_minRect", &Self::_minRect)
        .Attr(engine::FormerName{"minRect"})
        .Field("_maxRect", &Self::_maxRect)
        .Attr(engine::FormerName{"maxRect"})
        .Method("SetMinRect", &Self::SetMinRect)
        .Method("SetMaxRect", &Self::SetMaxRect)
        .Method("DoUpdate", &Self::DoUpdate);
}

namespace {
// Accepts a scene object or one of its components and finds the rectangle on that object. Anything
// else, or a dead reference, gives none, which clears the end being set and makes DoUpdate leave
// the target alone.
Ref<RectTransform> RectOf(const Ref<engine::Object>& value) {
    if (const auto sceneObject = value.As<engine::SceneObject>(); sceneObject.IsAlive())
        return sceneObject->GetComponent<RectTransform>();
    if (const auto component = value.As<engine::Component>(); component.IsAlive())
        return component->GetComponent<RectTransform>();
    return {};
}
} // namespace

void CopyRectTransformInterpolate::SetMinRect(Ref<engine::Object> value) {
    _minRect = RectOf(value);
}
void CopyRectTransformInterpolate::SetMaxRect(Ref<engine::Object> value) {
    _maxRect = RectOf(value);
}

void CopyRectTransformInterpolate::DoUpdate() {
    InterpolateRect(_targetRect.TryGet(), _minRect.TryGet(), _maxRect.TryGet());
}

void CopyRectTransformInterpolate::OnValidate() {
    // A target that is alive is kept; otherwise the rectangle on this object is taken.
    if (!_targetRect.IsAlive())
        _targetRect = GetComponent<RectTransform>();
    CopyRectTransformLerp::OnValidate();
}

// ---- Interpolate along a list -----------------------------------------------------------------------

void CopyRectTransformLerpArray::Reflect(engine::TypeBuilder<CopyRectTransformLerpArray>& type) {
    using Self = CopyRectTransformLerpArray;
    type.Base<CopyRectTransformLerp>()
        .Field("listRect", &Self::listRect)
        .Method("RebuildListRect", &Self::RebuildListRect)
        .Method("DoUpdate", &Self::DoUpdate);
}

// Copies the usable entries of listRect under the lock and derives count and interval from them.
// DoUpdate reads only these results, so edits to listRect have no effect until this runs again.
void CopyRectTransformLerpArray::RebuildListRect() {
    const std::lock_guard lock(syncRoot);
    actualListRect.clear();
    for (const Ref<RectTransform>& rect : listRect) {
        // The target is left out because blending towards itself would feed its own output back
        // in. Duplicates stay and take up a position each.
        if (rect.IsAlive() && rect != _targetRect)
            actualListRect.push_back(rect);
    }
    count = static_cast<int>(actualListRect.size());
    // The position range 0 to 1 is split evenly between neighbours: 5 entries give 4 gaps of 0.25.
    // With fewer than two entries, 1 avoids a division by zero.
    interval = count > 1 ? 1.0f / static_cast<float>(count - 1) : 1.0f;
}

// Gives the position at which an entry is reached exactly: index 1 of 3 gives 0.5. DoUpdate calls
// this while already holding syncRoot, so the mutex must allow the same thread to lock it again.
// The index is not checked against count.
float CopyRectTransformLerpArray::GetTimeStampAtIndex(int index) {
    const std::lock_guard lock(syncRoot);
    if (count <= 1)
        return 0.0f;
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

void CopyRectTransformLerpArray::DoUpdate() {
    // Kept because interpolate is borrowed below to carry the position within one pair to
    // InterpolateRect.
    const float g = InterpolateTime();
    {
        const std::lock_guard lock(syncRoot);
        if (count >= 1) {
            // With 3 entries and g = 0.75, floor(1.5) picks entry 1, and (0.75 - 0.5) / 0.5 blends
            // halfway to entry 2. At g = 1 the index is 2 and the local position 0; the partner
            // index is capped at the last entry, so both ends are the same. A single entry
            // likewise serves as both ends.
            const int index = std::clamp(static_cast<int>(std::floor(g * static_cast<float>(count - 1))), 0, count - 1);
            SetInterpolateTime((g - GetTimeStampAtIndex(index)) / interval);
            InterpolateRect(_targetRect.TryGet(), actualListRect[static_cast<std::size_t>(index)].TryGet(),
                            actualListRect[static_cast<std::size_t>(std::min(index + 1, count - 1))].TryGet());
        }
    }
    // Puts the position along the whole list back; without this the next call would start from the
    // position within one pair.
    SetInterpolateTime(g);
}

void CopyRectTransformLerpArray::OnValidate() {
    CopyRectTransformLerp::OnValidate();
    if (!_targetRect.IsAlive())
        _targetRect = GetComponent<RectTransform>();
    // Has to come after the target is filled in, because the rebuild compares each entry with it.
    RebuildListRect();
}

} // namespace Kestrov::Utilities
