/*
 * Moves a character toward its target and chooses its animation on each update. Movement runs
 * first, then animation, then the hook for subclasses. The direction comes from the tracker's
 * travel vector and not from the target, so what is shown follows the motion reported.
 * NotificationWorker changes the look by overriding the name getters that the animation step
 * calls.
 */
#include "game/store_day/customers/npc.h"

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/transform.h"
#include "foundation/scene/motion_tracker.h"

#include <cmath>

namespace Velmont::Stockvale {

void NPC::Reflect(engine::TypeBuilder<NPC>& type) {
    type.Base<engine::Behaviour>()
        .Field("_animator", &NPC::_animator)
        .Field("_tracker", &NPC::_tracker)
        .Field("_speed", &NPC::_speed)
        .Field("_movementThreshold", &NPC::_movementThreshold)
        .Field("_targetPosition", &NPC::_targetPosition)
        .Field("_animationName_Idle", &NPC::_animationName_Idle)
        .Field("_animationName_MoveRight", &NPC::_animationName_MoveRight)
        .Field("_animationName_MoveDown", &NPC::_animationName_MoveDown);
}

void NPC::Update() {
    Movement();
    AnimationHandling();
    UpdateEvent();
}

void NPC::Movement() {
    const std::optional<engine::Vector3> target = _targetPosition.Value();
    if (!target.has_value())
        return;
    // The step is speed times frame time, so speed 5 over 0.02 seconds moves 0.1 units.
    // MoveTowards stops at the target without overshooting, and the target stays set after
    // arrival.
    transform().SetPosition(
        engine::Vector3::MoveTowards(transform().position(), *target, _speed * engine::Time::deltaTime()));
}

void NPC::PlayAnimationByName(const std::string& name, bool forced) {
    engine::Animator* animator = _animator.TryGet();
    if (name.empty() || animator == nullptr)
        return;
    // AnimationHandling asks on each update, so without this check the animation would restart
    // from its first frame every time.
    if (!forced && animator->GetCurrentAnimatorStateInfo(0).IsName(name))
        return;
    animator->Play(name, 0, 0.0f);
}

void NPC::AnimationHandling() {
    if (!_animator.IsAlive() || !_tracker.IsAlive())
        return;
    const engine::Vector3 v = _tracker->TravelVector();
    const float moved = v.sqrMagnitude();
    // Squared lengths are compared to avoid a square root: a threshold of 0.1 is tested as 0.01.
    if (moved >= _movementThreshold * _movementThreshold) {
        if (std::fabs(v.x) >= std::fabs(v.y)) {
            PlayAnimationByName(AnimationName_MoveRight(), false);
            transform().SetLocalEulerAngles(v.x < 0.0f ? engine::Vector3(0.0f, 180.0f, 0.0f) : engine::Vector3());
        } else {
            if (v.y < 0.0f)
                PlayAnimationByName(AnimationName_MoveDown(), false);
            transform().SetLocalEulerAngles(engine::Vector3());
        }
        // With a threshold of 0 a standing character gets in here too; its zero travel falls
        // through to idle.
        if (moved != 0.0f)
            return;
    }
    PlayAnimationByName(AnimationName_Idle(), false);
}

void NotificationWorker::Reflect(engine::TypeBuilder<NotificationWorker>& type) {
    type.Base<NPC>()
        .Field("_animationName_Panic", &NotificationWorker::_animationName_Panic)
        .Field("_animationName_PanicMoveRight", &NotificationWorker::_animationName_PanicMoveRight)
        .Field("_isPanic", &NotificationWorker::_isPanic)
        .Field("_clickablePosition", &NotificationWorker::_clickablePosition)
        .Field("_onPanic", &NotificationWorker::_onPanic);
}

// There is no panic variant for walking down, so that direction keeps its ordinary animation.
const std::string& NotificationWorker::AnimationName_Idle() const {
    return _isPanic && !_animationName_Panic.empty() ? _animationName_Panic : NPC::AnimationName_Idle();
}

const std::string& NotificationWorker::AnimationName_MoveRight() const {
    return _isPanic && !_animationName_PanicMoveRight.empty() ? _animationName_PanicMoveRight
                                                              : NPC::AnimationName_MoveRight();
}

void NotificationWorker::SetIsPanic(bool value) {
    if (_isPanic == value)
        return;
    // Stored before the event, so a listener that reads IsPanic sees the new value.
    _isPanic = value;
    _onPanic.Invoke(value);
}

void NotificationWorker::OnEnableEvent() {
    // Repeats the current state on enabling, since SetIsPanic stays silent when the value is
    // unchanged.
    _onPanic.Invoke(_isPanic);
}

} // namespace Velmont::Stockvale
