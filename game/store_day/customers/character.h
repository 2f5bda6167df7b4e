#pragma once
// Character: the base of customers. Each frame it picks its animation from its motion (idle, walking
// sideways or walking up and down, by the motion tracker's travel) and its mood, through the
// engine's animator: nothing changes while the current state of layer 0 is already one of the fitting
// list, otherwise an entry is drawn among the playable ones that suit the mood (any playable one when
// none suits). SetMoodTimedOut shows a mood for a while in scaled time, then the given last mood.

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/common/game_enums.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}
namespace Kestrov::Utilities {
class MotionTracker;
}

namespace Velmont::Stockvale {

class AnimationInfo {
public:
    static void Reflect(engine::TypeBuilder<AnimationInfo>& type);

    const std::string& Name() const noexcept { return _name; }
    void SetName(std::string value) { _name = std::move(value); }
    bool CanBePlayed() const noexcept { return _canBePlayed; }
    void SetCanBePlayed(bool value) noexcept { _canBePlayed = value; }
    // A bit mask of the moods the animation suits.
    CharacterMood Moods() const noexcept { return _moods; }
    void SetMoods(CharacterMood value) noexcept { _moods = value; }

private:
    std::string _name;
    bool _canBePlayed = true;
    CharacterMood _moods = CharacterMood::None;
};

class CharacterAnimationsCollection {
public:
    static void Reflect(engine::TypeBuilder<CharacterAnimationsCollection>& type);

    std::vector<AnimationInfo>& IdleAnimations() noexcept { return _idleAnimations; }
    std::vector<AnimationInfo>& WalkHorizontalAnimations() noexcept { return _walkHorizontalAnimations; }
    std::vector<AnimationInfo>& WalkVerticalAnimations() noexcept { return _walkVerticalAnimations; }

private:
    std::vector<AnimationInfo> _idleAnimations;
    std::vector<AnimationInfo> _walkHorizontalAnimations;
    std::vector<AnimationInfo> _walkVerticalAnimations;
};

class Character : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<Character>& type);

    CharacterAnimationsCollection& AnimationsCollection() noexcept { return _animationsCollection; }
    CharacterMood CurrentMood() const noexcept { return _currentMood; }
    void SetCurrentMood(CharacterMood value) noexcept { _currentMood = value; }
    const engine::Ref<engine::Animator>& Animator() const noexcept { return _animator; }
    void SetAnimator(engine::Ref<engine::Animator> value) { _animator = std::move(value); }
    const engine::Ref<Kestrov::Utilities::MotionTracker>& MotionTracker() const noexcept { return _motionTracker; }
    void SetMotionTracker(engine::Ref<Kestrov::Utilities::MotionTracker> value) { _motionTracker = std::move(value); }

    // Shows `mood` for `timeOut` scaled seconds, then `lastMood`; replaces a mood still showing.
    virtual void SetMoodTimedOut(CharacterMood mood, CharacterMood lastMood, float timeOut);
    virtual void AnimationUpdate();

protected:
    static engine::Routine SetMoodTimedOutRoutine(engine::Ref<Character> character, CharacterMood mood,
                                                  CharacterMood lastMood, float timeOut);
    virtual void UpdateEvent() {}
    void Update() override;
    void OnDisable() override;

private:
    CharacterAnimationsCollection _animationsCollection;
    CharacterMood _currentMood = CharacterMood::None;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Kestrov::Utilities::MotionTracker> _motionTracker;
    engine::RoutineHandle settingMoodRoutine;
};

} // namespace Velmont::Stockvale
