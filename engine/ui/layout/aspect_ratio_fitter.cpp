/*
 * Resizes a rect so that its width divided by its height equals the stored ratio. The horizontal
 * step handles the modes that set the width or both sizes, and the vertical step handles the one
 * that derives the height from the width. Objects without a RectTransform are left alone.
 */
#include "engine/ui/layout/aspect_ratio_fitter.h"

#include "engine/base/error.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

AspectRatioFitter::AspectRatioFitter() = default;
AspectRatioFitter::~AspectRatioFitter() = default;

void AspectRatioFitter::Reflect(TypeBuilder<AspectRatioFitter>& type) {
    type.Base<Behaviour>()
        .Field("_aspectMode", &AspectRatioFitter::_aspectMode)
        .Field("_aspectRatio", &AspectRatioFitter::_aspectRatio);
}

// The finite test comes first because clamping would let NaN through. The lower bound keeps the
// divisions by the ratio away from zero.
void AspectRatioFitter::SetAspectRatio(float value) {
    if (!std::isfinite(value))
        throw ArgumentOutOfRangeError("value");
    _aspectRatio = std::clamp(value, 0.001f, 1000.0f);
}

void AspectRatioFitter::SetLayoutHorizontal() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (rect == nullptr)
        return;
    switch (_aspectMode) {
    case AspectMode::HeightControlsWidth:
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->rect().height * _aspectRatio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        const Vector2 parent = rect->ParentRect().size();
        // Starts from the parent's full height. With a 200 by 100 parent and a ratio of 1 this is
        // 100 by 100, which fitting keeps, while enveloping takes the full width below and gets
        // 200 by 200.
        Vector2 size(parent.y * _aspectRatio, parent.y);
        // Fitting keeps the full height when that is narrower than the parent; enveloping when wider.
        const bool fullHeight = (parent.y * _aspectRatio < parent.x) == (_aspectMode == AspectMode::FitInParent);
        if (!fullHeight)
            size = Vector2(parent.x, parent.x / _aspectRatio);
        // With the anchors on the parent's corners, sizeDelta is the difference from the parent's
        // size, so the anchors must be stretched for size - parent to give the wanted size.
        rect->SetAnchorMin(Vector2::zero);
        rect->SetAnchorMax(Vector2::one);
        rect->SetSizeDelta(size - parent);
        // Centred whatever the pivot.
        const Vector2 pivot = rect->pivot();
        // A pivot of 0.5 needs no shift. For a width of 100 in a parent of 200 with pivot x 0, the
        // shift is 100 * 0.5 = 50, which leaves 50 on either side.
        rect->SetAnchoredPosition(
            Vector2((parent.x - size.x) * (0.5f - pivot.x), (parent.y - size.y) * (0.5f - pivot.y)));
        break;
    }
    default:
        break;
    }
}

void AspectRatioFitter::SetLayoutVertical() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (rect != nullptr && _aspectMode == AspectMode::WidthControlsHeight)
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->rect().width / _aspectRatio);
}

} // namespace engine
