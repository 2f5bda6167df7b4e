/*
 * Checks how draggable items and receivers work together: hovering, the choice of receiver on
 * release, storing and removing, physics modes, outlines and lookup. Several tests report contacts
 * by hand with Touch and Untouch, while one moves the item and steps the scene to get real ones. A
 * drag is OnItemPickUp, a move, then OnItemPutDown. Tests that build objects inside a loop destroy
 * them at the end of each pass, so receivers of one case cannot influence the next.
 */
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/object.h"
#include "game/store_day/drag/draggable_item_utils.h"
#include "game/store_day/drag/sprite_outline.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;
using ::testing::ElementsAre;

class DragAndDropTest : public StoreDayTest {
protected:
    // Picks the item up where it is, then moves it to `release` and hovers the given receivers.
    static void PickUpAndHover(const Ref<DraggableItem>& item, const Vector3& release,
                               const std::vector<Ref<TestReceiver>>& receivers) {
        // The pick-up must come before the move, because it records the position that a returning
        // item goes back to. The receivers are touched last, once the item is at the release
        // point.
        item->OnItemPickUp();
        item->transform().SetPosition(release);
        for (const Ref<TestReceiver>& receiver : receivers)
            Touch(*item, *receiver);
    }
};

TEST_F(DragAndDropTest, ReleasedItemGoesToTheNearestAcceptingReceiverWhateverItsOrder) {
    const Ref<DraggableItem> item = MakeItem("Goods");
    const Ref<TestReceiver> near = MakeReceiver("Near", Vector3(0.3f, 0.0f, 0.0f));
    const Ref<TestReceiver> far = MakeReceiver("Far", Vector3(0.0f, 0.9f, 0.0f));
    // The two rules are set against each other: the far receiver wins by Order, the near one by
    // distance, 0.3 against 0.9 from the release point at the origin.
    far->SetOrder(5);
    int drops = 0;
    near->OnDropItem().AddListener([&drops] { ++drops; });

    PickUpAndHover(item, Vector3(), {near, far});
    EXPECT_EQ(item->CurrentHoverReceiver(), far); // highest Order is the current hover
    item->OnItemPutDown();

    // Order decides the current hover but not the drop, which goes to the nearest receiver that
    // accepts.
    EXPECT_EQ(item->HoldingReceiver(), near);
    EXPECT_THAT(near->ListStoringItems(), ElementsAre(item));
    EXPECT_TRUE(far->ListStoringItems().empty());
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(item->IsPickedUp());
}

// The former holder is 0.1 away and the other receiver 0.8, so distance alone would pick the
// former holder in both cases. It gets the item back only when the other one refuses.
TEST_F(DragAndDropTest, FormerHolderIsTriedLastEvenWhenNearest) {
    struct Case {
        const char* name;
        bool otherRefuses;
        bool formerGetsIt;
    };
    for (const Case& c : {Case{"other accepts", false, false}, Case{"other refuses", true, true}}) {
        SCOPED_TRACE(c.name);
        const Ref<DraggableItem> item = MakeItem("Goods");
        const Ref<TestReceiver> former = MakeReceiver("Former", Vector3(0.1f, 0.0f, 0.0f));
        const Ref<TestReceiver> other = MakeReceiver("Other", Vector3(0.8f, 0.0f, 0.0f));
        other->refuse = c.otherRefuses;
        // Stored directly, without a drag, so that the pick-up has a holder to leave and remember.
        former->AddItem(item);

        PickUpAndHover(item, Vector3(), {former, other});
        EXPECT_TRUE(former->ListStoringItems().empty()); // the pick-up left the store
        EXPECT_EQ(item->LastHoldingReceiver(), former);
        item->OnItemPutDown();

        EXPECT_EQ(item->HoldingReceiver(),
                  c.formerGetsIt ? Ref<ItemDragReceiver>(former) : Ref<ItemDragReceiver>(other));
        // The memory of the former holder lasts for one drag only and is cleared whichever
        // receiver gets the item.
        EXPECT_FALSE(item->LastHoldingReceiver().IsSet());
        engine::Object::DestroyImmediate(item->sceneObject());
        engine::Object::DestroyImmediate(former->sceneObject());
        engine::Object::DestroyImmediate(other->sceneObject());
    }
}

