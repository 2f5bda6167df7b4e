#pragma once
// A process-wide registry in which components announce themselves, to be found by scene object, by
// type or by a predicate without searching the scene. RegisteredComponents keeps three static maps
// under one re-entrant lock; its host behaviour ("Attached Component Tracker", made in the active
// scene by the first registration, not kept across loads) runs the clean-up pass every 0.1 s of real
// time. RegisteredComponentsHelper offers the operations as shortcuts; ComponentTracker registers an
// editor-set list of components while it is enabled.
//
// Choices:
// - A type is a ComponentType (component_type.h), which answers whether it derives from or
//   implements another type, as Count and GetSingleton need; TypeCache's descriptor carries no such test.
// - Components are kept by instance id with a Ref, and each registration remembers its scene
//   object's id, so a destroyed component can still leave its scene object's set.
// - The notifications keep their own listener list under their own lock, so subscribing is safe from
//   any thread; they are raised after the registry lock is released (except in the clean-up sweep).
// - Walk order over sets and maps is unspecified (hash order).

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "toolkit/scene/pooling/component_type.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Kestrov::Pooling {

class RegisteredComponents : public engine::Behaviour {
public:
    static constexpr const char* kHostName = "Attached Component Tracker";
    using ComponentEvent = std::function<void(const engine::Ref<engine::Component>&)>;
    template <class T>
    using Match = std::function<bool(const engine::Ref<T>&)>;

    RegisteredComponents();
    ~RegisteredComponents() override;
    static void Reflect(engine::TypeBuilder<RegisteredComponents>& type);

    static bool HasInstance();

    // Notifications; the token removes the listener. Safe from any thread.
    static std::uint64_t AddComponentRegistered(ComponentEvent listener);
    static std::uint64_t AddComponentDeregistered(ComponentEvent listener);
    static void RemoveComponentRegistered(std::uint64_t token);
    static void RemoveComponentDeregistered(std::uint64_t token);

    // False, changing nothing, for no type, a component that is not live, outside play, or when the
    // component was registered under that type already (a singleton mark is still taken).
    static bool Register(const ComponentType* type, const engine::Ref<engine::Component>& component,
                         bool isSingleton = false);
    template <class T>
    static bool Register(const engine::Ref<T>& component, bool isSingleton = false) {
        return Register(&ComponentType::Of<T>(), engine::Ref<engine::Component>::FromBlock(component.Block()),
                        isSingleton);
    }
    // A destroyed component is accepted; false when it was not registered.
    static bool Deregister(const engine::Ref<engine::Component>& component);

    template <class T>
    static int Count(bool typeExact = true) {
        const ComponentType& type = ComponentType::Of<T>();
        return CountCore(type, typeExact, [](const ComponentType& entry) { return entry.Is<T>(); });
    }

    template <class T>
    static engine::Ref<T> GetSingleton(bool checkAllInherited = false) {
        return engine::Ref<T>::FromBlock(
            SingletonCore(ComponentType::Of<T>(), checkAllInherited, [](const engine::Ref<engine::Component>& c) {
                return c.Is<T>();
            }).Block());
    }

