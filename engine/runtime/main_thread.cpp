/*
 * Hands out thread ids from an atomic counter and remembers which id is the main thread's.
 */
#include "engine/runtime/main_thread.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::int32_t> g_nextThreadId{1};
std::atomic<std::int32_t> g_mainThreadId{-1};
} // namespace

std::int32_t MainThread::CurrentThreadId() noexcept {
    // Initialised on a thread's first call and constant afterwards; relaxed order suffices because
    // only uniqueness matters.
    thread_local const std::int32_t id = g_nextThreadId.fetch_add(1, std::memory_order_relaxed);
    return id;
}

std::int32_t MainThread::Id() noexcept {
    return g_mainThreadId.load(std::memory_order_acquire);
}

bool MainThread::IsMainThread() noexcept {
    // Ids start at 1, so the unset value -1 matches no thread.
    return Id() == CurrentThreadId();
}

void MainThread::SetToCurrentThread() noexcept {
    g_mainThreadId.store(CurrentThreadId(), std::memory_order_release);
}

void MainThread::Clear() noexcept {
    g_mainThreadId.store(-1, std::memory_order_release);
}

} // namespace engine