// The item is released at (5, 5) over a receiver that refuses it. The flag on its former holder
// decides the outcome: either it goes back to (1, 2) and into the store, or it stays where it was
// let go and belongs to no receiver.
TEST_F(DragAndDropTest, ReleasedOverNoAcceptingReceiverStaysOrReturns) {
    for (const bool returns : {false, true}) {
        SCOPED_TRACE(returns ? "returns" : "stays");
        const Ref<DraggableItem> item = MakeItem("Goods", Vector3(1.0f, 2.0f, 0.0f));
        const Ref<TestReceiver> holder = MakeReceiver("Holder", Vector3(1.0f, 2.0f, 0.0f));
        const Ref<TestReceiver> refusing = MakeReceiver("Refusing", Vector3(5.0f, 5.0f, 0.0f));
        refusing->refuse = true;
        holder->SetForceReturnToOldPosition(returns);
        holder->AddItem(item);
        // Starting from Normal gives the later check for None a meaning: the drag itself has to
        // switch physics off, and putting the item down does not bring the old type back.
        item->SetPhysicsType(ItemPhysicsType::Normal);

        PickUpAndHover(item, Vector3(5.0f, 5.0f, 0.0f), {refusing});
        item->OnItemPutDown();

        if (returns) {
            EXPECT_EQ(item->transform().position(), Vector3(1.0f, 2.0f, 0.0f));
            EXPECT_EQ(item->HoldingReceiver(), holder);
            EXPECT_THAT(holder->ListStoringItems(), ElementsAre(item));
        } else {
            EXPECT_EQ(item->transform().position(), Vector3(5.0f, 5.0f, 0.0f));
            EXPECT_FALSE(item->HoldingReceiver().IsSet());
            EXPECT_TRUE(holder->ListStoringItems().empty());
        }
        EXPECT_EQ(item->PhysicsType(), ItemPhysicsType::None);
        EXPECT_TRUE(item->RigidBody2DComponent()->isKinematic());
        engine::Object::DestroyImmediate(item->sceneObject());
        engine::Object::DestroyImmediate(holder->sceneObject());
        engine::Object::DestroyImmediate(refusing->sceneObject());
    }
}

TEST_F(DragAndDropTest, PickUpDetachesFromTheParentKeepingTheWorldPosition) {
    const Ref<TestReceiver> holder = MakeReceiver("Holder", Vector3(2.0f, 0.0f, 0.0f));
    const Ref<DraggableItem> item = MakeItem("Goods");
    item->transform().SetParent(holder->transform(), false);
    // The parent is at x 2 and the local offset is 0.5, so the world position is 2.5. It has to be
    // the same after detaching, and it is also what the pick-up records.
    item->transform().SetLocalPosition(Vector3(0.5f, 0.0f, 0.0f));
    std::vector<bool> picked;
    item->OnItemPickedUp().OnEvent.AddListener([&picked](bool value) { picked.push_back(value); });

    item->OnItemPickUp();

    EXPECT_EQ(item->transform().parent(), nullptr);
    EXPECT_EQ(item->transform().position(), Vector3(2.5f, 0.0f, 0.0f));
    EXPECT_EQ(item->PickedUpPosition(), Vector3(2.5f, 0.0f, 0.0f));
    item->OnItemPutDown();
    // The same event reports both ends of the drag, and the put-down is reported even though no
    // receiver is under the item.
    EXPECT_THAT(picked, ElementsAre(true, false));
}

