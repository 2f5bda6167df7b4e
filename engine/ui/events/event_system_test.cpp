/*
 * Drives the event system through simulated touches, mouse moves and taps, and compares the
 * handler calls that reach recorder components. A recorder writes "Object:Role" entries to a log;
 * TakeLog hands them over and empties it, so a check covers what happened since the previous one.
 * The first fixture puts its objects on an overlay canvas whose coordinates are screen pixels,
 * while the second adds a camera and a world-space canvas and can aim its taps at world points.
 * Tests that search the log for single entries leave the order and the other roles open.
 */
#include "engine/physics2d/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/events/physics2d_raycaster.h"
#include "engine/ui/graphics/cutout_mask.h"
#include "engine/ui/graphics/mask.h"
#include "engine/ui/ui_test_support.h"
#include "engine/ui/widgets/selectable.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Rects are relative to their parent, so in screen pixels the panel covers x 100 to 400 and y 100
// to 300, the icon 110 to 160 both ways, and the target x 600 to 800 and y 100 to 300. The tests
// aim by these numbers.
class EventSystemTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        _canvas = MakeOverlay();
        // Panel (handlers) > Icon (an image only): hits on the icon bubble up to the panel.
        _panel = MakeRect(_canvas->transform(), "Panel", Rect(100, 100, 300, 200));
        _panel->AddComponent<uitest::Recorder>();
        _icon = MakeRect(_panel->transform(), "Icon", Rect(10, 10, 50, 50));
        _target = MakeRect(_canvas->transform(), "Target", Rect(600, 100, 200, 200));
        _target->AddComponent<uitest::Recorder>();
        Step();
    }

    Ref<Canvas> _canvas;
    Ref<SceneObject> _panel;
    Ref<SceneObject> _icon;
    Ref<SceneObject> _target;
};

