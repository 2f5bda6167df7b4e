/*
 * Checks the conveyor belt, the scale, the price tag scanner and the trash can, each on its own
 * with goods made by the test. Contacts are injected with Touch and Untouch, and the receivers
 * stand apart from the goods where stray contacts would disturb a result. Time advances in frames
 * of chosen length, so positions and progress values can be predicted exactly. The scanner reaches
 * the bill through a hook, which is filled here with a fake cash register.
 */
#include "engine/physics2d/rigidbody2d.h"
#include "engine/runtime/time.h"
#include "engine/scene/object.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/drag/item_trigger.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/station/item_receiver_conveyor_belt.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"
#include "game/store_day/station/item_receiver_trash_can.h"
#include "game/store_day/station/store_day_hooks.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// The cash register as the scanner sees it.
class FakeCashRegister : public engine::Behaviour, public ICashRegisterBill {
public:
    double bill = 0.0;
    double CurrentBill() const override { return bill; }
    void SetCurrentBill(double value) override { bill = value; }
};

// Adds builders for goods and for a belt with both of its sensors. The scanner tests extend it
// with a register.
class CheckoutReceiversTest : public StoreDayTest {
protected:
    // Advances no frame, so goods can be made in the middle of a timed sequence without shifting
    // it. Unless told otherwise they are untagged and sound.
    Ref<DraggableGoods> MakeGoods(const std::string& name, const Vector3& position = {}, bool tagged = false,
                                  bool spoiled = false) {
        const Ref<DraggableGoods> goods = MakeItem<DraggableGoods>(name, position);
        goods->SetItem(GoodsItem(name, 1));
        goods->SetHasPriceTag(tagged);
        goods->SetDefault_HasPriceTag(tagged);
        goods->SetIsSpoil(spoiled);
        return goods;
    }
    // A belt far from everything else with a wide circle, a stop sensor and a full sensor.
    Ref<ItemReceiver_ConveyorBelt> MakeBelt() {
        const Ref<ItemReceiver_ConveyorBelt> belt = MakeReceiver<ItemReceiver_ConveyorBelt>("Belt");
        // Large enough to keep the circle's limit from interfering with the movement tests, which
        // place goods at heights of 5 and 8.
        belt->SetInnerColliderRadius(50.0f);
        // One unit per second downwards, so a frame of 0.1 s moves goods by 0.1.
        belt->SetBeltSpeed(Vector2(0.0f, -1.0f));
        belt->SetItemStopPosition(
            MakeReceiver<TestReceiver>("Stop", Vector3(20.0f, 0.0f, 0.0f))->sceneObject().AddComponent<ItemTrigger>());
        belt->SetItemFullTrigger(
            MakeReceiver<TestReceiver>("Full", Vector3(-20.0f, 0.0f, 0.0f))->sceneObject().AddComponent<ItemTrigger>());
        return belt;
    }
};

TEST_F(CheckoutReceiversTest, BeltCarriesGoodsUntilTheStopSensorHoldsLyingGoods) {
    const Ref<ItemReceiver_ConveyorBelt> belt = MakeBelt();
    const Ref<DraggableGoods> first = MakeGoods("first", Vector3(0.0f, 5.0f, 0.0f));
    const Ref<DraggableGoods> second = MakeGoods("second", Vector3(0.0f, 8.0f, 0.0f));
    belt->DropAndAddItem(first);
    belt->DropAndAddItem(second);
    EXPECT_EQ(first->PhysicsType(), ItemPhysicsType::TopDown);
    std::vector<bool> stops;
    belt->OnHasItemStop().OnEvent.AddListener([&stops](bool value) { stops.push_back(value); });

    // 5 frames of 0.1 s at speed 1 move the goods by 0.5, from 8 to 7.5.
    Frames(5, 0.1);
    EXPECT_NEAR(second->transform().position().y, 7.5f, 1e-4f);
    // Only the first goods touch the sensor, yet it is the second whose position is checked.
    Touch(*first, *belt->ItemStopPosition());
    Frames(5, 0.1);
    EXPECT_NEAR(second->transform().position().y, 7.5f, 1e-4f); // the whole belt stands
    first->OnItemPickUp();                                      // lifting the goods starts the belt on the next frame
    Frames(5, 0.1);
    EXPECT_NEAR(second->transform().position().y, 7.0f, 1e-4f);
    // One event per change of state: the frames spent standing or moving add none.
    EXPECT_THAT(stops, ElementsAre(true, false));
}

