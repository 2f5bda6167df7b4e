#pragma once
// ContentSizeFitter: sizes its own rect, per axis, to the minimum or preferred size that its object's
// layout elements report (a layout group: what its children need).

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/layout/layout_interfaces.h"

namespace engine {

ENGINE_ENUM(FitMode, Unconstrained, MinSize, PreferredSize)

class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
public:
    ContentSizeFitter();
    ~ContentSizeFitter() override;

    static void Reflect(TypeBuilder<ContentSizeFitter>& type);

    FitMode horizontalFit() const noexcept { return _horizontalFit; }
    void SetHorizontalFit(FitMode value) { _horizontalFit = value; }
    FitMode verticalFit() const noexcept { return _verticalFit; }
    void SetVerticalFit(FitMode value) { _verticalFit = value; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

} // namespace engine
