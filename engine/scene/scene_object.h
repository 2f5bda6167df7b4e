#pragma once
// SceneObject: a named object in a scene (or in a template) with a transform, components and child
// objects. It owns its components and its children; a scene owns its root objects.
//
// Choices where engine.md is silent:
// - New objects go to the active scene, or to the scene being built while a scene loads; children
//   go where their parent is. A template object stays outside every scene: it is never active in
//   the hierarchy (whatever its active flag) and its behaviours get no callbacks until cloned.
// - The layer is 0..31 (ArgumentOutOfRangeError("value") otherwise); the tag defaults to "Untagged".
// - AddComponent<T> of a class with `static constexpr bool kDisallowMultiple = true` (inherited by
//   derived classes) when the object already has a T (of that class or one derived from it) logs a
//   warning and gives an unset Ref, as does adding to an object being destroyed. AddComponent<RectTransform>() replaces
//   the transform (its local placement and children carry over; Refs to the old transform read dead).
// - Lookups return Refs; components on an object being destroyed are still found until it is freed.
// - GetComponentInChildren/InParent include the object itself, then search depth first (children
//   in sibling order) or up the parents; without includeInactive only objects active in the
//   hierarchy are searched.

#include "engine/base/value.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Transform;
class RectTransform;
class World;

namespace detail {
struct SceneContent;
struct SceneManagerState;
struct SceneObjectAccess;
} // namespace detail

class SceneObject final : public Object {
public:
    static constexpr std::string_view kDefaultName = "New Scene Object";
    static constexpr std::string_view kUntagged = "Untagged";

    // A new root object in the active scene (or the scene being built). Needs a current World.
    static Ref<SceneObject> Create(std::string name = std::string(kDefaultName));
    // A new child of `parent`, in its scene or template.
    static Ref<SceneObject> Create(std::string name, Transform& parent);
    // A new template root, outside every scene.
    static Ref<SceneObject> CreateTemplate(std::string name);
    // The first active object of that name in the loaded scenes (depth first), or unset.
    static Ref<SceneObject> Find(std::string_view name);
    static Ref<SceneObject> FindWithTag(std::string_view tag);

    ~SceneObject() override;

    Transform& transform() const noexcept { return *_transform; }
    bool ActiveSelf() const noexcept { return _activeSelf; }
    bool ActiveInHierarchy() const noexcept { return _activeInHierarchy; }
    // Runs OnEnable / OnDisable of the subtree at once, depth first.
    void SetActive(bool value);
    int layer() const noexcept { return _layer; }
    void SetLayer(int value);
    const std::string& tag() const noexcept { return _tag; }
    void SetTag(std::string value);
    bool CompareTag(std::string_view value) const noexcept { return _tag == value; }
    // The scene it belongs to; invalid for a template object.
    Scene scene() const;
    bool IsTemplate() const noexcept;
    // Destroy has reached it (its callbacks are running or it waits to be freed).
    bool IsBeingDestroyed() const noexcept { return _destroying; }

    template <class T>
    Ref<T> AddComponent();
    // Adds a component of a registered type by its registered name; unset (logged) when the type is
    // unknown, not a component or cannot be created.
    Ref<Component> AddComponent(std::string_view typeName);

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    bool TryGetComponent(Ref<T>& component) const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    // Appends to `results` (after clearing it), as the original's non-allocating form.
    template <class T>
    void GetComponents(std::vector<Ref<T>>& results) const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;
    int componentCount() const noexcept { return static_cast<int>(_components.size()); }
    // Changes whenever a component is added to or removed from this object, so callers may keep
    // what they found on it until then.
    std::uint32_t componentsVersion() const noexcept { return _componentsVersion; }
    // ArgumentOutOfRangeError("index") outside 0..componentCount()-1.
    Component& GetComponentAtIndex(int index) const;

    // Messages by name: calls the method registered under `methodName` on every component of this
    // object (SendMessage), of it and its descendants (BroadcastMessage) or of it and its ancestors
    // (SendMessageUpwards). See messages.cpp for the rules.
    void SendMessage(std::string_view methodName, const Value& argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view methodName, const Value& argument = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view methodName, const Value& argument = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);

    static void Reflect(TypeBuilder<SceneObject>& type);

    // Hierarchy, for Transform (which is its public face).
    SceneObject* Parent() const noexcept { return _parent; }
    int ChildCount() const noexcept { return static_cast<int>(_children.size()); }
    SceneObject& ChildAt(int index) const { return *_children.at(static_cast<std::size_t>(index)); }

private:
    friend class Object;
    friend class World;
    friend class Transform;
    friend class RectTransform;
    friend class Component;
    friend class Behaviour;
    friend struct detail::SceneContent;
    friend struct detail::SceneManagerState;
    friend struct detail::SceneObjectAccess;

