/*
 * Checks the input state through scripted devices: a test injects events into the recording
 * backend, steps the World by a frame, and reads what the static Input queries show for that
 * frame. Injected events become visible only after the next step, and held keys, fingers and the
 * pointer's owner carry over, so the order of steps in a test matters. Pointer sequences are
 * tables of Frame rows run by Play, which compares the pointer and finger 0 after each row; the
 * other tests are written out step by step. InputProbe covers reads and injections made while a
 * frame is running.
 */
#include "engine/base/error.h"
#include "engine/input/input.h"
#include "engine/input/recording_input_backend.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using InputTest = testing::WorldFixture;

// The tables fill these by position, so the field order matters: {true, true, false, {100, 200}}
// is a press at (100, 200). The pointer's delta is not compared here; PointerMergesMouseAndTouch
// checks it.
struct PointerExpectation {
    bool wentDown, held, wentUp;
    Vector2 position;
};

// Compares floats exactly, which holds because the tables use whole pixel values that are copied
// and never computed.
void ExpectPointer(const PointerExpectation& expected) {
    const PointerState& pointer = Input::pointer();
    EXPECT_EQ(pointer.wentDown, expected.wentDown);
    EXPECT_EQ(pointer.held, expected.held);
    EXPECT_EQ(pointer.wentUp, expected.wentUp);
    EXPECT_EQ(pointer.position.x, expected.position.x);
    EXPECT_EQ(pointer.position.y, expected.position.y);
}

// One frame of a scripted sequence: what is injected before it, and what the frame shows.
struct Frame {
    const char* name;
    // May be null for a frame without new events; Play tests for that, because calling an empty
    // std::function throws.
    std::function<void()> inject;
    PointerExpectation pointer;
    std::optional<TouchPhase> phase; // finger 0's phase, none when not listed
    // Change since the previous frame; read only when phase is set.
    Vector2 touchDelta;
};

class PointerSequenceTest : public testing::WorldFixture {
protected:
    // Runs all rows on the same World without a reset, so each row starts from the state the row
    // before it left.
    void Play(const std::vector<Frame>& frames) {
        for (const Frame& frame : frames) {
            SCOPED_TRACE(frame.name);
            if (frame.inject)
                frame.inject();
            Step();
            ExpectPointer(frame.pointer);
            if (!frame.phase) {
                // A row without a phase asserts that no finger is listed at all; every row of the
                // mouse table takes this way.
                EXPECT_EQ(Input::touchCount(), 0);
                continue;
            }
            // ASSERT, not EXPECT: with no touch listed, GetTouch(0) below would throw. It leaves
            // Play only, not the calling test.
            ASSERT_EQ(Input::touchCount(), 1);
            const Touch touch = Input::GetTouch(0);
            EXPECT_EQ(touch.fingerId, 0);
            EXPECT_EQ(touch.phase, *frame.phase);
            // With a single finger that owns the pointer, both positions must agree, so a row
            // gives the position once.
            EXPECT_EQ(touch.position.x, frame.pointer.position.x);
            EXPECT_EQ(touch.position.y, frame.pointer.position.y);
            EXPECT_EQ(touch.deltaPosition.x, frame.touchDelta.x);
            EXPECT_EQ(touch.deltaPosition.y, frame.touchDelta.y);
        }
    }
};