TEST_F(EventSystemTest, TapBubblesToTheNearestHandlerInOrder) {
    // Lifting the touch ends its pointer, hence the Exit after the click.
    Tap(Vector2(120, 120)); // on the icon
    // The icon has no handler: enter goes to each object entered, the press roles to the panel.
    EXPECT_EQ(TakeLog(), (Log{"Panel:Enter", "Panel:Down", "Panel:InitDrag", "Panel:Up", "Panel:Click", "Panel:Exit"}));
    Tap(Vector2(50, 50)); // nothing there
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EventSystemTest, ReleaseOrderIsUpClickDropEndDrag) {
    struct Case {
        const char* name;
        Vector2 from;
        Vector2 to;
        Log expected;
    };
    // In the first row the first of the two moves already leaves the panel, so Exit comes before
    // BeginDrag, and the second reaches the target, which is entered before the next Drag. In the
    // second row x 380 is still inside the panel's 400, so the click survives the drag and the
    // panel receives its own drop.
    const Case cases[] = {
        // Dropped elsewhere: the press moves no click there; the target takes the drop.
        {"onto the target",
         {150, 150},
         {700, 200},
         {"Panel:Enter", "Panel:Down", "Panel:InitDrag", "Panel:Exit", "Panel:BeginDrag", "Panel:Drag", "Target:Enter",
          "Panel:Drag", "Panel:Up", "Target:Drop", "Panel:EndDrag", "Target:Exit"}},
        // Dragged and released over itself: up, click, drop, end drag.
        {"back onto itself",
         {150, 150},
         {380, 150},
         {"Panel:Enter", "Panel:Down", "Panel:InitDrag", "Panel:BeginDrag", "Panel:Drag", "Panel:Drag", "Panel:Up",
          "Panel:Click", "Panel:Drop", "Panel:EndDrag", "Panel:Exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(c.from, c.to, 2);
        EXPECT_EQ(TakeLog(), c.expected);
    }
}

TEST_F(EventSystemTest, MovesBelowTheDragThresholdStayATap) {
    _events->SetPixelDragThreshold(10);
    // Nine pixels of movement against a threshold of ten: no BeginDrag, and the click still comes.
    Drag(Vector2(150, 150), Vector2(159, 150), 1);
    EXPECT_EQ(TakeLog(), (Log{"Panel:Enter", "Panel:Down", "Panel:InitDrag", "Panel:Up", "Panel:Click", "Panel:Exit"}));
}

TEST_F(EventSystemTest, CanvasGroupsBlockOrPassRays) {
    // A cover over the panel, in a group.
    Ref<SceneObject> cover = MakeRect(_canvas->transform(), "Cover", Rect(0, 0, 1080, 1000));
    // The cover comes after the panel among the canvas's children, so it is drawn on top and takes
    // the tap at (150, 150) unless its group lets rays pass.
    cover->AddComponent<uitest::Recorder>();
    Ref<CanvasGroup> group = cover->AddComponent<CanvasGroup>();
    struct Case {
        bool blocksRaycasts;
        bool interactable;
        const char* clicked;
    };
    // Interactable is the controls' business, not the rays'.
    const Case cases[] = {{true, true, "Cover:Click"}, {true, false, "Cover:Click"}, {false, true, "Panel:Click"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        group->SetBlocksRaycasts(c.blocksRaycasts);
        group->SetInteractable(c.interactable);
        Tap(Vector2(150, 150));
        const Log log = TakeLog();
        EXPECT_NE(std::find(log.begin(), log.end(), c.clicked), log.end());
    }
}

TEST_F(EventSystemTest, MaskedOutPartsAreMissed) {
    // A list clipped to 100 px of the panel's height; its item reaches beyond the clip.
    Ref<SceneObject> clip = MakeRect(_panel->transform(), "Clip", Rect(100, 0, 150, 100), false);
    // On screen the clip covers y 100 to 200 and the item y 100 to 280, both x 200 to 350. The tap
    // at y 250 is thus on the item but outside the clip, and must fall through to the panel; y 199
    // is just inside.
    Ref<SceneObject> item = MakeRect(clip->transform(), "Item", Rect(0, 0, 150, 180));
    item->AddComponent<uitest::Recorder>();
    struct Case {
        const char* mask;
        Vector2 point;
        const char* clicked;
    };
    // The rows are grouped by mask because the loop swaps the component once and has no way back:
    // a rect mask row after a stencil row would run with both masks on the clip.
    const Case cases[] = {{"rect mask", {250, 150}, "Item:Click"},
                          {"rect mask", {250, 250}, "Panel:Click"},
                          {"stencil mask", {250, 250}, "Panel:Click"},
                          {"stencil mask", {250, 199}, "Item:Click"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " at y " + std::to_string(c.point.y));
        if (std::string(c.mask) == "rect mask") {
            if (!clip->GetComponent<RectMask2D>())
                clip->AddComponent<RectMask2D>();
        } else if (!clip->GetComponent<Mask>()) {
            Object::DestroyImmediate(clip->GetComponent<RectMask2D>());
            clip->AddComponent<Mask>();
        }
        Tap(c.point);
        const Log log = TakeLog();
        EXPECT_NE(std::find(log.begin(), log.end(), c.clicked), log.end());
    }
}

TEST_F(EventSystemTest, CutoutLetsTapsThroughOnlyInsideTheHole) {
    // The 10 sorts this canvas above the fixture's, so without the filter the shade would take the
    // taps meant for the target.
    Ref<Canvas> overlay = MakeOverlay("FocusCanvas", 10);
    Ref<SceneObject> shade = MakeRect(overlay->transform(), "Shade", Rect(0, 0, 1080, 1920));
    shade->AddComponent<uitest::Recorder>();
    Ref<SceneObject> hole = MakeRect(overlay->transform(), "Hole", Rect(0, 0, 10, 10), false);
    Ref<CutoutMask> cutout = hole->AddComponent<CutoutMask>();
    shade->AddComponent<CutoutRaycastFilter>()->SetTargetCutout(cutout);
    Step();
    // The hole starts as 10 x 10 in the corner; fitting it to the target moves it to x 600 to 800
    // and y 100 to 300, around the tap at (700, 200).
    cutout->FitTo(Ref<RectTransform>(dynamic_cast<RectTransform*>(&_target->transform())));
    Tap(Vector2(700, 200)); // inside the hole: the target beneath
    Log log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Target:Click"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Shade:Click"), log.end());
    Tap(Vector2(150, 150)); // elsewhere: the shade
    log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Shade:Click"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Panel:Click"), log.end());
}

