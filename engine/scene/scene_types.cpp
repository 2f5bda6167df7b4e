/*
 * Describes the scene types to the reflection system: each Reflect names the base type and the
 * methods and fields reachable by name, and RegisterSceneTypes enters the types in a registry.
 * Lookups by name, such as SceneObject::AddComponent with a string, find these types only after
 * that.
 */
#include "engine/scene/scene_types.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

void Object::Reflect(TypeBuilder<Object>&) {}

void SceneObject::Reflect(TypeBuilder<SceneObject>& type) {
    type.Base<Object>().Method("SetActive", &SceneObject::SetActive);
}

void Component::Reflect(TypeBuilder<Component>& type) {
    type.Base<Object>();
}

void Behaviour::Reflect(TypeBuilder<Behaviour>& type) {
    type.Base<Component>().Method("SetEnabled", &Behaviour::SetEnabled);
}

void Transform::Reflect(TypeBuilder<Transform>& type) {
    // The fields are bound directly, so a write through reflection bypasses SetLocalPosition and
    // the other setters with their restamping. OnAfterDeserialize is registered as the hook for
    // what must follow.
    type.Base<Component>()
        .Field("_localPosition", &Transform::_localPosition)
        .Field("_localRotation", &Transform::_localRotation)
        .Field("_localScale", &Transform::_localScale)
        .OnAfterDeserialize(&Transform::OnAfterDeserialize);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Base<Transform>()
        .Field("_anchorMin", &RectTransform::_anchorMin)
        .Field("_anchorMax", &RectTransform::_anchorMax)
        .Field("_anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("_sizeDelta", &RectTransform::_sizeDelta)
        .Field("_pivot", &RectTransform::_pivot)
        .OnAfterDeserialize(&RectTransform::OnAfterDeserialize);
}

void RegisterSceneTypes(TypeRegistry& registry) {
    // Each type comes after the base its Reflect names; keep that order when adding one.
    registry.Register<Object>("Object");
    registry.Register<SceneObject>("SceneObject");
    registry.Register<Component>("Component");
    registry.Register<Behaviour>("Behaviour");
    registry.Register<Transform>("Transform");
    registry.Register<RectTransform>("RectTransform");
}

} // namespace engine