TEST_F(DragAndDropTest, HoverListIsOrderedByOrderThenHeightAndDropsGoneReceivers) {
    const Ref<DraggableItem> item = MakeItem("Goods");
    const Ref<TestReceiver> low = MakeReceiver("Low", Vector3(0.0f, -1.0f, 0.0f));
    const Ref<TestReceiver> high = MakeReceiver("High", Vector3(0.0f, 1.0f, 0.0f));
    const Ref<TestReceiver> first = MakeReceiver("First", Vector3(0.0f, 9.0f, 0.0f));
    // Order -1 puts this receiver at the front although it is the highest at y 9, which shows that
    // height only breaks ties between equal Orders.
    first->SetOrder(-1);
    std::vector<Ref<ItemDragReceiver>> entered;
    // The event is static, so it reports every receiver. The subscription is declared after the
    // vector its listener writes to and is therefore destroyed before it.
    const engine::Subscription subscription = ItemDragReceiver::OnItemEnter.Subscribe(
        [&entered](const Ref<ItemDragReceiver>& receiver, const Ref<DraggableItem>&) { entered.push_back(receiver); });

    Touch(*item, *high);
    Touch(*item, *first);
    Touch(*item, *low);
    // The list is sorted, with y -1 before y 1 at equal Order, while the enter events keep the
    // order of touching. The current hover is the last entry of the list.
    EXPECT_THAT(item->ListCurrentHoverReceivers(), ElementsAre(first, low, high));
    EXPECT_THAT(entered, ElementsAre(high, first, low));
    EXPECT_EQ(item->CurrentHoverReceiver(), high);

    engine::Object::DestroyImmediate(low->sceneObject()); // its contact ends as it goes
    EXPECT_THAT(item->ListCurrentHoverReceivers(), ElementsAre(first, high));
    Untouch(*item, *high);
    EXPECT_THAT(item->ListCurrentHoverReceivers(), ElementsAre(first));
}

TEST_F(DragAndDropTest, RealContactsFillTheHoverList) {
    const Ref<DraggableItem> item = MakeItem("Goods", Vector3(5.0f, 0.0f, 0.0f));
    const Ref<TestReceiver> receiver = MakeReceiver("Belt");
    // Contacts are worked out when the scene is stepped, so each move below needs its own Step
    // before the hover list is read.
    Step();
    EXPECT_TRUE(item->ListCurrentHoverReceivers().empty());
    // From 5 units away the item moves to 0.2, where it overlaps the receiver, and later back out
    // again. The list has to follow in both directions.
    item->transform().SetPosition(Vector3(0.2f, 0.0f, 0.0f));
    Step();
    EXPECT_THAT(item->ListCurrentHoverReceivers(), ElementsAre(receiver));
    EXPECT_TRUE(item->CanBeDroppedNow());
    item->transform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    Step();
    EXPECT_TRUE(item->ListCurrentHoverReceivers().empty());
}

// Both the hover list and CanDropItem have to refuse. A receiver that parents what it stores would
// otherwise make the bag a child of its own content.
TEST_F(DragAndDropTest, ReceiverNeverHoversItsOwnAncestor) {
    const Ref<DraggableItem> bag = MakeItem("Bag");
    const Ref<TestReceiver> inside = MakeReceiver("Inside");
    inside->transform().SetParent(bag->transform());
    Touch(*bag, *inside);
    EXPECT_TRUE(bag->ListCurrentHoverReceivers().empty());
    EXPECT_FALSE(inside->CanDropItem(bag));
}

