#pragma once
// CameraControl: keeps the orthographic camera inside the current camera area, and slides it when
// the level switches areas. A switch leaves an offset that brings the camera back to where it was
// for that frame; the offset then shrinks at the switch speed in real time, so the slide runs while
// the game is paused. The camera is placed late in the frame, after all other per-frame work.

#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/common/singleton_object.h"

namespace engine {
class Camera;
}

namespace Velmont::Stockvale {

class CameraArea;

class CameraControl : public SingletonObject<CameraControl> {
public:
    static void Reflect(engine::TypeBuilder<CameraControl>& type);

    const engine::Ref<engine::Camera>& CurrentCamera() const noexcept { return _currentCamera; }
    void SetCurrentCamera(engine::Ref<engine::Camera> value) { _currentCamera = std::move(value); }
    const engine::Ref<CameraArea>& GameplayArea() const noexcept { return _gameplayArea; }
    void SetGameplayArea(engine::Ref<CameraArea> value) { _gameplayArea = std::move(value); }
    const engine::Ref<CameraArea>& SortArea() const noexcept { return _sortArea; }
    void SetSortArea(engine::Ref<CameraArea> value) { _sortArea = std::move(value); }
    const engine::Vector3& CameraOffset() const noexcept { return _cameraOffset; }
    void SetCameraOffset(const engine::Vector3& value) noexcept { _cameraOffset = value; }
    float CameraSwitchSpeed() const noexcept { return _cameraSwitchSpeed; }
    // Clamped to 0 or more.
    void SetCameraSwitchSpeed(float value);
    const engine::Ref<CameraArea>& CurrentArea() const noexcept { return _currentArea; }
    // Switches areas (see the header comment); nothing for the current one.
    void SetCurrentArea(engine::Ref<CameraArea> value);
    const engine::Vector3& LookAtPosition() const noexcept { return _lookAtPosition; }
    void SetLookAtPosition(const engine::Vector3& value) noexcept { _lookAtPosition = value; }
    const engine::Vector3& Offset() const noexcept { return _offset; }
    void SetOffset(const engine::Vector3& value) noexcept { _offset = value; }

    // The camera's half-extents (orthographic size × aspect, orthographic size, 0); zero without one.
    engine::Vector3 CameraExtends() const;
    engine::Vector3 CurrentLookAtPosition() const { return _lookAtPosition + _cameraOffset + _offset; }

    void SwitchToGameplayArea() { SetCurrentArea(_gameplayArea); }
    void SwitchToSortArea() { SetCurrentArea(_sortArea); }
    // To the sort area from the gameplay area, otherwise to the gameplay area.
    void ToggleArea();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnValidate() override;

private:
    void ClampLookAt();

    engine::Ref<engine::Camera> _currentCamera;
    engine::Ref<CameraArea> _gameplayArea;
    engine::Ref<CameraArea> _sortArea;
    engine::Vector3 _cameraOffset = engine::Vector3(0.0f, 0.0f, -5.0f);
    float _cameraSwitchSpeed = 5.0f;
    engine::Ref<CameraArea> _currentArea;
    engine::Vector3 _lookAtPosition;
    engine::Vector3 _offset;
};

} // namespace Velmont::Stockvale
