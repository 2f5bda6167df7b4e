#pragma once
// ColliderSensor counts the enter and exit contacts per other 3D collider and, once per late frame,
// reconciles them with its ColliderSensorGroup, the union of what all the group's sensors touch.
//
// Locks: a sensor's own lock, then its group's (the reconciliation calls into the group while holding
// the sensor's); both re-entrant. The group raises its added and removed events while holding its lock.

#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/contact_handlers.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <utility>
#include <vector>

namespace Kestrov::Utilities::Physics {

class ColliderSensorGroup;

class ColliderEvent : public engine::SceneEvent<engine::Ref<engine::Collider>> {};
class RigidbodyEvent : public engine::SceneEvent<engine::Ref<engine::Rigidbody>> {};

class ColliderSensor : public engine::Behaviour, public engine::ITriggerHandler3D, public engine::ICollisionHandler3D {
public:
    static constexpr bool kDisallowMultiple = true;
    static void Reflect(engine::TypeBuilder<ColliderSensor>& type);

    const engine::Ref<ColliderSensorGroup>& SensorGroup() const noexcept { return _sensorsGroup; }
    void SetSensorGroup(engine::Ref<ColliderSensorGroup> value) { _sensorsGroup = std::move(value); }
    std::int32_t IgnoreLayer() const noexcept { return _ignoreLayer; }
    void SetIgnoreLayer(std::int32_t value) { _ignoreLayer = value; }
    // The count for a collider (0 when it has no entry).
    int CountOf(const engine::Collider& collider);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    using Count = std::pair<engine::Ref<engine::Collider>, std::int32_t>;
    std::int32_t& Entry(engine::Collider& collider);
    static bool IsColliderActive(const engine::Ref<engine::Collider>& collider);

    engine::Ref<ColliderSensorGroup> _sensorsGroup;
    std::int32_t _ignoreLayer = 0;
    std::recursive_mutex syncRoot;
    std::vector<Count> dictColliderTracking;
    std::vector<engine::Ref<engine::Collider>> _buffer;
    std::vector<Count> buffer_dictCollider;
};

class ColliderSensorGroup : public engine::Behaviour {
public:
    using ColliderRef = engine::Ref<engine::Collider>;
    using BodyRef = engine::Ref<engine::Rigidbody>;
    using ObjectRef = engine::Ref<engine::SceneObject>;

    static void Reflect(engine::TypeBuilder<ColliderSensorGroup>& type);

    ColliderEvent& OnColliderAdded() noexcept { return _onColliderAdded; }
    ColliderEvent& OnColliderRemoved() noexcept { return _onColliderRemoved; }
    RigidbodyEvent& OnRigidbodyAdded() noexcept { return _onRigidbodyAdded; }
    bool IsTriggered() const noexcept { return isTriggered; }

    // True only when the collider entered the union in this call.
    bool AddCollider(const ColliderRef& collider, const engine::Ref<ColliderSensor>& sensor);
    // True when the collider left the union; destroyed objects are accepted, so they can still leave.
    bool RemoveCollider(const ColliderRef& collider, const engine::Ref<ColliderSensor>& sensor);
    void AddColliders(const std::vector<ColliderRef>* sequence, const engine::Ref<ColliderSensor>& sensor);
    void AddColliders(const engine::Ref<ColliderSensor>& sensor, std::initializer_list<ColliderRef> colliders);
    void RemoveCollilders(const std::vector<ColliderRef>* sequence, const engine::Ref<ColliderSensor>& sensor);
    void RemoveCollilders(const engine::Ref<ColliderSensor>& sensor, std::initializer_list<ColliderRef> colliders);

    bool Contains(const ColliderRef& collider) const;
    // Engine equality: a missing body matches a collider without one.
    bool Contains(const BodyRef& rigidBody);
    bool Contains(const ObjectRef& sceneObject, bool checkChild = false) const;

    bool ContainsAll(const std::vector<ColliderRef>* colliders) const;
    bool ContainsAny(const std::vector<ColliderRef>* colliders) const;
    bool ContainsAll(std::initializer_list<ColliderRef> colliders) const;
    bool ContainsAny(std::initializer_list<ColliderRef> colliders) const;
    bool ContainsAll(const std::vector<BodyRef>* bodies);
    bool ContainsAny(const std::vector<BodyRef>* bodies);
    bool ContainsAll(std::initializer_list<BodyRef> bodies);
    bool ContainsAny(std::initializer_list<BodyRef> bodies);
    bool ContainsAll(const std::vector<ObjectRef>* objects, bool checkChild = false) const;
    bool ContainsAny(const std::vector<ObjectRef>* objects, bool checkChild = false) const;
    bool ContainsAll(bool checkChildren, std::initializer_list<ObjectRef> objects) const;
    bool ContainsAny(bool checkChildren, std::initializer_list<ObjectRef> objects) const;

    // On a snapshot taken under the lock; the action runs outside it and may change the group.
    void ForEachCollider(const std::function<void(const ColliderRef&)>& action);
    void ForEachRigidbody(const std::function<void(const BodyRef&)>& action);

private:
    struct Member {
        ColliderRef collider;
        std::vector<engine::Ref<ColliderSensor>> sensors;
    };
    std::vector<Member>::iterator Find(const ColliderRef& collider);
    void RefreshTriggered();

    ColliderEvent _onColliderAdded;
    ColliderEvent _onColliderRemoved;
    RigidbodyEvent _onRigidbodyAdded;
    bool isTriggered = false;
    std::vector<Member> dictColliders;
    mutable std::recursive_mutex syncRoot;
};

} // namespace Kestrov::Utilities::Physics
