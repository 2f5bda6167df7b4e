/*
 * Holds the run's single audio backend and the mode it was chosen in. Start makes the choice
 * explicitly; Mode, Backend and Recording make it headless on first use through Chosen. The choice
 * then stands until ResetAudioForTesting clears it.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/runtime/static_reset.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

namespace {

struct AudioState {
    // Empty means that no choice was made yet; Start, IsStarted and Chosen all decide by this.
    std::optional<AudioMode> mode;
    std::unique_ptr<AudioBackend> backend;
};

AudioState& State() {
    static AudioState state;
    return state;
}

void Choose(AudioState& state, AudioMode mode) {
    StaticResets::Add("engine.audio", &ResetAudioForTesting);
    if (mode == AudioMode::Desktop) {
        state.backend = OpenSdlAudioBackend();
        if (state.backend) {
            state.mode = AudioMode::Desktop;
            return;
        }
        Log::Warning("[Audio] No sound device could be opened; the run goes on without sound.");
    }
    // Also reached when the device failed to open, so Mode then reports Headless although Desktop
    // was asked for, and Recording works.
    state.mode = AudioMode::Headless;
    state.backend = std::make_unique<RecordingAudioBackend>();
}

AudioState& Chosen() {
    AudioState& state = State();
    if (!state.mode) Choose(state, AudioMode::Headless);
    return state;
}

} // namespace

std::string_view AudioModeName(AudioMode mode) noexcept {
    switch (mode) {
    case AudioMode::Headless:
        return "Headless";
    case AudioMode::Desktop:
        return "Desktop";
    }
    return "Unknown";
}

void Audio::Start(AudioMode mode) {
    AudioState& state = State();
    // An earlier call to Mode, Backend or Recording counts as a choice too, so Start must come
    // before them.
    if (state.mode)
        throw InvalidOperationError("Audio was already started in mode " + std::string(AudioModeName(*state.mode)) +
                                    ".");
    Choose(state, mode);
}

bool Audio::IsStarted() noexcept { return State().mode.has_value(); }

AudioMode Audio::Mode() { return *Chosen().mode; }

AudioBackend& Audio::Backend() { return *Chosen().backend; }

// Goes through State rather than Chosen, so asking never creates a backend.
AudioBackend* Audio::TryBackend() noexcept { return State().backend.get(); }

RecordingAudioBackend& Audio::Recording() {
    auto* recording = dynamic_cast<RecordingAudioBackend*>(Chosen().backend.get());
    if (recording == nullptr) throw InvalidOperationError("The audio backend is not the recording one (mode Desktop).");
    return *recording;
}

void ResetAudioForTesting() {
    AudioState& state = State();
    // References obtained from Backend or Recording dangle from here on; the next use or Start
    // chooses afresh.
    state.backend.reset();
    state.mode.reset();
}

} // namespace engine
