/*
 * Blends a target transform between two neighbours in a list, chosen by one value from 0 to 1. The
 * setters and adders just store that value; LateUpdate notices the change and calls
 * EvaluateLerpTime, which picks the neighbours and writes the enabled parts. lastLerpTime links
 * the two by remembering the value that was last evaluated.
 */
#include "toolkit/ui/transform/copy_transform_lerp_array.h"

#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities::TransformUtilities::EngineComponent {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void CopyTransformLerpArray::Reflect(engine::TypeBuilder<CopyTransformLerpArray>& type) {
    using Self = CopyTransformLerpArray;
    type.Base<engine::Behaviour>()
        .Field("_targetTransform", &Self::_targetTransform)
        .Attr(engine::Tooltip{"The transform to modify; the component's own when none."})
        .Field("lerpTime", &Self::lerpTime)
        .Attr(engine::Range{0, 1})
        .Field("_forceUpdate", &Self::_forceUpdate)
        .Field("listTransform", &Self::listTransform)
        .Field("_copyPosition", &Self::_copyPosition)
        .Field("_useLocalPosition", &Self::_useLocalPosition)
        .Field("_copyRotation", &Self::_copyRotation)
        .Field("_useLocalRotation", &Self::_useLocalRotation)
        .Field("_copyScale", &Self::_copyScale)
        .Method("AddLerpTime", &Self::AddLerpTime)
        .Method("AddLerpTimeFraction", &Self::AddLerpTimeFraction)
        .Method("EvaluateLerpTime", &Self::EvaluateLerpTime);
}

void CopyTransformLerpArray::SetLerpTime(float value) {
    lerpTime = engine::Mathf::Clamp01(value);
}

Transform& CopyTransformLerpArray::TargetTranform() {
    if (Transform* t = _targetTransform.TryGet())
        return *t;
    // Drops a reference whose transform is gone, so later calls go straight to the component's own
    // transform.
    _targetTransform = {};
    return transform();
}

// A dead reference is stored as empty, which selects the component's own transform. The new target
// is written at the next evaluation.
void CopyTransformLerpArray::SetTargetTranform(engine::Ref<Transform> value) {
    _targetTransform = value.IsAlive() ? std::move(value) : engine::Ref<Transform>();
}

void CopyTransformLerpArray::AddLerpTime(float value) {
    lerpTime = engine::Mathf::Clamp01(lerpTime + value);
}

// 2.25 adds 0.25, -1.25 takes 0.25 away and a whole number changes nothing. The sum is clamped and
// does not wrap: 0.9 plus 0.25 gives 1.
void CopyTransformLerpArray::AddLerpTimeFraction(float value) {
    lerpTime = engine::Mathf::Clamp01(lerpTime + (value - std::trunc(value)));
}

void CopyTransformLerpArray::EvaluateLerpTime() {
    // Recorded before the early returns, so after one of them LateUpdate tries again only once the
    // value changes or updates are forced.
    lastLerpTime = lerpTime;
    const int n = static_cast<int>(listTransform.size());
    if (n == 0)
        return;
    // Five transforms give four segments: 0.6 becomes 2.4, which blends entries 2 and 3 by 0.4. On
    // a whole number both ends are the same entry.
    const float t = lerpTime * static_cast<float>(n - 1);
    int from = 0;
    int to = 0;
    if (n > 1) {
        // The clamp keeps the indices inside the list even if lerpTime was filled in from outside
        // its range.
        from = std::clamp(static_cast<int>(std::floor(t)), 0, n - 1);
        to = std::clamp(static_cast<int>(std::ceil(t)), 0, n - 1);
    }
    Transform& target = TargetTranform();
    const Transform* a = listTransform[static_cast<std::size_t>(from)].TryGet();
    const Transform* b = listTransform[static_cast<std::size_t>(to)].TryGet();
    // Both ends must exist; otherwise the target keeps its whole pose and is not half updated.
    if (a == nullptr || b == nullptr)
        return;
    const float f = engine::Mathf::Clamp01(t - static_cast<float>(from));
    if (_copyPosition) {
        if (_useLocalPosition)
            target.SetLocalPosition(Vector3::Lerp(a->localPosition(), b->localPosition(), f));
        else
            target.SetPosition(Vector3::Lerp(a->position(), b->position(), f));
    }
    if (_copyRotation) {
        if (_useLocalRotation)
            target.SetLocalRotation(Quaternion::Slerp(a->localRotation(), b->localRotation(), f));
        else
            target.SetRotation(Quaternion::Slerp(a->rotation(), b->rotation(), f));
    }
    // Scale is blended in local terms whatever the position and rotation flags say.
    if (_copyScale)
        target.SetLocalScale(Vector3::Lerp(a->localScale(), b->localScale(), f));
}

void CopyTransformLerpArray::LateUpdate() {
    // Compares the value alone, so movement of the listed transforms is followed only with
    // _forceUpdate set.
    if (lerpTime != lastLerpTime || _forceUpdate)
        EvaluateLerpTime();
}

} // namespace Kestrov::Utilities::TransformUtilities::EngineComponent