// Disabling empties the store and clears the item's holder without raising the removal event, so
// listeners that count removals hear nothing. The receiver also disappears from lookup by scene
// object.
TEST_F(DragAndDropTest, DisabledReceiverForgetsItsItemsSilently) {
    const Ref<TestReceiver> holder = MakeReceiver("Holder");
    const Ref<DraggableItem> a = MakeItem("A");
    const Ref<DraggableItem> b = MakeItem("B");
    holder->AddItem(a);
    holder->AddItem(b);
    int removed = 0;
    holder->OnRemovedItem().AddListener([&removed](const Ref<DraggableItem>&) { ++removed; });

    holder->SetEnabled(false);

    EXPECT_TRUE(holder->ListStoringItems().empty());
    EXPECT_EQ(removed, 0);
    EXPECT_FALSE(a->HoldingReceiver().IsSet());
    EXPECT_FALSE(ItemDragReceiver::FindReceiver(engine::Ref<engine::SceneObject>(holder->sceneObject())).IsSet());
}

TEST_F(DragAndDropTest, RemoveLastItemTakesTheOldestAndRaisesRemoval) {
    const Ref<TestReceiver> holder = MakeReceiver("Holder");
    const Ref<DraggableItem> a = MakeItem("A");
    const Ref<DraggableItem> b = MakeItem("B");
    const Ref<DraggableItem> c = MakeItem("C");
    // The second a must not be stored again. If it were, the RemoveItem call below would find it
    // and the removal list would read a, a, b, c.
    for (const Ref<DraggableItem>& item : {a, b, c, a})
        holder->AddItem(item);
    std::vector<Ref<DraggableItem>> removed;
    holder->OnRemovedItem().AddListener([&removed](const Ref<DraggableItem>& item) { removed.push_back(item); });

    // Despite its name the method takes the item stored first, so a leaves before b and c.
    EXPECT_EQ(holder->RemoveLastItem(), a);
    holder->RemoveItem(a); // no longer stored: nothing raised
    holder->RemoveAllItems();

    EXPECT_THAT(removed, ElementsAre(a, b, c));
    // On an empty store the result is an unset reference.
    EXPECT_FALSE(holder->RemoveLastItem().IsSet());
    EXPECT_EQ(a->HoldingReceiver(), holder); // removal leaves the item's own holder
}

TEST_F(DragAndDropTest, InactiveItemIsNotDraggableUntilActiveAgain) {
    const Ref<DraggableItem> item = MakeItem("Goods");
    std::vector<bool> active;
    item->OnItemActive().OnEvent.AddListener([&active](bool value) { active.push_back(value); });
    item->SetIsActive(false);
    // The repeated call changes nothing and must raise nothing, so the listener sees a single
    // false.
    item->SetIsActive(false);
    EXPECT_FALSE(item->Draggable());
    item->SetIsActive(true);
    EXPECT_TRUE(item->Draggable());
    EXPECT_THAT(active, ElementsAre(false, true));
}

TEST_F(DragAndDropTest, PhysicsTypeSelectsTheBodyMode) {
    struct Case {
        ItemPhysicsType type;
        engine::RigidbodyType2D body;
        float gravity;
    };
    const Ref<DraggableItem> item = MakeItem("Goods");
    // TopDown and None both have gravity 0 and differ only in the body type. None comes after
    // Normal, so gravity has to be brought back from 1 to 0.
    for (const Case& c : {Case{ItemPhysicsType::TopDown, engine::RigidbodyType2D::Dynamic, 0.0f},
                          Case{ItemPhysicsType::Normal, engine::RigidbodyType2D::Dynamic, 1.0f},
                          Case{ItemPhysicsType::None, engine::RigidbodyType2D::Kinematic, 0.0f}}) {
        DraggableItemUtils::SetItemPhysicsType(item, c.type);
        EXPECT_EQ(item->RigidBody2DComponent()->bodyType(), c.body);
        EXPECT_EQ(item->RigidBody2DComponent()->gravityScale(), c.gravity);
    }
    // A drag needs a body that physics does not move, so picking up an item of type Normal has to
    // switch it to None.
    item->SetPhysicsType(ItemPhysicsType::Normal);
    item->OnItemPickUp();
    EXPECT_EQ(item->PhysicsType(), ItemPhysicsType::None);
    EXPECT_TRUE(item->RigidBody2DComponent()->isKinematic());
}

