/*
 * Checks the special kinds of draggable item: goods, payment, the item that returns by itself and
 * the bag handle. Each test builds its items on the store day fixture, changes their state or
 * calls pick-up and put-down directly, and compares the visible result. Goods need a frame in
 * between: the first one resets the item, later ones bring picture and sticker in line with the
 * flags. Catalogue rows are added before the goods that look them up.
 */
#include "engine/physics2d/box_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/object.h"
#include "game/store_day/items/draggable_auto_return.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DraggableKindsTest : public StoreDayTest {
protected:
    // The item has to be set before Setup, which looks up the catalogue row by it. The renderer is
    // needed for the picture tests, since goods without one skip the picture update.
    Ref<DraggableGoods> MakeGoods(const GoodsItem& goods) {
        const Ref<DraggableGoods> item = MakeItem<DraggableGoods>(goods.ItemType());
        item->SetItemSpriteRenderer(item->sceneObject().AddComponent<engine::SpriteRenderer>());
        item->SetItem(goods);
        item->Setup();
        return item;
    }
    // Gives "none" for a missing sprite, so a failed comparison shows a readable name instead of
    // following a dead reference.
    static std::string SpriteName(const Ref<DraggableGoods>& goods) {
        const Ref<engine::Sprite> sprite = goods->ItemSpriteRenderer()->sprite();
        return sprite.IsAlive() ? sprite->name() : std::string("none");
    }
};

// A bag's state as a test sets it.
class FakeBag : public engine::Behaviour, public IBagState {
public:
    bool dragged = false;
    bool open = false;
    bool closed = false;
    bool IsBagDragged() const override { return dragged; }
    bool IsBagOpenned() const override { return open; }
    bool IsBagClosed() const override { return closed; }
};

TEST_F(DraggableKindsTest, GoodsSetupTakesPriceAndTagFlagFromTheCatalogue) {
    AddGoodsRow(GoodsItem("apple", 1), false, false, false, 3);
    // Written in capitals on purpose: the row added as "apple" must still be found.
    const Ref<DraggableGoods> apple = MakeGoods(GoodsItem("APPLE", 1));
    EXPECT_EQ(apple->Price(), 75.0);
    EXPECT_FALSE(apple->Default_HasPriceTag());
    EXPECT_TRUE(apple->HasPriceTag()); // changes only at the next reset
    // The first frame resets the item, which copies the default flag of false into the current
    // one.
    Step();
    EXPECT_FALSE(apple->HasPriceTag());

    // No row exists for this item, so price and default flag stay at their initial values.
    const Ref<DraggableGoods> missing = MakeGoods(GoodsItem("pear", 1));
    EXPECT_EQ(missing->Price(), 0.0);
    EXPECT_TRUE(missing->Default_HasPriceTag());
}

// The six cases combine the two flags with the pictures that exist. Case "e" is spoiled but has no
// spoiled picture, so it falls back to the packed one; "c" is tagged without a packed picture and
// stays plain.
TEST_F(DraggableKindsTest, GoodsPictureFollowsTheTagAndTheSpoil) {
    struct Case {
        const char* type;
        bool packedRow;
        bool spoiledRow;
        bool hasTag;
        bool spoiled;
        const char* expected;
    };
    const Case cases[] = {
        {"a", true, true, false, false, "a plain"}, {"b", true, true, true, false, "b packed"},
        {"c", false, true, true, false, "c plain"}, {"d", true, true, true, true, "d spoiled"},
        {"e", true, false, true, true, "e packed"}, {"f", false, true, false, true, "f spoiled"},
    };
    for (const Case& c : cases)
        AddGoodsRow(GoodsItem(c.type, 1), true, c.packedRow, c.spoiledRow);
    std::vector<Ref<DraggableGoods>> goods;
    for (const Case& c : cases)
        goods.push_back(MakeGoods(GoodsItem(c.type, 1)));
    // The flags are set only after this frame, because the reset would put the tag back to the
    // row's default.
    Step(); // first frame: the reset
    for (std::size_t i = 0; i < goods.size(); ++i) {
        goods[i]->SetHasPriceTag(cases[i].hasTag);
        goods[i]->SetIsSpoil(cases[i].spoiled);
    }
    Step();
    for (std::size_t i = 0; i < goods.size(); ++i)
        EXPECT_EQ(SpriteName(goods[i]), cases[i].expected) << cases[i].type;
}

// The sticker needs three things at once: goods not tagged by default, a tag now, and no packed
// picture. Each of the last three cases breaks exactly one of them.
TEST_F(DraggableKindsTest, PriceStickerShowsOnlyOnWeighedLooseGoodsWithoutPackedPicture) {
    struct Case {
        const char* type;
        bool packedGoods; // the row's price-tag flag
        bool packedPicture;
        bool hasTag;
        bool shown;
    };
    const Case cases[] = {{"loose", false, false, true, true},
                          {"loose-untagged", false, false, false, false},
                          {"loose-with-picture", false, true, true, false},
                          {"packed", true, false, true, false}};
    std::vector<Ref<DraggableGoods>> goods;
    for (const Case& c : cases) {
        AddGoodsRow(GoodsItem(c.type, 1), c.packedGoods, c.packedPicture, false);
        goods.push_back(MakeGoods(GoodsItem(c.type, 1)));
        // The sticker must be assigned here, as goods without one skip the update of its
        // visibility.
        goods.back()->SetPriceTag(engine::SceneObject::Create("Sticker", goods.back()->transform()));
    }
    Step();
    for (std::size_t i = 0; i < goods.size(); ++i)
        goods[i]->SetHasPriceTag(cases[i].hasTag);
    Step();
    for (std::size_t i = 0; i < goods.size(); ++i)
        EXPECT_EQ(goods[i]->PriceTag()->ActiveSelf(), cases[i].shown) << cases[i].type;
}

