/*
 * Decides whether a screen point may hit a masked subtree, judging by the RectTransform of the
 * component's own object. Mask tests the whole rect, while RectMask2D brings the point into local
 * space and tests it against what padding leaves of the rect. An object without a RectTransform
 * has nothing to clip to, so both accept the point.
 */
#include "engine/ui/graphics/mask.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/canvas/rect_transform_utility.h"

namespace engine {

Mask::Mask() = default;
Mask::~Mask() = default;

void Mask::Reflect(TypeBuilder<Mask>& type) {
    type.Base<Behaviour>().Field("_showMaskGraphic", &Mask::_showMaskGraphic);
}

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
    const auto* rect = dynamic_cast<const RectTransform*>(&transform());
    return rect == nullptr || RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

RectMask2D::RectMask2D() = default;
RectMask2D::~RectMask2D() = default;

void RectMask2D::Reflect(TypeBuilder<RectMask2D>& type) {
    type.Base<Behaviour>().Field("_padding", &RectMask2D::_padding).Field("_softness", &RectMask2D::_softness);
}

// Positive padding moves an edge inward: a rect of 0..100 by 0..50 with padding (10, 5, 20, 0)
// becomes 10..80 by 5..50. Without a RectTransform the result is a default Rect.
Rect RectMask2D::canvasRect() const {
    const auto* rect = dynamic_cast<const RectTransform*>(&transform());
    if (rect == nullptr)
        return {};
    const Rect r = rect->rect();
    return Rect::MinMaxRect(r.xMin() + _padding.x, r.yMin() + _padding.y, r.xMax() - _padding.z, r.yMax() - _padding.w);
}

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
    const auto* rect = dynamic_cast<const RectTransform*>(&transform());
    if (rect == nullptr)
        return true;
    Vector2 local;
    // A failed conversion rejects the point, and the && then skips the test on local.
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, eventCamera, local) &&
           canvasRect().Contains(local);
}

} // namespace engine
