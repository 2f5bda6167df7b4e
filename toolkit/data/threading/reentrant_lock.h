#pragma once
// A reentrant lock for short critical sections, used in place of std::recursive_mutex by the byte
// stream and the sparse grid, whose calls are each a few nanoseconds of work: taking it uncontended
// is one compare-exchange and releasing it one store (std::recursive_mutex: two atomic
// read-modify-writes and calls into the thread library), and re-entering it is a plain load, so a
// caller holding it across many calls pays no atomic exchange per call (data_streams_bench compares the
// two).
// Contended, it spins briefly, then yields its time slice, then sleeps in short steps, so a waiter
// behind a long hold (a flood search running its predicates under the grid's lock) does not burn a core.
// Meets the Lockable requirements (std::lock_guard, std::unique_lock).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace Kestrov::Utilities::Threading {

class ReentrantLock {
public:
    void lock() noexcept {
        const std::uintptr_t self = Self();
        if (_owner.load(std::memory_order_relaxed) == self) {
            ++_depth;
            return;
        }
        for (int tries = 0;; tries += tries < 4096 ? 1 : 0) {
            std::uintptr_t expected = 0;
            if (_owner.load(std::memory_order_relaxed) == 0 &&
                _owner.compare_exchange_weak(expected, self, std::memory_order_acquire, std::memory_order_relaxed))
                break;
            if (tries >= 4096)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            else if (tries >= 64)
                std::this_thread::yield();
        }
        _depth = 1;
    }

    void unlock() noexcept {
        if (--_depth == 0)
            _owner.store(0, std::memory_order_release);
    }

private:
    // A per-thread address: never 0 and unique among live threads.
    static std::uintptr_t Self() noexcept {
        static thread_local char tag;
        return reinterpret_cast<std::uintptr_t>(&tag);
    }

    std::atomic<std::uintptr_t> _owner{0};
    std::uint32_t _depth = 0; // touched only by the owner
};

} // namespace Kestrov::Utilities::Threading
