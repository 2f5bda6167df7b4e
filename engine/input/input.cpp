/*
 * Turns queued input events into one steady picture of keys, touches, pointer and axes per frame.
 * A hook on the World samples once a frame: it clears the one-frame flags, polls the backend,
 * applies events in order, then derives the pointer and the axes from the result. The public
 * queries read one shared state through Ready, which first makes sure that a backend and a hook
 * exist. An event that would hide an earlier change of the same key or touch stays queued for the
 * next frame, so a fast tap is still seen as down and then up.
 */
#include "engine/input/input.h"

#include "engine/base/error.h"
#include "engine/input/input_backend.h"
#include "engine/input/recording_input_backend.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/time.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace engine {

namespace {

// held lasts from press to release, while down and up last one frame. Press and Release keep down
// and up from both being set in the same frame.
struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
};

// Lives in the World's input hook, so it ends with that World; the state holds it weakly.
struct Attachment {
    // Differs from every frame number from 0 up, so the first call samples.
    std::int32_t sampledFrame = -1;
};

// A press that began in the very frame the pointer was released. It is kept for one frame, because
// the pointer cannot report up and down together.
struct PendingClaim {
    PointerSource source = PointerSource::None;
    int id = PointerState::kMousePointerId;
};

struct InputState {
    bool resetRegistered = false;
    std::unique_ptr<InputBackend> backend;
    std::weak_ptr<Attachment> attachment;
    // Events not applied yet, oldest first; some may be left over from earlier frames.
    std::deque<InputEvent> waiting;
    std::vector<InputEvent> polled;
    std::array<KeyState, kKeyCodeCount> keys{};
    std::vector<Touch> touches;
    Vector2 mousePosition;
    bool mouseMoved = false;
    Vector2 scroll;
    PointerState pointer;
    PendingClaim claim;
    std::vector<InputAxis> axes = Input::DefaultAxes();
    // Runs parallel to axes, one smoothed value per entry. Its initializer reads axes, so it must
    // stay declared after it.
    std::vector<float> axisValues = std::vector<float>(axes.size(), 0.0f);
};

InputState& State() {
    static InputState state;
    return state;
}

bool IsOver(TouchPhase phase) noexcept {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// The result points into the touches vector, so adding or erasing a touch invalidates it.
Touch* FindTouch(InputState& state, int finger) {
    for (Touch& touch : state.touches) {
        if (touch.fingerId == finger)
            return &touch;
    }
    return nullptr;
}

void MoveTouch(Touch& touch, const Vector2& position) {
    if (position.x == touch.position.x && position.y == touch.position.y)
        return;
    // Adds up over the frame: moves from 10 to 12 and then to 15 give a delta of 5.
    touch.deltaPosition = touch.deltaPosition + (position - touch.position);
    touch.position = position;
    // A touch that begins and moves in one frame keeps Began, or its start would never be seen.
    if (touch.phase != TouchPhase::Began)
        touch.phase = TouchPhase::Moved;
}

// False when the press or release would undo this frame's change of the key: it waits a frame.
bool Press(KeyState& key) {
    if (key.up)
        return false;
    // A repeated press of a held key is accepted without setting down again.
    if (!key.held)
        key.held = key.down = true;
    return true;
}

bool Release(KeyState& key) {
    if (key.down)
        return false;
    // A release without a press is dropped, so it raises no up.
    if (key.held) {
        key.held = false;
        key.up = true;
    }
    return true;
}

// Does no range check: callers pass a key that IsKnownKey accepted or a mouse button already
// checked.
KeyState& KeyOf(InputState& state, KeyCode key) {
    return state.keys[static_cast<std::size_t>(key)];
}

bool IsKnownKey(KeyCode key) noexcept {
    const int value = static_cast<int>(key);
    return value > static_cast<int>(KeyCode::None) && value < kKeyCodeCount;
}

// Returns true when the event is finished with, which includes events it ignores. False leaves the
// event at the head of the queue, to be tried again next frame.
bool Apply(InputState& state, const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
    case Kind::TouchDown: {
        Touch* touch = FindTouch(state, event.id);
        if (touch == nullptr) {
            state.touches.push_back({event.id, event.position, Vector2(), TouchPhase::Began});
            return true;
        }
        // The same finger is down again while its ended touch is still on show. The new touch
        // waits until BeginFrame has removed the old one.
        if (IsOver(touch->phase))
            return false;
        // A second down for a finger already touching counts as a move.
        MoveTouch(*touch, event.position);
        return true;
    }
    case Kind::TouchMove: {
        Touch* touch = FindTouch(state, event.id);
        if (touch != nullptr && !IsOver(touch->phase))
            MoveTouch(*touch, event.position);
        return true;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
        Touch* touch = FindTouch(state, event.id);
        if (touch == nullptr || IsOver(touch->phase))
            return true;
        // Began must be visible for a frame before the touch can end.
        if (touch->phase == TouchPhase::Began)
            return false;
        // A cancel's position is not used; the touch stays where it last was.
        if (event.kind == Kind::TouchUp)
            MoveTouch(*touch, event.position);
        touch->phase = event.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    }
    case Kind::MouseMove:
        state.mousePosition = event.position;
        state.mouseMoved = true;
        return true;
    case Kind::MouseDown:
    case Kind::MouseUp: {
        if (event.id < 0 || event.id >= kMouseButtonCount)
            return true;
        // Mouse buttons share the key table, so GetKey and anyKey see them too.
        KeyState& key = KeyOf(state, MouseButtonKey(event.id));
        return event.kind == Kind::MouseDown ? Press(key) : Release(key);
    }
    case Kind::Scroll:
        state.scroll = state.scroll + event.position;
        return true;
    case Kind::KeyDown:
    case Kind::KeyUp: {
        if (!IsKnownKey(event.key))
            return true;
        KeyState& key = KeyOf(state, event.key);
        return event.kind == Kind::KeyDown ? Press(key) : Release(key);
    }
    }
    return true;
}