TEST_F(CheckoutReceiversTest, BeltSensorsForgetGoodsDestroyedWithoutContactEnd) {
    const Ref<ItemReceiver_ConveyorBelt> belt = MakeBelt();
    const Ref<DraggableGoods> goods = MakeGoods("milk", Vector3(0.0f, 5.0f, 0.0f));
    belt->DropAndAddItem(goods);
    Touch(*goods, *belt->ItemFullTrigger());
    Touch(*goods, *belt->ItemStopPosition());
    goods->OnItemPickUp(); // the full sensor counts held goods too
    EXPECT_TRUE(belt->HasItemBlocked());
    // The stop state is read after a frame. It ignores held goods, so it is false here although
    // the contact still exists.
    Step();
    EXPECT_FALSE(belt->HasItemStop());

    goods->OnItemPutDown();
    Step();
    EXPECT_TRUE(belt->HasItemStop());
    // The goods component goes; its collider stays in both sensors, so no contact ends.
    engine::Object::Destroy(goods);
    // Two frames leave time for the destruction to take effect and then for the sensors to drop
    // the dead entry.
    Step();
    Step();
    EXPECT_FALSE(belt->HasItemBlocked());
    EXPECT_FALSE(belt->HasItemStop());
}

TEST_F(CheckoutReceiversTest, BeltTakesGoodsOnly) {
    const Ref<ItemReceiver_ConveyorBelt> belt = MakeBelt();
    // The belt accepts spoiled goods, which the scale refuses; they have to be able to lie there
    // until they are thrown away.
    EXPECT_TRUE(belt->CanDropItem(MakeGoods("spoiled", {}, false, true)));
    EXPECT_FALSE(belt->CanDropItem(MakeItem("Receipt")));
    belt->SetIsUnlocked(false);
    EXPECT_FALSE(belt->CanDropItem(MakeGoods("locked")));
}

TEST_F(CheckoutReceiversTest, HolderKeepsDynamicItemsInsideItsCircle) {
    const Ref<ItemReceiver_ConveyorBelt> belt =
        MakeReceiver<ItemReceiver_ConveyorBelt>("Belt", Vector3(1.0f, 1.0f, 0.0f));
    // With no belt movement, the position after the update comes from the circle's limit alone.
    belt->SetBeltSpeed(Vector2(0.0f, 0.0f));
    belt->SetInnerColliderRadius(1.0f);
    belt->SetCenterInnerColliderPosition(Vector2(1.0f, 0.0f)); // world centre (2, 1)
    const Ref<DraggableGoods> goods = MakeGoods("far", Vector3(5.0f, 5.0f, 3.0f));
    belt->DropAndAddItem(goods);
    goods->RigidBody2DComponent()->SetVelocity(Vector2(3.0f, 4.0f));
    belt->UpdateItemsPosition();
    // The offset has length 5, so it is divided by 5 to (0.6, 0.8) and added to the centre (2, 1).
    // The depth of 3 is kept.
    EXPECT_EQ(goods->transform().position(), Vector3(2.6f, 1.8f, 3.0f)); // offset (3, 4) onto radius 1
    // The velocity (3, 4) shrinks by the same factor of 5.
    EXPECT_NEAR(goods->RigidBody2DComponent()->velocity().x, 0.6f, 1e-5f);
    EXPECT_NEAR(goods->RigidBody2DComponent()->velocity().y, 0.8f, 1e-5f);
}

