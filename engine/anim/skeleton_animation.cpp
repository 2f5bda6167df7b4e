/*
 * Feeds an AnimationState with the component's animation list and with time from the frame clock.
 * The list reaches the state through SetAnimations or, when it came from scene data, on the first
 * call of animationState(). Awake and Update therefore go through that accessor instead of
 * touching the state directly.
 */
#include "engine/anim/skeleton_animation.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"

#include <utility>

namespace engine {

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::Reflect(TypeBuilder<SkeletonAnimation>& type) {
    type.Base<Behaviour>()
        .Field("_animations", &SkeletonAnimation::_animations)
        .Field("_animationName", &SkeletonAnimation::_animationName)
        .Field("_loop", &SkeletonAnimation::_loop)
        .Field("_timeScale", &SkeletonAnimation::_timeScale)
        .Field("_unscaledTime", &SkeletonAnimation::_unscaledTime);
}

AnimationState& SkeletonAnimation::animationState() {
    // Scene data lays the field list after construction; it reaches the state on first use.
    if (!_stateHasAnimations) {
        _state.SetAnimations(_animations);
        _stateHasAnimations = true;
    }
    return _state;
}

void SkeletonAnimation::SetAnimations(std::vector<SkeletonAnimationClip> animations) {
    _animations = std::move(animations);
    _state.SetAnimations(_animations);
    // Marks the list as handed over, so that the next animationState() does not set it again.
    _stateHasAnimations = true;
}

void SkeletonAnimation::Awake() {
    // Without a start animation track 0 is left alone, and other code may set it.
    if (_animationName.empty()) return;
    AnimationState& state = animationState();
    if (!state.HasAnimation(_animationName)) {
        Log::Error("[SkeletonAnimation] Animation not found: " + _animationName, *this);
        return;
    }
    state.SetAnimation(0, _animationName, _loop);
}

void SkeletonAnimation::Update() {
    const float frame = _unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // With unscaled time, a frame of 0.125 s at a time scale of 2 advances the state by 0.25 s.
    animationState().Update(frame * _timeScale);
}

} // namespace engine
