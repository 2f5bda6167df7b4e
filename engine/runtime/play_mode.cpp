#include "engine/runtime/play_mode.h"

#include "engine/runtime/static_reset.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> gPlaying{true};
} // namespace

bool PlayMode::IsPlaying() noexcept {
    return gPlaying.load(std::memory_order_relaxed);
}

void PlayMode::SetPlayingForTesting(bool playing) {
    StaticResets::Add("engine.PlayMode", [] { ResetForTesting(); });
    gPlaying.store(playing, std::memory_order_relaxed);
}

void PlayMode::ResetForTesting() noexcept {
    gPlaying.store(true, std::memory_order_relaxed);
}

} // namespace engine
