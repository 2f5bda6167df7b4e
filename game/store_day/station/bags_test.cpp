/*
 * Drives the checkout station's bag dispenser, bag holder and bags in a simulated world. A tap
 * goes straight into the slots' OnTouchDown, time then advances in fixed frames, and the resulting
 * bags are found by searching the world for ItemReceiver_Bag. A dispensed bag lands on the holder,
 * takes scanned goods while open, and is then either closed for hand-over or emptied back onto the
 * conveyor belt. The station is built anew for each test, and many results can be read only after
 * some frames have passed.
 */
#include "engine/anim/animator.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/ui/widgets/selectable.h"
#include "game/core/manager/game_level_hooks.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_conveyor_belt.h"
#include "game/store_day/station/store_day_hooks.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace L = CheckoutStationLayout;

// A level controller as the bag return sees it: a behaviour that can host routines.
class FakeLevel : public engine::Behaviour, public IGameLevel {
public:
    GameState CurrentGameState() const override { return GameState::Started; }
    std::int32_t CustomerBuyerCount() const override { return 0; }
    void StopGame() override {}
};

// A customer whose additional needs the test sets.
class FakeCustomer : public engine::Behaviour, public ICustomerNeedsSource {
public:
    std::vector<CustomerNeeds> needs;
    std::vector<CustomerNeeds> ListAdditionalNeeds() const override { return needs; }
};

// Holds one newly built station per test. Helpers that advance time advance it for the whole
// world, so goods, bags and animations move on together.
class BagsTest : public StoreDayTest {
protected:
    void SetUp() override {
        StoreDayTest::SetUp();
        _station = BuildCheckoutStation();
    }
    static std::vector<Ref<ItemReceiver_Bag>> Bags() { return ItemDragReceiver::FindAll<ItemReceiver_Bag>(); }
    // Delivers the touch without advancing a frame, so a test can read the dispenser's state right
    // after the tap.
    void Tap(const Vector3& point) {
        ItemReceiverPointerData data;
        data.clickWorldPos = point;
        _station.bagSlots->OnTouchDown(data);
    }
    // A tap, then time for the dispensing animation and the dispenser's pause.
    void TapAndWait(const Vector3& point) {
        Tap(point);
        // 24 frames of 0.05 s. Tests that send goods back to the belt through a tap need the
        // flight to fit into this time as well.
        Run(1.2, 0.05);
    }
    // Scanned goods far from every receiver, past their first frame (which resets the scan mark).
    Ref<DraggableGoods> ScannedGoods(const std::string& name, bool spoiled = false) {
        // The height of 20 also sets the length of a later return flight, because packing goods
        // into a bag does not bring them closer. Each call costs the world one frame.
        const Ref<DraggableGoods> goods = MakeItem<DraggableGoods>(name, Vector3(0.0f, 20.0f, 0.0f));
        Step();
        goods->SetHasPriceTag(true);
        goods->SetDefault_HasPriceTag(true);
        goods->SetIsMarkedForPrice(true);
        goods->SetIsSpoil(spoiled);
        return goods;
    }
    // Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. With no
    // bag the result is a null Ref; with several it is the first one found, and the test is
    // already marked as failed.
    static Ref<ItemReceiver_Bag> OnlyBag() {
        const std::vector<Ref<ItemReceiver_Bag>> bags = Bags();
        EXPECT_EQ(bags.size(), 1u);
        return bags.empty() ? Ref<ItemReceiver_Bag>() : bags.front();
    }

    CheckoutStation _station;
};

TEST_F(BagsTest, TapOnASlotOpensABagOfItsTypeOnTheHolder) {
    std::vector<Ref<ItemReceiver_Bag>> spawned;
    _station.bagSlots->OnSpawnBag().AddListener(
        [&spawned](const Ref<ItemReceiver_Bag>& bag) { spawned.push_back(bag); });
    const Ref<engine::SceneObject> button = engine::SceneObject::Create("Return Button");
    _station.bagHolder->SetButtonReturnBag(button->AddComponent<engine::Selectable>());
    // The button's visibility is read after a frame. With nothing on the holder it has to be
    // hidden, and it shows again once the bag has arrived.
    Step();
    EXPECT_FALSE(button->ActiveSelf());

    // The tap lands 0.1 beside the slot's point, so an exact hit is not needed to choose the paper
    // slot.
    TapAndWait(L::kPaperSlot + Vector3(0.1f, 0.0f, 0.0f));

    const Ref<ItemReceiver_Bag> bag = OnlyBag();
    ASSERT_TRUE(bag.IsAlive());
    EXPECT_THAT(spawned, ElementsAre(bag));
    EXPECT_EQ(bag->BagType(), BagType::PaperBag);
    EXPECT_TRUE(bag->IsBagOpenned());
    // An open bag stays put on the holder; only closing it makes it draggable, as the next test
    // shows.
    EXPECT_FALSE(bag->DraggableFeature()->Draggable());
    EXPECT_THAT(_station.bagHolder->ListStoringItems(), ElementsAre(bag->DraggableFeature()));
    EXPECT_EQ(bag->transform().position(), L::kBagHolder);
    EXPECT_TRUE(bag->DraggableFeature()->HasToReturnToOldPosition());
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_FALSE(_station.bagSlots->IsSpawningBag());
}

