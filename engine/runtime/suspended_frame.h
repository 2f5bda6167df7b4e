#pragma once
// Owner of a suspended coroutine frame that some queue will resume later. Whoever holds it either
// resumes it (Resume) or, when dropped unresumed, destroys the frame, so a queue that is thrown away
// (a world ending mid-wait) never leaks a frame and never resumes one twice.

#include <coroutine>
#include <utility>

namespace engine::detail {

class SuspendedFrame {
public:
    SuspendedFrame() noexcept = default;
    explicit SuspendedFrame(std::coroutine_handle<> frame) noexcept : _frame(frame) {}
    SuspendedFrame(SuspendedFrame&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    SuspendedFrame& operator=(SuspendedFrame&& other) noexcept {
        if (this != &other) {
            Reset();
            _frame = std::exchange(other._frame, {});
        }
        return *this;
    }
    SuspendedFrame(const SuspendedFrame&) = delete;
    SuspendedFrame& operator=(const SuspendedFrame&) = delete;
    ~SuspendedFrame() { Reset(); }

    bool IsSet() const noexcept { return static_cast<bool>(_frame); }
    // Gives up ownership; the caller resumes or destroys the frame.
    std::coroutine_handle<> Release() noexcept { return std::exchange(_frame, {}); }
    void Resume() {
        if (auto frame = Release())
            frame.resume();
    }
    void Reset() noexcept {
        if (auto frame = Release())
            frame.destroy();
    }

private:
    std::coroutine_handle<> _frame;
};

} // namespace engine::detail