TEST_F(PointerSequenceTest, TouchPressDragReleaseGoesThroughEveryPhase) {
    using P = TouchPhase;
    Play({
        {"press",
         [this] {
             Press({100, 200});
         },
         {true, true, false, {100, 200}},
         P::Began,
         {}},
        {"move",
         [this] {
             Move({150, 260});
         },
         {false, true, false, {150, 260}},
         P::Moved,
         {50, 60}},
        {"two moves in one frame",
         [this] {
             // Both moves land in one frame, and the delta runs from the previous frame's (150,
             // 260) to the last point: (20, 10). The middle point (160, 250) leaves no trace.
             Move({160, 250});
             Move({170, 270});
         },
         {false, true, false, {170, 270}},
         P::Moved,
         {20, 10}},
        {"hold still", nullptr, {false, true, false, {170, 270}}, P::Stationary, {}},
        {"move back to the same point",
         [this] {
             // The event arrives but changes nothing, so the phase must follow the net movement
             // and not the mere presence of a move.
             Move({170, 270});
         },
         {false, true, false, {170, 270}},
         P::Stationary,
         {}},
        {"release", [this] { Release(); }, {false, false, true, {170, 270}}, P::Ended, {}},
        {"after", nullptr, {false, false, false, {170, 270}}, std::nullopt, {}},
    });
}

TEST_F(PointerSequenceTest, MouseDrivesThePointerWithTheSamePhases) {
    // Has to come before the table runs: from here on Press, Move and Release act on the mouse, so
    // no touch may appear.
    SetPointerDevice(PointerDevice::Mouse);
    Play({
        {"hover",
         [this] {
             input().MouseMove({10, 20});
         },
         {false, false, false, {10, 20}},
         std::nullopt,
         {}},
        {"press",
         [this] {
             Press({30, 40});
         },
         {true, true, false, {30, 40}},
         std::nullopt,
         {}},
        {"drag",
         [this] {
             Move({35, 50});
         },
         {false, true, false, {35, 50}},
         std::nullopt,
         {}},
        {"release", [this] { Release(); }, {false, false, true, {35, 50}}, std::nullopt, {}},
        {"after", nullptr, {false, false, false, {35, 50}}, std::nullopt, {}},
    });
    EXPECT_EQ(Input::mousePosition(), Vector3(35, 50, 0));
}

TEST_F(InputTest, MouseButtonsAndKeysShowDownHeldAndUp) {
    input().MouseDown(1);
    PressKey(KeyCode::A);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1)); // mouse buttons are keys too
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::pointer().held); // only the primary button drives the pointer
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::anyKeyDown());
    // With no new events, the press flags drop after their one frame while the held state stays.
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    ReleaseKey(KeyCode::A);
    input().MouseUp(1);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::anyKey());
    // None is accepted as a key and reads as not held.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
}

// A press and its release injected before one frame must not cancel out: each gets a frame. The
// sample stops at the first event that would undo a change of its frame, and what follows waits too,
// so the order of events across devices is kept.
TEST_F(InputTest, PressAndReleaseBeforeOneFrameShowInFramesOfTheirOwn) {
    TouchDown(3, {5, 5});
    TouchUp(3);
    input().MouseDown(2);
    input().MouseUp(2);
    PressKey(KeyCode::Space);
    ReleaseKey(KeyCode::Space);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The touch's release stopped the first sample, so the mouse press queued behind it waits too,
    // though it belongs to another device.
    EXPECT_FALSE(Input::GetMouseButton(2));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The second frame takes the touch release and the mouse press, then stops at the mouse
    // release. The third takes that and the Space press, the fourth the Space release.
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonUp(2));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    // Six events went in and four frames drained them; the records still hold all six after the
    // queue is empty.
    EXPECT_EQ(input().PendingCount(), 0u);
    EXPECT_EQ(input().Records().size(), 6u);
}

TEST_F(InputTest, TouchesAreListedInTheOrderTheyWentDown) {
    TouchDown(7, {10, 10});
    Step();
    TouchDown(2, {50, 60});
    // Injected after finger 2 goes down, yet finger 7 stays first in the list. Its delta is (12 -
    // 10, 9 - 10) = (2, -1).
    TouchMove(7, {12, 9});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(2, -1));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The pointer stays with the first finger.
    EXPECT_EQ(Input::pointer().id, 7);
    EXPECT_EQ(Input::pointer().position, Vector2(12, 9));

    // A cancelled finger stays listed for one frame as Canceled, so finger 2 moves from index 1 to
    // index 0 only in the frame after.
    TouchCancel(7);
    TouchMove(2, {55, 60});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::pointer().wentUp);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // A finger already down does not take the pointer; only a fresh press does.
    EXPECT_FALSE(Input::pointer().held);
    EXPECT_THROW(Input::GetTouch(1), ArgumentOutOfRangeError);
    EXPECT_THROW(Input::GetTouch(-1), ArgumentOutOfRangeError);
}

