#pragma once
// Test fixture of the store day: a fresh world with every type of the game's libraries registered,
// and helpers that build items and receivers the way scene content does (a scene object with a 2D
// body and a trigger box for items, a trigger box for receivers). Contacts are either left to Box2D
// (objects placed to overlap) or injected for exact control (Touch / Untouch).

#include "engine/math/vector3.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"
#include "game/store_day/draggable_item.h"
#include "game/store_day/item_drag_receiver.h"

#include <string>

namespace Velmont::Stockvale::testing {

// A receiver that takes any item by the base rule, unless told to refuse.
class TestReceiver : public ItemDragReceiver {
public:
    static void Reflect(engine::TypeBuilder<TestReceiver>& type);
    bool refuse = false;
    bool CanDropItem(const engine::Ref<DraggableItem>& item) override {
        return !refuse && ItemDragReceiver::CanDropItem(item);
    }
};

class StoreDayTest : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override;

    // An inactive object at `position` with a kinematic body and a trigger box of `size`.
    static engine::Ref<engine::SceneObject> MakeBodyObject(const std::string& name, const engine::Vector3& position,
                                                           float size = 0.2f);

    // An item of kind T on a new object (body and trigger), enabled.
    template <class T = DraggableItem>
    static engine::Ref<T> MakeItem(const std::string& name, const engine::Vector3& position = {}, float size = 0.2f) {
        const engine::Ref<engine::SceneObject> object = MakeBodyObject(name, position, size);
        const engine::Ref<T> item = object->AddComponent<T>();
        item->SetRigidBody2DComponent(object->GetComponent<engine::Rigidbody2D>());
        object->SetActive(true);
        return item;
    }

    // A receiver of kind T on a new object with a static trigger box, enabled.
    template <class T = TestReceiver>
    static engine::Ref<T> MakeReceiver(const std::string& name, const engine::Vector3& position = {},
                                       float size = 1.0f) {
        const engine::Ref<engine::SceneObject> object = engine::SceneObject::Create(name);
        object->SetActive(false);
        object->transform().SetPosition(position);
        const engine::Ref<engine::BoxCollider2D> box = object->AddComponent<engine::BoxCollider2D>();
        box->SetSize(engine::Vector2(size, size));
        box->SetIsTrigger(true);
        const engine::Ref<T> receiver = object->AddComponent<T>();
        object->SetActive(true);
        return receiver;
    }

    // Injected trigger contact between the first colliders of the two objects.
    static void Touch(const engine::Component& a, const engine::Component& b);
    static void Untouch(const engine::Component& a, const engine::Component& b);
};

} // namespace Velmont::Stockvale::testing
