/*
 * Drives the component through its public handlers and checks which listeners ran, at which
 * position and in which order. The fixture writes listener calls into a log, which a test empties
 * with Take before it looks at the next stage. Step moves on a frame, which matters because record
 * removal, the once-per-frame limit and the resetting of flags all happen in the frame callbacks.
 * Sending several events without a Step therefore tests them as one frame.
 */
#include "engine/scene/scene_object.h"
#include "toolkit/ui/pointer/drag_buffer.h"
#include "toolkit/ui/pointer/ui_multi_touch_to_single_touch.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrov::Utilities::Ui {
namespace {

using engine::PointerEventData;
using engine::Ref;
using engine::Vector2;

// Owns one component under test and the results its listeners collect; pinches and drops are kept
// apart from the text log.
class MultiTouchTest : public testing::UiToolkitFixture {
protected:
    void SetUp() override {
        UiToolkitFixture::SetUp();
        touch = engine::SceneObject::Create("Pad")->AddComponent<UIMultiTouchToSingleTouch>();
        // Captures the name as a pointer, which holds because the callers below pass string
        // literals.
        auto record = [this](const char* name) {
            return [this, name](Vector2 p) { log.push_back(std::string(name) + Text(p)); };
        };
        touch->onMouseClick.AddListener(record("click"));
        touch->onMouseDown.AddListener(record("down"));
        touch->onMouseUp.AddListener(record("up"));
        touch->onMouseEnter.AddListener(record("enter"));
        touch->onMouseExit.AddListener(record("exit"));
        touch->onBeginDrag.AddListener(record("begin"));
        touch->onMouseDrag.AddListener(record("drag-end"));
        touch->onMouseDragContinuos.AddListener(record("drag"));
        touch->onEndDrag.AddListener(record("end"));
        touch->onMouseDragStartEnd.AddListener(
            [this](Vector2 a, Vector2 b) { log.push_back("start-end" + Text(a) + Text(b)); });
        touch->onMeanDistance.AddListener([this](float p) { pinches.push_back(p); });
        touch->onDrop.AddListener([this](Vector2, Ref<engine::Object> o) { drops.push_back(o); });
    }
    static std::string Text(Vector2 p) {
        // Cuts fractions off, so the tests choose points whose means are whole numbers.
        return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
    }
    // Returns the log and leaves it empty, so each check covers just the calls since the last one.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    // Builds a new event for each call, so a used mark on one event cannot carry over to the next.
    void Send(UIMultiTouchToSingleTouch::PointerState state, int id, Vector2 p) {
        PointerEventData e = Pointer(id, p);
        switch (state) {
        case S::Click:
            touch->OnPointerClick(e);
            break;
        case S::Down:
            touch->OnPointerDown(e);
            break;
        case S::Up:
            touch->OnPointerUp(e);
            break;
        case S::Enter:
            touch->OnPointerEnter(e);
            break;
        case S::Exit:
            touch->OnPointerExit(e);
            break;
        case S::BeginDrag:
            touch->OnBeginDrag(e);
            break;
        case S::Drag:
            touch->OnDrag(e);
            break;
        case S::EndDrag:
            touch->OnEndDrag(e);
            break;
        case S::Drop:
            touch->OnDrop(e);
            break;
        case S::None:
            break;
        }
    }

    using S = UIMultiTouchToSingleTouch::PointerState;
    Ref<UIMultiTouchToSingleTouch> touch;
    std::vector<std::string> log;
    std::vector<float> pinches;
    std::vector<Ref<engine::Object>> drops;
};

TEST_F(MultiTouchTest, TouchCountBelowTwoReadsOne) {
    // Pairs of value written and value read back; 3 shows that counts above one are kept.
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {3, 3}};
    for (auto [written, read] : cases) {
        touch->SetTouchCount(written);
        EXPECT_EQ(touch->TouchCount(), read) << written;
    }
}

TEST_F(MultiTouchTest, SingleMouseRaisesAtItsPositionAndIsDroppedNextFrame) {
    Send(S::Down, -1, {10, 20});
    Send(S::Up, -1, {10, 20});
    Send(S::Click, -1, {10, 20});
    EXPECT_EQ(Take(), (std::vector<std::string>{"down(10,20)", "up(10,20)", "click(10,20)"}));
    // Up and Click have both queued the pointer, yet its record stays until the Update inside
    // Step.
    EXPECT_EQ(touch->PointerCount(), 1);
    Step();
    EXPECT_EQ(touch->PointerCount(), 0);
}

