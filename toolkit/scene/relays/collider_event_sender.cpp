/*
 * Turns the physics callbacks for triggers and collisions into events that listeners can attach
 * to. Each of the four handlers raises two events in a fixed order, first the one carrying the
 * contact and then its argument-free twin. An override that still wants these events raised has to
 * call the base handler.
 */
#include "toolkit/scene/relays/collider_event_sender.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

namespace Kestrov::Utilities {

void ColliderEventSender::Reflect(engine::TypeBuilder<ColliderEventSender>& type) {
    using C = ColliderEventSender;
    type.Base<engine::Behaviour>()
        .Field("onTriggerEnter", &C::onTriggerEnter)
        .Field("onTriggerEnterGeneric", &C::onTriggerEnterGeneric)
        .Field("onTriggerExit", &C::onTriggerExit)
        .Field("onTriggerExitGeneric", &C::onTriggerExitGeneric)
        .Field("onCollisionEnter", &C::onCollisionEnter)
        .Field("onCollisionEnterGeneric", &C::onCollisionEnterGeneric)
        .Field("onCollisionExit", &C::onCollisionExit)
        .Field("onCollisionExitGeneric", &C::onCollisionExitGeneric);
}

void ColliderEventSender::OnTriggerEnter(engine::Collider& other) {
    onTriggerEnter.Invoke(engine::Ref<engine::Collider>(&other));
    onTriggerEnterGeneric.Invoke();
}

void ColliderEventSender::OnTriggerExit(engine::Collider& other) {
    onTriggerExit.Invoke(engine::Ref<engine::Collider>(&other));
    onTriggerExitGeneric.Invoke();
}

void ColliderEventSender::OnCollisionEnter(engine::Collision& collision) {
    // Listeners get a const reference to the handler's own argument, so one that needs the details
    // after the callback has to copy them.
    onCollisionEnter.Invoke(collision);
    onCollisionEnterGeneric.Invoke();
}

void ColliderEventSender::OnCollisionExit(engine::Collision& collision) {
    onCollisionExit.Invoke(collision);
    onCollisionExitGeneric.Invoke();
}

} // namespace Kestrov::Utilities
