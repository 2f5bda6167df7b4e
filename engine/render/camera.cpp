/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * World points are first moved into camera space, then scaled by the view's half extents at their
 * depth; the reverse path undoes the same steps. The pixel rectangle feeds both the screen
 * conversions and the default aspect, so a change to the screen or viewport rectangle shows up in
 * the next call without any cached state to refresh.
 */
#include "engine/render/camera.h"

#include "engine/assets/render_texture.h"
#include "engine/input/screen.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera_rendering.h"
#include "engine/runtime/static_reset.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Enabled cameras in order of enabling. A camera leaves it in OnDisable, which every destroy runs.
std::vector<Camera*>& Enabled() {
    // The pointers do not own their cameras; an entry is valid because OnDisable removes it before
    // the camera goes away.
    static std::vector<Camera*> cameras;
    return cameras;
}

void ResetCameras() {
    Enabled().clear();
}

// Dividing by 360 halves the angle and converts degrees to radians in one step: 60 degrees gives
// tan(30 degrees), about 0.577.
float HalfFovTangent(float fieldOfView) {
    return static_cast<float>(std::tan(static_cast<double>(fieldOfView) * (std::numbers::pi / 360.0)));
}

} // namespace

Camera::Camera() = default;
Camera::~Camera() = default;

// The aspect override, render target, display and replacement shader are not registered, so they
// are not reflected fields.
void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Base<Behaviour>()
        .Field("_orthographic", &Camera::_orthographic)
        .Field("_orthographicSize", &Camera::_orthographicSize)
        .Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_nearClipPlane", &Camera::_nearClipPlane)
        .Field("_farClipPlane", &Camera::_farClipPlane)
        .Field("_depth", &Camera::_depth)
        .Field("_cullingMask", &Camera::_cullingMask)
        .Field("_backgroundColor", &Camera::_backgroundColor)
        .Field("_rect", &Camera::_rect);
}

Ref<Camera> Camera::main() {
    for (Camera* camera : Enabled()) {
        if (camera->sceneObject().CompareTag(kMainCameraTag))
            return Ref<Camera>(camera);
    }
    return {};
}

// Returns a snapshot, so enabling or disabling cameras while walking the result does not disturb
// the iteration.
std::vector<Ref<Camera>> Camera::allCameras() {
    std::vector<Ref<Camera>> result;
    result.reserve(Enabled().size());
    for (Camera* camera : Enabled())
        result.emplace_back(camera);
    return result;
}

int Camera::allCamerasCount() noexcept {
    return static_cast<int>(Enabled().size());
}

void Camera::SetReplacementShader(const Ref<Shader>& shader, std::string tag) {
    _replacementShader = shader;
    _replacementTag = std::move(tag);
}

void Camera::ResetReplacementShader() {
    _replacementShader.Reset();
    _replacementTag.clear();
}

void Camera::Render() {
    CameraRendering::Render(*this);
}

// The search keeps one entry per camera. Re-enabling appends at the end, which can change which
// tagged camera main() finds first.
void Camera::OnEnable() {
    StaticResets::Add("engine.render.camera", &ResetCameras);
    std::vector<Camera*>& cameras = Enabled();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end())
        cameras.push_back(this);
}

void Camera::OnDisable() {
    std::vector<Camera*>& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

float Camera::aspect() const {
    if (_aspect)
        return *_aspect;
    const Rect pixels = pixelRect();
    return pixels.width / pixels.height;
}

// Clamps the edges, not the size, so a rectangle hanging off the screen shrinks: x 0.75 with width
// 0.5 on an 800 pixel screen covers 600 to 800.
Rect Camera::pixelRect() const {
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    const float xMin = std::clamp(_rect.xMin(), 0.0f, 1.0f);
    const float yMin = std::clamp(_rect.yMin(), 0.0f, 1.0f);
    const float xMax = std::clamp(_rect.xMax(), 0.0f, 1.0f);
    const float yMax = std::clamp(_rect.yMax(), 0.0f, 1.0f);
    return Rect::MinMaxRect(xMin * width, yMin * height, xMax * width, yMax * height);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The inverse of a rotation and a translation, written out so it stays exact.
    const Transform& t = transform();
    // Camera space is R⁻¹(p - t), which expands to R⁻¹p - R⁻¹t, so the last column holds the
    // negated, rotated position. An unrotated camera at z -10 gets m23 = 10, putting the world
    // origin at depth 10.
    const Quaternion inverse = Quaternion::Inverse(t.rotation());
    Matrix4x4 m = Matrix4x4::Rotate(inverse);
    const Vector3 moved = inverse * t.position();
    m.m03 = -moved.x;
    m.m13 = -moved.y;
    m.m23 = -moved.z;
    return m;
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (_orthographic) {
        const float h = _orthographicSize;
        return Matrix4x4::Ortho(-h * a, h * a, -h, h, _nearClipPlane, _farClipPlane);
    }
    return Matrix4x4::Perspective(_fieldOfView, a, _nearClipPlane, _farClipPlane);
}

// Orthographic extents ignore depth; perspective ones grow linearly with it and turn negative
// behind the camera. At 60 degrees and depth 10 the half height is about 5.77.
Vector2 Camera::HalfExtentsAt(float depth) const {
    const float halfHeight = _orthographic ? _orthographicSize : depth * HalfFovTangent(_fieldOfView);
    return {halfHeight * aspect(), halfHeight};
}

// Maps -half..half to 0..1: with a half width of 10, local x 5 becomes 0.75.
Vector3 Camera::CameraToViewport(const Vector3& local) const {
    const Vector2 half = HalfExtentsAt(local.z);
    return {(local.x / half.x + 1.0f) * 0.5f, (local.y / half.y + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToCamera(const Vector3& viewport) const {
    const Vector2 half = HalfExtentsAt(viewport.z);
    return {(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z};
}

// The position is subtracted before the inverse rotation; swapping the two would rotate about the
// world origin instead of the camera.
Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Transform& t = transform();
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (position - t.position());
    return CameraToViewport(local);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToCamera(position);
}

// Subtracting the rectangle's corner makes the result relative to this camera's view: in one
// starting at 400 and 400 wide, screen x 600 becomes 0.5.
Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    const Rect pixels = pixelRect();
    return {(position.x - pixels.x) / pixels.width, (position.y - pixels.y) / pixels.height, position.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    const Rect pixels = pixelRect();
    return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

// Perspective rays all pass through the camera's position, so the near-plane point minus that
// position gives the direction. This needs a non-zero near plane: at 0 both points coincide and
// the difference is zero.
Ray Camera::ViewportPointToRay(const Vector3& position) const {
    const Vector3 origin = ViewportToWorldPoint(Vector3(position.x, position.y, _nearClipPlane));
    if (_orthographic)
        return Ray(origin, transform().forward());
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

} // namespace engine
