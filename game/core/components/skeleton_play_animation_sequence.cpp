/*
 * Starts a configured list of skeletal animations through the animation state of a referenced
 * component. OnEnable runs PlaySequence, which begins the list from the top each time, while
 * PlayAnimationOneShot uses the same state outside the list. Both do nothing when the animator is
 * not alive, and OnValidate looks for one on the same scene object.
 */
#include "game/core/components/skeleton_play_animation_sequence.h"

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

#include <utility>

namespace Velmont {

void SkeletonPlayAnimationSequence::AnimationInfo::Reflect(engine::TypeBuilder<AnimationInfo>& type) {
    type.Field("name", &AnimationInfo::name)
        .Field("layer", &AnimationInfo::layer)
        .Field("loop", &AnimationInfo::loop)
        .Field("delay", &AnimationInfo::delay);
}

SkeletonPlayAnimationSequence::SkeletonPlayAnimationSequence() = default;
SkeletonPlayAnimationSequence::~SkeletonPlayAnimationSequence() = default;

void SkeletonPlayAnimationSequence::Reflect(engine::TypeBuilder<SkeletonPlayAnimationSequence>& type) {
    type.Base<engine::Behaviour>()
        .Field("_animator", &SkeletonPlayAnimationSequence::_animator)
        .Field("_listAnimations", &SkeletonPlayAnimationSequence::_listAnimations)
        .Method("PlaySequence", &SkeletonPlayAnimationSequence::PlaySequence)
        .Method("PlayAnimationOneShot", &SkeletonPlayAnimationSequence::PlayAnimationOneShot);
}

void SkeletonPlayAnimationSequence::SetAnimator(engine::Ref<engine::AnimationStateComponent> animator) {
    _animator = std::move(animator);
}

void SkeletonPlayAnimationSequence::PlaySequence() {
    engine::AnimationStateComponent* owner = _animator.TryGet();
    if (owner == nullptr)
        return;
    engine::AnimationState& state = owner->animationState();
    // Clearing first drops what an earlier run left playing or queued, so enabling again does not
    // stack a second copy of the list.
    state.ClearTracks();
    bool first = true;
    for (const AnimationInfo& info : _listAnimations) {
        if (info.name.empty())
            continue;
        // The flag marks the first named entry, not index 0: with the names "", "walk", "idle",
        // walk is set and idle is queued. The set entry starts at once and its delay is not read.
        if (first) {
            state.SetAnimation(info.layer, info.name, info.loop);
            first = false;
        } else {
            state.AddAnimation(info.layer, info.name, info.loop, info.delay);
        }
    }
}

void SkeletonPlayAnimationSequence::PlayAnimationOneShot(const std::string& name) {
    // Tracks are not cleared here, so animations on tracks other than 0 play on.
    if (engine::AnimationStateComponent* owner = _animator.TryGet())
        owner->animationState().SetAnimation(0, name, false);
}

void SkeletonPlayAnimationSequence::OnValidate() {
    // A live animator is kept, even one assigned from another scene object.
    if (!_animator.IsAlive())
        _animator = GetComponent<engine::AnimationStateComponent>();
}

void SkeletonPlayAnimationSequence::OnEnable() {
    // PlaySequence is virtual, so a derived class can change what enabling plays.
    PlaySequence();
}

} // namespace Velmont
