/*
 * Delivers one side of a contact to the components that implement the matching handler interface.
 * The public functions choose the callback by phase and pass it to Raise, which collects the
 * receivers and calls them one at a time under a guard. Handlers may destroy objects, so life is
 * checked again before each call.
 */
#include "engine/physics3d/contact_delivery.h"

#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/contact_handlers.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/scene/callback_guard.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace engine::detail {

namespace {

template <class H>
std::vector<Ref<H>> Receivers(Collider& self, Rigidbody* body) {
    std::vector<Ref<H>> receivers = self.sceneObject().GetComponents<H>();
    // Comparing scene object addresses keeps a body on the collider's own object from hearing the
    // same contact twice.
    if (body != nullptr && &body->sceneObject() != &self.sceneObject()) {
        for (const Ref<H>& h : body->sceneObject().GetComponents<H>())
            receivers.push_back(h);
    }
    return receivers;
}

template <class H, class Call>
void Raise(Collider& self, Rigidbody* body, const Ref<Collider>& other, const char* name, Call call) {
    // The collider and the body are used just to build this list, before the first handler runs. A
    // handler may therefore destroy either one without the loop touching it again.
    for (const Ref<H>& ref : Receivers<H>(self, body)) {
        if (!other.IsAlive())
            return;
        // A receiver destroyed by an earlier handler is skipped. The handler interfaces do not
        // derive from Object, so the guard's context is found by a cross cast.
        if (H* handler = ref.TryGet())
            Guarded(dynamic_cast<const Object*>(handler), name, [&] { call(*handler); });
    }
}

} // namespace

// The lambdas dereference the other collider without a test, relying on Raise having checked it
// just before each call.
void RaiseTrigger(Collider& self, Rigidbody* body, ContactPhase phase, const Ref<Collider>& other) {
    switch (phase) {
    case ContactPhase::Enter:
        Raise<ITriggerHandler3D>(self, body, other, "OnTriggerEnter",
                                 [&](ITriggerHandler3D& h) { h.OnTriggerEnter(*other); });
        break;
    case ContactPhase::Stay:
        Raise<ITriggerHandler3D>(self, body, other, "OnTriggerStay",
                                 [&](ITriggerHandler3D& h) { h.OnTriggerStay(*other); });
        break;
    case ContactPhase::Exit:
        Raise<ITriggerHandler3D>(self, body, other, "OnTriggerExit",
                                 [&](ITriggerHandler3D& h) { h.OnTriggerExit(*other); });
        break;
    }
}

void RaiseCollision(Collider& self, Rigidbody* body, ContactPhase phase, Collision& collision) {
    // Handlers receive the collision as a mutable reference and could assign to it. This copy
    // keeps the life check on the collider the contact started with.
    const Ref<Collider> other = collision.collider();
    switch (phase) {
    case ContactPhase::Enter:
        Raise<ICollisionHandler3D>(self, body, other, "OnCollisionEnter",
                                   [&](ICollisionHandler3D& h) { h.OnCollisionEnter(collision); });
        break;
    case ContactPhase::Stay:
        Raise<ICollisionHandler3D>(self, body, other, "OnCollisionStay",
                                   [&](ICollisionHandler3D& h) { h.OnCollisionStay(collision); });
        break;
    case ContactPhase::Exit:
        Raise<ICollisionHandler3D>(self, body, other, "OnCollisionExit",
                                   [&](ICollisionHandler3D& h) { h.OnCollisionExit(collision); });
        break;
    }
}

} // namespace engine::detail