    // Per scene object (none or nothing for a scene object that is not live); predicates run under
    // the lock.
    template <class T>
    static engine::Ref<T> GetRegisteredComponent(const engine::Ref<engine::SceneObject>& sceneObject,
                                                 const Match<T>& match = nullptr) {
        engine::Ref<T> result;
        WalkSceneObject(sceneObject, [&](const engine::Ref<engine::Component>& component) {
            const engine::Ref<T> typed = component.As<T>();
            if (typed.IsAlive() && (!match || match(typed))) {
                result = typed;
                return false;
            }
            return true;
        });
        return result;
    }
    template <class T>
    static engine::Ref<T> GetActiveRegisteredBehaviour(const engine::Ref<engine::SceneObject>& sceneObject) {
        return GetRegisteredComponent<T>(sceneObject, [](const engine::Ref<T>& c) { return IsActiveBehaviour(c); });
    }
    template <class T>
    static void GetRegisteredComponentsNoAlloc(const engine::Ref<engine::SceneObject>& sceneObject,
                                               std::vector<engine::Ref<T>>* output, const Match<T>& match = nullptr) {
        if (output == nullptr)
            return;
        WalkSceneObject(sceneObject, [&](const engine::Ref<engine::Component>& component) {
            const engine::Ref<T> typed = component.As<T>();
            if (typed.IsAlive() && (!match || match(typed)))
                output->push_back(typed);
            return true;
        });
    }
    template <class T>
    static void GetActiveRegisteredBehaviourNoAlloc(const engine::Ref<engine::SceneObject>& sceneObject,
                                                    std::vector<engine::Ref<T>>* output) {
        GetRegisteredComponentsNoAlloc<T>(sceneObject, output,
                                          [](const engine::Ref<T>& c) { return IsActiveBehaviour(c); });
    }
    template <class T>
    static std::vector<engine::Ref<T>> GetRegisteredComponents(const engine::Ref<engine::SceneObject>& sceneObject,
                                                               const Match<T>& match = nullptr) {
        std::vector<engine::Ref<T>> results;
        GetRegisteredComponentsNoAlloc<T>(sceneObject, &results, match);
        return results;
    }
    template <class T>
    static void FindRegisteredComponent(const engine::Ref<engine::SceneObject>& sceneObject, const Match<T>& match,
                                        std::vector<engine::Ref<T>>* results) {
        if (!match || results == nullptr)
            return;
        GetRegisteredComponentsNoAlloc<T>(sceneObject, results, match);
    }
    // Holds the lock while calling: the action must not register or deregister on that scene object.
    template <class T>
    static void ForEach(const engine::Ref<engine::SceneObject>& sceneObject,
                        const std::function<void(const engine::Ref<T>&)>& action) {
        if (!action)
            return;
        WalkSceneObject(sceneObject, [&](const engine::Ref<engine::Component>& component) {
            if (const engine::Ref<T> typed = component.As<T>(); typed.IsAlive())
                action(typed);
            return true;
        });
    }

    // Registry-wide.
    template <class T>
    static void GetRegisteredComponentsNoAlloc(std::vector<engine::Ref<T>>* output, const Match<T>& match = nullptr) {
        if (output == nullptr)
            return;
        WalkAll([&](const engine::Ref<engine::Component>& component) {
            const engine::Ref<T> typed = component.As<T>();
            if (typed.IsAlive() && (!match || match(typed)))
                output->push_back(typed);
        });
    }
    template <class T>
    static std::vector<engine::Ref<T>> GetRegisteredComponents(const Match<T>& match = nullptr) {
        std::vector<engine::Ref<T>> results;
        GetRegisteredComponentsNoAlloc<T>(&results, match);
        return results;
    }
    // These gather under the lock, then test and call with it released.
    template <class T>
    static engine::Ref<T> FindRegisteredComponent(const Match<T>& match) {
        if (!match)
            return {};
        for (const engine::Ref<engine::Component>& component : GatherAll()) {
            const engine::Ref<T> typed = component.As<T>();
            if (typed.IsAlive() && match(typed))
                return typed;
        }
        return {};
    }
    template <class T>
    static void FindRegisteredComponent(const Match<T>& match, std::vector<engine::Ref<T>>* results) {
        if (!match || results == nullptr)
            return;
        for (const engine::Ref<engine::Component>& component : GatherAll()) {
            const engine::Ref<T> typed = component.As<T>();
            if (typed.IsAlive() && match(typed))
                results->push_back(typed);
        }
    }
    template <class T>
    static void ForEach(const std::function<void(const engine::Ref<T>&)>& action) {
        if (!action)
            return;
        for (const engine::Ref<engine::Component>& component : GatherAll()) {
            if (const engine::Ref<T> typed = component.As<T>(); typed.IsAlive())
                action(typed);
        }
    }

    // Forgets every registration, the host and the listeners.
    static void ResetStatics();

protected:
    void Update() override;

private:
    static engine::Ref<RegisteredComponents> Instance();
    template <class T>
    static bool IsActiveBehaviour(const engine::Ref<T>& component) {
        const auto* behaviour = dynamic_cast<const engine::Behaviour*>(component.TryGet());
        return behaviour != nullptr && behaviour->isActiveAndEnabled();
    }
    static int CountCore(const ComponentType& type, bool typeExact, bool (*isSubtype)(const ComponentType&));
    static engine::Ref<engine::Component> SingletonCore(const ComponentType& type, bool checkAllInherited,
                                                        bool (*isT)(const engine::Ref<engine::Component>&));
    // Calls visit on every registered component of the scene object under the lock until it answers false.
    static void WalkSceneObject(const engine::Ref<engine::SceneObject>& sceneObject,
                                const std::function<bool(const engine::Ref<engine::Component>&)>& visit);
    static void WalkAll(const std::function<void(const engine::Ref<engine::Component>&)>& visit);
    static std::vector<engine::Ref<engine::Component>> GatherAll();
    static bool DeregisterLocked(std::uint32_t componentId, const engine::Ref<engine::Component>& component);
    static engine::Routine CleanUp(engine::Ref<RegisteredComponents> host, float delay);