// An entry is raised with the current finished state when its type is chosen, and again when that
// state changes. Types appear as numbers: Bill is 1 and Card is 2.
TEST_F(DraggableKindsTest, PaymentRaisesTheEntryOfItsType) {
    const Ref<engine::SceneObject> object = MakeBodyObject("Payment", Vector3());
    const Ref<DraggablePayment> payment = object->AddComponent<DraggablePayment>();
    std::vector<std::string> raised;
    for (const PaymentType type : {PaymentType::Bill, PaymentType::Card}) {
        DraggablePayment::PyamentTypeEvents entry;
        entry.SetPaymentType(type);
        entry.OnFinished().OnEvent.AddListener([&raised, type](bool value) {
            raised.push_back(std::to_string(static_cast<int>(type)) + (value ? " finished" : " open"));
        });
        payment->ListPaymentTypeEvents().push_back(std::move(entry));
    }
    object->SetActive(true); // type None: no entry
    payment->SetPaymentType(PaymentType::Card);
    payment->SetIsFinished(true);
    // Setting the same value again must raise nothing, so "2 finished" appears only once.
    payment->SetIsFinished(true);
    payment->SetPaymentType(PaymentType::None);
    // The payment is still finished, so choosing Bill reports "1 finished" at once, without an "1
    // open" before it.
    payment->SetPaymentType(PaymentType::Bill);
    EXPECT_THAT(raised, ElementsAre("2 open", "2 finished", "1 finished"));
}

TEST_F(DraggableKindsTest, AutoReturnItemGoesBackUnderItsParentAfterAnyDrop) {
    const Ref<engine::SceneObject> rack = engine::SceneObject::Create("Rack");
    rack->transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    const Ref<engine::SceneObject> object = MakeBodyObject("Extinguisher", Vector3());
    object->transform().SetParent(rack->transform(), false);
    object->transform().SetLocalPosition(Vector3(1.0f, 2.0f, 0.0f));
    const Ref<DraggableAutoReturn> item = object->AddComponent<DraggableAutoReturn>();
    object->SetActive(true);
    // Differs from the flag a reset would restore, so it shows that the first frame does not reset
    // this kind of item.
    item->SetHasPriceTag(false);
    Step(); // first frame: records the return position, no item reset
    EXPECT_FALSE(item->HasPriceTag());

    const Ref<TestReceiver> fire = MakeReceiver("Fire", Vector3(-4.0f, 0.0f, 0.0f));
    // Pick-up detaches the item from the rack, so the position set next is a world position at the
    // receiver.
    item->OnItemPickUp();
    item->transform().SetPosition(Vector3(-4.0f, 0.0f, 0.0f));
    Touch(*item, *fire);
    item->OnItemPutDown();

    EXPECT_THAT(fire->ListStoringItems(), ElementsAre(item)); // the receiver took it first
    EXPECT_EQ(item->transform().parent(), &rack->transform());
    // The rack at x 10 plus the local offset (1, 2) gives (11, 2). Without the parent the item
    // would end at (1, 2).
    EXPECT_EQ(item->transform().position(), Vector3(11.0f, 2.0f, 0.0f));
}

TEST_F(DraggableKindsTest, CarriedBagSwitchesOffItsSolidCollidersAndAnOpenOneDroppedOnNothingIsThrownAway) {
    const Ref<engine::SceneObject> object = MakeBodyObject("Bag", Vector3());
    // The wall is a child with a solid collider, so switching its object off leaves the bag's own
    // object active.
    const Ref<engine::SceneObject> wall = engine::SceneObject::Create("Wall", object->transform());
    wall->AddComponent<engine::BoxCollider2D>();
    const Ref<FakeBag> bag = object->AddComponent<FakeBag>();
    const Ref<DraggableBag> handle = object->AddComponent<DraggableBag>();
    // Collects the colliders and the bag; it runs after both have been added, so two colliders are
    // found: the wall and the body's trigger.
    handle->Validate();
    object->SetActive(true);
    ASSERT_EQ(handle->ListColliders2D().size(), 2u);
    EXPECT_EQ(handle->ParentBag(), bag);

    handle->OnItemPickUp();
    EXPECT_FALSE(wall->ActiveSelf());
    EXPECT_TRUE(object->ActiveSelf()); // the trigger stays
    handle->OnItemPutDown();
    EXPECT_TRUE(wall->ActiveSelf());
    Step();
    EXPECT_TRUE(object.IsAlive()); // not open: kept

    // Same pick-up and drop as before with only the open flag changed, so the flag alone accounts
    // for the destruction.
    bag->open = true;
    EXPECT_TRUE(handle->IsBagOpenned());
    handle->OnItemPickUp();
    handle->OnItemPutDown();
    Step();
    EXPECT_FALSE(object.IsAlive());
    // The destroyed handle must also have left the list of all draggable items.
    EXPECT_THAT(DraggableItem::FindAll(), IsEmpty());
}

// The handle is created without a bag and never validated, so its bag reference is empty and each
// question has to answer false.
TEST_F(DraggableKindsTest, BagHandleWithoutBagIsInNoState) {
    const Ref<DraggableBag> handle = MakeItem<DraggableBag>("Handle");
    EXPECT_FALSE(handle->IsBagDragged());
    EXPECT_FALSE(handle->IsBagOpenned());
    EXPECT_FALSE(handle->IsBagClosed());
}

} // namespace
} // namespace Velmont::Stockvale::testing
