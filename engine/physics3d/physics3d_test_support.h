#pragma once
// Shared by this folder's tests: a world fixture with the physics types registered, and a behaviour
// that writes every 3D contact callback it receives to one log, as "<receiver> <event> <other>".

#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/contact_handlers.h"
#include "engine/physics3d/physics3d_types.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

class ContactLog3D : public Behaviour, public ITriggerHandler3D, public ICollisionHandler3D {
public:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // The last collision this behaviour received.
    std::optional<Collision> lastCollision;

    void OnTriggerEnter(Collider& other) override { Write("enter", other.name()); }
    void OnTriggerStay(Collider& other) override { Write("stay", other.name()); }
    void OnTriggerExit(Collider& other) override { Write("exit", other.name()); }
    void OnCollisionEnter(Collision& collision) override { Hit("hit", collision); }
    void OnCollisionStay(Collision& collision) override { Hit("touch", collision); }
    void OnCollisionExit(Collision& collision) override { Hit("part", collision); }

private:
    void Write(const char* event, const std::string& other) { Lines().push_back(name() + " " + event + " " + other); }
    void Hit(const char* event, Collision& collision) {
        lastCollision = collision;
        Write(event, collision.collider().IsAlive() ? collision.collider()->name() : std::string("?"));
    }
};

class Physics3DFixture : public WorldFixture {
protected:
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterPhysics3DTypes(registry);
    }
    void SetUp() override {
        WorldFixture::SetUp();
        ContactLog3D::Lines().clear();
    }
    // The log so far, emptied.
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> lines = std::move(ContactLog3D::Lines());
        ContactLog3D::Lines().clear();
        return lines;
    }
    // A root scene object at `position` with a contact log.
    static Ref<SceneObject> Make(const char* name, const Vector3& position) {
        Ref<SceneObject> object = SceneObject::Create(name);
        object->transform().SetPosition(position);
        object->AddComponent<ContactLog3D>();
        return object;
    }
};

} // namespace engine::testing
