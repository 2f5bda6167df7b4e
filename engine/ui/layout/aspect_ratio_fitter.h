#pragma once
// AspectRatioFitter: keeps its rect at aspectRatio (width / height): the width sets the height, the
// height sets the width, or the rect fits inside (or envelops) its parent's rect, centred on it.
//
// Runs as a layout self-controller: HeightControlsWidth and the parent modes in the horizontal step,
// WidthControlsHeight in the vertical step (after the width is known).

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/layout/layout_interfaces.h"

namespace engine {

ENGINE_ENUM(AspectMode, None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent)

class AspectRatioFitter : public Behaviour, public ILayoutSelfController {
public:
    AspectRatioFitter();
    ~AspectRatioFitter() override;

    static void Reflect(TypeBuilder<AspectRatioFitter>& type);

    AspectMode aspectMode() const noexcept { return _aspectMode; }
    void SetAspectMode(AspectMode value) { _aspectMode = value; }
    float aspectRatio() const noexcept { return _aspectRatio; }
    // ArgumentOutOfRangeError("value") unless finite; clamped to 0.001..1000.
    void SetAspectRatio(float value);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    AspectMode _aspectMode = AspectMode::None;
    float _aspectRatio = 1.0f;
};

} // namespace engine
