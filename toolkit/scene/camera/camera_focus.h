/*
 * Declares two behaviours that move cameras in different ways: one acts when it is called, the
 * other on each late update while it has a target. Focus entries are edited in place through
 * ListFocus and looked up by name at the time of the call, so a change takes effect with the next
 * request. The follow camera's public fields can likewise be changed at any time and are read on
 * its next update.
 */
#pragma once
// CameraFocus places a camera so that a sphere around a named focus point just fills its vertical
// field of view; CameraFollow is a follow camera on its own scene object with fixed angles and an
// eased distance, one current instance.

#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

#include <string>
#include <vector>

namespace Kestrov::Utilities {

class CameraFocus : public engine::Behaviour {
public:
    // One named point with a radius around it. The position comes from a transform or a local
    // offset, the radius from renderers or a set value.
    class FocusInfo {
    public:
        static void Reflect(engine::TypeBuilder<FocusInfo>& type);

        const std::string& Name() const noexcept { return _name; }
        void SetName(std::string value) { _name = std::move(value); }
        const engine::Vector3& LocalFocusPosition() const noexcept { return _localFocusPosition; }
        void SetLocalFocusPosition(const engine::Vector3& value) noexcept { _localFocusPosition = value; }
        bool UseEncapsulatingRenderer() const noexcept { return _useEncapsulatingRenderer; }
        void SetUseEncapsulatingRenderer(bool value) noexcept { _useEncapsulatingRenderer = value; }
        // Half the diagonal of the live renderers' merged bounds when asked to and there is one, else
        // the set radius.
        float sphericalAreaRadius() const;
        void SetSphericalAreaRadius(float value) noexcept { _sphericalAreaRadius = value; }
        // Gives out the list itself for editing; dead references in it are tolerated and skipped.
        std::vector<engine::Ref<engine::Renderer>>& EncapsulatingRenderer() noexcept { return _encapsulatingRenderer; }
        engine::Vector3 GetGlobalFocusPosition(const engine::Transform& referenceTransform) const;

        // When set and alive, its position replaces the local focus position.
        engine::Ref<engine::Transform> focusTransform;

    private:
        // New entries share this name, so entries that are to be told apart need names of their
        // own.
        std::string _name = "Focus Point";
        engine::Vector3 _localFocusPosition;
        float _sphericalAreaRadius = 5.0f;
        bool _useEncapsulatingRenderer = false;
        std::vector<engine::Ref<engine::Renderer>> _encapsulatingRenderer;
    };

    static void Reflect(engine::TypeBuilder<CameraFocus>& type);

    // Not const, because it clears a reference whose camera has been destroyed.
    engine::Ref<engine::Camera> ActiveCamera();
    void SetActiveCamera(const engine::Ref<engine::Camera>& camera) { _activeCamera = camera; }

    // Returns false for an unknown name, with cameraPosition set to zero.
    bool GetCameraFocus(const engine::Vector3& cameraForward, float cameraFov, const std::string& focusName,
                        engine::Vector3& cameraPosition) const;
    bool GetCameraFocus(const engine::Ref<engine::Camera>& cam, const std::string& focusName,
                        engine::Vector3& cameraPosition) const;
    void ApplyFocusTo(const engine::Ref<engine::Camera>& cam, const std::string& focusName);
    void ApplyFocusToActiveCamera(const std::string& focusName);
    bool GetFocusPosition(const std::string& focusName, engine::Vector3& focusPosition) const;

    // Adding or removing entries through this reference invalidates pointers to them.
    std::vector<FocusInfo>& ListFocus() noexcept { return _listFocus; }

protected:
    void OnValidate() override;

private:
    const FocusInfo* Find(const std::string& focusName) const;

    engine::Ref<engine::Camera> _activeCamera;
    std::vector<FocusInfo> _listFocus;
};

class CameraFollow : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CameraFollow>& type);

    // Empty when no component is current or the current one has been destroyed.
    static engine::Ref<CameraFollow> Instance();
    void SetTrackingAngleX(float newX) noexcept { trackingAngle.x = newX; }
    void SetTrackingAngleY(float newY) noexcept { trackingAngle.y = newY; }
    void SetTrackingAngleZ(float newZ) noexcept { trackingAngle.z = newZ; }
    float CurrentTrackingDistance() const noexcept { return currentTrackingDistance; }

    // Forgets the current component; one that is already enabled becomes current again only
    // through another OnEnable.
    static void ResetStatics();

    engine::Ref<engine::Transform> trackingTransform;
    // Euler angles applied to this object as they are, without easing; only the distance is eased.
    engine::Vector3 trackingAngle;
    float trackingDistance = 10.0f;
    // Share of the remaining distance closed per second, scaled by frame time: at 10, a frame of
    // 0.1 s or longer closes it all.
    float trackingChangeFactor = 10.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The eased distance actually in use, which moves toward trackingDistance and is set to it on
    // enabling.
    float currentTrackingDistance = 10.0f;
};

} // namespace Kestrov::Utilities
