/*
 * Places the camera at the sum of a look-at point, a fixed camera offset and a temporary slide
 * offset. Switching areas moves the look-at point at once and puts the difference into the slide
 * offset, which the late updates then work down to zero. While an area is alive the look-at point
 * is clamped again before each placement, so a point set from outside or a changed aspect still
 * ends up within the area's limits.
 */
#include "game/store_day/camera/camera_control.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/transform.h"
#include "game/store_day/camera/camera_area.h"

#include <algorithm>

namespace Velmont::Stockvale {

void CameraControl::Reflect(engine::TypeBuilder<CameraControl>& type) {
    type.Base<engine::Behaviour>()
        .Field("_currentCamera", &CameraControl::_currentCamera)
        .Field("_gameplayArea", &CameraControl::_gameplayArea)
        .Field("_sortArea", &CameraControl::_sortArea)
        .Field("_cameraOffset", &CameraControl::_cameraOffset)
        .Field("_cameraSwitchSpeed", &CameraControl::_cameraSwitchSpeed)
        .Field("_currentArea", &CameraControl::_currentArea)
        .Field("_lookAtPosition", &CameraControl::_lookAtPosition)
        .Field("_offset", &CameraControl::_offset);
}

void CameraControl::SetCameraSwitchSpeed(float value) {
    _cameraSwitchSpeed = std::max(value, 0.0f);
}

engine::Vector3 CameraControl::CameraExtends() const {
    const engine::Camera* camera = _currentCamera.TryGet();
    if (camera == nullptr)
        return engine::Vector3();
    const float size = camera->orthographicSize();
    return engine::Vector3(size * camera->aspect(), size, 0.0f);
}

void CameraControl::SetCurrentArea(engine::Ref<CameraArea> value) {
    if (value == _currentArea)
        return;
    // The first area has no earlier view to slide from, so the look-at point is left for the next
    // clamp.
    const bool oldWasEmpty = !_currentArea.IsAlive();
    _currentArea = std::move(value);
    if (!_currentCamera.IsAlive() || !_currentArea.IsAlive() || oldWasEmpty)
        return;
    const engine::Vector3 p = _currentArea->ClampWorldPosition(_currentArea->Center(), CameraExtends());
    // Taken before the look-at point changes, since it needs the old value: going from x 2 to x 10
    // gives -8, the sum is still 2, and at speed 5 the slide lasts 1.6 seconds.
    _offset = _lookAtPosition - p;
    _lookAtPosition = p;
}

void CameraControl::ToggleArea() {
    if (_currentArea == _gameplayArea)
        SwitchToSortArea();
    else
        SwitchToGameplayArea();
}

void CameraControl::ClampLookAt() {
    if (_currentArea.IsAlive())
        _lookAtPosition = _currentArea->ClampWorldPosition(_lookAtPosition, CameraExtends());
}

void CameraControl::Start() {
    SetCurrentArea(_gameplayArea);
    // Drops any offset left by the switch or by stored values, so the scene opens without a slide.
    _offset = engine::Vector3();
    ClampLookAt();
    if (engine::Camera* camera = _currentCamera.TryGet())
        camera->transform().SetPosition(CurrentLookAtPosition());
}

void CameraControl::LateUpdate() {
    ClampLookAt();
    if (engine::Camera* camera = _currentCamera.TryGet())
        camera->transform().SetPosition(CurrentLookAtPosition());
    // Shrunk after placing, so the frame of a switch still uses the full offset.
    _offset = engine::Vector3::MoveTowards(_offset, engine::Vector3(),
                                           _cameraSwitchSpeed * engine::Time::unscaledDeltaTime());
}

void CameraControl::OnValidate() {
    if (!_currentCamera.IsSet())
        _currentCamera = GetComponent<engine::Camera>();
}

} // namespace Velmont::Stockvale
