/*
 * Turns pointer input into camera zoom and object movement, and turns billboards before they are
 * drawn. Zoom and drag calls only store a pending amount or velocity, which the next Update
 * applies; a later call replaces an earlier one instead of adding to it. Billboards work without
 * Update: a subscription held between enabling and disabling calls them back for each camera that
 * is about to render them.
 */
#include "toolkit/scene/camera/camera_input.h"

#include "engine/input/screen.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera_rendering.h"
#include "engine/render/renderer.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kestrov::Utilities {

using engine::Vector3;

// TouchesToCameraZoom

void TouchesToCameraZoom::Reflect(engine::TypeBuilder<TouchesToCameraZoom>& type) {
    using Z = TouchesToCameraZoom;
    // The cast picks the single-distance overload of Zoom, so the pinch overload is not registered
    // here.
    type.Base<engine::Behaviour>()
        .Field("cam", &Z::cam)
        .Field("zoomFactor", &Z::zoomFactor)
        .Field("maxFOV", &Z::maxFOV)
        .Field("maxOrthoSize", &Z::maxOrthoSize)
        .Field("minOrthoSize", &Z::minOrthoSize)
        .Field("onOrthoSizeChanged", &Z::onOrthoSizeChanged)
        .Field("onFOVChanged", &Z::onFOVChanged)
        .Method("Zoom", static_cast<void (Z::*)(float)>(&Z::Zoom))
        .Method("ZoomInverse", &Z::ZoomInverse)
        .Method("ZoomNormalized", &Z::ZoomNormalized)
        .Method("ZoomNormalizedInverse", &Z::ZoomNormalizedInverse);
}

engine::Ref<engine::Camera> TouchesToCameraZoom::CameraComponent() {
    // Falls back to the camera on the same scene object and remembers it, also when the earlier
    // camera is gone.
    if (!cam)
        cam = GetComponent<engine::Camera>();
    return cam;
}

void TouchesToCameraZoom::Zoom(engine::Vector2 from1, engine::Vector2 to1, engine::Vector2 from2, engine::Vector2 to2) {
    // Fingers moving apart give a negative amount, which narrows the view. On a screen 1000 pixels
    // high, going from 200 to 300 pixels apart gives -0.1, so at factor 1 a 60 degree view becomes
    // 54. Dividing by the height makes the gesture independent of resolution.
    zoomAmount = ((from1 - from2).magnitude() - (to1 - to2).magnitude()) / static_cast<float>(engine::Screen::height());
}

void TouchesToCameraZoom::Zoom(float distance) {
    zoomAmount = distance / static_cast<float>(engine::Screen::height());
}

void TouchesToCameraZoom::ZoomInverse(float distance) {
    zoomAmount = -distance / static_cast<float>(engine::Screen::height());
}

void TouchesToCameraZoom::Update() {
    if (zoomAmount == 0.0f)
        return;
    // The limits are public fields that can change at any time, so they are brought into range
    // before each use.
    zoomFactor = std::max(zoomFactor, 0.0f);
    maxFOV = std::clamp(maxFOV, -1.0f, 180.0f);
    maxOrthoSize = std::max(maxOrthoSize, -1.0f);
    if (const engine::Ref<engine::Camera> camera = CameraComponent()) {
        const float fov = camera->fieldOfView();
        // The step is proportional to the current angle, so equal amounts feel alike at wide and
        // narrow views. The result is held at 1 degree or more before the maximum is applied.
        float newFov = std::max(fov + zoomAmount * zoomFactor * fov, 1.0f);
        // Zero or a negative maximum means no upper limit.
        if (maxFOV > 0.0f)
            newFov = std::min(newFov, maxFOV);
        camera->SetFieldOfView(newFov);
        onFOVChanged.Invoke(newFov);
        const float size = camera->orthographicSize();
        // Sizes below 2 step as if they were 2, so a size at or near zero can still grow: from 0,
        // an amount of 0.1 at factor 1 gives 0.2.
        float newSize = std::max(size + zoomAmount * zoomFactor * std::max(size, 2.0f), minOrthoSize);
        if (maxOrthoSize > 0.0f)
            newSize = std::min(newSize, maxOrthoSize);
        camera->SetOrthographicSize(newSize);
        onOrthoSizeChanged.Invoke(newSize);
    }
    // Cleared even when no camera was found, so an old gesture is not applied once one appears. An
    // amount set by a listener during the events above is dropped too.
    zoomAmount = 0.0f;
}

void TouchesToCameraZoom::OnValidate() {
    // Keeps the minimum at or below the maximum by exchanging them instead of discarding either
    // value.
    if (minOrthoSize > maxOrthoSize)
        std::swap(minOrthoSize, maxOrthoSize);
}

// ScreenToTranslation

void ScreenToTranslation::Reflect(engine::TypeBuilder<ScreenToTranslation>& type) {
    using S = ScreenToTranslation;
    type.Base<engine::Behaviour>()
        .Field("cam", &S::cam)
        .Field("_pivot", &S::_pivot)
        .Field("velocityDecayFactor", &S::velocityDecayFactor)
        .Field("_transformSpace", &S::_transformSpace)
        .Method("ResetVelocity", &S::ResetVelocity);
}

engine::Ref<engine::Transform> ScreenToTranslation::pivot() {
    // An unset or destroyed pivot falls back to this object's own transform, so callers can use
    // the result without a check.
    if (!_pivot)
        _pivot = &transform();
    return _pivot;
}

