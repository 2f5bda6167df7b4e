/*
 * Drives a live mover through simulated pointer presses, moves and releases, then checks what it
 * picks up, drags, outlines, touches and pans, and when it locks play. The fixture builds a
 * camera, a camera control, the mover and three fake screens; the runner and inventory reach the
 * mover through static hooks, while the HUD stays unattached until a test passes it to
 * SetGameplayUI. The mover reads the pointer once a frame, so each pointer change is followed by a
 * Step before its effect is checked.
 */
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/camera/camera_control.h"
#include "game/store_day/drag/item_mover.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_misc.h"
#include "game/store_day/level/gameplay_hud_panels.h"
#include "game/store_day/level/store_day_screen_hooks.h"
#include "game/store_day/level/tutorial_runner_hooks.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gtest/gtest.h>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

// Derives from Behaviour as well as the panels interface, because the mover stores its HUD as a
// Behaviour reference. With all flags false an attached HUD does not lock play by itself.
class FakeHud : public engine::Behaviour, public IGameplayHudPanels {
public:
    bool bill = false, card = false, management = false;
    bool IsBillCashierShown() const override { return bill; }
    bool IsCardCashierShown() const override { return card; }
    bool IsInGameManagementShown() const override { return management; }
};

// The lock flag plays a tutorial step that wants play locked, and the counter shows how often the
// mover restarted the idle hints.
class FakeRunner : public engine::Behaviour, public ITutorialRunner {
public:
    bool lock = false;
    int resets = 0;
    bool NeedsLockGamePlay() const override { return lock; }
    void ResetAllTimeToShow() override { ++resets; }
};

class FakeInventory : public engine::Behaviour, public IInventoryScreen {
public:
    bool shown = false;
    bool IsShown() const override { return shown; }
};

// Starts inside the play area, where an event leaves play unlocked; a test has to clear the flag
// to get the lock.
class FakeEvent : public GameLevelEvent {
public:
    bool inPlayArea = true;
    bool IsInPlayArea() const override { return inPlayArea; }
    void SetIsInPlayArea(bool value) override { inPlayArea = value; }
    bool IsGameDone() const override { return false; }
};

// A receiver that counts the pointer calls it gets.
struct Counts {
    int down = 0, up = 0, click = 0;
};
// The listeners hold a reference to counts, so it has to stay in scope for as long as events can
// still reach the receiver.
void Count(ItemDragReceiver& receiver, Counts& counts) {
    (void)receiver.OnPointerTouchDown().AddListener([&counts] { ++counts.down; });
    (void)receiver.OnPointerTouchUp().AddListener([&counts] { ++counts.up; });
    (void)receiver.OnPointerClick().AddListener([&counts] { ++counts.click; });
}

// An orthographic camera of half-height 5 and aspect 2 at the origin (the world spans x -10..10 and
// y -5..5), a camera control without areas, and the mover.
class ItemMoverTest : public StoreDayTest {
protected:
    void SetUp() override {
        StoreDayTest::SetUp();
        const Ref<engine::SceneObject> cameraObject = engine::SceneObject::Create("Main Camera");
        cameraObject->transform().SetPosition(Vector3(0.0f, 0.0f, -10.0f));
        _camera = cameraObject->AddComponent<engine::Camera>();
        _camera->SetOrthographic(true);
        _camera->SetOrthographicSize(5.0f);
        _camera->SetAspect(2.0f);
        _control = engine::SceneObject::Create("Camera Control")->AddComponent<CameraControl>();
        _mover = engine::SceneObject::Create("Item Mover")->AddComponent<ItemMover>();
        // Set explicitly, so the tests do not depend on the mover's fallback to the scene's main
        // camera.
        _mover->SetCameraMover(_camera);
        _hud = engine::SceneObject::Create("HUD")->AddComponent<FakeHud>();
        _runner = engine::SceneObject::Create("Runner")->AddComponent<FakeRunner>();
        _inventory = engine::SceneObject::Create("Inventory")->AddComponent<FakeInventory>();
        // The hook captures its own copy of the reference instead of the fixture, so calling it
        // never goes through the fixture object.
        const Ref<FakeRunner> runner = _runner;
        TutorialRunnerHooks::SetTutorialRunner([runner] { return Ref<ITutorialRunner>(runner); });
        const Ref<FakeInventory> inventory = _inventory;
        StoreDayScreenHooks::SetInventoryScreen([inventory] { return Ref<IInventoryScreen>(inventory); });
        Step();
    }
    // Turns viewport fractions into pixels without clamping, so a test can put the pointer in the
    // top tenth of the screen, outside the mover's own range.
    static Vector2 ScreenAtViewport(float x, float y) {
        return Vector2(x * static_cast<float>(engine::Screen::width()),
                       y * static_cast<float>(engine::Screen::height()));
    }
    // The Step gives the press a frame of its own; a move made before it would shift the point at
    // which the mover sees the press.
    void PressAt(const Vector3& world) {
        Press(*_camera, world);
        Step();
    }
    void MoveTo(const Vector3& world) {
        Move(*_camera, world);
        Step();
    }
    void ReleaseHere() {
        Release();
        Step();
    }