TEST_F(MultiTouchTest, DragCancelsTheFollowingClickUntilEverythingIsReleased) {
    // In the first pass BeginDrag sets the cancel flag, so the Click after Up is held back. In the
    // second the setting is off, the flag stays clear and the click is raised once.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        touch->SetDragCancelClick(cancel);
        Send(S::Down, 0, {0, 0});
        Send(S::BeginDrag, 0, {5, 0});
        Send(S::Drag, 0, {10, 0});
        Send(S::Up, 0, {10, 0});
        Send(S::Click, 0, {10, 0});
        Send(S::EndDrag, 0, {10, 0});
        const std::vector<std::string> raised = Take();
        EXPECT_EQ(std::count(raised.begin(), raised.end(), "click(10,0)"), cancel ? 0 : 1);
        Step(); // no touch or button held: the click is armed again
        Send(S::Down, 0, {3, 3});
        Send(S::Up, 0, {3, 3});
        Send(S::Click, 0, {3, 3});
        EXPECT_EQ(Take(), (std::vector<std::string>{"down(3,3)", "up(3,3)", "click(3,3)"}));
        Step();
    }
}

TEST_F(MultiTouchTest, TwoFingersRaiseAtTheirMeanAndIgnoreTheMouse) {
    touch->SetTouchCount(2);
    // With two pointers required the mouse gets no record, so (500,500) cannot enter the mean.
    Send(S::Down, -1, {500, 500});
    Send(S::Down, 0, {0, 0});
    EXPECT_TRUE(Take().empty());
    Send(S::Down, 1, {10, 20});
    // The mean of (0,0) and (10,20) is (5,10).
    EXPECT_EQ(Take(), (std::vector<std::string>{"down(5,10)"}));
    Step();
    // The lifted finger's record still counts in this frame, so two pointers are present and the
    // mean is unchanged.
    Send(S::Up, 0, {0, 0});
    EXPECT_EQ(Take(), (std::vector<std::string>{"up(5,10)"}));
    Step();
    // After the Step one record is left, below the two required, so this Up raises nothing.
    Send(S::Up, 1, {10, 20});
    EXPECT_TRUE(Take().empty());
}

TEST_F(MultiTouchTest, TooManyPointersStopTrackingUntilRelease) {
    // The held touch keeps Update from resetting the tracking flag, so the test can see that it
    // lasts over a Step.
    TouchDown(0, {900, 900}); // a finger stays on the screen elsewhere
    Step();
    Send(S::Down, -1, {1, 1});
    Send(S::Down, 0, {2, 2}); // n = 2 > 1
    EXPECT_EQ(Take(), (std::vector<std::string>{"down(1,1)"}));
    EXPECT_TRUE(touch->IsTrackingDisabled());
    EXPECT_EQ(touch->PointerCount(), 0);
    Step();
    Send(S::Down, 0, {2, 2});
    EXPECT_TRUE(Take().empty());
    TouchUp(0);
    Step();
    Step();
    Send(S::Down, 0, {2, 2});
    EXPECT_EQ(Take(), (std::vector<std::string>{"down(2,2)"}));
}

TEST_F(MultiTouchTest, ExitWithoutOutOfBoundsDragIgnoresEveryPointerUntilRelease) {
    TouchDown(0, {900, 900});
    Step();
    Send(S::Enter, 0, {1, 1});
    Send(S::Exit, 0, {2, 2});
    EXPECT_EQ(Take(), (std::vector<std::string>{"enter(1,1)", "exit(2,2)"}));
    // Pointer 1 never left the graphic, yet it is refused too: the exit stopped tracking for all.
    Send(S::Down, 1, {3, 3});
    EXPECT_TRUE(Take().empty());

    // With out-of-bounds drags, the touch that left still counts.
    TouchUp(0);
    Step();
    Step();
    touch->SetAllowOutOfBoundsDrag(true);
    // Here a touch Exit is no release: it creates a record and queues no removal, so the pointer
    // is still known after the Step.
    Send(S::Exit, 0, {2, 2});
    EXPECT_EQ(Take(), (std::vector<std::string>{"exit(2,2)"}));
    Step();
    EXPECT_TRUE(touch->ContainPointer(0));
}

