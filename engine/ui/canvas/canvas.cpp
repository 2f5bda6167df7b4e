/*
 * Places root UI canvases on the screen or before a camera and then rebuilds their layout.
 * Enabling a canvas adds it to a shared list and makes sure the current world has a layout hook.
 * That hook calls ForceUpdateCanvases, which takes each live root through its scaler, its
 * placement and its layout rebuild, in that order. Nested canvases are skipped there; they take
 * their mode and camera from the root, and their sorting from the canvases above unless they
 * override it.
 */
#include "engine/ui/canvas/canvas.h"

#include "engine/base/error.h"
#include "engine/input/screen.h"
#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/layout/layout_rebuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {

// Holds raw pointers in order of enabling, without owning them; OnDisable takes a canvas out
// again.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// The layout hook of the current world: the hook owns the token, so an expired token means the world
// (and its hook) has gone and the next canvas installs a new one.
std::weak_ptr<int>& HookToken() {
    static std::weak_ptr<int> token;
    return token;
}

void EnsureLayoutHook() {
    World* world = World::TryCurrent();
    if (world == nullptr || !HookToken().expired())
        return;
    auto token = std::make_shared<int>(0);
    // The capture keeps the token alive after this function returns. Without it the token would
    // expire at once and each canvas enabled later would add another hook.
    world->AddHook(WorldHook::Layout, [token] { Canvas::ForceUpdateCanvases(); });
    HookToken() = token;
}

} // namespace

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

// The scale factor is not among the reflected fields; a scaler computes it again in the layout
// pass.
void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Base<Behaviour>()
        .Field("_renderMode", &Canvas::_renderMode)
        .Field("_worldCamera", &Canvas::_worldCamera)
        .Field("_planeDistance", &Canvas::_planeDistance)
        .Field("_sortingOrder", &Canvas::_sortingOrder)
        .Field("_sortingLayerName", &Canvas::_sortingLayerName)
        .Field("_overrideSorting", &Canvas::_overrideSorting)
        .Field("_referencePixelsPerUnit", &Canvas::_referencePixelsPerUnit);
}

void Canvas::SetWorldCamera(Ref<Camera> value) {
    _worldCamera = std::move(value);
}

void Canvas::SetScaleFactor(float value) {
    // Place divides by this factor, so zero is refused along with negative and non-finite values.
    if (!std::isfinite(value) || value <= 0.0f)
        throw ArgumentOutOfRangeError("value");
    _scaleFactor = value;
}

RenderMode Canvas::effectiveRenderMode() const {
    const Canvas& root = rootCanvas();
    // The root decides, so a nested canvas's own mode has no effect. Because a dead or unset
    // camera turns into overlay here, Place can count on a live camera in its camera branch.
    if (root._renderMode == RenderMode::ScreenSpaceCamera && !root._worldCamera.IsAlive())
        return RenderMode::ScreenSpaceOverlay;
    return root._renderMode;
}

Camera* Canvas::eventCamera() const {
    const Canvas& root = rootCanvas();
    switch (effectiveRenderMode()) {
    case RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case RenderMode::ScreenSpaceCamera:
        return root._worldCamera.TryGet();
    case RenderMode::WorldSpace:
        if (Camera* camera = root._worldCamera.TryGet())
            return camera;
        // May still be null when there is no main camera either, so callers must check.
        return Camera::main().TryGet();
    }
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    return &rootCanvas() == this;
}

Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk goes to the top and each enabled canvas replaces the one found before, so the
    // outermost wins. A disabled canvas on the way is passed over and does not end the walk.
    for (SceneObject* up = sceneObject().Parent(); up != nullptr; up = up->Parent()) {
        for (const Ref<Canvas>& canvas : up->GetComponents<Canvas>()) {
            if (canvas->enabled())
                root = canvas.TryGet();
        }
    }
    return const_cast<Canvas&>(*root);
}

int Canvas::effectiveSortingOrder() const {
    // The recursion climbs one enabled canvas at a time and ends at the first that overrides or is
    // the root. With a root of order 1, an overriding canvas of order 5 below it and a plain one
    // of order 9 below that, the innermost gets 5.
    if (_overrideSorting || isRootCanvas())
        return _sortingOrder;
    for (SceneObject* up = sceneObject().Parent(); up != nullptr; up = up->Parent()) {
        if (Ref<Canvas> canvas = up->GetComponent<Canvas>(); canvas && canvas->enabled())
            return canvas->effectiveSortingOrder();
    }
    return _sortingOrder;
}

