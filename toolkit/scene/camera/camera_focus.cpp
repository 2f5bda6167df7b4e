/*
 * Computes camera positions from named focus entries and drives a follow camera late in the frame.
 * A focus request looks up its entry by name, takes a radius and a world position from it, and
 * backs away from that position against the camera's forward vector; the camera's rotation is left
 * alone. The follow part keeps its current component in one static reference, which enabling takes
 * over and disabling gives up. References to destroyed objects are dropped when they are next
 * asked for.
 */
#include "toolkit/scene/camera/camera_focus.h"

#include "engine/math/bounds.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Kestrov::Utilities {

namespace {
engine::Ref<CameraFollow>& FollowInstance() {
    // A function-local static is built on first use, so it does not depend on the initialization
    // order of other files.
    static engine::Ref<CameraFollow> instance;
    return instance;
}
} // namespace

void CameraFocus::FocusInfo::Reflect(engine::TypeBuilder<FocusInfo>& type) {
    type.Field("_name", &FocusInfo::_name)
        .Field("_localFocusPosition", &FocusInfo::_localFocusPosition)
        .Field("focusTransform", &FocusInfo::focusTransform)
        .Field("_sphericalAreaRadius", &FocusInfo::_sphericalAreaRadius)
        .Field("_useEncapsulatingRenderer", &FocusInfo::_useEncapsulatingRenderer)
        .Field("_encapsulatingRenderer", &FocusInfo::_encapsulatingRenderer);
}

float CameraFocus::FocusInfo::sphericalAreaRadius() const {
    if (_useEncapsulatingRenderer) {
        // Starts empty so that the first live renderer seeds the box. Starting from a default box
        // would pull the origin into the bounds.
        std::optional<engine::Bounds> merged;
        for (const auto& renderer : _encapsulatingRenderer) {
            if (!renderer)
                continue;
            if (merged) {
                merged->Encapsulate(renderer->bounds());
            } else {
                merged = renderer->bounds();
            }
        }
        if (merged)
            return merged->extents.magnitude();
    }
    return _sphericalAreaRadius;
}

engine::Vector3 CameraFocus::FocusInfo::GetGlobalFocusPosition(const engine::Transform& referenceTransform) const {
    // A live focusTransform overrides the local position; without one, the local position is
    // carried along by the reference transform.
    if (focusTransform)
        return focusTransform->position();
    return referenceTransform.TransformPoint(_localFocusPosition);
}

void CameraFocus::Reflect(engine::TypeBuilder<CameraFocus>& type) {
    type.Base<engine::Behaviour>()
        .Field("_activeCamera", &CameraFocus::_activeCamera)
        .Field("_listFocus", &CameraFocus::_listFocus)
        .Method("ApplyFocusToActiveCamera", &CameraFocus::ApplyFocusToActiveCamera);
}

engine::Ref<engine::Camera> CameraFocus::ActiveCamera() {
    if (_activeCamera.IsSet() && !_activeCamera.IsAlive())
        _activeCamera.Reset();
    return _activeCamera;
}

// Names are compared exactly and the first match in list order wins. The pointer goes into
// _listFocus, so it must not be kept across a change to that list.
const CameraFocus::FocusInfo* CameraFocus::Find(const std::string& focusName) const {
    for (const FocusInfo& entry : _listFocus) {
        if (entry.Name() == focusName)
            return &entry;
    }
    return nullptr;
}

bool CameraFocus::GetCameraFocus(const engine::Vector3& cameraForward, float cameraFov, const std::string& focusName,
                                 engine::Vector3& cameraPosition) const {
    cameraPosition = engine::Vector3(0.0f, 0.0f, 0.0f);
    const FocusInfo* entry = Find(focusName);
    if (entry == nullptr)
        return false;
    // The sphere touches the edge of the view cone where its radius meets that edge at a right
    // angle, so the distance is radius / sin(half angle): radius 5 at 60 degrees gives 10. A
    // tangent would give 8.66 and cut off the sphere's rim. The constant converts degrees to
    // radians, and cameraForward must have unit length for the distance to hold.
    const float distance = entry->sphericalAreaRadius() / std::sin(cameraFov * 0.5f * 0.017453292f);
    cameraPosition = entry->GetGlobalFocusPosition(transform()) - cameraForward * distance;
    return true;
}

