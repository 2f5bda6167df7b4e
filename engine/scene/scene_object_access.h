#pragma once
// Private to engine/scene: what Instantiate and scene data need of SceneObject to build object trees
// outside every scene and then put them in place in one go.

#include "engine/scene/object.h"

#include <memory>
#include <string>

namespace engine {

class Component;
class RectTransform;
class SceneObject;
class TypeInfo;

namespace detail {

struct SceneContent;

struct SceneObjectAccess {
    // A scene object in no scene (inactive until placed).
    static std::unique_ptr<SceneObject> NewDetached(std::string name);
    static void AddChild(SceneObject& parent, std::unique_ptr<SceneObject> child);
    static void AttachComponent(SceneObject& object, std::unique_ptr<Component> component);
    static RectTransform& UseRectTransform(SceneObject& object);
    static void SetActiveSelf(SceneObject& object, bool active);
    // A new component of the class of `like` (its factory), else of the registered type; null (logged)
    // when neither can make one.
    static std::unique_ptr<Component> CreateComponent(const ControlBlock* like, const TypeInfo* type);
    // Puts a detached tree under `parent`, or as a root of `scene`.
    static void Place(std::unique_ptr<SceneObject> root, SceneContent& scene, SceneObject* parent);
    static SceneContent& SceneOf(SceneObject& object);
    // Runs the activation cascade of a placed tree.
    static void Activate(SceneObject& root);
};

} // namespace detail
} // namespace engine
