#pragma once
// Small scene-object operations as methods that scene data binds to events: destroy, instantiate,
// keep across scene loads and delayed activation (SceneObjectOperations), and the same on any engine
// object (ObjectMethods).

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace Kestrov::Utilities {

class SceneObjectOperations : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<SceneObjectOperations>& type);

    void CallDestroyObject(const engine::Ref<engine::Object>& target);
    void DestroyThisObject();
    void InstantiateSceneObject(const engine::Ref<engine::SceneObject>& templ);
    void KeepAcrossScenesObject(const engine::Ref<engine::Object>& target);
    // Waits one frame, then sets the own scene object's active state.
    void SetSceneObjectActiveNextFrame(bool active);

private:
    static engine::Routine SetSceneObjectActiveNextFrameRoutine(engine::Ref<engine::SceneObject> target, bool active);
};

class ObjectMethods : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ObjectMethods>& type);

    // Only scene objects and components can be copied; anything else is ignored.
    void InstantiateEngineObject(const engine::Ref<engine::Object>& original);
    void DestroyEngineObject(const engine::Ref<engine::Object>& target);
    void KeepAcrossScenesObject(const engine::Ref<engine::Object>& target);
};

} // namespace Kestrov::Utilities
