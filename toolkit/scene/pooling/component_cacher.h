#pragma once
// A per-scene-object cache of component lookups. A ComponentCacher on a scene object keeps ten typed
// slots for common engine kinds, the scene object's component list and a map from exact type to
// components; a static registry finds the cacher of any scene object by its instance id and makes one
// on request. Component-created callbacks hear about every component a cacher indexes.
//
// Choices:
// - The collider and rigid-body slots hold the 3D kinds (Collider, Rigidbody).
// - A callback is a named delegate; two callbacks are equal when their method names and targets are.
//   Its target is the engine object its delegate is bound to (engine::BindDelegate); a callback bound
//   to a behaviour that has since been destroyed is dropped.
// - A callback matches a component when its type is the component's exact class, when the component
//   is of its type, or when its type derives from the component's class (through the registered bases).
// - "Belongs to no loaded scene" is a template object (or one of a scene not loaded in this world):
//   such objects are answered with plain lookups and get no cacher.

#include "engine/base/delegate.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "toolkit/scene/pooling/component_type.h"

#include <cstdint>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {
class Animator;
class Camera;
class Collider;
class LODGroup;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class Rigidbody;
class SkinnedMeshRenderer;
} // namespace engine

namespace Kestrov::Utilities::Pooling {

using Kestrov::Pooling::ComponentType;

ENGINE_ENUM(ComponentCacheMode, OnDemand = 0, OnAwake = 1, DesignOnly = 2)

class ComponentCacher : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    using OnComponentCreated = engine::Delegate<void(const engine::Ref<engine::Component>&)>;

    struct ComTypePair {
        std::type_index comType;
        engine::Ref<engine::Component> component;
    };

    class TypeDelPair {
    public:
        TypeDelPair(const ComponentType* type, OnComponentCreated callback);
        const ComponentType* comType;
        OnComponentCreated evt;
        engine::Ref<engine::Object> Target;
        bool IsBehaviour() const noexcept { return isBehaviour; }
        bool IsBehaviourNull() const;

    private:
        bool isBehaviour;
    };

    ComponentCacher();
    ~ComponentCacher() override;
    static void Reflect(engine::TypeBuilder<ComponentCacher>& type);

    // The cacher of the object's scene object; made (and added to the scene object) when autoCreate.
    static engine::Ref<ComponentCacher> GetCacher(engine::detail::ObjectArg object, bool autoCreate = true);

    template <class T>
    static engine::Ref<T> QueryComponent(const engine::Ref<engine::SceneObject>& sceneObject, bool autoCreate = true,
                                         bool includeInheritant = true) {
        if (!sceneObject)
            return {};
        if (!InLoadedScene(*sceneObject))
            return sceneObject->GetComponent<T>();
        const engine::Ref<ComponentCacher> cacher = GetCacher(sceneObject, autoCreate);
        return cacher ? cacher->AcquireComponent<T>(includeInheritant) : engine::Ref<T>();
    }
    template <class T>
    static engine::Ref<T> QueryComponent(const engine::Ref<engine::Component>& component, bool autoCreate = true,
                                         bool includeInheritant = true) {
        if (!component)
            return {};
        return QueryComponent<T>(engine::Ref<engine::SceneObject>(&component->sceneObject()), autoCreate,
                                 includeInheritant);
    }

    static void RegisterCacher(const engine::Ref<ComponentCacher>& cacher);
    static void UnRegisterCacher(const engine::Ref<ComponentCacher>& cacher);
    static int CacheCount();

    static void RegisterComponentCreatedEvent(const ComponentType* type, const OnComponentCreated& callback);
    static void UnRegisterComponentCreatedEvent(const ComponentType* type, const OnComponentCreated& callback);
    static void UnRegisterComponentCreatedEvent(const OnComponentCreated& callback);
    static void CleanUpEvents();
    static int ComponentCreatedEventCount();

    // The typed slots; refilled from the scene object when empty and IsRecachable.
    engine::Ref<engine::Collider> ColliderComponent();
    engine::Ref<engine::Rigidbody> RigidbodyComponent();
    engine::Ref<engine::Renderer> RendererComponent();
    engine::Ref<engine::MeshRenderer> MeshRendererComponent();
    engine::Ref<engine::MeshFilter> MeshFilterComponent();
    engine::Ref<engine::SkinnedMeshRenderer> SkinnedMeshRendererComponent();
    engine::Ref<engine::Animator> AnimatorComponent();
    engine::Ref<engine::ParticleSystem> ParticleSystemComponent();
    engine::Ref<engine::Camera> CameraComponent();
    engine::Ref<engine::LODGroup> LODGroupComponent();