TEST_F(MultiTouchTest, SameDragTwiceInAFrameRaisesOnce) {
    Send(S::BeginDrag, 0, {0, 0});
    Send(S::Drag, 0, {1, 0});
    // The second Drag still moves the record to (2,0), but its slot for this frame is taken, so
    // the listener is not called.
    Send(S::Drag, 0, {2, 0});
    EXPECT_EQ(Take(), (std::vector<std::string>{"begin(0,0)", "drag(1,0)"}));
    Step();
    Send(S::Drag, 0, {3, 0});
    EXPECT_EQ(Take(), (std::vector<std::string>{"drag(3,0)"}));
}

TEST_F(MultiTouchTest, PinchFollowsTheFingersSpread) {
    struct Case {
        const char* name;
        float step; // each finger's move away from the other
        float parallel;
        float expected;
    };
    // For "apart" x goes from 100 and 200 to 99 and 201, so the average distance grows from 50 to
    // 51. For "parallel" it goes to 101 and 201, and the distance stays 50.
    const Case cases[] = {{"apart", 1, 0, 1}, {"together", -1, 0, -1}, {"parallel", 0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        touch->SetTouchCount(2);
        Send(S::BeginDrag, 0, {100, 100});
        Send(S::BeginDrag, 1, {200, 100});
        Step();
        pinches.clear();
        Send(S::Drag, 0, {100 - c.step + c.parallel, 100});
        Send(S::Drag, 1, {200 + c.step + c.parallel, 100});
        // One pinch per Drag. The first is not compared, because finger 1 has had a single
        // position so far and its previous one is still the default.
        ASSERT_EQ(pinches.size(), 2u);
        // Each finger's event sees its own move against the other's last move.
        EXPECT_FLOAT_EQ(pinches[1], c.expected);
        // Queues both fingers for removal, so the next case starts with new records.
        Send(S::EndDrag, 0, {0, 0});
        Send(S::EndDrag, 1, {0, 0});
        Step();
        Take();
    }
}

TEST_F(MultiTouchTest, DropRaisesOnlyForAKnownPointerWithTheBufferContent) {
    Send(S::Drop, 0, {1, 1}); // a release: no record is made
    EXPECT_TRUE(drops.empty());
    // Needed before the second Drop: the first used up pointer 0's slot for that kind although it
    // raised nothing.
    Step();
    Send(S::Enter, 0, {1, 1});
    Send(S::Drop, 0, {1, 1});
    ASSERT_EQ(drops.size(), 1u);
    // The listener runs with an unset reference, as this test puts nothing into the buffer.
    EXPECT_FALSE(drops[0].IsSet());
}

TEST_F(MultiTouchTest, EndDragReportsThePreviousAndCurrentMeans) {
    Send(S::EndDrag, 0, {8, 6}); // a release of an unknown pointer makes no record
    EXPECT_TRUE(Take().empty());
    Send(S::Enter, 1, {4, 2});
    // Pointer 1 can end its drag in the same frame because the limit is kept per pointer. Its
    // previous position is the Enter point (4,2), which becomes the first value of the pair.
    Send(S::EndDrag, 1, {8, 6});
    EXPECT_EQ(Take(), (std::vector<std::string>{"enter(4,2)", "start-end(4,2)(8,6)", "drag-end(8,6)", "end(8,6)"}));
}

TEST_F(MultiTouchTest, DragBufferForgetsADestroyedObject) {
    Ref<DragBuffer> buffer = engine::SceneObject::Create("Buffer")->AddComponent<DragBuffer>();
    Ref<engine::SceneObject> item = engine::SceneObject::Create("Item");
    buffer->SetBuffer(item);
    // ObjectBuffer is static, so what the component stored is read back without going through it.
    EXPECT_EQ(DragBuffer::ObjectBuffer(), Ref<engine::Object>(item));
    engine::Object::Destroy(item);
    Step();
    Step();
    EXPECT_FALSE(DragBuffer::ObjectBuffer().IsSet());
}

} // namespace
} // namespace Kestrov::Utilities::Ui
