/*
 * Moves the pointing hand for the two hints of a fire event. Each step asks a static query of
 * FireEvent whether it may run, and its routine asks the same query again at the top of every
 * pass, so the hint ends by itself once the situation changes. The hand arrives in the helper
 * objects and is driven by MoveFromAToB, which the routines await one glide at a time.
 */
#include "game/screens/tutorials/fire_event_tutorials.h"

#include "engine/render/camera.h"
#include "engine/runtime/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <memory>

namespace Velmont::Stockvale {

bool FireExtinguishTutorial::IsRunnable() const {
    return FireEvent::CanShowExtinguishHint();
}

engine::Routine FireExtinguishTutorial::RunRoutine(TutorialHelperObjects helperObjects) {
    const engine::Ref<engine::SceneObject> hand = helperObjects.handObject;
    // The lookups run anew in every frame of the glide, so the hand follows whichever extinguisher
    // and fire are visible then. Both capture nothing, and an absent object becomes an empty Ref,
    // which the glide reads as the zero vector.
    const auto extinguisher = []() -> engine::Ref<engine::SceneObject> {
        const engine::Ref<DraggableFireExtinguisher> found = FireEvent::VisibleExtinguisher();
        return found.IsAlive() ? engine::Ref<engine::SceneObject>(found->sceneObject())
                               : engine::Ref<engine::SceneObject>();
    };
    const auto fire = []() -> engine::Ref<engine::SceneObject> {
        const engine::Ref<ItemReceiver_Fire> found = FireEvent::VisibleFire();
        return found.IsAlive() ? engine::Ref<engine::SceneObject>(found->sceneObject())
                               : engine::Ref<engine::SceneObject>();
    };
    while (FireEvent::CanShowExtinguishHint()) {
        if (extinguisher().IsAlive() && fire().IsAlive())
            co_await MoveFromAToB(hand, ObjectFunc(extinguisher), ObjectFunc(fire), 2.0f);
        // Stands outside the condition so that a pass without both objects still suspends;
        // otherwise the loop would spin within one frame.
        co_await engine::WaitSecondsRealtime{0.5f};
    }
}

bool ScrollScreenTutorial::IsRunnable() const {
    return FireEvent::CanShowScrollHint();
}

engine::Routine ScrollScreenTutorial::RunRoutine(TutorialHelperObjects helperObjects) {
    const engine::Ref<engine::SceneObject> hand = helperObjects.handObject;
    while (FireEvent::CanShowScrollHint()) {
        // Looked up once per pass, so a new main camera is picked up only after a full swing there
        // and back.
        const engine::Ref<engine::Camera> camera = engine::Camera::main();
        if (engine::SceneObject* live = hand.TryGet())
            live->SetActive(camera.IsAlive());
        if (!camera.IsAlive()) {
            // Gives the frame back before looking again; a bare continue would loop without end
            // while there is no camera.
            co_await engine::NextFrame{};
            continue;
        }
        // Camera-space points one unit ahead, one unit to either side, read anew as the camera moves.
        const PositionFunc right = [camera] {
            // The camera may go in the middle of a swing, so each call checks it again and falls
            // back to the zero vector.
            return camera.IsAlive() ? camera->transform().TransformPoint(engine::Vector3(1.0f, 0.0f, 1.0f))
                                    : engine::Vector3();
        };
        const PositionFunc left = [camera] {
            return camera.IsAlive() ? camera->transform().TransformPoint(engine::Vector3(-1.0f, 0.0f, 1.0f))
                                    : engine::Vector3();
        };
        // Speed 2 makes each swing last half a second, so the loop condition is read about once a
        // second.
        co_await MoveFromAToB(hand, right, left, 2.0f);
        co_await MoveFromAToB(hand, left, right, 2.0f);
    }
    if (engine::SceneObject* live = hand.TryGet())
        live->SetActive(false);
}

void InstallFireEventHints() {
    // The factory makes a new FireEventHints on each call, so no two events share step objects.
    FireEvent::SetHintsFactory([] { return std::make_unique<FireEventHints>(); });
}

} // namespace Velmont::Stockvale
