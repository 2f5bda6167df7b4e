/*
 * Tracks which colliders touch a set of sensors. Contact callbacks only change a per-collider
 * count in the sensor; the late frame then reads the counts, offers colliders still in contact to
 * the group and withdraws the others. The group keeps, for each collider, the sensors that
 * reported it, and raises its added event for the first sensor and its removed event when the last
 * one withdraws. Queries and iteration work on that union, so they reflect contacts as of the
 * latest reconciliation, not the latest callback.
 */
#include "toolkit/ui/physics/collider_sensor.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Kestrov::Utilities::Physics {

using engine::Collider;
using engine::Ref;

// ---- ColliderSensor ---------------------------------------------------------------------------------

void ColliderSensor::Reflect(engine::TypeBuilder<ColliderSensor>& type) {
    type.Base<engine::Behaviour>()
        .Field("_sensorsGroup", &ColliderSensor::_sensorsGroup)
        .Field("_ignoreLayer", &ColliderSensor::_ignoreLayer);
}

// Finds the count by linear search, or appends one starting at 0. The reference points into the
// vector and is valid only until the next insertion or erasure, so callers hold the lock and use
// it at once.
std::int32_t& ColliderSensor::Entry(Collider& collider) {
    const Ref<Collider> key(&collider);
    for (Count& entry : dictColliderTracking) {
        if (entry.first == key)
            return entry.second;
    }
    dictColliderTracking.emplace_back(key, 0);
    return dictColliderTracking.back().second;
}

int ColliderSensor::CountOf(const Collider& collider) {
    const std::lock_guard lock(syncRoot);
    // Building a reference takes a non-const pointer; it serves only as a comparison key here.
    const Ref<Collider> key(const_cast<Collider*>(&collider));
    for (const Count& entry : dictColliderTracking) {
        if (entry.first == key)
            return entry.second;
    }
    return 0;
}

void ColliderSensor::OnTriggerEnter(Collider& other) {
    // The mask has one bit per layer: a collider on layer 3 tests bit value 8, so a mask of 8
    // ignores it.
    if ((_ignoreLayer & (1 << other.sceneObject().layer())) != 0)
        return;
    const std::lock_guard lock(syncRoot);
    // Counting rather than flagging lets contacts overlap: two enters and one exit leave 1, and
    // the collider stays tracked.
    ++Entry(other);
}

void ColliderSensor::OnTriggerExit(Collider& other) {
    // No layer test: an exit of an ignored collider leaves -1, which the next late frame drops.
    const std::lock_guard lock(syncRoot);
    --Entry(other);
}

// Collisions and triggers feed the same count, so a collider touching in both ways stays until
// both have ended.
void ColliderSensor::OnCollisionEnter(engine::Collision& collision) {
    if (Collider* other = collision.collider().TryGet())
        OnTriggerEnter(*other);
}

void ColliderSensor::OnCollisionExit(engine::Collision& collision) {
    // If the collider is already gone, its entry is left to LateUpdate, which drops entries whose
    // collider is no longer active.
    if (Collider* other = collision.collider().TryGet())
        OnTriggerExit(*other);
}

// A destroyed, disabled or inactive collider counts as gone whatever its count, so cleanup does
// not depend on an exit callback.
bool ColliderSensor::IsColliderActive(const Ref<Collider>& collider) {
    const Collider* c = collider.TryGet();
    return c != nullptr && c->enabled() && c->sceneObject().ActiveInHierarchy();
}

void ColliderSensor::LateUpdate() {
    const std::lock_guard lock(syncRoot);
    const Ref<ColliderSensor> self(this);
    ColliderSensorGroup* group = _sensorsGroup.TryGet();
    _buffer.clear();
    // Works on a copy because the group's listeners run inside this loop and, the lock being
    // re-entrant, may change the counts from the same thread.
    buffer_dictCollider = dictColliderTracking;
    for (const Count& entry : buffer_dictCollider) {
        // A contact that began and ended since the last late frame stands at 0, so it is dropped
        // without having been added to the group.
        if (entry.second > 0 && IsColliderActive(entry.first)) {
            // Repeated every late frame while contact lasts. The group ignores repeats, and a
            // newly assigned group picks up existing contacts this way.
            if (group != nullptr)
                group->AddCollider(entry.first, self);
        } else {
            _buffer.push_back(entry.first);
        }
    }
    for (const Ref<Collider>& collider : _buffer) {
        // The entry goes before the group is told, so a listener asking this sensor for the count
        // gets 0.
        std::erase_if(dictColliderTracking, [&collider](const Count& e) { return e.first == collider; });
        if (group != nullptr)
            group->RemoveCollider(collider, self);
    }
    // Clearing releases the references but keeps the vectors' capacity for the next frame.
    _buffer.clear();
    buffer_dictCollider.clear();
}

void ColliderSensor::OnDisable() {
    ColliderSensorGroup* group = _sensorsGroup.TryGet();
    if (group == nullptr)
        return; // without a group the counts stay
    // Withdraws this sensor from each collider it tracked; a collider stays in the group while
    // another sensor still reports it.
    const Ref<ColliderSensor> self(this);
    const std::vector<Count> counts = dictColliderTracking;
    for (const Count& entry : counts)
        group->RemoveCollider(entry.first, self);
    dictColliderTracking.clear();
}

