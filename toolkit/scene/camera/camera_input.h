#pragma once
// Camera input helpers bound to pointer events: TouchesToCameraZoom turns a pinch, a distance or a
// normalized amount into changes of a camera's field of view and orthographic size (within limits);
// ScreenToTranslation turns a screen drag into a world translation on a plane and moves its own scene
// object by it, gliding on with an optional decay; BillboardRendering turns its scene object toward
// each camera about to render its renderer.
//
// Choices:
// - ScreenToTranslation turns the screen points into world points at the pivot's distance in front
//   of the camera along the camera's forward axis (at least the near clip distance).

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "foundation/events/typed_events.h"

namespace Kestrov::Utilities {

class TouchesToCameraZoom : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TouchesToCameraZoom>& type);

    engine::Ref<engine::Camera> CameraComponent();
    void SetCameraComponent(const engine::Ref<engine::Camera>& camera) { cam = camera; }

    void Zoom(engine::Vector2 scrPos1FromPos, engine::Vector2 scrPos1ToPos, engine::Vector2 scrPos2FromPos,
              engine::Vector2 scrPos2ToPos);
    void Zoom(float distance);
    void ZoomInverse(float distance);
    void ZoomNormalized(float normalizedDistance) { zoomAmount = normalizedDistance; }
    void ZoomNormalizedInverse(float normalizedDistance) { zoomAmount = -normalizedDistance; }

    engine::Ref<engine::Camera> cam;
    float zoomFactor = 1.0f;
    float maxFOV = -1.0f;
    float maxOrthoSize = -1.0f;
    float minOrthoSize = 0.0f;
    FloatEvent onOrthoSizeChanged;
    FloatEvent onFOVChanged;

protected:
    void Update() override;
    void OnValidate() override;

private:
    float zoomAmount = 0.0f;
};

class ScreenToTranslation : public engine::Behaviour {
public:
    ENGINE_NESTED_ENUM(TransformNormal, SelfNormal = 0, WorldNormal = 1, Camera = 2)

    static void Reflect(engine::TypeBuilder<ScreenToTranslation>& type);

    engine::Ref<engine::Transform> pivot();
    void SetPivot(const engine::Ref<engine::Transform>& value);
    const engine::Vector3& Velocity() const noexcept { return velocity; }
    void SetVelocity(const engine::Vector3& value) noexcept { velocity = value; }
    TransformNormal transformSpace() const noexcept { return _transformSpace; }
    void SetTransformSpace(TransformNormal value) noexcept { _transformSpace = value; }
    void ResetVelocity() noexcept { velocity = engine::Vector3(0.0f, 0.0f, 0.0f); }

    void Translate(engine::Vector2 screenStartPos, engine::Vector2 screenEndPos);
    void TranslateInverse(engine::Vector2 screenStartPos, engine::Vector2 screenEndPos);

    engine::Ref<engine::Camera> cam;
    float velocityDecayFactor = 0.0f;

protected:
    void Update() override;
    void OnValidate() override;

private:
    engine::Ref<engine::Transform> _pivot;
    TransformNormal _transformSpace = TransformNormal::SelfNormal;
    engine::Vector3 velocity;
};

class BillboardRendering : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    static void Reflect(engine::TypeBuilder<BillboardRendering>& type);

    bool reverse = false;
    bool lookAtCamera = false;

    // Turns the scene object for a camera about to render it.
    void FaceCamera(const engine::Camera& camera);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription _willRender;
};

} // namespace Kestrov::Utilities
