/*
 * Computes a canvas's scale factor from the size of the screen, or of the camera's rectangle, and
 * writes it to the canvas. Handle picks the size, ComputeScaleFactor turns it into a factor
 * according to the mode, and Handle passes the result on only when the canvas would accept it.
 */
#include "engine/ui/canvas/canvas_scaler.h"

#include "engine/base/error.h"
#include "engine/input/screen.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

CanvasScaler::CanvasScaler() = default;
CanvasScaler::~CanvasScaler() = default;

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& type) {
    type.Base<Behaviour>()
        .Field("_uiScaleMode", &CanvasScaler::_uiScaleMode)
        .Field("_scaleFactor", &CanvasScaler::_scaleFactor)
        .Field("_referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("_screenMatchMode", &CanvasScaler::_screenMatchMode)
        .Field("_matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight)
        .Field("_referencePixelsPerUnit", &CanvasScaler::_referencePixelsPerUnit)
        .Field("_fallbackScreenDPI", &CanvasScaler::_fallbackScreenDPI)
        .Field("_defaultSpriteDPI", &CanvasScaler::_defaultSpriteDPI);
}

void CanvasScaler::SetScaleFactor(float value) {
    if (!std::isfinite(value) || value <= 0.0f)
        throw ArgumentOutOfRangeError("value");
    _scaleFactor = value;
}

void CanvasScaler::SetReferenceResolution(const Vector2& value) {
    // Both sides are divisors in ComputeScaleFactor, so zero is refused as well.
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || value.x <= 0.0f || value.y <= 0.0f)
        throw ArgumentOutOfRangeError("value");
    _referenceResolution = value;
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    // Infinities are clamped to an end of the range, but NaN would pass through the clamp.
    if (std::isnan(value))
        throw ArgumentOutOfRangeError("value");
    _matchWidthOrHeight = std::clamp(value, 0.0f, 1.0f);
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    switch (_uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        return _scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
        const float widthRatio = screenWidth / _referenceResolution.x;
        const float heightRatio = screenHeight / _referenceResolution.y;
        switch (_screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float logWidth = std::log2(widthRatio);
            const float logHeight = std::log2(heightRatio);
            // Blending logarithms treats doubling and halving as equal and opposite: ratios of 2
            // and 0.5 with a match of 0.5 give logs 1 and -1, a blend of 0 and a factor of 1,
            // where a plain average would give 1.25.
            return std::exp2(logWidth + (logHeight - logWidth) * _matchWidthOrHeight);
        }
        case ScreenMatchMode::Expand:
            // For 1600 by 600 against 800 by 600 the ratios are 2 and 1, so Expand gives 1 and
            // Shrink gives 2.
            return std::min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink:
            return std::max(widthRatio, heightRatio);
        }
        return 1.0f;
    }
    case ScaleMode::ConstantPhysicalSize: {
        const float dpi = Screen::dpi() > 0.0f ? Screen::dpi() : _fallbackScreenDPI;
        // A screen of 144 dpi with sprites at 96 gives 1.5.
        return _defaultSpriteDPI > 0.0f ? dpi / _defaultSpriteDPI : 1.0f;
    }
    }
    return 1.0f;
}

void CanvasScaler::Handle(Canvas& canvas) const {
    if (canvas.effectiveRenderMode() == RenderMode::WorldSpace)
        return;
    float width = static_cast<float>(Screen::width());
    float height = static_cast<float>(Screen::height());
    if (canvas.effectiveRenderMode() == RenderMode::ScreenSpaceCamera) {
        // Camera mode is reported only while the root's camera is alive, and the layout pass hands
        // in root canvases, so this camera can be dereferenced.
        const Rect pixels = canvas.worldCamera()->pixelRect();
        width = pixels.width;
        height = pixels.height;
    }
    const float factor = ComputeScaleFactor(width, height);
    // SetScaleFactor throws on such values, which a screen of zero size can produce; the canvas
    // then keeps its previous factor.
    if (std::isfinite(factor) && factor > 0.0f)
        canvas.SetScaleFactor(factor);
    canvas.SetReferencePixelsPerUnit(_referencePixelsPerUnit);
}

} // namespace engine