TEST_F(BagsTest, OneBagAtATime) {
    TapAndWait(L::kPlasticSlot);
    const Ref<ItemReceiver_Bag> bag = OnlyBag();
    TapAndWait(L::kPlasticSlot); // the same type: nothing
    EXPECT_THAT(Bags(), ElementsAre(bag));

    bag->CloseBag(); // waits to be handed over: no tap spawns
    EXPECT_TRUE(bag->DraggableFeature()->Draggable());
    TapAndWait(L::kPaperSlot);
    TapAndWait(L::kPlasticSlot);
    EXPECT_THAT(Bags(), ElementsAre(bag));

    // The closed bag still exists, but once it counts as given it no longer blocks the dispenser.
    // That is why two bags are found after the next tap.
    bag->SetIsGivenToCustomer(true);
    TapAndWait(L::kPaperSlot);
    EXPECT_EQ(Bags().size(), 2u);
}

TEST_F(BagsTest, AnotherTypeSendsTheOpenBagsGoodsBackToTheBelt) {
    TapAndWait(L::kPlasticSlot);
    const Ref<ItemReceiver_Bag> plastic = OnlyBag();
    const Ref<DraggableGoods> milk = ScannedGoods("milk");
    const Ref<DraggableGoods> bread = ScannedGoods("bread");
    for (const Ref<DraggableGoods>& goods : {milk, bread}) {
        // Placed at the holder, the goods have only a short way back. From their starting height
        // of 20 the flight at 15 units per second would take about 1.3 s, more than the 1.2 s that
        // TapAndWait allows.
        goods->transform().SetPosition(L::kBagHolder);
        plastic->DropAndAddItem(goods);
    }
    EXPECT_FALSE(milk->Draggable());
    // Packed goods are children of the bag, so they have to leave it before it is destroyed. The
    // checks after the next tap rely on them outliving it.
    EXPECT_EQ(milk->transform().parent(), &plastic->transform());

    TapAndWait(L::kPaperSlot);

    EXPECT_FALSE(plastic.IsAlive());
    const Ref<ItemReceiver_Bag> paper = OnlyBag();
    EXPECT_EQ(paper->BagType(), BagType::PaperBag);
    for (const Ref<DraggableGoods>& goods : {milk, bread}) {
        EXPECT_TRUE(goods->Draggable());
        EXPECT_TRUE(goods->IsMarkedForPrice()); // straight into the next bag
        EXPECT_EQ(goods->HoldingReceiver(), _station.belt);
        EXPECT_EQ(goods->PhysicsType(), ItemPhysicsType::TopDown);
    }
}

TEST_F(BagsTest, BagReturnFlightEndsOnTheFirstFrameWithNothingToMove) {
    const Ref<DraggableGoods> goods = ScannedGoods("milk");
    // Set to false by hand, so that the true at the end can only come from the landing.
    goods->SetDraggable(false);
    const Vector3 target = _station.belt->transform().position();
    goods->transform().SetPosition(target + Vector3(3.0f, 0.0f, 0.0f));
    // Makes 0.1 s the current frame time before the flight starts. The first move happens inside
    // StartRoutine, outside any Step, and uses that value: 15 * 0.1 = 1.5.
    Step(0.1);
    // 1.5 per frame of 0.1 s: half way at once, on the belt's point after one frame, and the belt's
    // on the next, which moves nothing and ends the flight.
    const engine::RoutineHandle flight =
        _station.bagHolder->StartRoutine(ItemReceiver_BagHolder::ReturnItemToConveyor(_station.belt, {goods}, 15.0f));
    EXPECT_EQ(goods->transform().position(), target + Vector3(1.5f, 0.0f, 0.0f));
    Step(0.1);
    EXPECT_EQ(goods->transform().position(), target);
    // Being on the belt's point is not yet being on the belt: the goods stay locked and the
    // routine keeps running until a frame finds nothing left to move.
    EXPECT_FALSE(goods->Draggable());
    EXPECT_TRUE(flight.IsRunning());
    Step(0.1);
    EXPECT_EQ(goods->HoldingReceiver(), _station.belt);
    EXPECT_TRUE(goods->Draggable());
    EXPECT_FALSE(flight.IsRunning());
}

