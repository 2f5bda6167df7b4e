/*
 * Gives UI tests a ready world and a readable trace of the events in it. Tests derive from
 * UiFixture, build canvases and rects with MakeOverlay and MakeRect, put Recorders on the objects
 * of interest and compare what TakeLog returns. The log is one static list shared by all
 * Recorders, so it keeps the order of calls across objects, and the fixture empties it around each
 * test.
 */
#pragma once
// Test helpers of engine/ui: a world with the UI types, an event system and an overlay canvas, rects
// placed in pixels, and a component that records every handler call it gets.

#include "engine/reflect/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/ui_types.h"

#include <string>
#include <vector>

namespace engine::uitest {

// Every handler role, logged as "<object>:<Role>".
class Recorder : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler,
                 public ISelectHandler,
                 public IDeselectHandler {
public:
    // A function-local static lets the header be included in several sources while they all share
    // one list.
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }
    void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(PointerEventData&) override { Add("Exit"); }
    void OnPointerDown(PointerEventData&) override { Add("Down"); }
    void OnPointerUp(PointerEventData&) override { Add("Up"); }
    void OnPointerClick(PointerEventData&) override { Add("Click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Add("InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { Add("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Add("Drag"); }
    void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }
    void OnDrop(PointerEventData&) override { Add("Drop"); }
    void OnSelect(BaseEventData&) override { Add("Select"); }
    void OnDeselect(BaseEventData&) override { Add("Deselect"); }

private:
    // A press on an object named "A" is logged as "A:Down". Objects with equal names can't be told
    // apart in the log, so give them different ones.
    void Add(const char* role) { log().push_back(sceneObject().name() + ":" + role); }
};

class UiFixture : public testing::WorldFixture {
protected:
    void RegisterTypes(TypeRegistry& registry) override {
        // The base registers first, because the UI types have to come after the scene types.
        WorldFixture::RegisterTypes(registry);
        RegisterRenderTypes(registry);
        RegisterUiTypes(registry);
    }

    void SetUp() override {
        WorldFixture::SetUp();
        // Cleared here as well as in TearDown, so a test starts with an empty log whatever ran
        // before it.
        Recorder::log().clear();
        _events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        // The world goes down before the log is cleared, so calls recorded during the teardown are
        // dropped too.
        WorldFixture::TearDown();
        Recorder::log().clear();
    }

    // An overlay canvas covering the screen (its units are pixels once a frame has placed it).
    Ref<Canvas> MakeOverlay(const std::string& name = "Canvas", int sortingOrder = 0) {
        Ref<SceneObject> object = SceneObject::Create(name);
        object->AddComponent<RectTransform>();
        Ref<Canvas> canvas = object->AddComponent<Canvas>();
        // With several overlays the sorting order sets them apart; the render mode is left at the
        // Canvas's default.
        canvas->SetSortingOrder(sortingOrder);
        object->AddComponent<GraphicRaycaster>();
        return canvas;
    }

    // A child rect at `pixels` from its parent's bottom-left corner, with an image when `image`.
    static Ref<SceneObject> MakeRect(Transform& parent, const std::string& name, const Rect& pixels,
                                     bool image = true) {
        Ref<SceneObject> object = SceneObject::Create(name, parent);
        Ref<RectTransform> rect = object->AddComponent<RectTransform>();
        // With both anchors and the pivot at zero, the size delta is the plain size and the
        // anchored position is the offset of the bottom-left corner. A rect at (10, 20) of size
        // 100 by 50 covers x from 10 to 110 and y from 20 to 70 in its parent.
        rect->SetAnchorMin(Vector2::zero);
        rect->SetAnchorMax(Vector2::zero);
        rect->SetPivot(Vector2::zero);
        rect->SetSizeDelta(pixels.size());
        rect->SetAnchoredPosition(pixels.position());
        if (image)
            object->AddComponent<Image>();
        return object;
    }

    static std::vector<std::string> TakeLog() {
        std::vector<std::string> taken = std::move(Recorder::log());
        // A moved-from vector is valid but its content is unspecified; the clear makes sure the
        // next TakeLog holds only new entries.
        Recorder::log().clear();
        return taken;
    }

    Ref<EventSystem> _events;
};

} // namespace engine::uitest
