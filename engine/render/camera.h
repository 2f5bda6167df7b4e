#pragma once
// Camera: a view of the world, orthographic or perspective, placed by its scene object's transform
// and drawn into a rectangle of the screen.
//
// Spaces (left-handed, Y up, Z forward, as the rest of the engine):
// - camera space: the camera's transform without its scale; x right, y up, z the distance in front.
// - viewport space: (0, 0) at the bottom-left of the camera's rectangle, (1, 1) at its top-right.
// - screen space: pixels from the bottom-left of the screen (Screen::width/height).
// In every point the z is the camera-space depth in world units, so ScreenToWorldPoint(x, y, d) is
// the point d units in front of the camera under (x, y), and WorldToScreenPoint gives that depth back.
//
// Choices:
// - The conversions are written directly in camera space (not through the 4x4 projection), so each
//   is the exact algebraic inverse of its partner; projectionMatrix() is the same projection for
//   drawing (Matrix4x4::Ortho / Perspective, clip z in [-1, 1]).
// - aspect() follows the pixel rectangle (width / height) until SetAspect; ResetAspect follows it
//   again. The viewport rectangle is clipped to [0, 1] for the pixel rectangle.
// - The transform's scale does not scale the view (worldToCameraMatrix is the inverse of position
//   and rotation only).
// - A point at depth 0 of a perspective camera is the camera's position; a world point on the
//   camera's plane gives non-finite viewport x and y, as the divide does. Nothing throws: the Parts
//   convert every frame from settings they change freely (a negative orthographic size mirrors).
// - Camera::main() is the first enabled camera (in order of enabling) whose scene object is tagged
//   "MainCamera"; allCameras() lists the enabled cameras in order of enabling. The list is filled by
//   OnEnable and emptied by OnDisable, so it ends with the world.

#include "engine/base/event.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RenderTexture;
class Shader;

class Camera : public Behaviour {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    Camera();
    ~Camera() override;

    static void Reflect(TypeBuilder<Camera>& type);

    // The enabled camera tagged "MainCamera"; unset when there is none.
    static Ref<Camera> main();
    // The enabled cameras, in order of enabling.
    static std::vector<Ref<Camera>> allCameras();
    static int allCamerasCount() noexcept;

    bool orthographic() const noexcept { return _orthographic; }
    void SetOrthographic(bool value) noexcept { _orthographic = value; }
    // Half the view's height in world units (orthographic).
    float orthographicSize() const noexcept { return _orthographicSize; }
    void SetOrthographicSize(float value) noexcept { _orthographicSize = value; }
    // The vertical field of view in degrees (perspective).
    float fieldOfView() const noexcept { return _fieldOfView; }
    void SetFieldOfView(float value) noexcept { _fieldOfView = value; }
    float nearClipPlane() const noexcept { return _nearClipPlane; }
    void SetNearClipPlane(float value) noexcept { _nearClipPlane = value; }
    float farClipPlane() const noexcept { return _farClipPlane; }
    void SetFarClipPlane(float value) noexcept { _farClipPlane = value; }
    // Cameras draw in order of depth, lowest first.
    float depth() const noexcept { return _depth; }
    void SetDepth(float value) noexcept { _depth = value; }
    // Layers drawn (bit n for layer n).
    int cullingMask() const noexcept { return _cullingMask; }
    void SetCullingMask(int value) noexcept { _cullingMask = value; }
    const Color& backgroundColor() const noexcept { return _backgroundColor; }
    void SetBackgroundColor(const Color& value) noexcept { _backgroundColor = value; }
    // The viewport rectangle in normalised screen coordinates.
    const Rect& rect() const noexcept { return _rect; }
    void SetRect(const Rect& value) noexcept { _rect = value; }

    // Width / height: of the pixel rectangle, or the value set.
    float aspect() const;
    void SetAspect(float value) noexcept { _aspect = value; }
    void ResetAspect() noexcept { _aspect.reset(); }

    // The viewport rectangle on the screen, in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // World to camera space (inverse of the transform's position and rotation).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // A ray from the near plane through the point (z ignored): along the camera's forward axis when
    // orthographic, away from the camera's position when perspective.
    Ray ViewportPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;

    // Rendering (camera_rendering.h): the texture it draws into instead of the screen (unset: the
    // screen), the display it draws to, and a replacement shader with its tag.
    const Ref<RenderTexture>& targetTexture() const noexcept { return _targetTexture; }
    void SetTargetTexture(const Ref<RenderTexture>& texture) { _targetTexture = texture; }
    int targetDisplay() const noexcept { return _targetDisplay; }
    void SetTargetDisplay(int value) noexcept { _targetDisplay = value; }
    void SetReplacementShader(const Ref<Shader>& shader, std::string tag);
    void ResetReplacementShader();
    const Ref<Shader>& replacementShader() const noexcept { return _replacementShader; }
    const std::string& replacementTag() const noexcept { return _replacementTag; }
    // Renders this camera once now, enabled or not.
    void Render();
    // Class-wide hooks, run for every camera that renders: before it culls, before it renders, after.
    static inline Signal<Camera&> onPreCull;
    static inline Signal<Camera&> onPreRender;
    static inline Signal<Camera&> onPostRender;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view's width and height at a camera-space depth.
    Vector2 HalfExtentsAt(float depth) const;
    Vector3 CameraToViewport(const Vector3& local) const;
    Vector3 ViewportToCamera(const Vector3& viewport) const;

    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    float _depth = 0.0f;
    int _cullingMask = -1;
    Color _backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    Rect _rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::optional<float> _aspect;
    Ref<RenderTexture> _targetTexture;
    int _targetDisplay = 0;
    Ref<Shader> _replacementShader;
    std::string _replacementTag;
};

} // namespace engine
