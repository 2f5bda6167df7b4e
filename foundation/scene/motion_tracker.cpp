/*
 * Samples a target transform once per frame and once per physics step, compares its position with
 * the last one reported, and raises events for position, travel and moved state. The frame and
 * physics halves run the same threshold test on separate fields, so neither disturbs the other's
 * baseline. OnEnable sets both baselines and then enters the tracker in a shared table, OnDisable
 * takes it out, and the look-ups read that table under its mutex. The immediate and predicted
 * queries work between samples without moving a baseline.
 */
#include "foundation/scene/motion_tracker.h"

#include "engine/reflect/attributes.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace Kestrov::Utilities {

namespace {

// The engine's vector inequality: squared distance of at least this.
constexpr float kVectorChangeSqr = 9.9999994e-11f;

struct TrackerRegistry {
    std::recursive_mutex syncRootStatic;
    std::unordered_map<std::uint32_t, engine::Ref<MotionTracker>> dictMotionTracker; // by scene object id
};

// The statics are built once, on first use, even when threads race for it. The reset lambda can
// name registry without a capture because it is static, and it locks because a look-up may be
// running.
TrackerRegistry& TheRegistry() {
    static TrackerRegistry registry;
    static const bool resetAdded = [] {
        engine::StaticResets::Add("Kestrov.MotionTracker", [] {
            const std::lock_guard lock(registry.syncRootStatic);
            registry.dictMotionTracker.clear();
        });
        return true;
    }();
    (void)resetAdded;
    return registry;
}

// A frame time of 0 or less is replaced by 1, which keeps the predictions finite: a travel of 2
// with a time of 3 then adds 6.
float PredictionDivisor(float deltaTime) { return deltaTime > 0.0f ? deltaTime : 1.0f; }

} // namespace

MotionTracker::MotionTracker() = default;
MotionTracker::~MotionTracker() = default;

void MotionTracker::Reflect(engine::TypeBuilder<MotionTracker>& type) {
    type.Base<engine::Behaviour>()
        .Field("_targetTransform", &MotionTracker::_targetTransform)
        .Attr(engine::Tooltip{"The Target transform to track. Will use this component's transform instead when null."})
        .Field("_moveThreshold", &MotionTracker::_moveThreshold)
        .Field("onPositionChanged", &MotionTracker::onPositionChanged)
        .Field("onVelocityChanged", &MotionTracker::onVelocityChanged)
        .Field("onFixedPositionChanged", &MotionTracker::onFixedPositionChanged)
        .Field("onFixedVelocityChanged", &MotionTracker::onFixedVelocityChanged)
        .Field("_onMoved", &MotionTracker::_onMoved);
}

engine::Ref<engine::Transform> MotionTracker::TargetTransform() {
    // The fallback is written back, so a target that died is forgotten and later calls find the
    // own transform.
    if (!_targetTransform.IsAlive()) _targetTransform = &transform();
    return _targetTransform;
}

// The baselines stay as they are: going from a target last reported at x = 1 to one at x = 4 makes
// the next frame report a travel of 3. Disabling and enabling the tracker starts afresh.
void MotionTracker::SetTargetTransform(engine::Ref<engine::Transform> value) { _targetTransform = std::move(value); }

engine::Vector3 MotionTracker::TravelVectorImmediate() {
    const engine::Vector3 travel = TargetTransform()->position() - _lastPosition;
    // Squares are compared to spare the root. The test is inclusive, so a threshold of 0 lets even
    // a zero travel count as movement.
    return travel.sqrMagnitude() >= _moveThreshold * _moveThreshold ? travel : engine::Vector3::zero;
}

engine::Vector3 MotionTracker::FixedTravelVectorImmediate() {
    const engine::Vector3 travel = TargetTransform()->position() - _fixedLastPosition;
    return travel.sqrMagnitude() >= _moveThreshold * _moveThreshold ? travel : engine::Vector3::zero;
}

engine::Vector3 MotionTracker::PredictedNextFramePosition() const {
    return _currentPosition + _travelVector * _deltaTime / PredictionDivisor(_deltaTime);
}

engine::Vector3 MotionTracker::GetPredictedPosition(float time, bool immediate) {
    if (!immediate) return _currentPosition + _travelVector * time / PredictionDivisor(_deltaTime);
    const engine::Vector3 p = TargetTransform()->position();
    // Right after a frame that moved, _lastPosition equals p, so the result is p itself until the
    // target moves again. Going from 2 to 2.25 with a time of 0.04 and a frame of 0.02 gives 2.25
    // + 0.25 x 0.04 / 0.02 = 2.75.
    return p + (p - _lastPosition) * time / PredictionDivisor(engine::Time::deltaTime());
}

