#pragma once
// AnimatorPlaybackAssets / AnimatorPlaybackBehaviour (Kestrov::Playable): a timeline clip that
// cross-fades an animator to a named state, repeating the request every frame the clip plays. With no
// animator resolved, the behaviour does nothing.

#include "engine/anim/playables.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"

#include <string>

namespace engine {
class Animator;
}

namespace Kestrov::Playable {

class AnimatorPlaybackBehaviour : public engine::PlayableBehaviour {
public:
    void PrepareFrame(const engine::FrameData& info) override;

    engine::Ref<engine::Animator> animator;
    std::string animation;
    float normalizedTimeDuration = 0.0f;
};

class AnimatorPlaybackAssets : public engine::PlayableAsset {
public:
    static void Reflect(engine::TypeBuilder<AnimatorPlaybackAssets>& type);

    engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::SceneObject& owner) override;

    engine::ExposedReference<engine::Animator> animator;
    std::string animation;
    float normalizedTimeTransition = 0.0f;
};

} // namespace Kestrov::Playable
