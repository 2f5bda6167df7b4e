/*
 * Drives the pointer components by calling their handlers directly with made-up events, then
 * compares what the listeners recorded. The fixture holds a two-finger receiver whose events write
 * to a text log and two number lists, so both the values and the order of events are checked.
 * Helpers send one begin, drag or end each, and Step advances a frame for what is reported from
 * Update. The tests that need the plain receiver or the tracker create their own.
 */
#include "engine/input/screen.h"
#include "engine/scene/scene_object.h"
#include "toolkit/ui/pointer/drag_buffer.h"
#include "toolkit/ui/pointer/ui_pointer_event_receiver.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrov::Utilities::Ui {
namespace {

using engine::PointerEventData;
using engine::Ref;
using engine::Vector2;
using SimpleGesture::TwoFingerTracking;

class PointerReceiverTest : public testing::UiToolkitFixture {
protected:
    void SetUp() override {
        UiToolkitFixture::SetUp();
        // The subclass stands in for the base receiver in most tests, so base behaviour is checked
        // through its overrides too.
        receiver = engine::SceneObject::Create("Pad")->AddComponent<TwoFingerTracking>();
        auto record = [this](const char* name) {
            // Keeping the bare name pointer works because the callers pass string literals, which
            // live as long as the program.
            return [this, name](Vector2 p) { log.push_back(std::string(name) + Text(p)); };
        };
        receiver->onBeginDrag.AddListener(record("begin"));
        receiver->onEndDrag.AddListener(record("end"));
        receiver->onMouseDragContinuos.AddListener(record("drag"));
        receiver->onMouseDrag.AddListener(record("drag-end"));
        receiver->onMouseDragStartEnd.AddListener(
            [this](Vector2 a, Vector2 b) { log.push_back("start-end" + Text(a) + Text(b)); });
        receiver->onTwoFingerDistance.AddListener([this](float d) { distances.push_back(d); });
        receiver->onTwoFingerDistanceNormalized.AddListener([this](float d) { normalized.push_back(d); });
    }
    static std::string Text(Vector2 p) {
        // Fractions are cut off, so the tests that read the log use whole coordinates.
        return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
    }
    // Returns the log and empties it in one go, so the next check sees only later events.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    void Begin(int id, Vector2 p) {
        // A new event for each call, so a used mark cannot carry over from one call to the next.
        PointerEventData e = Pointer(id, p);
        receiver->OnBeginDrag(e);
    }
    void DragTo(int id, Vector2 p) {
        PointerEventData e = Pointer(id, p);
        receiver->OnDrag(e);
    }
    void End(int id, Vector2 p) {
        PointerEventData e = Pointer(id, p);
        receiver->OnEndDrag(e);
    }

    Ref<TwoFingerTracking> receiver;
    std::vector<std::string> log;
    std::vector<float> distances;
    std::vector<float> normalized;
};

// Both pointers raise begin and end, but only pointer 0 yields drag(10,0) and drag-end(10,0). A
// plain receiver is used because the two-finger subclass would also follow pointer 1.
TEST_F(PointerReceiverTest, OnlyTheFirstDraggingPointerIsFollowed) {
    Ref<UIPointerEventReceiver> plain = engine::SceneObject::Create("Plain")->AddComponent<UIPointerEventReceiver>();
    plain->onBeginDrag.AddListener([this](Vector2 p) { log.push_back("begin" + Text(p)); });
    plain->onEndDrag.AddListener([this](Vector2 p) { log.push_back("end" + Text(p)); });
    plain->onMouseDragContinuos.AddListener([this](Vector2 p) { log.push_back("drag" + Text(p)); });
    plain->onMouseDrag.AddListener([this](Vector2 p) { log.push_back("drag-end" + Text(p)); });
    auto send = [&](void (UIPointerEventReceiver::*role)(PointerEventData&), int id, Vector2 p) {
        PointerEventData e = Pointer(id, p);
        ((*plain).*role)(e);
    };
    send(&UIPointerEventReceiver::OnBeginDrag, 0, {0, 0});
    send(&UIPointerEventReceiver::OnBeginDrag, 1, {50, 50});
    send(&UIPointerEventReceiver::OnDrag, 0, {10, 0});
    send(&UIPointerEventReceiver::OnDrag, 1, {60, 50});
    // This resets pointerID to 0, so the end of pointer 1 does not match and raises onEndDrag
    // alone.
    send(&UIPointerEventReceiver::OnEndDrag, 0, {10, 0});
    send(&UIPointerEventReceiver::OnEndDrag, 1, {60, 50});
    EXPECT_EQ(Take(), (std::vector<std::string>{"begin(0,0)", "begin(50,50)", "drag(10,0)", "drag-end(10,0)",
                                                "end(10,0)", "end(60,50)"}));
}