void ScreenToTranslation::SetPivot(const engine::Ref<engine::Transform>& value) {
    _pivot = value ? value : engine::Ref<engine::Transform>(&transform());
}

void ScreenToTranslation::Translate(engine::Vector2 screenStartPos, engine::Vector2 screenEndPos) {
    engine::Camera* camera = cam.TryGet();
    // Without a camera the velocity keeps its previous value.
    if (camera == nullptr)
        return;
    const engine::Transform& eye = camera->transform();
    const Vector3 forward = eye.forward();
    // Distance of the pivot along the view axis. It sets how much world space a pixel covers in a
    // perspective view, so the pivot's depth makes the object keep pace with the pointer. A pivot
    // behind the camera uses the near clip distance.
    const float depth = std::max(Vector3::Dot(pivot()->position() - eye.position(), forward), camera->nearClipPlane());
    const Vector3 start = camera->ScreenToWorldPoint(Vector3(screenStartPos.x, screenStartPos.y, depth));
    const Vector3 end = camera->ScreenToWorldPoint(Vector3(screenEndPos.x, screenEndPos.y, depth));
    const Vector3 unitForward = forward.magnitude() > 1e-5f ? forward / forward.magnitude() : Vector3(0, 0, 0);
    bool onPlane = true;
    Vector3 point, normal;
    switch (_transformSpace) {
    case TransformNormal::SelfNormal: {
        // The plane goes through the pivot, at right angles to its up axis, and so tilts with it.
        point = pivot()->position();
        const Vector3 up = pivot()->up();
        normal = up.magnitude() > 1e-5f ? up / up.magnitude() : Vector3(0, 0, 0);
        break;
    }
    case TransformNormal::WorldNormal:
        // The world plane y = 0, whatever the pivot's height or rotation.
        point = Vector3(0, 0, 0);
        normal = Vector3(0, 1, 0);
        break;
    default:
        // No plane: the movement stays at a constant depth in front of the camera.
        onPlane = false;
        break;
    }
    const auto project = [&](const Vector3& p) {
        if (!onPlane)
            return p;
        const float facing = Vector3::Dot(normal, unitForward);
        const float tolerance = std::max(1e-6f * std::abs(facing), 8.0f * std::numeric_limits<float>::denorm_min());
        // Distance to travel along the view direction until the point meets the plane. Looking
        // straight down at y = 0 from a point at y = 2, facing is -1 and k is (0 - 2) / -1 = 2. A
        // view running exactly along the plane has facing 0; k is then 0, which avoids dividing by
        // zero and leaves the point in place.
        const float k =
            std::abs(facing) < tolerance ? 0.0f : (Vector3::Dot(point, normal) - Vector3::Dot(p, normal)) / facing;
        return p + unitForward * k;
    };
    // A displacement for one Update, not a speed per second.
    velocity = project(end) - project(start);
}

void ScreenToTranslation::TranslateInverse(engine::Vector2 screenStartPos, engine::Vector2 screenEndPos) {
    Translate(screenStartPos, screenEndPos);
    velocity = velocity * -1.0f;
}

void ScreenToTranslation::Update() {
    transform().Translate(velocity, engine::Space::Self);
    // Decay comes after the move, so even with no decay factor a drag is applied once in full
    // before it is cleared.
    if (velocityDecayFactor <= 0.0f) {
        ResetVelocity();
    } else {
        // The clamp lets a long frame stop the glide at most, not reverse it. A factor of 5 over
        // 1/60 s keeps about 0.917 of the velocity.
        velocity = velocity * (1.0f - std::clamp(velocityDecayFactor * engine::Time::deltaTime(), 0.0f, 1.0f));
    }
}

void ScreenToTranslation::OnValidate() {
    (void)pivot();
}

// BillboardRendering

void BillboardRendering::Reflect(engine::TypeBuilder<BillboardRendering>& type) {
    type.Base<engine::Behaviour>()
        .Field("reverse", &BillboardRendering::reverse)
        .Field("lookAtCamera", &BillboardRendering::lookAtCamera)
        .Attr(engine::Tooltip{"Look at camera instead of matching camera's forward vector."});
}

void BillboardRendering::OnEnable() {
    engine::CameraRendering::Install();
    const engine::Ref<engine::Renderer> renderer = GetComponent<engine::Renderer>();
    // The renderer is looked up on enabling only, so one added later has no effect until this
    // component is enabled again.
    if (!renderer)
        return;
    // The callback holds a reference that it checks before use, since it may outlive this object.
    // Storing the subscription lets OnDisable end it.
    _willRender =
        renderer->willRenderObject().Subscribe([self = engine::Ref<BillboardRendering>(this)](engine::Camera& camera) {
            if (self)
                self->FaceCamera(camera);
        });
}

void BillboardRendering::OnDisable() {
    _willRender.Reset();
}

void BillboardRendering::FaceCamera(const engine::Camera& camera) {
    const engine::Transform& eye = camera.transform();
    // The object's forward axis is made to point back at the camera. Matching the view direction
    // keeps all such billboards parallel, while look-at mode aims each one at the camera's
    // position.
    Vector3 direction = lookAtCamera ? eye.position() - transform().position() : eye.forward() * -1.0f;
    if (reverse)
        direction = direction * -1.0f;
    // Using the camera's up vector makes the object roll with the camera. The rotation stays as
    // the last camera left it.
    transform().SetRotation(engine::Quaternion::LookRotation(direction, eye.up()));
}

} // namespace Kestrov::Utilities
