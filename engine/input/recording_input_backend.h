#pragma once
// RecordingInputBackend: the headless backend. Tests and scripted runs inject what the devices
// would report; the next frame's sample takes it. It also keeps every event it handed over, so a
// run can be read back (the latest kMaxRecords at most; the oldest half is dropped when full).
//
// Injection between frames lands in the next frame. Several injections for one finger, button or
// key before one frame are spread over frames by the input state (each frame sees at most one
// press or release of each), so a press and its release always show in frames of their own.

#include "engine/input/input_backend.h"

#include <cstddef>
#include <vector>

namespace engine {

class RecordingInputBackend final : public InputBackend {
public:
    static constexpr std::size_t kMaxRecords = 65536;

    void Poll(std::vector<InputEvent>& events) override;

    void TouchDown(int finger, const Vector2& position);
    void TouchMove(int finger, const Vector2& position);
    void TouchUp(int finger, const Vector2& position);
    void TouchCancel(int finger);
    void MouseMove(const Vector2& position);
    // ArgumentOutOfRangeError("button") outside 0..6.
    void MouseDown(int button);
    void MouseUp(int button);
    void Scroll(const Vector2& delta);
    // ArgumentOutOfRangeError("key") for KeyCode::None or an undefined value.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void Push(const InputEvent& event);

    // Injected and not yet polled.
    std::size_t PendingCount() const noexcept { return _pending.size(); }
    // Handed to the input state, oldest first.
    const std::vector<InputEvent>& Records() const noexcept { return _records; }
    void ClearRecords() noexcept { _records.clear(); }

private:
    std::vector<InputEvent> _pending;
    std::vector<InputEvent> _records;
};

} // namespace engine