bool CameraFocus::GetCameraFocus(const engine::Ref<engine::Camera>& cam, const std::string& focusName,
                                 engine::Vector3& cameraPosition) const {
    // Without a camera the output keeps its old value, whereas an unknown name sets it to zero in
    // the other overload.
    if (!cam)
        return false;
    return GetCameraFocus(cam->transform().forward(), cam->fieldOfView(), focusName, cameraPosition);
}

void CameraFocus::ApplyFocusTo(const engine::Ref<engine::Camera>& cam, const std::string& focusName) {
    engine::Vector3 position;
    if (cam && GetCameraFocus(cam, focusName, position))
        cam->transform().SetPosition(position);
}

void CameraFocus::ApplyFocusToActiveCamera(const std::string& focusName) {
    ApplyFocusTo(ActiveCamera(), focusName);
}

// On an unknown name focusPosition is left as the caller passed it.
bool CameraFocus::GetFocusPosition(const std::string& focusName, engine::Vector3& focusPosition) const {
    const FocusInfo* entry = Find(focusName);
    if (entry == nullptr)
        return false;
    focusPosition = entry->GetGlobalFocusPosition(transform());
    return true;
}

void CameraFocus::OnValidate() {
    // Fills in the camera on the same scene object while editing, but keeps one that is already
    // set and alive.
    if (!engine::PlayMode::IsPlaying() && !ActiveCamera())
        _activeCamera = GetComponent<engine::Camera>();
}

void CameraFollow::Reflect(engine::TypeBuilder<CameraFollow>& type) {
    type.Base<engine::Behaviour>()
        .Field("trackingTransform", &CameraFollow::trackingTransform)
        .Field("trackingAngle", &CameraFollow::trackingAngle)
        .Field("trackingDistance", &CameraFollow::trackingDistance)
        .Field("trackingChangeFactor", &CameraFollow::trackingChangeFactor)
        .Method("SetTrackingAngleX", &CameraFollow::SetTrackingAngleX)
        .Method("SetTrackingAngleY", &CameraFollow::SetTrackingAngleY)
        .Method("SetTrackingAngleZ", &CameraFollow::SetTrackingAngleZ);
}

engine::Ref<CameraFollow> CameraFollow::Instance() {
    if (FollowInstance().IsSet() && !FollowInstance().IsAlive())
        FollowInstance().Reset();
    return FollowInstance();
}

void CameraFollow::ResetStatics() {
    FollowInstance().Reset();
}

void CameraFollow::OnEnable() {
    // The component enabled last becomes the current one. Taking over trackingDistance here means
    // that it starts at its full distance instead of easing toward it.
    FollowInstance() = engine::Ref<CameraFollow>(this);
    currentTrackingDistance = trackingDistance;
}

void CameraFollow::OnDisable() {
    // Another component may have taken over since, and its reference must survive this one being
    // disabled.
    if (FollowInstance() == engine::Ref<CameraFollow>(this))
        FollowInstance().Reset();
}

void CameraFollow::LateUpdate() {
    if (!trackingTransform) {
        // Without a live target the object stays where it last was, and the dead reference is let
        // go.
        trackingTransform.Reset();
        return;
    }
    // The rotation comes first because the next line reads forward(), which depends on it. With
    // zero angles, a target at the origin and distance 10, the object lands at (0, 0, -10).
    transform().SetEulerAngles(trackingAngle);
    transform().SetPosition(trackingTransform->position() - transform().forward() * currentTrackingDistance);
    // Eases after placing, so a new trackingDistance shows in the position one frame later. The
    // clamp to 1 keeps a long frame from overshooting the wanted distance.
    currentTrackingDistance += (trackingDistance - currentTrackingDistance) *
                               std::clamp(trackingChangeFactor * engine::Time::deltaTime(), 0.0f, 1.0f);
}

} // namespace Kestrov::Utilities