void BeginFrame(InputState& state) {
    for (KeyState& key : state.keys)
        key.down = key.up = false;
    // Ended touches have now been visible for a whole frame. They must go before the loop below,
    // which would turn them back into Stationary ones.
    std::erase_if(state.touches, [](const Touch& touch) { return IsOver(touch.phase); });
    for (Touch& touch : state.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2();
    }
    state.scroll = Vector2();
    state.mouseMoved = false;
}

// The first press of this frame, touches first.
PendingClaim FreshPress(InputState& state) {
    for (const Touch& touch : state.touches) {
        if (touch.phase == TouchPhase::Began)
            return {PointerSource::Touch, touch.fingerId};
    }
    // Only the first mouse button can take the pointer.
    if (KeyOf(state, KeyCode::Mouse0).down)
        return {PointerSource::Mouse, PointerState::kMousePointerId};
    return {};
}

bool StillHeld(InputState& state, const PendingClaim& claim) {
    if (claim.source == PointerSource::Mouse)
        return KeyOf(state, KeyCode::Mouse0).held;
    if (claim.source == PointerSource::Touch) {
        const Touch* touch = FindTouch(state, claim.id);
        return touch != nullptr && !IsOver(touch->phase);
    }
    return false;
}

// Lets the pointer follow one touch or the mouse from press to release and ignore other presses
// meanwhile. It reads the touches and keys of this frame, so it has to run after the events are
// applied.
void UpdatePointer(InputState& state) {
    PointerState& pointer = state.pointer;
    const Vector2 before = pointer.position;
    pointer.wentDown = pointer.wentUp = false;
    if (pointer.held) {
        if (pointer.source == PointerSource::Touch) {
            const Touch* touch = FindTouch(state, pointer.id);
            if (touch != nullptr)
                pointer.position = touch->position;
            if (touch == nullptr || IsOver(touch->phase))
                pointer.wentUp = true;
        } else {
            pointer.position = state.mousePosition;
            if (!KeyOf(state, KeyCode::Mouse0).held)
                pointer.wentUp = true;
        }
        if (pointer.wentUp) {
            // source and id are left as they are, so the frame with wentUp still tells which press
            // ended.
            pointer.held = false;
            // Only a press from this same frame is kept. A second finger that was already resting
            // on the screen does not take over the pointer.
            state.claim = FreshPress(state);
        }
    } else {
        // A press from this frame wins over a kept one, and a kept one counts only if it has not
        // been let go since.
        PendingClaim claim = FreshPress(state);
        if (claim.source == PointerSource::None && StillHeld(state, state.claim))
            claim = state.claim;
        state.claim = {};
        if (claim.source != PointerSource::None) {
            pointer.wentDown = pointer.held = true;
            pointer.source = claim.source;
            pointer.id = claim.id;
            // FindTouch cannot return null here: a touch claim was just found in the list by
            // FreshPress or StillHeld.
            pointer.position =
                claim.source == PointerSource::Mouse ? state.mousePosition : FindTouch(state, claim.id)->position;
        } else {
            pointer.source = PointerSource::None;
            pointer.id = PointerState::kMousePointerId;
            // Without this test the pointer would jump from where a finger lifted to an old mouse
            // position.
            if (state.mouseMoved)
                pointer.position = state.mousePosition;
        }
    }
    // A new press may start far from the last position, and that jump is not movement.
    pointer.delta = pointer.wentDown ? Vector2() : pointer.position - before;
}

