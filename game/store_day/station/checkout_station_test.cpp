#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "game/store_day/camera/camera_control.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_conveyor_belt.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/station/item_receiver_trash_can.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;
using ::testing::ElementsAre;
namespace L = CheckoutStationLayout;

// The station as the "Gameplay" scene holds it, loaded through the build list; every contact comes
// from Box2D (the goods are moved as the item mover moves them).
class CheckoutStationTest : public StoreDayTest {
protected:
    void SetUp() override {
        StoreDayTest::SetUp();
        engine::SceneManager::AddSceneBuilder("Gameplay", [](engine::Scene) { BuildCheckoutStation(); });
        engine::SceneManager::LoadScene("Gameplay");
        Step();
    }
    // Loose goods (no price tag) of a catalogue row, as the level makes them from its template.
    Ref<DraggableGoods> MakeGoods(const Vector3& position, bool spoiled = false) {
        AddGoodsRow(GoodsItem("apple", 1), false, false, false);
        const Ref<DraggableGoods> goods = MakeItem<DraggableGoods>("Apple", position, 0.3f);
        goods->SetItem(GoodsItem("apple", 1));
        goods->Setup();
        goods->SetIsSpoil(spoiled);
        Step(); // first frame: the price-tag state from the row
        return goods;
    }
    // Picks the goods up, carries them to `point` over a few frames and releases them there.
    void Carry(const Ref<DraggableItem>& item, const Vector3& point) {
        item->OnItemPickUp();
        const Vector3 start = item->transform().position();
        for (int i = 1; i <= 5; ++i) {
            item->transform().SetPosition(Vector3::Lerp(start, point, static_cast<float>(i) / 5.0f));
            Step();
        }
        item->OnItemPutDown();
    }
    template <class T>
    static Ref<T> Only() {
        return ItemDragReceiver::Find<T>();
    }
};

TEST_F(CheckoutStationTest, GoodsRideTheBeltToTheEndSensor) {
    const Ref<ItemReceiver_ConveyorBelt> belt = Only<ItemReceiver_ConveyorBelt>();
    ASSERT_TRUE(belt.IsAlive());
    const Ref<DraggableGoods> goods = MakeGoods(belt->GetRandomStartPos());
    belt->AddItem(goods);
    EXPECT_TRUE(belt->HasItemBlocked()) << "goods in the start area fill the belt"; // after the next step
    Run(40.0, 0.1);
    EXPECT_TRUE(belt->HasItemStop());
    EXPECT_FALSE(belt->HasItemBlocked());
    const float y = goods->transform().position().y;
    EXPECT_LT(y, -0.5f);
    Run(5.0, 0.1);
    EXPECT_FLOAT_EQ(goods->transform().position().y, y); // stopped
}

TEST_F(CheckoutStationTest, GoodsGoFromTheBeltOverScaleAndScannerIntoANewBag) {
    const Ref<ItemReceiver_ConveyorBelt> belt = Only<ItemReceiver_ConveyorBelt>();
    const Ref<ItemReceiver_Scale> scale = Only<ItemReceiver_Scale>();
    const Ref<ItemReceiver_PriceTagScanner> scanner = Only<ItemReceiver_PriceTagScanner>();
    const Ref<DraggableGoods> goods = MakeGoods(Vector3(L::kBeltX, 0.0f, 0.0f));
    belt->AddItem(goods);
    Step();

    Carry(goods, L::kScale);
    EXPECT_EQ(goods->HoldingReceiver(), scale);
    Run(2.5, 0.05);
    ASSERT_TRUE(goods->HasPriceTag());

    goods->OnItemPickUp();
    goods->transform().SetPosition(L::kScanner);
    Run(0.7, 0.05);
    EXPECT_TRUE(goods->IsMarkedForPrice());

    ItemReceiverPointerData tap;
    tap.clickWorldPos = L::kPlasticSlot;
    Only<BagSlots>()->OnTouchDown(tap);
    Run(1.0, 0.05);
    const Ref<ItemReceiver_Bag> bag = Only<ItemReceiver_Bag>();
    ASSERT_TRUE(bag.IsAlive());
    EXPECT_TRUE(bag->IsBagOpenned());

    Carry(goods, L::kBagHolder);
    EXPECT_EQ(goods->HoldingReceiver(), bag);
    EXPECT_FALSE(goods->Draggable());
    EXPECT_TRUE(bag->IsAllItemsValid());
}

TEST_F(CheckoutStationTest, SpoiledGoodsGoToTheTrashCan) {
    const Ref<DraggableGoods> goods = MakeGoods(Vector3(0.0f, -4.0f, 0.0f), true);
    Carry(goods, L::kScale); // the scale refuses spoiled goods: they stay free
    EXPECT_FALSE(goods->HoldingReceiver().IsSet());
    Carry(goods, L::kTrashCan);
    Step();
    EXPECT_FALSE(goods.IsAlive());
}

TEST_F(CheckoutStationTest, TheMainCameraStaysInTheCheckoutArea) {
    const Ref<engine::Camera> camera = engine::Camera::main();
    ASSERT_TRUE(camera.IsAlive());
    EXPECT_EQ(CameraControl::Instance()->CurrentArea(), CameraControl::Instance()->GameplayArea());
    // Half-extents (8.9, 5) in an area of (10, 6): the centre stays in view.
    EXPECT_EQ(camera->transform().position(), Vector3(0.0f, 0.0f, -5.0f));
}

} // namespace
} // namespace Velmont::Stockvale::testing
