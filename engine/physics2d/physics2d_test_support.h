#pragma once
// Shared by this folder's tests: a world fixture with the physics types registered, and a behaviour
// that writes every 2D contact callback it receives to one log, as "<receiver> <event> <other>".

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/physics2d_types.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::testing {

class ContactLog : public Behaviour {
public:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // The last collision this behaviour received.
    std::optional<Collision2D> lastCollision;

protected:
    void OnTriggerEnter2D(Collider2D& other) override { Write("enter", other.name()); }
    void OnTriggerStay2D(Collider2D& other) override { Write("stay", other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { Write("exit", other.name()); }
    void OnCollisionEnter2D(Collision2D& collision) override { Hit("hit", collision); }
    void OnCollisionStay2D(Collision2D& collision) override { Hit("touch", collision); }
    void OnCollisionExit2D(Collision2D& collision) override { Hit("part", collision); }

private:
    void Write(const char* event, const std::string& other) { Lines().push_back(name() + " " + event + " " + other); }
    void Hit(const char* event, Collision2D& collision) {
        lastCollision = collision;
        Write(event, collision.collider().IsAlive() ? collision.collider()->name() : std::string("?"));
    }
};

class Physics2DFixture : public WorldFixture {
protected:
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterPhysics2DTypes(registry);
    }
    void SetUp() override {
        WorldFixture::SetUp();
        ContactLog::Lines().clear();
    }
    // The log so far, emptied.
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> lines = std::move(ContactLog::Lines());
        ContactLog::Lines().clear();
        return lines;
    }
    // A root scene object at (x, y) with a contact log.
    static Ref<SceneObject> Make(const char* name, float x, float y) {
        Ref<SceneObject> object = SceneObject::Create(name);
        object->transform().SetPosition(Vector3(x, y, 0.0f));
        object->AddComponent<ContactLog>();
        return object;
    }
};

} // namespace engine::testing