void MotionTracker::Update() {
    _deltaTime = engine::Time::deltaTime();
    const engine::Vector3 p = TargetTransform()->position();
    _currentPosition = p;
    const bool moved = (p - _lastPosition).sqrMagnitude() >= _moveThreshold * _moveThreshold;
    _isMoved = moved;
    const engine::Vector3 previous = _travelVector;
    if (moved) {
        // The travel has to be taken before the baseline is overwritten. Both are stored before
        // the event, so a listener that reads the tracker sees this frame's values.
        _travelVector = p - _lastPosition;
        _lastPosition = p;
        onPositionChanged.Invoke(p);
    } else {
        _travelVector = engine::Vector3::zero;
    }
    // The travel is compared with the previous frame's, so a steady 1 per frame raises this once
    // on starting and once more on stopping.
    if ((_travelVector - previous).sqrMagnitude() >= kVectorChangeSqr) onVelocityChanged.Invoke(_travelVector);
    _onMoved.Invoke(moved);
}

// The frame time, _isMoved and _onMoved belong to Update and are left untouched here.
void MotionTracker::FixedUpdate() {
    const engine::Vector3 p = TargetTransform()->position();
    _fixedCurrentPosition = p;
    const bool moved = (p - _fixedLastPosition).sqrMagnitude() >= _moveThreshold * _moveThreshold;
    const engine::Vector3 previous = _fixedTravelVector;
    if (moved) {
        _fixedTravelVector = p - _fixedLastPosition;
        _fixedLastPosition = p;
        onFixedPositionChanged.Invoke(p);
    } else {
        _fixedTravelVector = engine::Vector3::zero;
    }
    if ((_fixedTravelVector - previous).sqrMagnitude() >= kVectorChangeSqr) {
        onFixedVelocityChanged.Invoke(_fixedTravelVector);
    }
}

// Both baselines start at the present position, so distance covered while disabled is not reported
// as travel. Registering comes last, once the state is filled in.
void MotionTracker::OnEnable() {
    const engine::Vector3 p = TargetTransform()->position();
    _currentPosition = _lastPosition = p;
    _fixedCurrentPosition = _fixedLastPosition = p;
    _travelVector = _fixedTravelVector = engine::Vector3::zero;
    _deltaTime = engine::Time::deltaTime();
    Register(this);
}

void MotionTracker::OnDisable() {
    _deltaTime = engine::Time::deltaTime();
    _currentPosition = _lastPosition = TargetTransform()->position();
    // The physics-step state is left as it is.
    _travelVector = engine::Vector3::zero;
    Deregister(this);
}

void MotionTracker::Register(const engine::Ref<MotionTracker>& tracker) {
    TrackerRegistry& registry = TheRegistry();
    const std::lock_guard lock(registry.syncRootStatic);
    // An existing entry is kept.
    registry.dictMotionTracker.emplace(tracker->sceneObject().GetInstanceId(), tracker);
}

void MotionTracker::Deregister(const engine::Ref<MotionTracker>& tracker) {
    TrackerRegistry& registry = TheRegistry();
    const std::lock_guard lock(registry.syncRootStatic);
    // The scene object's id alone decides what is erased, which relies on there being at most one
    // tracker per scene object.
    registry.dictMotionTracker.erase(tracker->sceneObject().GetInstanceId());
}

engine::Ref<MotionTracker> MotionTracker::GetMotionTracker(const engine::Ref<engine::SceneObject>& sceneObject) {
    TrackerRegistry& registry = TheRegistry();
    const std::lock_guard lock(registry.syncRootStatic);
    const auto found = registry.dictMotionTracker.find(sceneObject.InstanceId());
    // The Ref is copied into the return value before the lock is released.
    return found == registry.dictMotionTracker.end() ? engine::Ref<MotionTracker>() : found->second;
}

engine::Ref<MotionTracker> MotionTracker::GetMotionTracker(const engine::Ref<engine::Component>& component) {
    TrackerRegistry& registry = TheRegistry();
    const std::lock_guard lock(registry.syncRootStatic);
    // The component itself is never read: another thread may be freeing it. Its control block says
    // which scene object it belongs to for as long as it is registered.
    const std::uint32_t owner = engine::detail::LiveOwnerId(component.Block());
    // 0 stands for no live owner; leaving here keeps it from being used as a key.
    if (owner == 0) return {};
    const auto found = registry.dictMotionTracker.find(owner);
    return found == registry.dictMotionTracker.end() ? engine::Ref<MotionTracker>() : found->second;
}

} // namespace Kestrov::Utilities