TEST_F(EventSystemTest, TheMouseHoversAndClicks) {
    SetPointerDevice(PointerDevice::Mouse);
    // A mouse hovers without a press, so Enter comes from movement alone.
    Move(Vector2(150, 150));
    Step();
    EXPECT_EQ(TakeLog(), (Log{"Panel:Enter"}));
    EXPECT_TRUE(_events->IsPointerOverGameObject());
    // The mouse is over the panel before and after the click, so unlike a touch it logs neither
    // Enter nor Exit here.
    Tap(Vector2(160, 150));
    EXPECT_EQ(TakeLog(), (Log{"Panel:Down", "Panel:InitDrag", "Panel:Up", "Panel:Click"}));
    Move(Vector2(50, 50));
    Step();
    EXPECT_EQ(TakeLog(), (Log{"Panel:Exit"}));
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
    TouchDown(0, Vector2(150, 150));
    TouchDown(1, Vector2(700, 200));
    // Both fingers go down in one frame and lift in one frame, so the presses must be tracked
    // apart; a count of exactly 1 also catches a click sent twice.
    Step();
    TouchUp(0);
    TouchUp(1);
    Step();
    const Log log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Panel:Click"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Target:Click"), 1);
}

TEST_F(EventSystemTest, TriggerRunsTheEntriesOfTheEventsKind) {
    Ref<EventTrigger> trigger = _icon->AddComponent<EventTrigger>();
    Log ran;
    for (const EventTriggerType kind : {EventTriggerType::PointerDown, EventTriggerType::PointerClick}) {
        EventTriggerEntry entry;
        entry.eventID = kind;
        const char* label = kind == EventTriggerType::PointerDown ? "down" : "click";
        entry.callback.AddListener([&ran, label](BaseEventData&) { ran.push_back(label); });
        trigger->triggers().push_back(std::move(entry));
    }
    Tap(Vector2(120, 120));
    EXPECT_EQ(ran, (Log{"down", "click"}));
    // The trigger answers every role, so the press roles stop at it; the panel only sees enter/exit.
    EXPECT_EQ(TakeLog(), (Log{"Panel:Enter", "Panel:Exit"}));
}

TEST_F(EventSystemTest, PressSelectsAndPressingElsewhereDeselects) {
    Ref<SceneObject> control = MakeRect(_canvas->transform(), "Control", Rect(100, 500, 200, 100));
    control->AddComponent<Selectable>();
    control->AddComponent<uitest::Recorder>();
    Tap(Vector2(150, 550));
    EXPECT_EQ(_events->currentSelectedGameObject(), control);
    // Drops the entries of the selecting tap so that the next check sees the deselect alone.
    TakeLog();
    Tap(Vector2(50, 50)); // empty space
    EXPECT_FALSE(_events->currentSelectedGameObject().IsSet());
    EXPECT_EQ(TakeLog(), (Log{"Control:Deselect"}));
}

TEST_F(EventSystemTest, MoveRequestsSelectTheNeighbourInThatDirection) {
    // A row of two controls and one below the first.
    Ref<Selectable> first =
        MakeRect(_canvas->transform(), "First", Rect(100, 800, 100, 50))->AddComponent<Selectable>();
    Ref<Selectable> second =
        MakeRect(_canvas->transform(), "Second", Rect(400, 820, 100, 50))->AddComponent<Selectable>();
    Ref<Selectable> below =
        MakeRect(_canvas->transform(), "Below", Rect(100, 600, 100, 50))->AddComponent<Selectable>();
    Step();
    first->Select();
    struct Case {
        Vector2 move;
        Ref<Selectable> expected;
    };
    // The rows build on each other: right from First reaches Second, right again finds no
    // neighbour and stays, left returns to First, down reaches Below, and down again stays. Second
    // sits 20 pixels higher than First, so a neighbour need not be exactly level.
    const Case cases[] = {{{1, 0}, second}, {{1, 0}, second}, {{-1, 0}, first}, {{0, -1}, below}, {{0, -1}, below}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected->name());
        _events->SendMove(c.move);
        EXPECT_EQ(_events->currentSelectedGameObject(), Ref<SceneObject>(&c.expected->sceneObject()));
    }
}

// A world-space canvas seen through a perspective camera, 2D colliders seen through an orthographic
// one, and an overlay above both.
class EventSystemCameraTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Ref<SceneObject> eye = SceneObject::Create("Eye");
        eye->SetTag(std::string(Camera::kMainCameraTag));
        _perspective = eye->AddComponent<Camera>();
        eye->transform().SetPosition(Vector3(0, 0, -10));
        // The camera and the canvas are turned by the same 20 degrees, so the view direction meets
        // the canvas plane at a right angle.
        eye->transform().SetRotation(Quaternion::Euler(0, 20, 0));

        Ref<SceneObject> world = SceneObject::Create("WorldCanvas");
        Ref<RectTransform> rect = world->AddComponent<RectTransform>();
        // 200 x 100 units at a scale of 0.01 make a canvas of 2 x 1 world units centred on (3, 1,
        // 0).
        rect->SetSizeDelta(Vector2(200, 100));
        rect->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
        rect->SetPosition(Vector3(3, 1, 0));
        rect->SetRotation(Quaternion::Euler(0, 20, 0));
        Ref<Canvas> canvas = world->AddComponent<Canvas>();
        canvas->SetRenderMode(RenderMode::WorldSpace);
        world->AddComponent<GraphicRaycaster>();
        _button = MakeRect(world->transform(), "WorldButton", Rect(0, 0, 100, 100));
        _button->AddComponent<uitest::Recorder>();
        Step();
    }

    Ref<Camera> _perspective;
    Ref<SceneObject> _button;
};

