/*
 * Copies a clip's settings into a new playable's behaviour, which then requests the cross-fade on
 * each prepared frame; later edits to the asset do not reach playables already made.
 */
#include "toolkit/ui/display/animator_playback.h"

#include "engine/anim/animator.h"
#include "engine/reflect/type_builder.h"

namespace Kestrov::Playable {

// The animator is looked up again on each frame, so one destroyed during playback is skipped.
void AnimatorPlaybackBehaviour::PrepareFrame(const engine::FrameData&) {
    if (engine::Animator* target = animator.TryGet())
        target->CrossFade(animation, normalizedTimeDuration);
}

void AnimatorPlaybackAssets::Reflect(engine::TypeBuilder<AnimatorPlaybackAssets>& type) {
    using Self = AnimatorPlaybackAssets;
    type.Field("animation", &Self::animation).Field("normalizedTimeTransition", &Self::normalizedTimeTransition);
}

engine::Playable AnimatorPlaybackAssets::CreatePlayable(engine::PlayableGraph& graph, engine::SceneObject&) {
    const engine::Playable playable = graph.CreateScriptPlayable<AnimatorPlaybackBehaviour>();
    AnimatorPlaybackBehaviour* behaviour = playable.GetBehaviour<AnimatorPlaybackBehaviour>();
    if (behaviour == nullptr) // a destroyed graph makes no playable
        return playable;
    // The asset's reference is resolved through the graph here, once per playable.
    behaviour->animator = animator.Resolve(graph);
    behaviour->animation = animation;
    behaviour->normalizedTimeDuration = normalizedTimeTransition;
    return playable;
}

} // namespace Kestrov::Playable