// ---- ColliderSensorGroup ----------------------------------------------------------------------------

void ColliderSensorGroup::Reflect(engine::TypeBuilder<ColliderSensorGroup>& type) {
    type.Base<engine::Behaviour>()
        .Field("_onColliderAdded", &ColliderSensorGroup::_onColliderAdded)
        .Field("_onColliderRemoved", &ColliderSensorGroup::_onColliderRemoved)
        .Field("_onRigidbodyAdded", &ColliderSensorGroup::_onRigidbodyAdded);
}

// The iterator is invalidated by an insertion or erasure in the list, so callers hold the lock
// from the search to the last use.
std::vector<ColliderSensorGroup::Member>::iterator ColliderSensorGroup::Find(const ColliderRef& collider) {
    return std::find_if(dictColliders.begin(), dictColliders.end(),
                        [&collider](const Member& m) { return m.collider == collider; });
}

// Recomputed from the list instead of toggled, so it is right after any mix of adds and removes.
// Both operations end with it, even when their arguments were rejected.
void ColliderSensorGroup::RefreshTriggered() {
    const std::lock_guard lock(syncRoot);
    isTriggered = !dictColliders.empty();
}

bool ColliderSensorGroup::AddCollider(const ColliderRef& collider, const Ref<ColliderSensor>& sensor) {
    bool added = false;
    if (collider.IsAlive() && sensor.IsAlive()) {
        const std::lock_guard lock(syncRoot);
        auto found = Find(collider);
        if (found == dictColliders.end()) {
            dictColliders.push_back(Member{collider, {}});
            // The append may reallocate the storage, so the iterator is taken again.
            found = dictColliders.end() - 1;
            added = true;
        }
        // Each sensor is listed once per collider, so repeated adds do not pile up and a single
        // removal is enough to withdraw it.
        if (std::find(found->sensors.begin(), found->sensors.end(), sensor) == found->sensors.end())
            found->sensors.push_back(sensor);
        // Raised once the sensor is recorded, so a listener that queries the group finds the entry
        // complete.
        if (added)
            _onColliderAdded.Invoke(collider);
    }
    RefreshTriggered();
    return added;
}

bool ColliderSensorGroup::RemoveCollider(const ColliderRef& collider, const Ref<ColliderSensor>& sensor) {
    bool removed = false;
    if (collider.IsSet() && sensor.IsSet()) {
        const std::lock_guard lock(syncRoot);
        const auto found = Find(collider);
        if (found != dictColliders.end()) {
            std::erase(found->sensors, sensor);
            // With sensors A and B on one collider, removing A leaves the entry and returns false;
            // removing B then erases it and returns true. No entry is kept without a sensor.
            if (found->sensors.empty()) {
                // Erased before the event, so listeners no longer find the collider in the group.
                // The iterator must not be used after this.
                dictColliders.erase(found);
                _onColliderRemoved.Invoke(collider);
                removed = true;
            }
        }
    }
    RefreshTriggered();
    return removed;
}

// A null sequence is a no-op. Each element takes the lock on its own, so other threads may see a
// batch partly applied.
void ColliderSensorGroup::AddColliders(const std::vector<ColliderRef>* sequence, const Ref<ColliderSensor>& sensor) {
    if (sequence == nullptr)
        return;
    for (const ColliderRef& c : *sequence)
        AddCollider(c, sensor);
}
void ColliderSensorGroup::AddColliders(const Ref<ColliderSensor>& sensor,
                                       std::initializer_list<ColliderRef> colliders) {
    for (const ColliderRef& c : colliders)
        AddCollider(c, sensor);
}
void ColliderSensorGroup::RemoveCollilders(const std::vector<ColliderRef>* sequence,
                                           const Ref<ColliderSensor>& sensor) {
    if (sequence == nullptr)
        return;
    for (const ColliderRef& c : *sequence)
        RemoveCollider(c, sensor);
}
void ColliderSensorGroup::RemoveCollilders(const Ref<ColliderSensor>& sensor,
                                           std::initializer_list<ColliderRef> colliders) {
    for (const ColliderRef& c : colliders)
        RemoveCollider(c, sensor);
}

bool ColliderSensorGroup::Contains(const ColliderRef& collider) const {
    if (!collider.IsSet())
        return false;
    return std::any_of(dictColliders.begin(), dictColliders.end(),
                       [&collider](const Member& m) { return m.collider == collider; });
}

bool ColliderSensorGroup::Contains(const BodyRef& rigidBody) {
    const std::lock_guard lock(syncRoot);
    return std::any_of(dictColliders.begin(), dictColliders.end(), [&rigidBody](const Member& m) {
        // An entry whose collider was destroyed yields an empty body, so it too matches a query
        // for a missing body.
        const BodyRef attached = m.collider.IsAlive() ? m.collider->attachedRigidbody() : BodyRef();
        return attached == rigidBody || (!attached.IsAlive() && !rigidBody.IsAlive());
    });
}