    bool IsRecachable() const;
    ComponentCacheMode componentCacheMode() const noexcept { return _componentCacheMode; }
    void SetComponentCacheMode(ComponentCacheMode mode) noexcept { _componentCacheMode = mode; }
    std::vector<engine::Ref<engine::Component>>& ListComponents() noexcept { return listComponents; }

    template <class T>
    engine::Ref<T> AcquireComponent(bool includeInherited = true) {
        if (!InLoadedScene(sceneObject()))
            return sceneObject().GetComponent<T>();
        if (const auto found = dictComponent.find(std::type_index(typeid(T))); found != dictComponent.end()) {
            return found->second.empty() ? engine::Ref<T>() : found->second.front().As<T>();
        }
        if (!includeInherited)
            return {};
        bool destroyedMet = false;
        engine::Ref<T> result;
        for (const ComTypePair& pair : listComponentTypePair) {
            if (!pair.component.IsAlive()) {
                destroyedMet = true;
                continue;
            }
            if (engine::Ref<T> typed = pair.component.As<T>()) {
                result = typed;
                destroyedMet = false;
                break;
            }
        }
        if (!result && _componentCacheMode == ComponentCacheMode::OnDemand) {
            result = sceneObject().GetComponent<T>();
            if (result)
                Index(std::type_index(typeid(T)), engine::Ref<engine::Component>::FromBlock(result.Block()));
        }
        if (destroyedMet)
            CleanUp();
        return result.IsAlive() ? result : engine::Ref<T>();
    }

    template <class T>
    engine::Ref<T> AddComponentAndCache() {
        engine::Ref<T> added = sceneObject().AddComponent<T>();
        listComponents.push_back(engine::Ref<engine::Component>::FromBlock(added.Block()));
        const ComponentCacheMode mode = _componentCacheMode;
        _componentCacheMode = ComponentCacheMode::OnDemand;
        RecacheAll();
        _componentCacheMode = mode;
        return added;
    }

    void RebuildDictionary();
    void CleanUp();
    void RecacheAll();
    void CacheComponents(bool recacheAll = false);

    static void ResetStatics();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnValidate() override;

private:
    static bool InLoadedScene(const engine::SceneObject& sceneObject);
    static void InvokeComponentCreatedEvent(const engine::Ref<engine::Component>& component);
    void FirstTimeSetup();
    void Index(std::type_index type, const engine::Ref<engine::Component>& component);
    std::int32_t SceneObjectInstanceId();
    template <class K>
    engine::Ref<K> Slot(engine::Ref<K>& slot) {
        if (!slot.IsAlive() && IsRecachable())
            slot = sceneObject().GetComponent<K>();
        return slot;
    }

    ComponentCacheMode _componentCacheMode = ComponentCacheMode::OnDemand;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Ref<engine::MeshFilter> _meshFilter;
    engine::Ref<engine::SkinnedMeshRenderer> _skinnedMeshRenderer;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::LODGroup> _LODGroup;
    std::vector<engine::Ref<engine::Component>> listComponents;

    std::vector<ComTypePair> listComponentTypePair;
    std::unordered_map<std::type_index, std::vector<engine::Ref<engine::Component>>> dictComponent;
    std::vector<std::type_index> listTypes_CleanUpBuffer;
    bool firstCached = false;
    std::int32_t sceneObjectInstanceID = 0;
};

class ComponentCacherHelper {
public:
    static engine::Ref<ComponentCacher> GetCacher(engine::detail::ObjectArg object, bool autoCreate = true) {
        return ComponentCacher::GetCacher(object, autoCreate);
    }
    template <class T>
    static engine::Ref<T> QueryComponent(const engine::Ref<engine::SceneObject>& sceneObject, bool autoCreate = true,
                                         bool includeInheritant = true) {
        return ComponentCacher::QueryComponent<T>(sceneObject, autoCreate, includeInheritant);
    }
    template <class T>
    static engine::Ref<T> QueryComponent(const engine::Ref<engine::Component>& component, bool autoCreate = true,
                                         bool includeInheritant = true) {
        return ComponentCacher::QueryComponent<T>(component, autoCreate, includeInheritant);
    }
};

} // namespace Kestrov::Utilities::Pooling
