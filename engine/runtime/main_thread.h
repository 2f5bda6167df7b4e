#pragma once
// Thread identity as the managed runtime reports it: a small 32-bit id per thread, handed out in
// order of first asking (1 for the first thread that asks, usually the main thread) and never reused
// in a run. The engine's main thread is the thread that made the current World; before there is one,
// no thread is the main thread.

#include <cstdint>

namespace engine {

class MainThread {
public:
    // The calling thread's id.
    static std::int32_t CurrentThreadId() noexcept;
    // The main thread's id, or -1 when none is set.
    static std::int32_t Id() noexcept;
    static bool IsMainThread() noexcept;

    // Makes the calling thread the main thread (the World does this); Clear forgets it.
    static void SetToCurrentThread() noexcept;
    static void Clear() noexcept;
};

} // namespace engine