TEST_F(EventSystemCameraTest, TapThroughAWorldSpaceCanvas) {
    // The button is the canvas's left half: world x from 2 to 3 along the canvas's turned x axis.
    const Vector3 right = Quaternion::Euler(0, 20, 0) * Vector3::right;
    // Half a unit left of the centre is the middle of the button, near world x 2.53.
    Tap(*_perspective, Vector3(3, 1, 0) - right * 0.5f);
    EXPECT_EQ(TakeLog(), (Log{"WorldButton:Enter", "WorldButton:Down", "WorldButton:InitDrag", "WorldButton:Up",
                              "WorldButton:Click", "WorldButton:Exit"}));
    Tap(*_perspective, Vector3(3, 1, 0) + right * 0.5f); // the right half has no graphic
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EventSystemCameraTest, TapOnAScreenSpaceCameraCanvas) {
    _perspective->transform().SetRotation(Quaternion::identity);
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        _perspective->SetOrthographic(orthographic);
        Ref<Canvas> canvas = MakeOverlay(orthographic ? "Ortho" : "Persp");
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(_perspective);
        canvas->SetPlaneDistance(5);
        // Placed by the canvas, its pixels are the camera's.
        MakeRect(canvas->transform(), "Card", Rect(100, 100, 200, 200))->AddComponent<uitest::Recorder>();
        Step();
        // The card ends at y 300, so 290 hits and 310 misses, which pins the canvas to the
        // camera's pixels within ten.
        Tap(Vector2(150, 290));
        Log log = TakeLog();
        EXPECT_NE(std::find(log.begin(), log.end(), "Card:Click"), log.end());
        Tap(Vector2(150, 310));
        log = TakeLog();
        EXPECT_EQ(std::find(log.begin(), log.end(), "Card:Click"), log.end());
        // Both rounds name their object "Card", so one left active could answer for the next
        // canvas.
        canvas->sceneObject().SetActive(false);
    }
}

TEST_F(EventSystemCameraTest, CollidersSortBySortingOrderAndOverlaysComeFirst) {
    _perspective->SetEnabled(false);
    Ref<SceneObject> eye = SceneObject::Create("TopDown");
    Ref<Camera> camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(true);
    eye->transform().SetPosition(Vector3(0, 0, -10));
    eye->AddComponent<Physics2DRaycaster>();
    auto makeSprite = [](const char* name, int order) {
        Ref<SceneObject> object = SceneObject::Create(name);
        // Both boxes sit at the origin and reach from -1 to 1, so (0.5, 0.5) lies in both and the
        // sprites' sorting order has to decide.
        object->AddComponent<BoxCollider2D>()->SetSize(Vector2(2, 2));
        object->AddComponent<SpriteRenderer>()->SetSortingOrder(order);
        object->AddComponent<uitest::Recorder>();
        return object;
    };
    Ref<SceneObject> low = makeSprite("Low", 1);
    Ref<SceneObject> high = makeSprite("High", 5);
    Step();
    Tap(*camera, Vector3(0.5f, 0.5f, 0));
    Log log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "High:Click"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Low:Click"), log.end());

    // 0 is below Low's 1, so the winner flips.
    high->GetComponent<SpriteRenderer>()->SetSortingOrder(0);
    Tap(*camera, Vector3(0.5f, 0.5f, 0));
    log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Low:Click"), log.end());

    Ref<Canvas> overlay = MakeOverlay("Hud");
    // The bar fills the screen and comes first as an overlay hit, whatever the sorting order of
    // the sprites.
    MakeRect(overlay->transform(), "Bar", Rect(0, 0, 1080, 1920))->AddComponent<uitest::Recorder>();
    Step();
    Tap(*camera, Vector3(0.5f, 0.5f, 0));
    log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Bar:Click"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Low:Click"), log.end());
}

} // namespace
} // namespace engine