    SceneObject(std::string name, detail::SceneContent* scene);

    // False (logged) when nothing may be added now.
    bool CanAddComponent(const std::type_info& type) const;
    void LogDisallowedMultiple(const std::type_info& type) const;
    // Takes ownership; runs Awake/OnEnable when the object is active in the hierarchy.
    void AttachComponent(std::unique_ptr<Component> component);
    Ref<RectTransform> ReplaceTransformWithRect();
    // Recomputes the active-in-hierarchy state of this subtree and runs the callbacks of changes.
    void RefreshActive();
    // Moves the subtree to another scene (or template store), updating every object's scene.
    void SetSceneRecursive(detail::SceneContent* scene);
    bool SearchActive(bool includeInactive) const noexcept { return includeInactive || _activeInHierarchy; }

    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& results, bool includeInactive) const;

    std::vector<std::unique_ptr<Component>> _components; // [0] is the transform
    std::uint32_t _componentsVersion = 0;
    Transform* _transform = nullptr;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    detail::SceneContent* _scene = nullptr;
    std::string _tag{kUntagged};
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
};

template <class T>
Ref<T> SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
    if constexpr (std::is_same_v<T, RectTransform>) {
        return ReplaceTransformWithRect();
    } else {
        static_assert(!std::is_same_v<T, Transform>, "a scene object always has exactly one transform");
        if (!CanAddComponent(typeid(T)))
            return {};
        if constexpr (detail::DisallowsMultiple<T>) {
            if (GetComponent<T>().IsSet()) {
                LogDisallowedMultiple(typeid(T));
                return {};
            }
        }
        auto component = std::make_unique<T>();
        component->Block()->typeInfo = &detail::ObjectTypeOf<T>();
        component->Block()->dynamicType = &typeid(T);
        // Taken before attaching: Awake may destroy the component at once.
        Ref<T> result(component.get());
        AttachComponent(std::move(component));
        return result;
    }
}

template <class T>
Ref<T> SceneObject::GetComponent() const {
    for (const auto& component : _components) {
        if (T* found = dynamic_cast<T*>(component.get()))
            return Ref<T>(found);
    }
    return {};
}

template <class T>
bool SceneObject::TryGetComponent(Ref<T>& component) const {
    component = GetComponent<T>();
    return component.IsSet();
}

template <class T>
void SceneObject::GetComponents(std::vector<Ref<T>>& results) const {
    results.clear();
    for (const auto& component : _components) {
        if (T* found = dynamic_cast<T*>(component.get()))
            results.emplace_back(found);
    }
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponents() const {
    std::vector<Ref<T>> results;
    GetComponents(results);
    return results;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<Ref<T>>& results, bool includeInactive) const {
    if (!SearchActive(includeInactive))
        return;
    for (const auto& component : _components) {
        if (T* found = dynamic_cast<T*>(component.get()))
            results.emplace_back(found);
    }
    for (const auto& child : _children)
        child->CollectInChildren(results, includeInactive);
}

template <class T>
Ref<T> SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!SearchActive(includeInactive))
        return {};
    if (Ref<T> own = GetComponent<T>())
        return own;
    for (const auto& child : _children) {
        if (Ref<T> found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    }
    return {};
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> results;
    CollectInChildren(results, includeInactive);
    return results;
}

template <class T>
Ref<T> SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
        if (!object->SearchActive(includeInactive))
            continue;
        if (Ref<T> found = object->GetComponent<T>())
            return found;
    }
    return {};
}

template <class T>
std::vector<Ref<T>> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<Ref<T>> results;
    for (const SceneObject* object = this; object != nullptr; object = object->_parent) {
        if (!object->SearchActive(includeInactive))
            continue;
        for (const auto& component : object->_components) {
            if (T* found = dynamic_cast<T*>(component.get()))
                results.emplace_back(found);
        }
    }
    return results;
}

// Component's forwarding lookups, defined here where SceneObject is complete.
template <class T>
Ref<T> Component::GetComponent() const {
    return _owner->GetComponent<T>();
}
template <class T>
bool Component::TryGetComponent(Ref<T>& component) const {
    return _owner->TryGetComponent<T>(component);
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return _owner->GetComponents<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return _owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return _owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
    return _owner->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInParent(bool includeInactive) const {
    return _owner->GetComponentsInParent<T>(includeInactive);
}

} // namespace engine
