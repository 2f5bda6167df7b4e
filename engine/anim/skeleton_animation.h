#pragma once
// SkeletonAnimation: a skeletal 2D animation on a scene object, with its AnimationState, advanced in
// its Update by the frame's scaled time (real time with unscaledTime) x timeScale.
//
// Choices:
// - The skeleton's animations (names and durations) are a field of the component until skeleton
//   data assets and drawing come with the desktop backend.
// - The state is ready from construction, so components that set animations when they are enabled
//   do not depend on the order of Awake; the field list reaches it on first use.
// - When awoken with a start animation (`_animationName`), it is set on track 0 with `_loop`; a name
//   the skeleton lacks logs an error.
// - AnimationStateComponent is the role "a component that offers a skeletal animation state", which
//   other skeletal components (a UI skeleton) may take too; look it up with GetComponent.

#include "engine/anim/animation_state.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"

#include <string>
#include <vector>

namespace engine {

class AnimationStateComponent {
public:
    virtual ~AnimationStateComponent() = default;
    virtual AnimationState& animationState() = 0;
};

class SkeletonAnimation : public Behaviour, public AnimationStateComponent {
public:
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    static void Reflect(TypeBuilder<SkeletonAnimation>& type);

    AnimationState& animationState() override;
    const std::vector<SkeletonAnimationClip>& animations() const noexcept { return _animations; }
    void SetAnimations(std::vector<SkeletonAnimationClip> animations);
    const std::string& animationName() const noexcept { return _animationName; }
    void SetAnimationName(std::string value) { _animationName = std::move(value); }
    bool loop() const noexcept { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    float timeScale() const noexcept { return _timeScale; }
    void SetTimeScale(float value) { _timeScale = value; }
    bool unscaledTime() const noexcept { return _unscaledTime; }
    void SetUnscaledTime(bool value) { _unscaledTime = value; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<SkeletonAnimationClip> _animations;
    std::string _animationName;
    bool _loop = false;
    float _timeScale = 1.0f;
    bool _unscaledTime = false;
    AnimationState _state;
    bool _stateHasAnimations = false;
};

} // namespace engine