TEST_F(InputTest, PointerMergesMouseAndTouch) {
    input().MouseMove({300, 400});
    input().MouseDown(0);
    Step();
    EXPECT_TRUE(Input::pointer().wentDown);
    EXPECT_EQ(Input::pointer().source, PointerSource::Mouse);
    EXPECT_EQ(Input::pointer().id, PointerState::kMousePointerId);

    // While the mouse holds the pointer, a finger is a touch but does not move the pointer.
    TouchDown(0, {10, 20});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::pointer().wentDown);
    EXPECT_EQ(Input::pointer().position, Vector2(300, 400));

    input().MouseUp(0);
    Step();
    EXPECT_TRUE(Input::pointer().wentUp);
    Step();
    EXPECT_FALSE(Input::pointer().held);

    // A press that comes as the owner lets go takes the pointer in the next frame.
    TouchUp(0);
    // Finger 0 never owned the pointer; it is lifted here so that finger 1 makes a fresh press on
    // a free pointer.
    Step();
    TouchDown(1, {70, 80});
    Step();
    EXPECT_EQ(Input::pointer().source, PointerSource::Touch);
    EXPECT_EQ(Input::pointer().id, 1);
    TouchUp(1);
    // The finger's release and the mouse press are taken in the same frame, but the pointer shows
    // only the release, at the finger's (70, 80). The press shows one frame later, at the mouse's
    // own (300, 400).
    input().MouseDown(0);
    Step();
    EXPECT_TRUE(Input::pointer().wentUp);
    EXPECT_FALSE(Input::pointer().wentDown);
    EXPECT_EQ(Input::pointer().position, Vector2(70, 80));
    Step();
    EXPECT_TRUE(Input::pointer().wentDown);
    EXPECT_EQ(Input::pointer().source, PointerSource::Mouse);
    EXPECT_EQ(Input::pointer().position, Vector2(300, 400));
    EXPECT_EQ(Input::pointer().delta, Vector2(0, 0)); // a press starts from where it lands
    input().MouseMove({310, 395});
    Step();
    EXPECT_EQ(Input::pointer().delta, Vector2(10, -5));

    // Touch wins over the mouse when both press in one frame.
    input().MouseUp(0);
    // One frame shows the release, the next leaves the pointer free for the presses below.
    Frames(2);
    input().MouseDown(0);
    // Injected after the mouse press on purpose: touch must win by rule, not by arriving first.
    TouchDown(4, {1, 2});
    Step();
    EXPECT_EQ(Input::pointer().id, 4);
}

// Logs the pointer's press flag once per Update, so the index in downs is the frame number.
// onUpdate runs after the entry is added, so a size of 1 there means the first frame.
class InputProbe : public Behaviour {
public:
    std::vector<bool> downs;
    std::function<void()> onUpdate;

protected:
    void Update() override {
        downs.push_back(Input::GetPointerDown());
        if (onUpdate)
            onUpdate();
    }
};