TEST_F(BagsTest, ReturnFlightIsHostedByTheLevelWhenOneExists) {
    const Ref<FakeLevel> level = engine::SceneObject::Create("Level")->AddComponent<FakeLevel>();
    // The level has to be registered before ReturnBag, which picks the host for the flight when it
    // starts it.
    GameLevelHooks::SetInstance(level);
    TapAndWait(L::kPlasticSlot);
    const Ref<DraggableGoods> goods = ScannedGoods("milk");
    OnlyBag()->DropAndAddItem(goods);

    _station.bagHolder->ReturnBag();
    _station.bagHolder->sceneObject().SetActive(false); // would stop a routine of the holder
    Run(2.0, 0.05);                                     // about 20 units at 15 per second

    EXPECT_EQ(goods->HoldingReceiver(), _station.belt);
    EXPECT_THAT(Bags(), IsEmpty());
}

TEST_F(BagsTest, CustomerBagNeedPointsAtItsSlot) {
    const Ref<FakeCustomer> customer = engine::SceneObject::Create("Customer")->AddComponent<FakeCustomer>();
    CustomerNeeds other;
    // This need carries a bag type too but is of another kind, and it comes first in the list. The
    // lookup must therefore check the kind of need and go on past the first entry.
    other.type = CustomerNeedsType::OutOfStockItem;
    other.bagType = BagType::Plastic;
    CustomerNeeds bag;
    bag.type = CustomerNeedsType::BagType;
    bag.bagType = BagType::PaperBag;
    customer->needs = {other, bag};
    EXPECT_EQ(_station.bagSlots->GetBagPosition(customer), _station.bagSlots->ListBagPosition()[1].Position());
    // Without a bag need the answer is the transform of the slots object itself, not null.
    customer->needs = {other};
    EXPECT_EQ(_station.bagSlots->GetBagPosition(customer), Ref<engine::Transform>(_station.bagSlots->transform()));
}

TEST_F(BagsTest, NoSecondBagWhileAnUnplacedBagOfAnotherTypeExists) {
    // Creates a bag directly from the template, bypassing the dispenser, so it never reaches the
    // holder and counts as being dragged.
    const Ref<DraggableBag> handle =
        engine::Instantiate(_station.bagSlots->BagTemplate(), Vector3(0.0f, -4.0f, 0.0f), engine::Quaternion::identity);
    const Ref<ItemReceiver_Bag> loose = handle->ParentBag().As<ItemReceiver_Bag>();
    ASSERT_TRUE(loose.IsAlive());
    EXPECT_TRUE(loose->IsBagDragged());

    TapAndWait(L::kPaperSlot);

    // The loose bag is neither replaced nor joined by a second one, unlike an open bag on the
    // holder, which gives way to another type.
    EXPECT_THAT(Bags(), ElementsAre(loose));
}

TEST_F(BagsTest, TapDuringTheDispensingAnimationOnlyBlocksTheDispenser) {
    // Starting the state by hand makes the dispenser look busy when the tap arrives, so the tap
    // sets the spawning flag but creates no bag.
    _station.bagSlots->BagSlotAnimator()->Play(L::kSpawnBagState, 0);
    Tap(L::kPlasticSlot);
    EXPECT_TRUE(_station.bagSlots->IsSpawningBag());
    // The flag is still set after 0.4 s and cleared after 0.6 s, so the pause ends somewhere
    // between the two.
    Run(0.4, 0.05);
    EXPECT_TRUE(_station.bagSlots->IsSpawningBag());
    Run(0.2, 0.05);
    EXPECT_FALSE(_station.bagSlots->IsSpawningBag());
    EXPECT_THAT(Bags(), IsEmpty());
}

