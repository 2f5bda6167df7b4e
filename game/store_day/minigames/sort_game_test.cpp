// The sort board: shelves place their goods, slots hold one item, completion by target or common
// kind, and a complete board freezes its items.

#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/store_day/level/level_test_fixture.h"
#include "game/store_day/minigames/sort_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Builds shelves and items in code so that each test states its whole layout. Slots are 0.8 wide
// and one unit apart, items 0.4 wide: an item centred on slot 1 spans 0.8 to 1.2, inside that
// slot's 0.6 to 1.4, and stays clear of slot 2, which begins at 1.6.
class SortGameTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        const Ref<SceneObject> object = SceneObject::CreateTemplate("Sort Item");
        const Ref<engine::Rigidbody2D> body = object->AddComponent<engine::Rigidbody2D>();
        // Gravity and contacts do not move a kinematic body, so an item stays exactly where a test
        // puts it.
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        Box(*object, 0.4f);
        _itemTemplate = object->AddComponent<Draggable_SortItem>();
        _itemTemplate->SetRigidBody2DComponent(body);
    }

    static void Box(SceneObject& object, float size) {
        const Ref<engine::BoxCollider2D> box = object.AddComponent<engine::BoxCollider2D>();
        box->SetSize(Vector2(size, size));
        box->SetIsTrigger(true);
    }

    // A shelf at height y with `slots` slots one unit apart, placing `goods`.
    Ref<SortGame_SlotCollection> MakeShelf(float y, int slots, std::vector<GoodsItem> goods, GoodsItem target = {}) {
        const Ref<SceneObject> object = SceneObject::Create("Shelf");
        // The shelf stays inactive while its slots, template and goods are filled in, so that it
        // first becomes active with complete lists.
        object->SetActive(false);
        const Ref<SortGame_SlotCollection> shelf = object->AddComponent<SortGame_SlotCollection>();
        for (int i = 0; i < slots; ++i) {
            const Ref<SceneObject> slotObject = SceneObject::Create("Slot" + std::to_string(i), object->transform());
            slotObject->transform().SetPosition(Vector3(static_cast<float>(i), y, 0.0f));
            Box(*slotObject, 0.8f);
            shelf->ListSlots().push_back(slotObject->AddComponent<ItemReceiver_SortItemSlot>());
        }
        shelf->SetItemTemplate(_itemTemplate);
        shelf->ListSpawnItems() = std::move(goods);
        shelf->SetTargetGoodsItem(std::move(target));
        object->SetActive(true);
        return shelf;
    }

    // One entry per slot in slot order. An empty slot has to give a default GoodsItem, because the
    // tests compare whole shelves with lists that contain GoodsItem().
    static std::vector<GoodsItem> Stored(SortGame_SlotCollection& shelf) {
        std::vector<GoodsItem> out;
        for (const Ref<ItemReceiver_SortItemSlot>& slot : shelf.ListSlots())
            out.push_back(slot->StoringGoodsItem());
        return out;
    }

    // Picks the item up, moves it to `to` and puts it down after the contacts have settled.
    void Move(const Ref<DraggableItem>& item, const Vector3& to) {
        item->OnItemPickUp();
        item->transform().SetPosition(to);
        // The slots are triggers, so the new position has to go through physics before the
        // put-down can find the slot under the item.
        Frames(2);
        item->OnItemPutDown();
        Step();
    }

    // The two milks differ in level alone, which separates a match on name and level from a match
    // on the name.
    const GoodsItem milk1 = GoodsItem("Milk", 1);
    const GoodsItem milk2 = GoodsItem("Milk", 2);
    const GoodsItem bread = GoodsItem("Bread", 1);
    Ref<Draggable_SortItem> _itemTemplate;
};

// Five goods meet three slots: milk1 fills slot 0, the default item leaves slot 1 empty, bread
// fills slot 2, and the last two milks find no place.
TEST_F(SortGameTest, ShelvesPlaceTheirGoodsOnePerSlotAndDropWhatDoesNotFit) {
    const Ref<SortGame_SlotCollection> shelf = MakeShelf(0.0f, 3, {milk1, GoodsItem(), bread, milk2, milk1});
    Frames(3);
    EXPECT_EQ(Stored(*shelf), (std::vector<GoodsItem>{milk1, GoodsItem(), bread}));
    // At most one rather than exactly one, since slot 1 is left empty on purpose.
    for (const Ref<ItemReceiver_SortItemSlot>& slot : shelf->ListSlots())
        EXPECT_LE(slot->ListStoringItems().size(), 1u);
    EXPECT_TRUE(shelf->ListWillSpawnItems().empty());
    // Two items for three used slots: the default goods item spawns nothing, and the template is
    // not counted either.
    EXPECT_EQ(DraggableItem::FindAll<Draggable_SortItem>().size(), 2u);
    const Ref<Draggable_SortItem> item = shelf->ListSlots()[0]->StoringItem();
    ASSERT_TRUE(item.IsAlive());
    EXPECT_EQ(item->transform().parent(), &shelf->ListSlots()[0]->transform());
    EXPECT_EQ(item->transform().localPosition(), Vector3::zero);
    EXPECT_TRUE(item->HasToReturnToOldPosition());
    EXPECT_EQ(item->PhysicsType(), ItemPhysicsType::None);
}