// Input is sampled at the start of the frame: what arrives during a frame waits for the next.
TEST_F(InputTest, InjectionDuringAFrameLandsInTheNext) {
    Ref<InputProbe> probe = SceneObject::Create("Probe")->AddComponent<InputProbe>();
    bool hookSawPress = false;
    // Must precede AddHook: hooks run in the order they were added, and one added earlier would
    // read the previous frame's state.
    Input::EnsureAttached();
    world().AddHook(WorldHook::Input, [&hookSawPress] { hookSawPress = hookSawPress || Input::GetPointerDown(); });
    probe->onUpdate = [this, &probe] {
        if (probe->downs.size() == 1)
            Press({1, 1});
    };
    Frames(3);
    // The press made in the first Update is sampled at the start of the second frame. In the third
    // the pointer is still held, but no longer newly pressed.
    EXPECT_EQ(probe->downs, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(hookSawPress); // hooks added after EnsureAttached run after the sample
}

TEST_F(InputTest, FirstUseInsideAFrameSamplesThatFrame) {
    // Drops the state, so the next use of Input is the probe's read in the middle of a frame.
    Input::ResetForTesting();
    Ref<InputProbe> probe = SceneObject::Create("Probe")->AddComponent<InputProbe>();
    Step(); // attaches in Update, after the frame's input hooks
    Input::Recording().TouchDown(0, {3, 4});
    Step();
    Step();
    EXPECT_EQ(probe->downs, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, KeyAxesEaseOnRealTimeAndSnapWhenTurning) {
    SetTimeScale(0.0f); // real time drives the easing
    PressKey(KeyCode::RightArrow);
    Step(0.1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Sensitivity 5 per second times 0.1 s gives 0.5; a second step reaches the full 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    Step(0.1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    PressKey(KeyCode::A); // the other direction's second key cancels out
    Step(0.1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Right arrow and A together make the raw value 0, so the axis falls at gravity: 1 - 5 * 0.1 =
    // 0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    ReleaseKey(KeyCode::RightArrow);
    Step(0.1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // Without the jump to 0 the result would be 0.5 - 0.5 = 0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f); // to 0 first, then half a step's way
    // A negative key alone also holds the axis as a button.
    EXPECT_TRUE(Input::GetButton("Horizontal"));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, ScrollAxisAndButtons) {
    input().Scroll({0, 1.5f});
    // Scrolls within one frame add up: 1.5 + 0.5 = 2.
    input().Scroll({0, 0.5f});
    PressKey(KeyCode::Return);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2.0f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_FALSE(Input::GetButton("Cancel"));
    PressKey(KeyCode::Space);
    Step();
    // The wheel axis drops to 0 at once, without the easing of key axes.
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    ReleaseKey(KeyCode::Return);
    Step();
    EXPECT_FALSE(Input::GetButtonUp("Submit")); // Space still holds it
    ReleaseKey(KeyCode::Space);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Submit"));
}

TEST_F(InputTest, BadArgumentsAreRejected) {
    EXPECT_THROW(Input::GetAxis("Jump"), ArgumentError);
    EXPECT_THROW(Input::GetButtonDown(""), ArgumentError);
    // 7 and -1 lie just outside the valid 0..6; the recording backend checks the same upper bound
    // when injecting.
    EXPECT_THROW(Input::GetMouseButton(7), ArgumentOutOfRangeError);
    EXPECT_THROW(Input::GetMouseButtonDown(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(input().MouseDown(7), ArgumentOutOfRangeError);
    EXPECT_THROW(input().KeyDown(KeyCode::None), ArgumentOutOfRangeError);
    EXPECT_THROW(Input::SetAxes({{"Fire"}, {"Fire"}}), ArgumentError);
    EXPECT_THROW(Input::SetAxes({{""}}), ArgumentError);
    // The argument itself is valid; it throws because a backend is already in use by now.
    EXPECT_THROW(Input::SetBackend(std::make_unique<NullInputBackend>()), InvalidOperationError);

    // Replaces the whole table, so the default "Horizontal" becomes an unknown name.
    Input::SetAxes({{"Fire", InputAxisSource::Keys, KeyCode::Mouse0}});
    EXPECT_THROW(Input::GetAxis("Horizontal"), ArgumentError);
    Press({1, 1});
    // Switches the second press to the mouse, whose primary button is the Mouse0 key bound to
    // "Fire".
    SetPointerDevice(PointerDevice::Mouse);
    Press({1, 1});
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire"));
}

} // namespace
} // namespace engine