// For keys the result is -1, 0 or 1, with opposite keys cancelling to 0. The scroll wheel gives
// this frame's scroll times the sensitivity and has no such limit.
float RawAxis(InputState& state, const InputAxis& axis) {
    if (axis.source == InputAxisSource::ScrollWheel)
        return state.scroll.y * axis.sensitivity;
    auto held = [&state](KeyCode key) { return IsKnownKey(key) && KeyOf(state, key).held; };
    float value = 0.0f;
    if (held(axis.positive) || held(axis.altPositive))
        value += 1.0f;
    if (held(axis.negative) || held(axis.altNegative))
        value -= 1.0f;
    return value;
}

// Moves value by at most rate * dt and never past target: from 0 to 1 at rate 3 with dt 0.1 gives
// 0.3. A rate of zero or less jumps straight to target.
float StepToward(float value, float target, float rate, float dt) {
    if (rate <= 0.0f)
        return target;
    const float step = rate * dt;
    if (std::abs(target - value) <= step)
        return target;
    return value + (target > value ? step : -step);
}

void UpdateAxes(InputState& state) {
    const float dt = Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < state.axes.size(); ++i) {
        const InputAxis& axis = state.axes[i];
        const float raw = RawAxis(state, axis);
        float& value = state.axisValues[i];
        if (axis.source != InputAxisSource::Keys) {
            value = raw;
        } else if (raw == 0.0f) {
            value = StepToward(value, 0.0f, axis.gravity, dt);
        } else {
            // On a change of direction the axis restarts from 0 instead of first working its way
            // back: at 0.6 with raw -1, it moves from 0 towards -1.
            if (value * raw < 0.0f)
                value = 0.0f;
            value = StepToward(value, raw, axis.sensitivity, dt);
        }
    }
}

// The order matters: last frame's flags are cleared before new events set them, and the pointer
// and axes are computed once all events are in.
void Sample(InputState& state) {
    BeginFrame(state);
    state.polled.clear();
    if (state.backend)
        state.backend->Poll(state.polled);
    // New events go behind the waiting ones, which keeps the order in which they happened.
    state.waiting.insert(state.waiting.end(), state.polled.begin(), state.polled.end());
    // Stops at the first event that must wait, and everything behind it waits too. A down, A up
    // and B down in one poll give A down now, then A up and B down next frame.
    while (!state.waiting.empty() && Apply(state, state.waiting.front()))
        state.waiting.pop_front();
    UpdatePointer(state);
    UpdateAxes(state);
}

// Both the hook and a late attachment may call this in one frame; the stored frame number makes
// the second call do nothing.
void SampleOnce(InputState& state, Attachment& attachment) {
    const std::int32_t frame = Time::frameCount();
    if (attachment.sampledFrame == frame)
        return;
    attachment.sampledFrame = frame;
    Sample(state);
}

