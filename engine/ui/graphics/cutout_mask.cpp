/*
 * Places a rect over a target and uses that rect as the area where an overlay does not take
 * pointer hits. CutoutMask copies the target's geometry on request or in LateUpdate, and
 * CutoutRaycastFilter asks its Contains for each tested point and returns the opposite. Both hold
 * their targets by Ref, so a missing one turns the fit or the filter into a no-op.
 */
#include "engine/ui/graphics/cutout_mask.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/canvas/rect_transform_utility.h"

#include <cmath>

namespace engine {

CutoutMask::CutoutMask() = default;
CutoutMask::~CutoutMask() = default;

void CutoutMask::Reflect(TypeBuilder<CutoutMask>& type) {
    type.Base<Behaviour>()
        .Field("_fitTarget", &CutoutMask::_fitTarget)
        .Field("_fitOnLateUpdate", &CutoutMask::_fitOnLateUpdate);
}

void CutoutMask::FitTo(const Ref<RectTransform>& target) {
    _fitTarget = target;
    Fit();
}

void CutoutMask::Fit() {
    const RectTransform* target = _fitTarget.TryGet();
    auto* self = dynamic_cast<RectTransform*>(&transform());
    if (target == nullptr || self == nullptr)
        return;
    const Vector3 targetScale = target->lossyScale();
    const Vector3 ownScale = self->lossyScale();
    const Vector2 size = target->rect().size();
    // The size is local, so the ratio of scales makes the world sizes match: 100 wide at scale 2,
    // seen from own scale 0.5, gives 400, and both span 200. The absolute value keeps a mirrored
    // scale from giving a negative size, and a zero own scale gives 0 instead of a division by
    // zero.
    const float width = ownScale.x != 0.0f ? size.x * std::fabs(targetScale.x / ownScale.x) : 0.0f;
    const float height = ownScale.y != 0.0f ? size.y * std::fabs(targetScale.y / ownScale.y) : 0.0f;
    self->SetPivot(target->pivot());
    self->SetRotation(target->rotation());
    self->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    // Position goes last, so the pivot ends on the target's whatever the pivot and size changes
    // did to the placement.
    self->SetPosition(target->position());
}

bool CutoutMask::Contains(const Vector2& screenPoint, const Camera* eventCamera) const {
    const auto* self = dynamic_cast<const RectTransform*>(&transform());
    return self != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*self, screenPoint, eventCamera);
}

void CutoutMask::LateUpdate() {
    if (_fitOnLateUpdate)
        Fit();
}

CutoutRaycastFilter::CutoutRaycastFilter() = default;
CutoutRaycastFilter::~CutoutRaycastFilter() = default;

void CutoutRaycastFilter::Reflect(TypeBuilder<CutoutRaycastFilter>& type) {
    type.Base<Behaviour>().Field("_targetCutout", &CutoutRaycastFilter::_targetCutout);
}

bool CutoutRaycastFilter::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
    const CutoutMask* cutout = _targetCutout.TryGet();
    // With no active cut-out there is no hole, so the overlay accepts hits everywhere.
    if (cutout == nullptr || !cutout->isActiveAndEnabled())
        return true;
    return !cutout->Contains(screenPoint, eventCamera);
}

} // namespace engine
