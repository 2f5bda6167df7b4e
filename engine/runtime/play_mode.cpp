/*
 * Holds the playing flag, true from the start, and pairs the test switch with a static reset that
 * restores it.
 */
#include "engine/runtime/play_mode.h"

#include "engine/runtime/static_reset.h"

namespace engine {

namespace {
bool g_playing = true;
} // namespace

bool PlayMode::IsPlaying() noexcept {
    return g_playing;
}

void PlayMode::SetPlayingForTesting(bool playing) {
    StaticResets::Add("engine.PlayMode", [] { g_playing = true; });
    g_playing = playing;
}

} // namespace engine