const std::string& Canvas::effectiveSortingLayerName() const {
    // The same climb as for the sorting order, so the one override flag governs both the order and
    // the layer name.
    if (_overrideSorting || isRootCanvas())
        return _sortingLayerName;
    for (SceneObject* up = sceneObject().Parent(); up != nullptr; up = up->Parent()) {
        if (Ref<Canvas> canvas = up->GetComponent<Canvas>(); canvas && canvas->enabled())
            return canvas->effectiveSortingLayerName();
    }
    return _sortingLayerName;
}

RectTransform* Canvas::rectTransform() const {
    // Null when the object's transform is not a RectTransform; placement and layout then leave the
    // canvas alone.
    return dynamic_cast<RectTransform*>(&transform());
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    return Enabled();
}

void Canvas::OnEnable() {
    std::vector<Canvas*>& list = Enabled();
    // Keeps a canvas in the list once, so a layout pass handles it once.
    if (std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
    EnsureLayoutHook();
}

void Canvas::OnDisable() {
    std::vector<Canvas*>& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::Place() {
    RectTransform* rect = rectTransform();
    if (rect == nullptr)
        return;
    const RenderMode mode = effectiveRenderMode();
    if (mode == RenderMode::WorldSpace)
        return;
    const float s = _scaleFactor;
    if (mode == RenderMode::ScreenSpaceOverlay) {
        const float width = static_cast<float>(Screen::width());
        const float height = static_cast<float>(Screen::height());
        rect->SetPivot(Vector2(0.5f, 0.5f));
        // Dividing the size by s and scaling by s cancel out, so the rect still covers the screen:
        // 1920 by 1080 with s = 2 gives a 960 by 540 rect scaled by 2, while its children appear
        // twice as large.
        rect->SetSizeDelta(Vector2(width / s, height / s));
        rect->SetLocalScale(Vector3(s, s, s));
        rect->SetRotation(Quaternion::identity);
        rect->SetPosition(Vector3(width * 0.5f, height * 0.5f, 0.0f));
        return;
    }
    // Camera space: one canvas unit (before scaling) per pixel of the camera's rectangle at the plane.
    const Camera& camera = _worldCamera.Get();
    const Rect pixels = camera.pixelRect();
    const float distance = _planeDistance;
    // The orthographic size is half the view's height. In perspective the height grows with the
    // distance: a field of view of 90 degrees at distance 100 gives 2 * 100 * tan(45) = 200 units.
    const float viewHeight = camera.orthographic()
                                 ? 2.0f * camera.orthographicSize()
                                 : 2.0f * distance * std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    // A camera rectangle without height gives a scale of 0 in place of a division by zero.
    const float unitsPerPixel = pixels.height > 0.0f ? viewHeight / pixels.height : 0.0f;
    const Vector3 centre = camera.ScreenToWorldPoint(Vector3(pixels.center().x, pixels.center().y, distance));
    rect->SetPivot(Vector2(0.5f, 0.5f));
    rect->SetSizeDelta(Vector2(pixels.width / s, pixels.height / s));
    // With 200 units over 1000 pixels and s = 2, the scale is 0.2 * 2 = 0.4, and the rect of
    // height 500 spans the 200 units again.
    const float scale = unitsPerPixel * s;
    rect->SetLocalScale(Vector3(scale, scale, scale));
    rect->SetRotation(camera.transform().rotation());
    rect->SetPosition(centre);
}

void Canvas::ForceUpdateCanvases() {
    // A snapshot: layout callbacks may enable or disable canvases.
    std::vector<Ref<Canvas>> canvases;
    for (Canvas* canvas : Enabled())
        canvases.emplace_back(canvas);
    for (const Ref<Canvas>& ref : canvases) {
        Canvas* canvas = ref.TryGet();
        // Tested at each turn, since rebuilding an earlier canvas may have destroyed, disabled or
        // reparented this one. A canvas enabled during the pass is not in the snapshot and waits
        // for the next pass.
        if (canvas == nullptr || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas())
            continue;
        // The scaler must come before Place, which reads the factor it sets; the other way round,
        // placement would lag a pass behind a change of screen size.
        if (Ref<CanvasScaler> scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
            scaler->Handle(*canvas);
        canvas->Place();
        if (RectTransform* rect = canvas->rectTransform())
            LayoutRebuilder::Rebuild(*rect);
    }
}

} // namespace engine