    Ref<engine::Camera> _camera;
    Ref<CameraControl> _control;
    Ref<ItemMover> _mover;
    Ref<FakeHud> _hud;
    Ref<FakeRunner> _runner;
    Ref<FakeInventory> _inventory;
};

// Near is 0.03 from the press point and Far 0.08, both within the pick radius of 0.1. Far has the
// smaller depth, 1 against 2, so picking Near shows that distance across the screen plane decides
// and depth does not.
TEST_F(ItemMoverTest, PressPicksTheNearerItemAndDragsItWithItsGrabOffset) {
    const Ref<DraggableItem> far = MakeItem("Far", Vector3(0.08f, 0.0f, 1.0f), 0.2f);
    const Ref<DraggableItem> near = MakeItem("Near", Vector3(-0.03f, 0.0f, 2.0f), 0.2f);
    Step();
    PressAt(Vector3());
    EXPECT_EQ(_mover->CurrentItem(), near);
    EXPECT_TRUE(near->IsPickedUp());
    EXPECT_EQ(near->OutlineStatus(), ElementStatus::Highlighted);
    EXPECT_EQ(_runner->resets, 1) << "a press resets the idle hints";

    MoveTo(Vector3(2.0f, 1.0f, 0.0f));
    const Vector3 moved = near->transform().position();
    // The item was grabbed 0.03 to the left of the pointer and keeps that offset: 2 - 0.03 = 1.97.
    EXPECT_NEAR(moved.x, 1.97f, 1e-4f);
    EXPECT_NEAR(moved.y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(moved.z, 2.0f) << "the item keeps its own depth";
    EXPECT_FLOAT_EQ(far->transform().position().x, 0.08f);

    ReleaseHere();
    EXPECT_FALSE(_mover->CurrentItem().IsSet());
    EXPECT_FALSE(_mover->IsHolding());
    EXPECT_FALSE(near->IsPickedUp());
    EXPECT_EQ(near->OutlineStatus(), ElementStatus::Normal);
}

// Only the receiver that would accept the item is marked Available while it is held, and the
// release has to clear the mark again.
TEST_F(ItemMoverTest, HeldItemMarksTheReceiversThatWouldTakeIt) {
    const Ref<TestReceiver> taker = MakeReceiver("Taker", Vector3(5.0f, 0.0f, 0.0f));
    const Ref<TestReceiver> refuser = MakeReceiver("Refuser", Vector3(-5.0f, 0.0f, 0.0f));
    refuser->refuse = true;
    const Ref<DraggableItem> item = MakeItem("Item", Vector3());
    Step();
    PressAt(Vector3());
    EXPECT_EQ(taker->OutlineStatus(), ElementStatus::Available);
    EXPECT_EQ(refuser->OutlineStatus(), ElementStatus::Normal);
    ReleaseHere();
    EXPECT_EQ(taker->OutlineStatus(), ElementStatus::Normal);
}

// Touch-down only when no item is picked; on release exactly one touch-up, and a click only for a
// tap that neither held an item nor moved beyond the click distance.
TEST_F(ItemMoverTest, ReleaseSendsOneTouchUpAndAtMostOneClick) {
    struct Case {
        const char* name;
        bool withItem;
        Vector3 releaseAt;
        Counts expected;
    };
    // The click distance of 0.01 is compared in viewport units, and the world is 20 units wide. A
    // move of 0.05 is 0.0025 of the width and still counts as a tap; 0.3 is 0.015 and does not. In
    // the last case the item 0.02 away is picked, so the receiver gets no touch-down, yet it still
    // gets the touch-up on release.
    const Case cases[] = {
        {"tap on the receiver", false, Vector3(), {1, 1, 1}},
        {"tap within the click distance", false, Vector3(0.05f, 0.0f, 0.0f), {1, 1, 1}},
        {"moved before the release", false, Vector3(0.3f, 0.0f, 0.0f), {1, 1, 0}},
        {"item picked over the receiver", true, Vector3(), {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<TestReceiver> receiver = MakeReceiver("Receiver", Vector3(), 1.0f);
        Counts counts;
        Count(*receiver, counts);
        Ref<DraggableItem> item;
        if (c.withItem)
            item = MakeItem("Item", Vector3(0.02f, 0.0f, 0.0f));
        Step();
        PressAt(Vector3());
        if (c.releaseAt != Vector3())
            MoveTo(c.releaseAt);
        ReleaseHere();
        // Idle frames after the release would expose a touch-up or click that is sent again.
        Frames(3);
        EXPECT_EQ(counts.down, c.expected.down);
        EXPECT_EQ(counts.up, c.expected.up);
        EXPECT_EQ(counts.click, c.expected.click);
        // The receiver goes before the next case puts another one at the same spot, and while the
        // counts its listeners refer to still exist.
        engine::Object::DestroyImmediate(receiver->sceneObject());
        if (item.IsAlive())
            engine::Object::DestroyImmediate(item->sceneObject());
        Step();
    }
}

TEST_F(ItemMoverTest, GameplayLockFollowsPanelsInventoryEventsAndHints) {
    struct Case {
        const char* name;
        bool hudSet, bill, card, management, hintLock, inventory;
        int event; // 0 none, 1 at the counter, 2 away from the counter
        bool locked;
    };
    // The panels and the hint lock count only through an attached HUD, so the same flags leave
    // play unlocked without one. The inventory and an event away from the counter lock play with
    // no HUD at all.
    const Case cases[] = {
        {"nothing", true, false, false, false, false, false, 0, false},
        {"cash change panel", true, true, false, false, false, false, 0, true},
        {"card panel", true, false, true, false, false, false, 0, true},
        {"management panel", true, false, false, true, false, false, 0, true},
        {"hint step locks", true, false, false, false, true, false, 0, true},
        {"hint step locks but no HUD", false, false, false, false, true, false, 0, false},
        {"panel shown but no HUD", false, true, false, false, false, false, 0, false},
        {"inventory shown", false, false, false, false, false, true, 0, true},
        {"event at the counter", false, false, false, false, false, false, 1, false},
        {"event in the sort area", false, false, false, false, false, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty reference detaches the HUD left over from the previous case.
        _mover->SetGameplayUI(c.hudSet ? Ref<engine::Behaviour>(_hud) : Ref<engine::Behaviour>());
        _hud->bill = c.bill;
        _hud->card = c.card;
        _hud->management = c.management;
        _runner->lock = c.hintLock;
        _inventory->shown = c.inventory;
        Ref<FakeEvent> event;
        if (c.event != 0) {
            event = engine::SceneObject::Create("Event")->AddComponent<FakeEvent>();
            event->inPlayArea = c.event == 1;
        }
        Step();
        EXPECT_EQ(_mover->LockGameplay(), c.locked);
        // The game manager must give the same answer as the mover, which stands behind its lock
        // hook.
        EXPECT_EQ(GameManager::IsMainGameplayLocked(), c.locked);
        // An event that stayed alive would carry its influence on the lock into the following
        // case.
        if (event.IsAlive())
            engine::Object::DestroyImmediate(event->sceneObject());
    }
}

// A lock is selective: goods stay put, a receipt can still be dragged, and the bag slots lose the
// touch-down but still receive touch-up and click. The targets lie at least 2 units apart, far
// beyond the pick radius, so each press concerns one of them.
TEST_F(ItemMoverTest, LockedPlayRefusesGameplayItemsAndTheBagSlotsTouchDown) {
    _mover->SetGameplayUI(_hud);
    _hud->bill = true;
    const Ref<DraggableGoods> goods = MakeItem<DraggableGoods>("Goods", Vector3(-4.0f, 0.0f, 0.0f));
    const Ref<DraggableMisc> receipt = MakeItem<DraggableMisc>("Receipt", Vector3(-2.0f, 0.0f, 0.0f));
    const Ref<BagSlots> slots = MakeReceiver<BagSlots>("Bag Slots", Vector3(4.0f, 0.0f, 0.0f));
    Counts counts;
    Count(*slots, counts);
    // The lock is decided during a frame, so the shown panel takes effect here, before the first
    // press.
    Step();

    PressAt(Vector3(-4.0f, 0.0f, 0.0f));
    EXPECT_FALSE(_mover->CurrentItem().IsSet()) << "goods cannot be picked up";
    ReleaseHere();
    PressAt(Vector3(-2.0f, 0.0f, 0.0f));
    EXPECT_EQ(_mover->CurrentItem(), receipt) << "a receipt can";
    ReleaseHere();
    PressAt(Vector3(4.0f, 0.0f, 0.0f));
    ReleaseHere();
    EXPECT_EQ(counts.down, 0) << "the bag slots' touch-down is refused";
    EXPECT_EQ(counts.up, 1);
    EXPECT_EQ(counts.click, 1);
    EXPECT_FALSE(_mover->CanClickOn(slots));
    // Another receiver stays clickable under the same lock, whereas an empty reference is refused
    // whatever the lock state.
    EXPECT_TRUE(_mover->CanClickOn(MakeReceiver("Other", Vector3(8.0f, 4.0f, 0.0f))));
    EXPECT_FALSE(_mover->CanClickOn({}));
}

// The item is grabbed at its centre, so there is no grab offset and its height equals that of the
// clamped pointer.
TEST_F(ItemMoverTest, PointerAboveTheTopTenthDragsAlongTheNinetyPercentLine) {
    const Ref<DraggableItem> item = MakeItem("Item", Vector3());
    Step();
    PressAt(Vector3());
    Move(ScreenAtViewport(0.5f, 0.97f));
    Step();
    // Viewport y 0.9 is world y 5 * (2 * 0.9 - 1) = 4.
    EXPECT_NEAR(item->transform().position().y, 4.0f, 1e-4f);
    ReleaseHere();
}

// The view moves against the pointer, as if the scene were being pulled along. Nothing draggable
// lies under the press, and the camera control has no areas that could limit the result.
TEST_F(ItemMoverTest, DragWithoutAnItemPansTheLookAtPoint) {
    // The depth of 3 differs from the default so that the test can tell that panning leaves z
    // alone.
    _control->SetLookAtPosition(Vector3(1.0f, 1.0f, 3.0f));
    Press(ScreenAtViewport(0.5f, 0.5f));
    Step();
    Move(ScreenAtViewport(0.4f, 0.5f));
    Step();
    // (0.5 - 0.4) x size 5 x aspect 2 x 2.
    EXPECT_NEAR(_control->LookAtPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(_control->LookAtPosition().y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(_control->LookAtPosition().z, 3.0f);
    // Only the height changes here, so x has nothing further to add; y goes from 1 to 1 + 2 = 3.
    Move(ScreenAtViewport(0.4f, 0.3f));
    Step();
    // (0.5 - 0.3) x 5 x 2.
    EXPECT_NEAR(_control->LookAtPosition().y, 3.0f, 1e-4f);
    ReleaseHere();
}

} // namespace
} // namespace Velmont::Stockvale::testing
