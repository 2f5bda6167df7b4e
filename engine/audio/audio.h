#pragma once
// Audio: the one choice of audio backend for the run, made at start-up.
//
// Choices:
// - Headless (the default, and what a use before Start picks) records every command in a
//   RecordingAudioBackend; Desktop opens the sound device through SDL2_mixer. When no device can be
//   opened (a machine without sound, a server), Start(Desktop) logs a warning and the run goes on
//   headless, so the game never fails for want of sound.
// - Main thread only, as the sources that call it.
// - ResetAudioForTesting() closes the backend and forgets the choice; it is registered with
//   StaticResets on first use, so engine/testing reaches it.

#include "engine/audio/fwd.h"

#include <string_view>

namespace engine {

enum class AudioMode { Headless, Desktop };

std::string_view AudioModeName(AudioMode mode) noexcept;

class Audio {
public:
    // InvalidOperationError when the choice was made already (by Start or by a use before it).
    static void Start(AudioMode mode);
    static bool IsStarted() noexcept;
    // The mode in force; makes the choice headless when none was made.
    static AudioMode Mode();

    // The backend in force; makes the choice headless when none was made. Valid until the reset.
    static AudioBackend& Backend();
    // The backend when one was made, else null: for sources going away, which must not make one.
    static AudioBackend* TryBackend() noexcept;
    // The recording backend, for tests. InvalidOperationError unless headless.
    static RecordingAudioBackend& Recording();
};

void ResetAudioForTesting();

} // namespace engine
