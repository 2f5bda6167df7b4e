/*
 * Sets a rect's width and height to the sizes that LayoutUtility reports for the same object. The
 * two layout steps both go through Fit, with axis 0 for the width and 1 for the height, and each
 * axis follows its own mode.
 */
#include "engine/ui/layout/content_size_fitter.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/layout/layout_utility.h"

namespace engine {

ContentSizeFitter::ContentSizeFitter() = default;
ContentSizeFitter::~ContentSizeFitter() = default;

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& type) {
    type.Base<Behaviour>()
        .Field("_horizontalFit", &ContentSizeFitter::_horizontalFit)
        .Field("_verticalFit", &ContentSizeFitter::_verticalFit);
}

void ContentSizeFitter::Fit(int axis) {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    const FitMode mode = axis == 0 ? _horizontalFit : _verticalFit;
    if (rect == nullptr || mode == FitMode::Unconstrained)
        return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    // A rect that already has the size is not written again. The comparison is exact, so even a
    // tiny difference counts as a change.
    if (rect->rect().size()[axis] != size)
        rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                        size);
}

} // namespace engine