TEST_F(PointerReceiverTest, ExitOrReleaseStopsStepsButTheEndStillReports) {
    receiver->SetAllowOutOfBoundsDrag(false);
    Begin(0, {0, 0});
    DragTo(0, {5, 0});
    // Pointer 3 never dragged, which shows that the exit stops the drag whichever pointer leaves.
    PointerEventData exit = Pointer(3, {0, 0});
    receiver->OnPointerExit(exit); // any pointer leaving
    // Not logged and not recorded, so the tracked drag still ends at (5,0), while onEndDrag below
    // gets the event's own (9,0).
    DragTo(0, {9, 0});
    End(0, {9, 0});
    EXPECT_EQ(Take(), (std::vector<std::string>{"begin(0,0)", "drag(5,0)", "start-end(0,0)(5,0)", "drag-end(5,0)",
                                                "end(9,0)"}));
}

TEST_F(PointerReceiverTest, TwoFingersReportTheirDistanceChangeOncePerFrame) {
    // A height of 1000 turns a distance change of 2 into 0.002.
    engine::Screen::SetResolution(500, 1000);
    Begin(0, {100, 100});
    Begin(1, {200, 100});
    Step();
    // Both fingers still have equal previous and current positions, so the frame reports a change
    // of 0.
    EXPECT_EQ(distances, (std::vector<float>{0.0f}));
    distances.clear();
    normalized.clear();
    // Each finger moves 1 outwards: the gap grows from 100 to 102, and both moves arrive in one
    // frame as a single report of 2.
    DragTo(0, {99, 100});
    DragTo(1, {201, 100});
    Step();
    EXPECT_EQ(distances, (std::vector<float>{2.0f}));
    // Asserted rather than expected, since the next line indexes the list.
    ASSERT_EQ(normalized.size(), 1u);
    EXPECT_FLOAT_EQ(normalized[0], 0.002f);
}

TEST_F(PointerReceiverTest, SecondFingerTakesOverWhenTheFirstLifts) {
    Begin(0, {0, 0});
    Begin(1, {100, 0});
    End(0, {0, 0});
    // Discards the begin and end entries, leaving only what follows the takeover.
    Take();
    // Pointer 1 now sits in the first slot, so the base receiver reports its steps. While it was
    // second, this event would have been silent.
    DragTo(1, {110, 0});
    EXPECT_EQ(Take(), (std::vector<std::string>{"drag(110,0)"}));
    // The takeover freed the second slot, so pointer 2 can fill it.
    Begin(2, {300, 0});
    EXPECT_EQ(receiver->SecondFinger().pointerID, 2);
    EXPECT_TRUE(receiver->SecondFinger().isDrag);
}

TEST_F(PointerReceiverTest, DropPassesTheBufferOrElseTheDraggedObject) {
    std::vector<Ref<engine::Object>> drops;
    receiver->onDrop.AddListener([&](Vector2, Ref<engine::Object> o) { drops.push_back(o); });
    Ref<engine::SceneObject> dragged = engine::SceneObject::Create("Dragged");
    Ref<engine::SceneObject> buffered = engine::SceneObject::Create("Buffered");
    PointerEventData drop = Pointer(0, {1, 1});
    drop.pointerDrag = dragged;
    // No buffer component has been created in this test yet, so the event's own dragged object is
    // passed on.
    receiver->OnDrop(drop);
    engine::SceneObject::Create("Buffer")->AddComponent<DragBuffer>()->SetBuffer(buffered);
    // The same event again, still carrying the dragged object, which shows that the buffer comes
    // first. Reusing it works because blocking is off by default and the first call did not mark
    // it used.
    receiver->OnDrop(drop);
    EXPECT_EQ(drops, (std::vector<Ref<engine::Object>>{dragged, buffered}));
}

TEST_F(PointerReceiverTest, TrackerKeepsOneRecordPerDraggingPointer) {
    // Pointers() is protected, so a derived class is needed to read the records.
    class Probe : public UIPointerTracker {
    public:
        const std::map<int, PointerData>& Records() const { return Pointers(); }
    };
    Ref<Probe> tracker = engine::SceneObject::Create("Tracker")->AddComponent<Probe>();
    PointerEventData a = Pointer(4, {1, 1});
    tracker->OnBeginDrag(a);
    a.position = {3, 1};
    tracker->OnDrag(a);
    a.position = {7, 1};
    tracker->OnDrag(a);
    ASSERT_EQ(tracker->Records().size(), 1u);
    // After (1,1), (3,1) and (7,1), dragPos holds the position before the latest one.
    EXPECT_EQ(tracker->Records().at(4).dragPos, Vector2(3, 1));
    EXPECT_EQ(tracker->Records().at(4).dragEndPos, Vector2(7, 1));
    tracker->OnEndDrag(a);
    EXPECT_TRUE(tracker->Records().empty());
}

} // namespace
} // namespace Kestrov::Utilities::Ui