    bool isCleaningUp = false;
};

class RegisteredComponentsHelper {
public:
    template <class T>
    using Match = RegisteredComponents::Match<T>;

    template <class T>
    static void ForEachComponent(const engine::Ref<engine::SceneObject>& sceneObject,
                                 const std::function<void(const engine::Ref<T>&)>& action) {
        RegisteredComponents::ForEach<T>(sceneObject, action);
    }
    template <class T>
    static void ForEachComponent(const engine::Ref<engine::Component>& component,
                                 const std::function<void(const engine::Ref<T>&)>& action) {
        if (component)
            RegisteredComponents::ForEach<T>(engine::Ref<engine::SceneObject>(&component->sceneObject()), action);
    }
    template <class T>
    static engine::Ref<T> GetRegisteredComponentOn(const engine::Ref<engine::SceneObject>& sceneObject,
                                                   const Match<T>& match = nullptr) {
        return RegisteredComponents::GetRegisteredComponent<T>(sceneObject, match);
    }
    template <class T>
    static engine::Ref<T> GetRegisteredComponentOn(const engine::Ref<engine::Component>& component,
                                                   const Match<T>& match = nullptr) {
        if (!component)
            return {};
        return RegisteredComponents::GetRegisteredComponent<T>(&component->sceneObject(), match);
    }
    template <class T>
    static engine::Ref<T> GetActiveRegisteredBehaviourOn(const engine::Ref<engine::SceneObject>& sceneObject) {
        return RegisteredComponents::GetActiveRegisteredBehaviour<T>(sceneObject);
    }
    // The predicate is not consulted, as in the registry's own form.
    template <class T>
    static engine::Ref<T> GetActiveRegisteredBehaviourOn(const engine::Ref<engine::Component>& component,
                                                         const Match<T>& match = nullptr) {
        (void)match;
        if (!component)
            return {};
        return RegisteredComponents::GetActiveRegisteredBehaviour<T>(&component->sceneObject());
    }
    template <class T>
    static bool RegisterComponent(const engine::Ref<T>& component, bool isSingleton = false) {
        return RegisteredComponents::Register<T>(component, isSingleton);
    }
    static bool RegisterComponent(const engine::Ref<engine::Component>& component, const ComponentType* type,
                                  bool isSingleton = false) {
        return RegisteredComponents::Register(type, component, isSingleton);
    }
    static bool DeregisterComponent(const engine::Ref<engine::Component>& component) {
        return RegisteredComponents::Deregister(component);
    }
    // Registers under the component base type (not a singleton), or deregisters.
    static bool TriggerRegisterComponent(const engine::Ref<engine::Component>& component, bool doRegister) {
        return doRegister ? RegisterComponent(component, &ComponentType::Of<engine::Component>(), false)
                          : DeregisterComponent(component);
    }
};

class ComponentTracker : public engine::Behaviour {
public:
    ComponentTracker();
    ~ComponentTracker() override;
    static void Reflect(engine::TypeBuilder<ComponentTracker>& type);

    bool OnlyRegisterEnabledBehaviour() const noexcept { return _onlyRegisterEnabledBehaviour; }
    void SetOnlyRegisterEnabledBehaviour(bool value) noexcept { _onlyRegisterEnabledBehaviour = value; }
    std::vector<engine::Ref<engine::Component>>& TrackingComponent() noexcept { return trackingComponent; }
    const std::vector<engine::Ref<engine::Component>>& CurrentlyTracked() const noexcept {
        return currentlyTrackedComponent;
    }

    void AddTrackingComponent(const engine::Ref<engine::Component>& component);
    void RemoveTrackingComponent(const engine::Ref<engine::Component>& component);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

private:
    void Refresh();
    bool IsTracked(const engine::Ref<engine::Component>& component) const;

    std::vector<engine::Ref<engine::Component>> trackingComponent;
    bool _onlyRegisterEnabledBehaviour = true;
    // A set in insertion order.
    std::vector<engine::Ref<engine::Component>> currentlyTrackedComponent;
};

} // namespace Kestrov::Pooling
