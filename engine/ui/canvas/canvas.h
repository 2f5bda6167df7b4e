#pragma once
// Canvas: the root of a UI tree and how it meets the screen.
//
// Choices:
// - Screen-space overlay: the root canvas's rect is the screen divided by the scale factor, scaled by
//   it and centred on the screen, so world units of the canvas are screen pixels (x right, y up, from
//   the bottom-left corner). Overlays are hit before anything seen through a camera.
// - Screen-space camera: the same rect, placed planeDistance in front of the world camera, facing the
//   way the camera looks, scaled so that it fills the camera's view. Without a live camera it acts as
//   an overlay.
// - World space: the canvas's rect stays where the scene put it; the world camera (else the main
//   camera) sees it for pointer hits.
// - Nested canvases follow their root (rootCanvas()); only overrideSorting gives them their own
//   sorting order.
// - Placement and layout run in the frame's layout pass (after LateUpdate), root canvases in the
//   order they were enabled; ForceUpdateCanvases() runs that pass at once.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <string>
#include <vector>

namespace engine {

class Camera;
class RectTransform;

ENGINE_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Canvas : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;

    Canvas();
    ~Canvas() override;

    static void Reflect(TypeBuilder<Canvas>& type);

    RenderMode renderMode() const noexcept { return _renderMode; }
    void SetRenderMode(RenderMode value) { _renderMode = value; }
    // The mode the root canvas acts in (a screen-space camera canvas without a camera is an overlay).
    RenderMode effectiveRenderMode() const;
    const Ref<Camera>& worldCamera() const noexcept { return _worldCamera; }
    void SetWorldCamera(Ref<Camera> value);
    // The camera pointer hits on this canvas are seen through: none for an overlay; the world camera,
    // else (world space only) the main camera.
    Camera* eventCamera() const;
    float planeDistance() const noexcept { return _planeDistance; }
    void SetPlaneDistance(float value) { _planeDistance = value; }
    int sortingOrder() const noexcept { return _sortingOrder; }
    void SetSortingOrder(int value) { _sortingOrder = value; }
    const std::string& sortingLayerName() const noexcept { return _sortingLayerName; }
    void SetSortingLayerName(std::string value) { _sortingLayerName = std::move(value); }
    bool overrideSorting() const noexcept { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }
    // Set by the canvas scaler on a root canvas; 1 otherwise. ArgumentOutOfRangeError("value") unless
    // finite and above 0.
    float scaleFactor() const noexcept { return _scaleFactor; }
    void SetScaleFactor(float value);
    float referencePixelsPerUnit() const noexcept { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }

    bool isRootCanvas() const;
    // The outermost enabled canvas above (or this one).
    Canvas& rootCanvas() const;
    // The sorting order this canvas draws with: its own when root or overriding, else its parent's.
    int effectiveSortingOrder() const;
    const std::string& effectiveSortingLayerName() const;
    RectTransform* rectTransform() const;

    // Enabled canvases in order of enabling.
    static const std::vector<Canvas*>& ActiveCanvases();
    // Places the root canvases and computes layout now (the layout pass).
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Puts a root screen-space canvas where the screen (or its camera) wants it.
    void Place();

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100.0f;
    int _sortingOrder = 0;
    std::string _sortingLayerName = "Default";
    bool _overrideSorting = false;
    float _referencePixelsPerUnit = 100.0f;
    float _scaleFactor = 1.0f;
};

} // namespace engine