TEST_F(BagsTest, AllowedTypesPickTheNearestActiveSlot) {
    Step(); // the slots' first frame raises their states
    std::vector<bool> paperActive;
    // Added after the first frame, so the list holds only the changes made by the calls below.
    _station.bagSlots->ListBagPosition()[1].OnActive().OnEvent.AddListener(
        [&paperActive](bool value) { paperActive.push_back(value); });
    _station.bagSlots->SetAllowedBagType(BagType::Plastic);
    EXPECT_TRUE(_station.bagSlots->ListBagPosition()[0].Active());
    EXPECT_THAT(paperActive, ElementsAre(false));

    // The tap is on the paper slot's point, but that slot is inactive. The choice falls on the
    // nearest active one, which gives a plastic bag.
    TapAndWait(L::kPaperSlot);
    EXPECT_EQ(OnlyBag()->BagType(), BagType::Plastic);

    // This value includes the paper type: the paper slot's event goes back to true and its
    // position can be looked up again.
    _station.bagSlots->SetAllowedBagType(static_cast<BagType>(3));
    EXPECT_THAT(paperActive, ElementsAre(false, true));
    EXPECT_EQ(_station.bagSlots->GetBagPosition(BagType::PaperBag), _station.bagSlots->ListBagPosition()[1].Position());
    // A null customer gets the same fallback as one without a bag need.
    EXPECT_EQ(_station.bagSlots->GetBagPosition(Ref<ICustomerNeedsSource>()),
              Ref<engine::Transform>(_station.bagSlots->transform()));
    EXPECT_FALSE(_station.bagSlots->GetBagTypeStartPosition(BagType::None).IsSet());
}

TEST_F(BagsTest, OpenBagTakesOnlyScannedSoundGoods) {
    TapAndWait(L::kPlasticSlot);
    const Ref<ItemReceiver_Bag> bag = OnlyBag();
    const Ref<DraggableGoods> unscanned = ScannedGoods("unscanned");
    // Tagged and sound like the accepted goods, so the missing scan mark alone causes the refusal.
    unscanned->SetIsMarkedForPrice(false);
    EXPECT_TRUE(bag->CanDropItem(ScannedGoods("scanned")));
    EXPECT_FALSE(bag->CanDropItem(unscanned));
    EXPECT_FALSE(bag->CanDropItem(ScannedGoods("spoiled", true)));
    EXPECT_FALSE(bag->CanDropItem(MakeItem("Receipt")));
    bag->CloseBag();
    // These goods would fit an open bag; they are refused only because the bag has been closed.
    EXPECT_FALSE(bag->CanDropItem(ScannedGoods("late")));
}

TEST_F(BagsTest, ClosedBagHidesItsGoods) {
    TapAndWait(L::kPlasticSlot);
    const Ref<ItemReceiver_Bag> bag = OnlyBag();
    const Ref<DraggableGoods> goods = ScannedGoods("milk");
    std::vector<bool> paid;
    bag->OnPaidItemDrop().OnEvent.AddListener([&paid](bool value) { paid.push_back(value); });
    bag->DropAndAddItem(goods);
    EXPECT_THAT(paid, ElementsAre(true));
    EXPECT_TRUE(bag->IsAllItemsValid());
    bag->CloseBag();
    // The goods' visibility is read a frame after the bag closes, and again a frame after it
    // reopens.
    Step();
    EXPECT_FALSE(goods->sceneObject().ActiveSelf());
    bag->OpenBag();
    Step();
    EXPECT_TRUE(goods->sceneObject().ActiveSelf());
}

TEST_F(BagsTest, SkinScaleSettlesUnderAScaledParent) {
    TapAndWait(L::kPlasticSlot);
    const Ref<ItemReceiver_Bag> bag = OnlyBag();
    const Ref<engine::SceneObject> counter = engine::SceneObject::Create("Counter");
    // With a parent scale of 2, a skin size worked out in world units would differ from the local
    // one. The expected values below are local scales.
    counter->transform().SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    bag->transform().SetParent(counter->transform());
    Run(1.0, 0.05);
    EXPECT_EQ(bag->SkinTransform()->localScale(), Vector3(1.0f, 1.0f, 1.0f)); // open: full size

    bag->CloseBag();
    bag->DraggableFeature()->OnItemPickUp();
    // The parent is set again after the pick-up, so the carried size is also measured under the
    // scaled counter, whatever the pick-up did to the parent.
    bag->transform().SetParent(counter->transform());
    Run(1.0, 0.05);
    EXPECT_EQ(bag->SkinTransform()->localScale(), Vector3(0.8f, 0.8f, 0.8f)); // carried
}

} // namespace
} // namespace Velmont::Stockvale::testing