TEST_F(SortGameTest, ShelfCompletionByTargetOrCommonKind) {
    struct Case {
        std::string name;
        std::vector<GoodsItem> goods;
        GoodsItem target;
        bool completed;
    };
    // With a target, each slot must match it, so an empty slot fails. Without one, the slots must
    // agree among themselves: three empty slots agree, while two breads and an empty slot do not.
    const std::vector<Case> cases = {
        {"target met", {milk1, milk1, milk1}, milk1, true},
        {"target, another level", {milk1, milk2, milk1}, milk1, false},
        {"target, letter case ignored", {GoodsItem("MILK", 1), milk1, milk1}, milk1, true},
        {"target, one slot empty", {milk1, GoodsItem(), milk1}, milk1, false},
        {"target, all empty", {}, milk1, false},
        {"no target, one kind", {bread, bread, bread}, {}, true},
        {"no target, two kinds", {bread, milk1, bread}, {}, false},
        {"no target, one slot empty", {bread, bread, GoodsItem()}, {}, false},
        {"no target, all empty", {}, {}, true},
    };
    for (const Case& c : cases) {
        const Ref<SortGame_SlotCollection> shelf = MakeShelf(0.0f, 3, c.goods, c.target);
        Step();
        EXPECT_EQ(shelf->IsCompleted(), c.completed) << c.name;
        // Each case builds its shelf at the same place, so the old one must be gone before the
        // next is made, or their slots would overlap.
        engine::Object::Destroy(shelf->sceneObject());
        Step();
    }
}

// Plays one board from start to finish. Top begins as milk, bread and bottom as bread, empty; the
// moves bring bottom to bread, bread, and removing the milk then leaves top empty.
TEST_F(SortGameTest, SlotsHoldOneItemAndTheSortedBoardFreezesItsItems) {
    // The freeze checked at the end needs an initialized manager; the last test covers a board
    // without one.
    AddManagerAndInitialize();
    const Ref<SceneObject> boardObject = SceneObject::Create("Board");
    const Ref<SortGameLevel> board = boardObject->AddComponent<SortGameLevel>();
    const Ref<SortGame_SlotCollection> top = MakeShelf(0.0f, 2, {milk1, bread});
    const Ref<SortGame_SlotCollection> bottom = MakeShelf(-2.0f, 2, {bread, GoodsItem()});
    const Ref<SortGame_SlotCollection> spare = MakeShelf(-4.0f, 1, {milk2});
    board->ListSlots() = {top, bottom};
    board->ListTemporarySlots() = {spare};
    Step();
    EXPECT_FALSE(board->IsCompleted());

    // Onto a full slot: refused, back where it was picked up.
    const Ref<Draggable_SortItem> milk = top->ListSlots()[0]->StoringItem();
    // This is the position of bottom's slot 0, which holds bread.
    Move(milk, Vector3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(Stored(*bottom), (std::vector<GoodsItem>{bread, GoodsItem()}));
    EXPECT_EQ(top->ListSlots()[0]->StoringItem(), milk);
    EXPECT_EQ(milk->transform().position(), Vector3(0.0f, 0.0f, 0.0f));
    // Onto nothing: back as well.
    Move(milk, Vector3(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(top->ListSlots()[0]->StoringItem(), milk);

    // Bread down into the free slot, milk stays: the top shelf holds one kind, the bottom another.
    const Ref<Draggable_SortItem> topBread = top->ListSlots()[1]->StoringItem();
    // This is the position of bottom's slot 1, the one free slot on the board.
    Move(topBread, Vector3(1.0f, -2.0f, 0.0f));
    EXPECT_EQ(Stored(*bottom), (std::vector<GoodsItem>{bread, bread}));
    EXPECT_FALSE(board->IsCompleted()); // the top shelf has milk and an empty slot
    // Top's slot 1 was freed by the bread, so the milk may move within its own shelf. That leaves
    // one milk beside one empty slot, which is still a mix.
    Move(milk, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Stored(*top), (std::vector<GoodsItem>{GoodsItem(), milk1}));
    EXPECT_FALSE(board->IsCompleted());
    Move(milk, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(board->IsCompleted());

    // The spare shelf's full slot refuses milk; with milk gone the top shelf is empty, so sorted.
    const Ref<Draggable_SortItem> spareMilk = spare->ListSlots()[0]->StoringItem();
    Move(milk, Vector3(0.0f, -4.0f, 0.0f));
    // Comparing the item itself, not its goods, shows that the spare milk was neither replaced nor
    // swapped.
    EXPECT_EQ(spare->ListSlots()[0]->StoringItem(), spareMilk);
    engine::Object::Destroy(milk->sceneObject());
    Step();
    EXPECT_TRUE(top->IsEmpty());
    EXPECT_TRUE(board->IsCompleted()); // the spare shelf (milk 2) is not checked
    // The board gets one more step after completion to freeze its items.
    Step();
    // Three items are left: two breads on the bottom shelf and the spare milk. The spare shelf has
    // no say in completion, yet its item must be frozen too.
    for (const Ref<Draggable_SortItem>& item : DraggableItem::FindAll<Draggable_SortItem>())
        EXPECT_FALSE(item->Draggable()) << item->sceneObject().name();
}

TEST_F(SortGameTest, ABoardWithoutShelvesIsCompleteButFreezesNothingBeforeTheManagerIsReady) {
    // This shelf is not put in the board's lists. It supplies one item that a freeze would reach.
    const Ref<SortGame_SlotCollection> shelf = MakeShelf(0.0f, 1, {milk1});
    const Ref<SortGameLevel> board = SceneObject::Create("Board")->AddComponent<SortGameLevel>();
    Frames(2);
    // With no shelves listed there is nothing left unsorted, so the board counts as complete at
    // once.
    EXPECT_TRUE(board->IsCompleted());
    EXPECT_TRUE(shelf->ListSlots()[0]->StoringItem()->Draggable());
}

} // namespace
} // namespace Velmont::Stockvale::testing