// Compares by object rather than collider. With checkChild the relation counts both ways: a
// collider below the target matches, and so does one on an ancestor of it.
bool ColliderSensorGroup::Contains(const ObjectRef& sceneObject, bool checkChild) const {
    const engine::SceneObject* target = sceneObject.TryGet();
    if (target == nullptr)
        return false;
    for (const Member& m : dictColliders) {
        const Collider* c = m.collider.TryGet();
        // Destroyed colliders can remain listed until a sensor withdraws them, so they are
        // skipped.
        if (c == nullptr)
            continue;
        if (&c->sceneObject() == target)
            return true;
        if (checkChild &&
            (c->transform().IsChildOf(target->transform()) || target->transform().IsChildOf(c->transform())))
            return true;
    }
    return false;
}

namespace {
// Stops at the first failure and returns true for an empty range.
template <class Range, class Test>
bool All(const Range& range, Test test) {
    for (const auto& item : range) {
        if (!test(item))
            return false;
    }
    return true;
}
// Stops at the first match and returns false for an empty range.
template <class Range, class Test>
bool Any(const Range& range, Test test) {
    for (const auto& item : range) {
        if (test(item))
            return true;
    }
    return false;
}
} // namespace

// A null list gives false, whereas an empty list gives true because nothing in it is absent. The
// other pointer overloads of ContainsAll share this difference.
bool ColliderSensorGroup::ContainsAll(const std::vector<ColliderRef>* colliders) const {
    return colliders != nullptr && All(*colliders, [this](const ColliderRef& c) { return Contains(c); });
}
bool ColliderSensorGroup::ContainsAny(const std::vector<ColliderRef>* colliders) const {
    return colliders != nullptr && Any(*colliders, [this](const ColliderRef& c) { return Contains(c); });
}
bool ColliderSensorGroup::ContainsAll(std::initializer_list<ColliderRef> colliders) const {
    return All(colliders, [this](const ColliderRef& c) { return Contains(c); });
}
bool ColliderSensorGroup::ContainsAny(std::initializer_list<ColliderRef> colliders) const {
    return Any(colliders, [this](const ColliderRef& c) { return Contains(c); });
}
bool ColliderSensorGroup::ContainsAll(const std::vector<BodyRef>* bodies) {
    return bodies != nullptr && All(*bodies, [this](const BodyRef& b) { return Contains(b); });
}
bool ColliderSensorGroup::ContainsAny(const std::vector<BodyRef>* bodies) {
    return bodies != nullptr && Any(*bodies, [this](const BodyRef& b) { return Contains(b); });
}
bool ColliderSensorGroup::ContainsAll(std::initializer_list<BodyRef> bodies) {
    return All(bodies, [this](const BodyRef& b) { return Contains(b); });
}
bool ColliderSensorGroup::ContainsAny(std::initializer_list<BodyRef> bodies) {
    return Any(bodies, [this](const BodyRef& b) { return Contains(b); });
}
bool ColliderSensorGroup::ContainsAll(const std::vector<ObjectRef>* objects, bool checkChild) const {
    return objects != nullptr && All(*objects, [&](const ObjectRef& o) { return Contains(o, checkChild); });
}
bool ColliderSensorGroup::ContainsAny(const std::vector<ObjectRef>* objects, bool checkChild) const {
    return objects != nullptr && Any(*objects, [&](const ObjectRef& o) { return Contains(o, checkChild); });
}
// The flag is handed to each single-object query, so every object may match through its own parent
// or child relation.
bool ColliderSensorGroup::ContainsAll(bool checkChildren, std::initializer_list<ObjectRef> objects) const {
    return All(objects, [&](const ObjectRef& o) { return Contains(o, checkChildren); });
}
bool ColliderSensorGroup::ContainsAny(bool checkChildren, std::initializer_list<ObjectRef> objects) const {
    return Any(objects, [&](const ObjectRef& o) { return Contains(o, checkChildren); });
}

void ColliderSensorGroup::ForEachCollider(const std::function<void(const ColliderRef&)>& action) {
    if (!action)
        return;
    std::vector<ColliderRef> snapshot;
    {
        const std::lock_guard lock(syncRoot);
        for (const Member& m : dictColliders)
            snapshot.push_back(m.collider);
    }
    // The lock is released by now, so a collider may have left the group or been destroyed since
    // the snapshot.
    for (const ColliderRef& c : snapshot)
        action(c);
}

void ColliderSensorGroup::ForEachRigidbody(const std::function<void(const BodyRef&)>& action) {
    if (!action)
        return;
    std::vector<BodyRef> snapshot;
    {
        const std::lock_guard lock(syncRoot);
        for (const Member& m : dictColliders) {
            if (!m.collider.IsAlive())
                continue;
            const BodyRef body = m.collider->attachedRigidbody();
            // Several colliders can share a body, which is reported once: two colliders on one
            // body and a third without any give a single call.
            if (body.IsAlive() && std::find(snapshot.begin(), snapshot.end(), body) == snapshot.end())
                snapshot.push_back(body);
        }
    }
    for (const BodyRef& b : snapshot)
        action(b);
}

} // namespace Kestrov::Utilities::Physics
