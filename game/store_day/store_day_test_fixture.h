#pragma once
// Test fixture of the store day: a fresh world with every type of the game's libraries registered,
// and helpers that build items and receivers the way scene content does (a scene object with a 2D
// body and a trigger box for items, a trigger box for receivers). Contacts are either left to Box2D
// (objects placed to overlap) or injected for exact control (Touch / Untouch).

#include "engine/assets/sprite.h"
#include "engine/math/vector3.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"
#include "game/core/common/goods_item.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/store_day/drag/draggable_item.h"
#include "game/store_day/drag/item_drag_receiver.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmont::Stockvale {
class GameSettings;
}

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
    StoreDayTest();
    ~StoreDayTest() override;
    void SetUp() override;
    void TearDown() override;
    void RegisterTypes(engine::TypeRegistry& registry) override;

    // The goods catalogue a game manager reads (the manager and its settings made on first use; the
    // manager is never initialised, so it leaves the time scale alone).
    GoodsItemAssetDatabase& Catalogue();
    // A catalogue row for the goods with a plain picture, and a packed and a spoiled one when asked.
    GoodsItemAssetDatabase::GoodsItemInfo& AddGoodsRow(const GoodsItem& goods, bool hasPriceTag, bool packed,
                                                       bool spoiled, std::int32_t levelUnlock = 2);
    // A sprite owned by the test.
    engine::Ref<engine::Sprite> NewSprite(const std::string& name);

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

private:
    std::unique_ptr<GameSettings> _settings;
    std::unique_ptr<GoodsItemAssetDatabase> _catalogue;
    std::vector<std::unique_ptr<engine::Sprite>> _sprites;
};

} // namespace Velmont::Stockvale::testing
