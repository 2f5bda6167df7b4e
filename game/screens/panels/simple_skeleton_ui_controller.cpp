/*
 * Passes animation names on to a component that is stored as a plain component reference and cast
 * to the animation interface at each use. OnValidate or the setter fills the reference; if it is
 * empty or of another kind, a play request does nothing.
 */
#include "game/screens/panels/simple_skeleton_ui_controller.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"

namespace Velmont::Stockvale {

SimpleSkeletonUIController::SimpleSkeletonUIController() = default;
SimpleSkeletonUIController::~SimpleSkeletonUIController() = default;

void SimpleSkeletonUIController::Reflect(engine::TypeBuilder<SimpleSkeletonUIController>& type) {
    type.Base<engine::Behaviour>()
        .Field("_skeletonView", &SimpleSkeletonUIController::_skeletonView)
        .Method("PlayAnimationOnce", &SimpleSkeletonUIController::PlayAnimationOnce)
        .Method("PlayAnimationLoop", &SimpleSkeletonUIController::PlayAnimationLoop);
}

engine::AnimationStateComponent* SimpleSkeletonUIController::SkeletonView() const {
    engine::Component* component = _skeletonView.TryGet();
    return component != nullptr ? dynamic_cast<engine::AnimationStateComponent*>(component) : nullptr;
}

void SimpleSkeletonUIController::PlayAnimation(const std::string& name, bool loop) {
    if (engine::AnimationStateComponent* view = SkeletonView())
        view->animationState().SetAnimation(0, name, loop);
}

void SimpleSkeletonUIController::OnValidate() {
    // A live reference is kept even when it is not an animation-state component, so the search
    // below does not replace a wrong choice.
    if (_skeletonView.IsAlive())
        return;
    for (const engine::Ref<engine::Component>& component : sceneObject().GetComponents<engine::Component>()) {
        // The first match in component order wins; without one the reference stays as it was.
        if (dynamic_cast<engine::AnimationStateComponent*>(component.TryGet()) != nullptr) {
            _skeletonView = component;
            return;
        }
    }
}

} // namespace Velmont::Stockvale