TEST_F(CheckoutReceiversTest, ScaleWeighsWithTheExactProgressSequence) {
    // Frames of 0.5 s are used below; the higher limit keeps the engine from cutting them short.
    engine::Time::SetMaximumDeltaTime(1.0f);
    const Ref<ItemReceiver_Scale> scale = MakeReceiver<ItemReceiver_Scale>("Scale", Vector3(4.0f, 0.0f, 0.0f));
    const Ref<DraggableGoods> goods = MakeGoods("apple");
    std::vector<float> progress;
    std::vector<bool> scaling;
    int done = 0;
    scale->OnProcessingScalePercentage().AddListener([&progress](float value) { progress.push_back(value); });
    scale->OnProcessingScale().OnEvent.AddListener([&scaling](bool value) { scaling.push_back(value); });
    scale->OnDoneScaling().AddListener([&done] { ++done; });
    // Goods that already carry a tag have nothing to gain from weighing and are refused, as are
    // spoiled ones.
    EXPECT_FALSE(scale->CanDropItem(MakeGoods("tagged", {}, true)));
    EXPECT_FALSE(scale->CanDropItem(MakeGoods("spoiled", {}, false, true)));
    // Makes 0.5 s the current frame time before the goods are dropped.
    Step(0.5);

    scale->DropAndAddItem(goods);
    EXPECT_EQ(goods->transform().position(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_FALSE(goods->Draggable());
    // The scale holds one item at a time, so otherwise suitable goods are refused while it is
    // occupied.
    EXPECT_FALSE(scale->CanDropItem(MakeGoods("second")));
    // The tag is still missing after four frames and comes with the fifth.
    Frames(4, 0.5);
    EXPECT_FALSE(goods->HasPriceTag());
    Step(0.5);
    // Each frame of 0.5 s adds 0.25, so a full weighing lasts 2 s. The values after 1 are resets
    // to 0.
    EXPECT_THAT(progress, Pointwise(FloatNear(1e-6f), std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(goods->HasPriceTag());
    EXPECT_TRUE(goods->Draggable());
    EXPECT_EQ(done, 1);
    EXPECT_THAT(scaling, ElementsAre(true, false));

    // Lifting the goods clears the scale's storage and detaches them from it, which makes room for
    // the next item.
    goods->OnItemPickUp();
    EXPECT_TRUE(scale->ListStoringItems().empty());
    EXPECT_EQ(goods->transform().parent(), nullptr);
}

TEST_F(CheckoutReceiversTest, ScaleWeighsNewGoodsDroppedWhileAnEarlierWeighingRuns) {
    const Ref<ItemReceiver_Scale> scale = MakeReceiver<ItemReceiver_Scale>("Scale");
    scale->SetProcessTime(1.0f);
    const Ref<DraggableGoods> first = MakeGoods("first");
    const Ref<DraggableGoods> second = MakeGoods("second");
    scale->DropAndAddItem(first);
    Frames(5, 0.1);
    // Removes the goods halfway through their 1 s weighing, together with their scene object.
    engine::Object::Destroy(first->sceneObject());
    Step(0.1);
    // Destroyed goods no longer occupy the scale, even though their weighing was never finished.
    ASSERT_TRUE(scale->CanDropItem(second));

    scale->DropAndAddItem(second);
    EXPECT_FALSE(second->Draggable());
    EXPECT_TRUE(scale->IsScaling());
    // 1.5 s is enough for a full weighing counted from the second drop, so the time already spent
    // on the first goods need not carry over.
    Frames(15, 0.1);
    EXPECT_TRUE(second->HasPriceTag());
    EXPECT_TRUE(second->Draggable());
    EXPECT_FALSE(scale->IsScaling());
}

// Puts a fake register behind the hook that the scanner uses, with a starting bill of 10 so that
// an added amount can be told from a replaced one.
class ScannerTest : public CheckoutReceiversTest {
protected:
    void SetUp() override {
        CheckoutReceiversTest::SetUp();
        // Gives the goods a table entry, from which their profit is looked up when they are
        // scanned.
        AddGoodsRow(GoodsItem("milk", 1), true, false, false);
        _register = engine::SceneObject::Create("Cash Register")->AddComponent<FakeCashRegister>();
        _register->bill = 10.0;
        // The hook captures this local copy rather than the fixture, so it keeps its own reference
        // to the register.
        const Ref<FakeCashRegister> cash = _register;
        StoreDayHooks::SetCashRegister([cash] { return Ref<ICashRegisterBill>(cash); });
        // Away from the goods, so that only injected contacts reach it.
        _scanner = MakeReceiver<ItemReceiver_PriceTagScanner>("Scanner", Vector3(10.0f, 0.0f, 0.0f));
    }
    Ref<FakeCashRegister> _register;
    Ref<ItemReceiver_PriceTagScanner> _scanner;
};

TEST_F(ScannerTest, MarksTaggedGoodsHeldOverItAndAddsTheirProfitToTheBill) {
    const Ref<DraggableGoods> goods = MakeGoods("milk", {}, true);
    // Set beforehand so that the scan can be seen to clear it.
    goods->SetHasToReturnToOldPosition(true);
    std::vector<Ref<DraggableGoods>> marked;
    // The event belongs to the class, not to one scanner, so it passes the scanner along as its
    // first argument.
    ItemReceiver_PriceTagScanner::OnItemMarkedForPrice.AddListener(
        [&marked](const Ref<ItemReceiver_PriceTagScanner>&, const Ref<DraggableGoods>& item) {
            marked.push_back(item);
        });
    // Makes 0.125 s the current frame time, which the contact below already counts. Being a power
    // of two, the value adds up to 0.5 without rounding error.
    Step(0.125);
    std::vector<float> progress;
    _scanner->OnScanningItemNormalized().AddListener([&progress](float value) { progress.push_back(value); });
    goods->OnItemPickUp();
    Touch(*goods, *_scanner); // counts this frame's 0.125 s at once
    EXPECT_TRUE(_scanner->IsScanning());
    Frames(4, 0.125); // 0.5 s counted by the third; the fourth shows progress 1 once more
    EXPECT_FALSE(goods->IsMarkedForPrice());
    Step(0.125);
    // Each 0.125 s is a quarter of the 0.5 s scan. The final 0 comes in the same frame as the
    // mark.
    EXPECT_THAT(progress, Pointwise(FloatNear(1e-6f), std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(goods->IsMarkedForPrice());
    EXPECT_FALSE(goods->HasToReturnToOldPosition());
    EXPECT_THAT(marked, ElementsAre(goods));
    const double profit = GameManager::GetItemProfit(GoodsItem("milk", 1));
    // A profit of zero would let the bill check below pass without anything having been added.
    EXPECT_GT(profit, 0.0);
    EXPECT_DOUBLE_EQ(_register->bill, 10.0 + profit);
    EXPECT_FALSE(_scanner->IsScanning());
    EXPECT_FALSE(_scanner->CanHoverItem(goods)); // never twice
    EXPECT_FALSE(_scanner->CanDropItem(goods));
}

TEST_F(ScannerTest, AnyItemLeavingCancelsTheScan) {
    const Ref<DraggableGoods> goods = MakeGoods("milk", {}, true);
    const Ref<DraggableGoods> other = MakeGoods("milk", Vector3(3.0f, 0.0f, 0.0f), true);
    std::vector<bool> scanning;
    // Let go before `scanning` ends: the scanner raises the event again when the world ends.
    const engine::Subscription subscription =
        _scanner->OnScanningItem().OnEvent.Subscribe([&scanning](bool value) { scanning.push_back(value); });
    Step(0.1);
    Touch(*goods, *_scanner);
    // With the frame counted on contact this makes about 0.4 s of the 0.5 s scan, so the cancel
    // comes just before completion.
    Frames(3, 0.1);
    Touch(*other, *_scanner); // does not restart
    // The goods being scanned are still in contact; the other item's departure alone ends the
    // scan.
    Untouch(*other, *_scanner);
    EXPECT_FALSE(_scanner->IsScanning());
    // A full second passes without a new scan, although the first goods never left. Remaining in
    // contact does not start one.
    Frames(10, 0.1);
    EXPECT_FALSE(goods->IsMarkedForPrice());
    EXPECT_DOUBLE_EQ(_register->bill, 10.0);
    EXPECT_THAT(scanning, ElementsAre(false, true, false)); // first frame, start, cancel
}

TEST_F(ScannerTest, IgnoresUntaggedSpoiledGoodsAndABrokenScanner) {
    struct Case {
        const char* name;
        bool tagged;
        bool spoiled;
        bool broken;
    };
    // Each case has exactly one reason for being ignored; apart from it the goods and the scanner
    // are fit for a scan.
    for (const Case& c : {Case{"untagged", false, false, false}, Case{"spoiled", true, true, false},
                          Case{"broken", true, false, true}}) {
        SCOPED_TRACE(c.name);
        _scanner->SetIsBroken(c.broken);
        const Ref<DraggableGoods> goods = MakeGoods("milk", {}, c.tagged, c.spoiled);
        Touch(*goods, *_scanner);
        EXPECT_FALSE(_scanner->IsScanning());
        // Destroyed at once because the loop never advances a frame, so one case's goods cannot
        // linger into the next.
        engine::Object::DestroyImmediate(goods->sceneObject());
    }
}

TEST_F(ScannerTest, ScanStartedBeforeTheScannerBrokeCompletes) {
    const Ref<DraggableGoods> goods = MakeGoods("milk", {}, true);
    Step(0.1);
    Touch(*goods, *_scanner);
    // The broken state is asked for when a contact starts a scan, so setting it now does not stop
    // the one already running.
    _scanner->SetIsBroken(true);
    Frames(10, 0.1);
    EXPECT_TRUE(goods->IsMarkedForPrice());
}

TEST_F(CheckoutReceiversTest, TrashCanDestroysOnlySpoiledGoods) {
    const Ref<ItemReceiver_TrashCan> trash = MakeReceiver<ItemReceiver_TrashCan>("Trash", Vector3(10.0f, 0.0f, 0.0f));
    const Ref<DraggableGoods> sound = MakeGoods("sound");
    const Ref<DraggableGoods> spoiled = MakeGoods("spoiled", {}, false, true);
    std::vector<bool> hover;
    int removed = 0;
    trash->OnTrashHover().OnEvent.AddListener([&hover](bool value) { hover.push_back(value); });
    trash->OnRemovedItem().AddListener([&removed](const Ref<DraggableItem>&) { ++removed; });

    Touch(*sound, *trash);
    Untouch(*sound, *trash);
    // Dropping sound goods does nothing: they survive, no removal is reported, and no hover event
    // is raised.
    trash->DropAndAddItem(sound);
    Touch(*spoiled, *trash);
    trash->DropAndAddItem(spoiled);
    Step();

    // Sound goods over it, and away; spoiled goods over it, thrown away, and their contact ended.
    EXPECT_THAT(hover, ElementsAre(false, false, true, false, false));
    EXPECT_TRUE(sound.IsAlive());
    EXPECT_FALSE(spoiled.IsAlive());
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(trash->ListStoringItems().empty());
}

} // namespace
} // namespace Velmont::Stockvale::testing
