#pragma once
// Component: the base of everything attached to a scene object (its transform, behaviours, and the
// components of the engine modules). A component lives as long as its scene object, or until it is
// destroyed on its own; its name is its scene object's name.

#include "engine/base/value.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

// How a message by name treats an object without a method of that name.
enum class SendMessageOptions { RequireReceiver = 0, DontRequireReceiver = 1 };

class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const noexcept { return *_owner; }
    Transform& transform() const noexcept;
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Lookups on the component's scene object (see SceneObject).
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    bool TryGetComponent(Ref<T>& component) const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;

    // Messages by name, addressed to the component's scene object (see SceneObject).
    void SendMessage(std::string_view methodName, const Value& argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(std::string_view methodName, const Value& argument = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void SendMessageUpwards(std::string_view methodName, const Value& argument = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    static void Reflect(TypeBuilder<Component>& type);

protected:
    Component();

    // For engine modules whose components are not behaviours (colliders, renderers): the scene object
    // became active or inactive in the hierarchy. Runs in the activation cascade, in component order.
    virtual void OnHierarchyActiveChanged(bool active) { (void)active; }
    // The component is about to be freed (its scene object is being destroyed, or it is).
    virtual void OnComponentDestroying() {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* _owner = nullptr;
    bool _destroying = false;
};

} // namespace engine

#include "engine/scene/scene_object.h"
