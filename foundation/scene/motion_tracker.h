#pragma once
// MotionTracker: watches a transform's world position and reports, each frame and each physics step,
// whether it moved by at least a threshold and by how much. Below the threshold the last reported
// position stays put, so a slow drift builds up and is reported in one step once it passes.
//
// Choices:
// - At most one per scene object. The registry maps the scene object's instance id to a Ref of the
//   tracker; it is filled when the tracker is enabled and emptied when it is disabled, under one
//   std::recursive_mutex. Lookups may come from any thread; the rest runs on the main thread. The
//   component lookup never touches the component, which the main thread may be freeing: it takes the
//   component's scene object from the engine's instance registry, which a component leaves before it
//   is freed. Tests reset the registry through engine::StaticResets.
// - The travel vector counts as changed when the squared distance to the previous one is at least
//   9.9999994e-11 (the engine's vector inequality), not when it is merely non-zero.
// - The nested event classes are scene events, as the typed events are, so their listeners are
//   stored with the scene.

#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/bool_events_group.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Kestrov::Utilities {

class MotionTracker : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    static constexpr float kDefaultMoveThreshold = 0.01f;

    class Vector3Event : public engine::SceneEvent<engine::Vector3> {};

    MotionTracker();
    ~MotionTracker() override;

    static void Reflect(engine::TypeBuilder<MotionTracker>& type);

    // The stored target; when it is not alive, this component's own transform is stored first.
    engine::Ref<engine::Transform> TargetTransform();
    void SetTargetTransform(engine::Ref<engine::Transform> value);
    float MoveThreshold() const noexcept { return _moveThreshold; }
    void SetMoveThreshold(float value) noexcept { _moveThreshold = value; }
    BoolEventsGroup& OnMoved() noexcept { return _onMoved; }
    bool IsMoved() const noexcept { return _isMoved; }

    // The displacement found at the last frame / physics step, zero when it found no movement.
    const engine::Vector3& TravelVector() const noexcept { return _travelVector; }
    const engine::Vector3& FixedTravelVector() const noexcept { return _fixedTravelVector; }
    // The target's position now against the last reported one, with the threshold test.
    engine::Vector3 TravelVectorImmediate();
    engine::Vector3 FixedTravelVectorImmediate();
    // The current position plus one more frame's travel (the current position when the last frame
    // time was 0).
    engine::Vector3 PredictedNextFramePosition() const;
    // Without immediate: from the last frame's state. With immediate: from the target's position now
    // and the engine's current frame time, without the threshold test.
    engine::Vector3 GetPredictedPosition(float time, bool immediate = false);

    static engine::Ref<MotionTracker> GetMotionTracker(const engine::Ref<engine::SceneObject>& sceneObject);
    // Unset when the component is not alive.
    static engine::Ref<MotionTracker> GetMotionTracker(const engine::Ref<engine::Component>& component);

    // Stored in this order after the target and the threshold.
    Vector3Event onPositionChanged;
    Vector3Event onVelocityChanged;
    Vector3Event onFixedPositionChanged;
    Vector3Event onFixedVelocityChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    static void Register(const engine::Ref<MotionTracker>& tracker);
    static void Deregister(const engine::Ref<MotionTracker>& tracker);

    engine::Ref<engine::Transform> _targetTransform;
    float _moveThreshold = kDefaultMoveThreshold;
    BoolEventsGroup _onMoved;

    engine::Vector3 _travelVector;
    engine::Vector3 _currentPosition;
    engine::Vector3 _lastPosition;
    engine::Vector3 _fixedTravelVector;
    engine::Vector3 _fixedCurrentPosition;
    engine::Vector3 _fixedLastPosition;
    float _deltaTime = 1.0f;
    bool _isMoved = false;
};

} // namespace Kestrov::Utilities
