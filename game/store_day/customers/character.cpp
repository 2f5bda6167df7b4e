/*
 * Picks what a character plays each frame and times its temporary moods. Update chooses the
 * animation first and then calls UpdateEvent, where subclasses act, so movement made there can
 * affect the choice from the next frame on. The choice reads the mood field, which the mood
 * routine writes at its start and again after its wait. The routine's handle is kept so that a new
 * mood or a disable can stop it.
 */
#include "game/store_day/customers/character.h"

#include "engine/anim/animator.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "foundation/random/engine_random_helper.h"
#include "foundation/scene/motion_tracker.h"

#include <cmath>

namespace Velmont::Stockvale {

namespace {

// With bits 0 this is true for any mask; with mask 6, bits 2 pass and bits 1 do not.
bool HasEveryBit(CharacterMood mask, CharacterMood bits) {
    return (static_cast<int>(mask) & static_cast<int>(bits)) == static_cast<int>(bits);
}

// The stricter test of "already playing one of the list": mood None wants entries tagged None.
bool FitsMood(const AnimationInfo& info, CharacterMood mood) {
    return mood == CharacterMood::None ? info.Moods() == CharacterMood::None : HasEveryBit(info.Moods(), mood);
}

} // namespace

void AnimationInfo::Reflect(engine::TypeBuilder<AnimationInfo>& type) {
    type.Field("_name", &AnimationInfo::_name)
        .Field("_canBePlayed", &AnimationInfo::_canBePlayed)
        .Field("_moods", &AnimationInfo::_moods);
}

void CharacterAnimationsCollection::Reflect(engine::TypeBuilder<CharacterAnimationsCollection>& type) {
    type.Field("_idleAnimations", &CharacterAnimationsCollection::_idleAnimations)
        .Field("_walkHorizontalAnimations", &CharacterAnimationsCollection::_walkHorizontalAnimations)
        .Field("_walkVerticalAnimations", &CharacterAnimationsCollection::_walkVerticalAnimations);
}

void Character::Reflect(engine::TypeBuilder<Character>& type) {
    type.Base<engine::Behaviour>()
        .Field("_animationsCollection", &Character::_animationsCollection)
        .Field("_currentMood", &Character::_currentMood)
        .Field("_animator", &Character::_animator)
        .Field("_motionTracker", &Character::_motionTracker);
}

void Character::SetMoodTimedOut(CharacterMood mood, CharacterMood lastMood, float timeOut) {
    // Stopped first, or the older routine would wake later and write its own last mood over the
    // new one.
    StopRoutine(settingMoodRoutine);
    settingMoodRoutine = StartRoutine(SetMoodTimedOutRoutine(engine::Ref<Character>(this), mood, lastMood, timeOut));
}

// Static, so the character comes in as a parameter by value, which the coroutine keeps in its own
// frame across the wait.
engine::Routine Character::SetMoodTimedOutRoutine(engine::Ref<Character> character, CharacterMood mood,
                                                  CharacterMood lastMood, float timeOut) {
    character->SetCurrentMood(mood);
    co_await engine::WaitSeconds{timeOut};
    character->SetCurrentMood(lastMood);
}

void Character::Update() {
    AnimationUpdate();
    UpdateEvent();
}

void Character::OnDisable() {
    // The last mood is not restored here: a character disabled during the wait keeps its temporary
    // mood.
    StopRoutine(settingMoodRoutine);
    settingMoodRoutine = {};
}

void Character::AnimationUpdate() {
    engine::Animator* animator = _animator.TryGet();
    if (animator == nullptr)
        return;
    const engine::AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo(0);

    std::vector<AnimationInfo>* list = &_animationsCollection.IdleAnimations();
    if (const Kestrov::Utilities::MotionTracker* tracker = _motionTracker.TryGet(); tracker && tracker->IsMoved()) {
        const engine::Vector3& travel = tracker->TravelVector();
        // Compares sizes, not signs: travel (3, -4) takes the vertical list, and a tie such as (2,
        // 2) takes the horizontal one.
        list = std::fabs(travel.x) >= std::fabs(travel.y) ? &_animationsCollection.WalkHorizontalAnimations()
                                                          : &_animationsCollection.WalkVerticalAnimations();
    }

    for (const AnimationInfo& info : *list) {
        if (!info.Name().empty() && current.IsName(info.Name()) && FitsMood(info, _currentMood))
            return;
    }

    std::vector<const AnimationInfo*> entries;
    entries.reserve(list->size());
    for (const AnimationInfo& info : *list)
        entries.push_back(&info);
    const CharacterMood mood = _currentMood;
    using Kestrov::EngineExtension::EngineRandomHelper::RandomInSet;
    const AnimationInfo* playable = RandomInSet(
        &entries, [](const AnimationInfo* info) { return info->CanBePlayed(); }, 0);
    // Mood None has no bits, so this test accepts every playable entry, tagged or not, while
    // FitsMood then accepts only untagged ones. A tagged entry drawn under None is therefore
    // replaced by a new draw next frame, until an untagged one comes up.
    const AnimationInfo* suited = RandomInSet(
        &entries, [mood](const AnimationInfo* info) { return info->CanBePlayed() && HasEveryBit(info->Moods(), mood); },
        0);
    const AnimationInfo* chosen = suited != nullptr ? suited : playable;
    // Starts the state from its beginning; with no playable entry the current state simply runs
    // on.
    if (chosen != nullptr)
        animator->Play(chosen->Name(), 0, 0.0f);
}

} // namespace Velmont::Stockvale
