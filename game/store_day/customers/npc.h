#pragma once
// NPC: a singleton character that walks to an optional target point at its own speed in scaled time
// and animates by the direction its motion tracker reports: sideways plays the move-right animation
// (mirrored when walking left), down plays the move-down animation, walking up keeps what plays,
// and standing plays idle. NotificationWorker is the shop's worker, an NPC with a panic state.

#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/serialization/serialized_nullable_struct.h"
#include "game/core/common/singleton_object.h"

#include <optional>
#include <string>

namespace engine {
class Animator;
class Transform;
} // namespace engine
namespace Kestrov::Utilities {
class MotionTracker;
}

namespace Velmont::Stockvale {

class NPC : public SingletonObject<NPC> {
public:
    static void Reflect(engine::TypeBuilder<NPC>& type);

    const engine::Ref<engine::Animator>& AnimatorComponent() const noexcept { return _animator; }
    void SetAnimatorComponent(engine::Ref<engine::Animator> value) { _animator = std::move(value); }
    const engine::Ref<Kestrov::Utilities::MotionTracker>& Tracker() const noexcept { return _tracker; }
    void SetTracker(engine::Ref<Kestrov::Utilities::MotionTracker> value) { _tracker = std::move(value); }
    float Speed() const noexcept { return _speed; }
    void SetSpeed(float value) noexcept { _speed = value; }
    float MovementThreshold() const noexcept { return _movementThreshold; }
    void SetMovementThreshold(float value) noexcept { _movementThreshold = value; }
    std::optional<engine::Vector3> TargetPosition() const { return _targetPosition.Value(); }
    void SetTargetPosition(const std::optional<engine::Vector3>& value) { _targetPosition.SetValue(value); }

    virtual const std::string& AnimationName_Idle() const { return _animationName_Idle; }
    virtual void SetAnimationName_Idle(std::string value) { _animationName_Idle = std::move(value); }
    virtual const std::string& AnimationName_MoveRight() const { return _animationName_MoveRight; }
    virtual void SetAnimationName_MoveRight(std::string value) { _animationName_MoveRight = std::move(value); }
    virtual const std::string& AnimationName_MoveDown() const { return _animationName_MoveDown; }
    void SetAnimationName_MoveDown(std::string value) { _animationName_MoveDown = std::move(value); }

    virtual void Movement();
    // Nothing for an empty name; a state already playing on layer 0 is replayed only when forced.
    virtual void PlayAnimationByName(const std::string& name, bool forced);
    virtual void AnimationHandling();

protected:
    virtual void UpdateEvent() {}
    void Update() override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Kestrov::Utilities::MotionTracker> _tracker;
    float _speed = 5.0f;
    float _movementThreshold = 0.1f;
    Kestrov::EngineExtension::SerializedNullableStruct<engine::Vector3> _targetPosition;
    std::string _animationName_Idle;
    std::string _animationName_MoveRight;
    std::string _animationName_MoveDown;
};

class NotificationWorker : public NPC {
public:
    static void Reflect(engine::TypeBuilder<NotificationWorker>& type);

    // The panic names stand in while in panic, when they are set.
    const std::string& AnimationName_Idle() const override;
    void SetAnimationName_Idle(std::string value) override { NPC::SetAnimationName_Idle(std::move(value)); }
    const std::string& AnimationName_MoveRight() const override;
    void SetAnimationName_MoveRight(std::string value) override { NPC::SetAnimationName_MoveRight(std::move(value)); }
    virtual const std::string& AnimationName_Panic() const { return _animationName_Panic; }
    virtual void SetAnimationName_Panic(std::string value) { _animationName_Panic = std::move(value); }
    virtual const std::string& AnimationName_PanicMoveRight() const { return _animationName_PanicMoveRight; }
    virtual void SetAnimationName_PanicMoveRight(std::string value) {
        _animationName_PanicMoveRight = std::move(value);
    }
    virtual bool IsPanic() const { return _isPanic; }
    // Raises OnPanic when the value changes.
    virtual void SetIsPanic(bool value);

    Kestrov::Utilities::BoolEventsGroup& OnPanic() noexcept { return _onPanic; }
    const engine::Ref<engine::Transform>& ClickablePosition() const noexcept { return _clickablePosition; }
    void SetClickablePosition(engine::Ref<engine::Transform> value) { _clickablePosition = std::move(value); }

protected:
    void OnEnableEvent() override;

private:
    std::string _animationName_Panic;
    std::string _animationName_PanicMoveRight;
    bool _isPanic = false;
    engine::Ref<engine::Transform> _clickablePosition;
    Kestrov::Utilities::BoolEventsGroup _onPanic;
};

} // namespace Velmont::Stockvale
