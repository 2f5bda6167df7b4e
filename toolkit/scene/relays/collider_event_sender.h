#pragma once
// Contacts as events: a 3D trigger contact begins or ends (with the other collider), a 3D collision
// begins or ends (with the collision) on the sender's scene object or its body's; subclasses may
// override the four handlers.

#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/contact_handlers.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"

namespace Kestrov::Utilities {

class ColliderEventSender : public engine::Behaviour,
                            public engine::ITriggerHandler3D,
                            public engine::ICollisionHandler3D {
public:
    class TriggerEvent : public engine::SceneEvent<engine::Ref<engine::Collider>> {};
    class CollisionEvent : public engine::SceneEvent<const engine::Collision&> {};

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

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;
};

} // namespace Kestrov::Utilities
