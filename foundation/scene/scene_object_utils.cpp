/*
 * Resolves any engine reference to its scene object and builds the other helpers on that step.
 * GetSceneObjectFrom filters out dead references and assets, so the activation and RectTransform
 * helpers need to test only its result. The name path functions all end in the Transform overload,
 * which walks up the parents and joins the names in reverse. Nothing is kept between calls.
 */
#include "foundation/scene/scene_object_utils.h"

#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Kestrov::EngineExtension::SceneObjectUtils {

engine::Ref<engine::SceneObject> GetSceneObjectFrom(ObjectArg obj) {
    const engine::detail::ControlBlock* block = obj.Block();
    // A null block means that no object was given, and a null object inside a block means that it
    // has been freed. The block is tested first because the second test reads through it.
    if (block == nullptr || block->object == nullptr)
        return {};
    engine::Object* object = block->object;
    if (auto* sceneObject = dynamic_cast<engine::SceneObject*>(object))
        return sceneObject;
    if (auto* component = dynamic_cast<engine::Component*>(object))
        return &component->sceneObject();
    return {};
}

bool SetSceneObjectActive(ObjectArg obj, bool active) {
    const engine::Ref<engine::SceneObject> sceneObject = GetSceneObjectFrom(obj);
    if (!sceneObject)
        return false;
    sceneObject->SetActive(active);
    return true;
}

engine::Ref<engine::RectTransform> GetRectTransform(ObjectArg obj) {
    const engine::Ref<engine::SceneObject> sceneObject = GetSceneObjectFrom(obj);
    if (!sceneObject)
        return {};
    // The pointer form of dynamic_cast gives null for a plain Transform, which becomes an unset
    // Ref.
    return dynamic_cast<engine::RectTransform*>(&sceneObject->transform());
}

bool IsLayerMask(std::int32_t mask, int layer) {
    // The shift count keeps its low five bits (a shift by 32 or more would be undefined); the AND is
    // read back as signed, so bit 31 gives a negative value and never counts.
    const std::uint32_t bit = 1u << (static_cast<std::uint32_t>(layer) & 31u);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) & bit) > 0;
}

std::string GetTransformNamePath(const engine::Ref<engine::Transform>& transform, char separator, bool includeRoot) {
    const engine::Transform* current = transform.TryGet();
    if (current == nullptr)
        return {};
    const engine::Transform& root = current->root();
    // A root has no parent, so the loop below would never reach its includeRoot test and the
    // root's name would be returned even when it is unwanted.
    if (&root == current)
        return includeRoot ? current->name() : std::string();
    // Collected leaf first, then joined root first.
    std::vector<const std::string*> names{&current->name()};
    // For Canvas > Panel > Button without the root, this adds Panel to Button and stops at Canvas,
    // giving "Panel:Button" after the reversed join.
    for (const engine::Transform* parent = current->parent(); parent != nullptr; parent = parent->parent()) {
        if (parent == &root && !includeRoot)
            break;
        names.push_back(&parent->name());
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // The separator goes before each name but the first, so the path neither starts nor ends
        // with one.
        if (it != names.rbegin())
            path += separator;
        path += **it;
    }
    return path;
}

std::optional<std::string> GetTransformNamePath(const engine::Ref<engine::SceneObject>& sceneObject, char separator,
                                                bool includeRoot) {
    const engine::SceneObject* object = sceneObject.TryGet();
    if (object == nullptr)
        return std::nullopt;
    return GetTransformNamePath(engine::Ref<engine::Transform>(&object->transform()), separator, includeRoot);
}

std::string GetTransformLocalNamePath(const engine::Ref<engine::Transform>& transform) {
    return GetTransformNamePath(transform, ':', false);
}

std::optional<std::string> GetTransformLocalNamePath(const engine::Ref<engine::SceneObject>& sceneObject) {
    return GetTransformNamePath(sceneObject, ':', true);
}

} // namespace Kestrov::EngineExtension::SceneObjectUtils
