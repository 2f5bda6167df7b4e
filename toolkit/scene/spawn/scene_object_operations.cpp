/*
 * Wraps single engine calls as reflected methods, so that events in scene data can destroy, copy,
 * keep or activate objects without code of their own. The methods return nothing, so a caller gets
 * no handle to a copy it asked for. They act at once, apart from the delayed activation, which
 * runs as a routine and touches its object one frame later.
 */
#include "toolkit/scene/spawn/scene_object_operations.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/ref_field.h"
#include "foundation/scene/scene_object_utils.h"

namespace Kestrov::Utilities {

void SceneObjectOperations::Reflect(engine::TypeBuilder<SceneObjectOperations>& type) {
    type.Base<engine::Behaviour>()
        .Method("CallDestroyObject", &SceneObjectOperations::CallDestroyObject)
        .Method("DestroyThisObject", &SceneObjectOperations::DestroyThisObject)
        .Method("InstantiateSceneObject", &SceneObjectOperations::InstantiateSceneObject)
        .Method("KeepAcrossScenesObject", &SceneObjectOperations::KeepAcrossScenesObject)
        .Method("SetSceneObjectActiveNextFrame", &SceneObjectOperations::SetSceneObjectActiveNextFrame);
}

// An empty or already destroyed target is ignored.
void SceneObjectOperations::CallDestroyObject(const engine::Ref<engine::Object>& target) {
    if (target)
        engine::Object::Destroy(target);
}

void SceneObjectOperations::DestroyThisObject() {
    // Passes the owning scene object, not this component, so the whole object goes.
    engine::Object::Destroy(&sceneObject());
}

void SceneObjectOperations::InstantiateSceneObject(const engine::Ref<engine::SceneObject>& templ) {
    if (templ)
        engine::Instantiate(templ);
}

void SceneObjectOperations::KeepAcrossScenesObject(const engine::Ref<engine::Object>& target) {
    if (target)
        engine::Object::DontDestroyOnLoad(target);
}

void SceneObjectOperations::SetSceneObjectActiveNextFrame(bool active) {
    StartRoutine(SetSceneObjectActiveNextFrameRoutine(engine::Ref<engine::SceneObject>(&sceneObject()), active));
}

// The routine is static and takes its target by value: the coroutine frame holds its own reference
// across the wait and uses no member of the component.
engine::Routine SceneObjectOperations::SetSceneObjectActiveNextFrameRoutine(engine::Ref<engine::SceneObject> target,
                                                                            bool active) {
    co_await engine::NextFrame{};
    // The object may have been destroyed during the frame of waiting, so the reference is tested
    // only after it.
    if (target)
        target->SetActive(active);
}

void ObjectMethods::Reflect(engine::TypeBuilder<ObjectMethods>& type) {
    type.Base<engine::Behaviour>()
        .Method("InstantiateEngineObject", &ObjectMethods::InstantiateEngineObject)
        .Method("DestroyEngineObject", &ObjectMethods::DestroyEngineObject)
        .Method("KeepAcrossScenesObject", &ObjectMethods::KeepAcrossScenesObject);
}

void ObjectMethods::InstantiateEngineObject(const engine::Ref<engine::Object>& original) {
    // The static type is just Object, so the kind is checked at run time before the untyped block
    // is handed to the engine. The empty second argument gives no placement.
    if (original && (original.Is<engine::SceneObject>() || original.Is<engine::Component>()))
        engine::detail::InstantiateBlock(original.Block(), {});
}

void ObjectMethods::DestroyEngineObject(const engine::Ref<engine::Object>& target) {
    engine::Object::Destroy(target);
}

void ObjectMethods::KeepAcrossScenesObject(const engine::Ref<engine::Object>& target) {
    if (target)
        engine::Object::DontDestroyOnLoad(target);
}

} // namespace Kestrov::Utilities
