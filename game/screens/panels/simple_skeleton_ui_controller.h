#pragma once
// SimpleSkeletonUIController: plays named animations of a skeletal-animation component from scene
// events (track 0, replacing what plays there).

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <string>

namespace engine {
class AnimationStateComponent;
class Component;
} // namespace engine

namespace Velmont::Stockvale {

class SimpleSkeletonUIController : public engine::Behaviour {
public:
    SimpleSkeletonUIController();
    ~SimpleSkeletonUIController() override;

    static void Reflect(engine::TypeBuilder<SimpleSkeletonUIController>& type);

    // The set component as an animation-state component, or none when it is not one.
    engine::AnimationStateComponent* SkeletonView() const;
    void SetSkeletonView(engine::Ref<engine::Component> value) { _skeletonView = std::move(value); }

    void PlayAnimation(const std::string& name, bool loop);
    void PlayAnimationOnce(const std::string& name) { PlayAnimation(name, false); }
    void PlayAnimationLoop(const std::string& name) { PlayAnimation(name, true); }

protected:
    // Without a component set, the first animation-state component of the same object.
    void OnValidate() override;

private:
    engine::Ref<engine::Component> _skeletonView;
};

} // namespace Velmont::Stockvale
