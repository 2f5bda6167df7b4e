#pragma once
// SkeletonPlayAnimationSequence: plays a list of skeletal animations one after another when enabled:
// the first named entry is set on its track, each later one is queued on its own track behind what
// plays there, `delay` seconds after the one before it ends. Entries with an empty name are skipped.
// A name the skeleton lacks or a negative track is the animation state's error.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AnimationStateComponent;
}

namespace Velmont {

class SkeletonPlayAnimationSequence : public engine::Behaviour {
public:
    struct AnimationInfo {
        static void Reflect(engine::TypeBuilder<AnimationInfo>& type);

        std::string name;
        // The track index.
        std::int32_t layer = 0;
        bool loop = false;
        // Seconds after the previous entry ends.
        float delay = 0.0f;
    };

    SkeletonPlayAnimationSequence();
    ~SkeletonPlayAnimationSequence() override;

    static void Reflect(engine::TypeBuilder<SkeletonPlayAnimationSequence>& type);

    // Only a component that offers a skeletal animation state.
    const engine::Ref<engine::AnimationStateComponent>& Animator() const noexcept { return _animator; }
    void SetAnimator(engine::Ref<engine::AnimationStateComponent> animator);
    std::vector<AnimationInfo>& ListAnimations() noexcept { return _listAnimations; }

    // Nothing without a live animation state; clears every track, then sets and queues the list.
    virtual void PlaySequence();
    // The animation on track 0 without looping, replacing what plays there.
    void PlayAnimationOneShot(const std::string& name);

protected:
    void OnEnable() override;
    // Editor validation: a missing animator is taken from the same scene object.
    void OnValidate() override;

private:
    engine::Ref<engine::AnimationStateComponent> _animator;
    std::vector<AnimationInfo> _listAnimations;
};

} // namespace Velmont
