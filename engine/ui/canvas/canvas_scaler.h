#pragma once
// CanvasScaler: the scale factor of a root screen-space canvas.
//
// - ConstantPixelSize: scaleFactor as set.
// - ScaleWithScreenSize: from the screen against referenceResolution. MatchWidthOrHeight blends the
//   width and height ratios in log space by matchWidthOrHeight (0 width, 1 height); Expand takes the
//   smaller ratio (the whole reference area stays visible), Shrink the larger.
// - ConstantPhysicalSize: the screen's dpi (fallbackScreenDPI when it reports 0) over
//   defaultSpriteDPI.
// Applied in the layout pass before the canvas is placed; world-space canvases keep their scale.

#include "engine/math/vector2.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"

namespace engine {

class Canvas;

ENGINE_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
ENGINE_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

class CanvasScaler : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;

    CanvasScaler();
    ~CanvasScaler() override;

    static void Reflect(TypeBuilder<CanvasScaler>& type);

    ScaleMode uiScaleMode() const noexcept { return _uiScaleMode; }
    void SetUiScaleMode(ScaleMode value) { _uiScaleMode = value; }
    float scaleFactor() const noexcept { return _scaleFactor; }
    // ArgumentOutOfRangeError("value") unless finite and above 0.
    void SetScaleFactor(float value);
    Vector2 referenceResolution() const noexcept { return _referenceResolution; }
    // ArgumentOutOfRangeError("value") unless both sides are finite and above 0.
    void SetReferenceResolution(const Vector2& value);
    ScreenMatchMode screenMatchMode() const noexcept { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode value) { _screenMatchMode = value; }
    float matchWidthOrHeight() const noexcept { return _matchWidthOrHeight; }
    // Clamped to 0..1 (NaN: ArgumentOutOfRangeError("value")).
    void SetMatchWidthOrHeight(float value);
    float referencePixelsPerUnit() const noexcept { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }
    float fallbackScreenDPI() const noexcept { return _fallbackScreenDPI; }
    void SetFallbackScreenDPI(float value) { _fallbackScreenDPI = value; }
    float defaultSpriteDPI() const noexcept { return _defaultSpriteDPI; }
    void SetDefaultSpriteDPI(float value) { _defaultSpriteDPI = value; }

    // The factor for a screen of that size (pixels).
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Sets the canvas's scale factor (the layout pass calls it for root screen-space canvases).
    void Handle(Canvas& canvas) const;

private:
    ScaleMode _uiScaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.0f;
    Vector2 _referenceResolution{800.0f, 600.0f};
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0.0f;
    float _referencePixelsPerUnit = 100.0f;
    float _fallbackScreenDPI = 96.0f;
    float _defaultSpriteDPI = 96.0f;
};

} // namespace engine
