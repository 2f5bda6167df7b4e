/*
 * Queues injected input events and hands them over in one batch per Poll. The injection methods
 * build an InputEvent and pass it to Push, which appends to _pending; Poll copies that queue to
 * the caller's vector and to _records, then empties it. Buttons and keys are checked before their
 * event is queued, so a throw leaves both lists as they were.
 */
#include "engine/input/recording_input_backend.h"

#include "engine/base/error.h"

namespace engine {

namespace {

void CheckButton(int button) {
    if (button < 0 || button >= kMouseButtonCount)
        throw ArgumentOutOfRangeError("button");
}

void CheckKey(KeyCode key) {
    const int value = static_cast<int>(key);
    // The <= also rejects negative integers cast to KeyCode, not just None.
    if (value <= static_cast<int>(KeyCode::None) || value >= kKeyCodeCount)
        throw ArgumentOutOfRangeError("key");
}

} // namespace

void RecordingInputBackend::Poll(std::vector<InputEvent>& events) {
    if (_pending.empty())
        return;
    // Appends, so events the caller already has in the vector stay in front.
    events.insert(events.end(), _pending.begin(), _pending.end());
    // Drops half the old records at once, so the shift to the front isn't paid on every poll. With
    // 65536 records and 1 pending, 32768 go and 32769 remain after the append.
    if (_records.size() + _pending.size() > kMaxRecords)
        _records.erase(_records.begin(), _records.begin() + static_cast<std::ptrdiff_t>(_records.size() / 2));
    _records.insert(_records.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

void RecordingInputBackend::TouchDown(int finger, const Vector2& position) {
    Push(InputEvent::ForTouch(InputEvent::Kind::TouchDown, finger, position));
}

void RecordingInputBackend::TouchMove(int finger, const Vector2& position) {
    Push(InputEvent::ForTouch(InputEvent::Kind::TouchMove, finger, position));
}

void RecordingInputBackend::TouchUp(int finger, const Vector2& position) {
    Push(InputEvent::ForTouch(InputEvent::Kind::TouchUp, finger, position));
}

void RecordingInputBackend::TouchCancel(int finger) {
    Push(InputEvent::ForTouch(InputEvent::Kind::TouchCancel, finger, Vector2()));
}

void RecordingInputBackend::MouseMove(const Vector2& position) {
    Push(InputEvent::ForMouse(InputEvent::Kind::MouseMove, 0, position));
}

void RecordingInputBackend::MouseDown(int button) {
    CheckButton(button);
    Push(InputEvent::ForMouse(InputEvent::Kind::MouseDown, button, Vector2()));
}

void RecordingInputBackend::MouseUp(int button) {
    CheckButton(button);
    Push(InputEvent::ForMouse(InputEvent::Kind::MouseUp, button, Vector2()));
}

void RecordingInputBackend::Scroll(const Vector2& delta) {
    Push(InputEvent::ForScroll(delta));
}

void RecordingInputBackend::KeyDown(KeyCode key) {
    CheckKey(key);
    Push(InputEvent::ForKey(InputEvent::Kind::KeyDown, key));
}

void RecordingInputBackend::KeyUp(KeyCode key) {
    CheckKey(key);
    Push(InputEvent::ForKey(InputEvent::Kind::KeyUp, key));
}

void RecordingInputBackend::Push(const InputEvent& event) {
    _pending.push_back(event);
}

} // namespace engine