void RegisterReset(InputState& state) {
    if (state.resetRegistered)
        return;
    StaticResets::Add("engine.input", &Input::ResetForTesting);
    state.resetRegistered = true;
}

// Entry point for the queries. The first call settles on the recording backend if none was chosen,
// so SetBackend has to come earlier. With no current World nothing is sampled and the state stays
// as it was.
InputState& Ready() {
    InputState& state = State();
    RegisterReset(state);
    if (!state.backend)
        state.backend = std::make_unique<RecordingInputBackend>();
    Input::EnsureAttached();
    return state;
}

// Throws for an unknown name. The reference points into state.axes and holds until SetAxes
// replaces them.
const InputAxis& AxisNamed(InputState& state, std::string_view name, std::size_t* index = nullptr) {
    for (std::size_t i = 0; i < state.axes.size(); ++i) {
        if (state.axes[i].name == name) {
            if (index != nullptr)
                *index = i;
            return state.axes[i];
        }
    }
    throw ArgumentError("Input axis \"" + std::string(name) + "\" is not set up.", "axisName");
}

template <class Test>
bool AnyKeyOf(InputState& state, const InputAxis& axis, Test test) {
    // A scroll axis has no keys, so as a button it is never down, held or up.
    if (axis.source != InputAxisSource::Keys)
        return false;
    for (KeyCode key : {axis.positive, axis.negative, axis.altPositive, axis.altNegative}) {
        if (IsKnownKey(key) && test(KeyOf(state, key)))
            return true;
    }
    return false;
}

void CheckButton(int button) {
    if (button < 0 || button >= kMouseButtonCount)
        throw ArgumentOutOfRangeError("button");
}

} // namespace

const PointerState& Input::pointer() {
    return Ready().pointer;
}

int Input::touchCount() {
    return static_cast<int>(Ready().touches.size());
}

// Refers to the live list, which the next sample changes; GetTouch returns a copy instead.
const std::vector<Touch>& Input::touches() {
    return Ready().touches;
}

Touch Input::GetTouch(int index) {
    const std::vector<Touch>& list = Ready().touches;
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw ArgumentOutOfRangeError("index");
    return list[static_cast<std::size_t>(index)];
}

Vector3 Input::mousePosition() {
    const Vector2 position = Ready().mousePosition;
    return {position.x, position.y, 0.0f};
}

Vector2 Input::mouseScrollDelta() {
    return Ready().scroll;
}

bool Input::GetMouseButton(int button) {
    CheckButton(button);
    return GetKey(MouseButtonKey(button));
}

bool Input::GetMouseButtonDown(int button) {
    CheckButton(button);
    return GetKeyDown(MouseButtonKey(button));
}

bool Input::GetMouseButtonUp(int button) {
    CheckButton(button);
    return GetKeyUp(MouseButtonKey(button));
}

// An unknown key answers false before Ready runs, so such a query does not settle the backend.
bool Input::GetKey(KeyCode key) {
    return IsKnownKey(key) && KeyOf(Ready(), key).held;
}
bool Input::GetKeyDown(KeyCode key) {
    return IsKnownKey(key) && KeyOf(Ready(), key).down;
}
bool Input::GetKeyUp(KeyCode key) {
    return IsKnownKey(key) && KeyOf(Ready(), key).up;
}

bool Input::anyKey() {
    const auto& keys = Ready().keys;
    return std::any_of(keys.begin(), keys.end(), [](const KeyState& key) { return key.held; });
}

bool Input::anyKeyDown() {
    const auto& keys = Ready().keys;
    return std::any_of(keys.begin(), keys.end(), [](const KeyState& key) { return key.down; });
}

float Input::GetAxis(std::string_view axisName) {
    InputState& state = Ready();
    std::size_t index = 0;
    AxisNamed(state, axisName, &index);
    return state.axisValues[index];
}

float Input::GetAxisRaw(std::string_view axisName) {
    InputState& state = Ready();
    return RawAxis(state, AxisNamed(state, axisName));
}

bool Input::GetButton(std::string_view buttonName) {
    InputState& state = Ready();
    return AnyKeyOf(state, AxisNamed(state, buttonName), [](const KeyState& key) { return key.held; });
}

