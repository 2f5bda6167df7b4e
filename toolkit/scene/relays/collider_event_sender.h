#pragma once
// Contacts as events: a trigger contact begins or ends (with the other collider), a collision begins
// or ends (with the collision). The engine's physics is 2D, so these are the 2D contacts of the
// sender's scene object (Box2D); subclasses may override the four handlers.

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"

namespace Kestrov::Utilities {

class ColliderEventSender : public engine::Behaviour {
public:
    class TriggerEvent : public engine::SceneEvent<engine::Ref<engine::Collider2D>> {};
    class CollisionEvent : public engine::SceneEvent<const engine::Collision2D&> {};

    static void Reflect(engine::TypeBuilder<ColliderEventSender>& type);
    virtual void OnBeforeSerialize() {}
    virtual void OnAfterDeserialize() {}

    TriggerEvent onTriggerEnter;
    engine::SceneEvent<> onTriggerEnterGeneric;
    TriggerEvent onTriggerExit;
    engine::SceneEvent<> onTriggerExitGeneric;
    CollisionEvent onCollisionEnter;
    engine::SceneEvent<> onCollisionEnterGeneric;
    CollisionEvent onCollisionExit;
    engine::SceneEvent<> onCollisionExitGeneric;

protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnCollisionExit2D(engine::Collision2D& collision) override;
};

} // namespace Kestrov::Utilities