TEST_F(DragAndDropTest, OutlinesFollowTheStatus) {
    const Ref<DraggableItem> item = MakeItem("Goods");
    const Ref<SpriteOutline> itemOutline = item->sceneObject().AddComponent<SpriteOutline>();
    item->ListOutlines().push_back(itemOutline);
    // The item gets outline data for Highlighted only, so each other status has to fall back to a
    // clear colour and size 0.
    item->ListOutlineDatas().push_back({ElementStatus::Highlighted, {engine::Color(1, 0, 0, 1), 7}});
    const Ref<TestReceiver> receiver = MakeReceiver("Belt");
    const Ref<SpriteOutline> receiverOutline = receiver->sceneObject().AddComponent<SpriteOutline>();
    receiver->Validate(); // collects the outline
    // An assertion, because the size checks below mean nothing if the receiver did not collect its
    // outline.
    ASSERT_EQ(receiver->ListOutlines().size(), 1u);

    struct Case {
        ElementStatus status;
        engine::Color itemColor;
        int itemSize;
        int receiverSize;
    };
    // Highlighted comes first, so the next case also proves that the item's size 7 is reset to 0.
    // The receiver has no data of its own here and shows size 32 for both Highlighted and
    // Available, then 0.
    for (const Case& c : {Case{ElementStatus::Highlighted, engine::Color(1, 0, 0, 1), 7, 32},
                          Case{ElementStatus::Available, engine::Color(0, 0, 0, 0), 0, 32},
                          Case{ElementStatus::NotAvailable, engine::Color(0, 0, 0, 0), 0, 0},
                          Case{ElementStatus::Normal, engine::Color(0, 0, 0, 0), 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        DraggableItemsUtils::SetHightLight(item->sceneObject(), c.status);
        DraggableItemsUtils::SetHightLight(receiver, c.status);
        // The outlines are read after a step, so the new status has had a frame to reach them.
        Step();
        EXPECT_EQ(itemOutline->color, c.itemColor);
        EXPECT_EQ(itemOutline->outlineSize, c.itemSize);
        EXPECT_EQ(receiverOutline->outlineSize, c.receiverSize);
    }
}

TEST_F(DragAndDropTest, RegistriesFindByTypeInOrderOfRegistration) {
    const Ref<DraggableItem> a = MakeItem("A");
    const Ref<DraggableItem> b = MakeItem("B");
    const Ref<TestReceiver> belt = MakeReceiver("Belt");
    // With several items registered, a plain Find gives the earliest one; the predicate below is
    // needed to reach b.
    EXPECT_EQ(DraggableItem::Find(), a);
    EXPECT_EQ(DraggableItem::Find<DraggableItem>([&b](const Ref<DraggableItem>& item) { return item == b; }), b);
    EXPECT_THAT(DraggableItem::FindAll(), ElementsAre(a, b));
    EXPECT_EQ(ItemDragReceiver::Find<TestReceiver>(), belt);
    // A collider is enough to find the item or receiver it belongs to, which is what code handling
    // contacts has at hand.
    EXPECT_EQ(DraggableItemUtils::GetDraggableItemFrom(a->GetComponent<engine::Collider2D>()), a);
    EXPECT_EQ(ItemDragReceiverUtils::GetReceiverFrom(belt->GetComponent<engine::Collider2D>()), belt);

    // Disabling takes an item out of the registry at once, without destroying it.
    a->SetEnabled(false);
    EXPECT_THAT(DraggableItem::FindAll(), ElementsAre(b));
    int visited = 0;
    ItemDragReceiver::ForEach<TestReceiver>([&](const Ref<TestReceiver>& receiver) {
        EXPECT_EQ(receiver, belt);
        ++visited;
    });
    // The check inside the callback proves nothing if the callback never runs, so the visits are
    // counted as well.
    EXPECT_EQ(visited, 1);
}

} // namespace
} // namespace Velmont::Stockvale::testing