bool Input::GetButtonDown(std::string_view buttonName) {
    InputState& state = Ready();
    return AnyKeyOf(state, AxisNamed(state, buttonName), [](const KeyState& key) { return key.down; });
}

bool Input::GetButtonUp(std::string_view buttonName) {
    InputState& state = Ready();
    const InputAxis& axis = AxisNamed(state, buttonName);
    // Letting go of one key while another of the same button is held is no release: with Return
    // and Space both down, lifting Return leaves Submit pressed.
    return AnyKeyOf(state, axis, [](const KeyState& key) { return key.up; }) &&
           !AnyKeyOf(state, axis, [](const KeyState& key) { return key.held; });
}

const std::vector<InputAxis>& Input::axes() {
    return Ready().axes;
}

void Input::SetAxes(std::vector<InputAxis> axes) {
    // All checks run before anything is stored, so a throw leaves the current axes in place.
    for (std::size_t i = 0; i < axes.size(); ++i) {
        if (axes[i].name.empty())
            throw ArgumentError("An input axis needs a name.", "axes");
        for (std::size_t j = 0; j < i; ++j) {
            if (axes[j].name == axes[i].name)
                throw ArgumentError("Input axis \"" + axes[i].name + "\" is set up twice.", "axes");
        }
    }
    InputState& state = Ready();
    state.axes = std::move(axes);
    // Keeps both lists the same length; smoothing starts again from 0.
    state.axisValues.assign(state.axes.size(), 0.0f);
}

std::vector<InputAxis> Input::DefaultAxes() {
    using K = KeyCode;
    std::vector<InputAxis> axes;
    axes.push_back({"Horizontal", InputAxisSource::Keys, K::RightArrow, K::LeftArrow, K::D, K::A});
    axes.push_back({"Vertical", InputAxisSource::Keys, K::UpArrow, K::DownArrow, K::W, K::S});
    // K::None fills the unused slots; IsKnownKey rejects it, so it never counts as held.
    axes.push_back({"Submit", InputAxisSource::Keys, K::Return, K::None, K::Space, K::None});
    axes.push_back({"Cancel", InputAxisSource::Keys, K::Escape, K::None, K::None, K::None});
    axes.push_back({"Mouse ScrollWheel", InputAxisSource::ScrollWheel, K::None, K::None, K::None, K::None, 1.0f});
    return axes;
}

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
    if (!backend)
        throw ArgumentNullError("backend");
    // Uses State rather than Ready, which would install the recording backend and make the check
    // below fail.
    InputState& state = State();
    RegisterReset(state);
    if (state.backend)
        throw InvalidOperationError("The input backend was chosen already.");
    state.backend = std::move(backend);
    EnsureAttached();
}

InputBackend& Input::Backend() {
    return *Ready().backend;
}

RecordingInputBackend& Input::Recording() {
    // Works without SetBackend, since the default backend is the recording one.
    auto* recording = dynamic_cast<RecordingInputBackend*>(Ready().backend.get());
    if (recording == nullptr)
        throw InvalidOperationError("The input backend is not the recording one.");
    return *recording;
}

void Input::EnsureAttached() {
    World* world = World::TryCurrent();
    InputState& state = State();
    // The weak pointer expires once the hook holding the attachment is gone, and the next call
    // then attaches to the current World.
    if (world == nullptr || !state.attachment.expired())
        return;
    auto attachment = std::make_shared<Attachment>();
    state.attachment = attachment;
    world->AddHook(WorldHook::Input, [attachment] {
        InputState& current = State();
        // A hook left from before a reset samples nothing.
        if (current.attachment.lock() == attachment)
            SampleOnce(current, *attachment);
    });
    // Attaching in mid-frame samples right away, so the query that caused it already sees this
    // frame's input.
    if (world->IsInFrame())
        SampleOnce(state, *attachment);
}

void Input::ResetForTesting() {
    // Also drops the backend and the registration flag, so the next use sets up both again and
    // SetBackend is allowed once more.
    State() = InputState{};
}

} // namespace engine
