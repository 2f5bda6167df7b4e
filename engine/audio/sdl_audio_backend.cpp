/*
 * Plays clips through SDL_mixer. Play and PlayOneShot turn the clip into a cached chunk, take a
 * free mixing channel and note in _channels which source got it and at what scale. The other
 * commands find a source's channels through that table, which counts only channels still playing.
 * OpenSdlAudioBackend starts SDL audio and the mixer before it makes the backend, whose destructor
 * shuts both down.
 */
#include "engine/audio/sdl_audio_backend.h"

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_backend.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// In sample frames: 1024 at 44100 Hz is about 23 ms a buffer. Smaller answers sooner but risks
// gaps.
constexpr int kChunkSize = 1024;
// Sizes both _channels and the mixer's own channels; the two must agree, as channel numbers index
// the table.
constexpr int kMixingChannels = 32;

// Maps a gain to the mixer's 0..128: 0.25 gives 32, and 1.5 gives 192, cut to 128. A negative
// result must not get through, as Mix_Volume then only reads the volume.
int MixerVolume(float gain) {
    const double scaled = std::nearbyint(static_cast<double>(gain) * MIX_MAX_VOLUME);
    return SaturatingCast<int>(std::fmin(std::fmax(scaled, 0.0), static_cast<double>(MIX_MAX_VOLUME)));
}

class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend() : _channels(kMixingChannels) {}

    ~SdlAudioBackend() override {
        // Channels stop before their chunks are freed, and the mixer closes before SDL's audio
        // does.
        Mix_HaltChannel(-1);
        for (auto& [id, chunk] : _chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Play(std::uint32_t source, const AudioClip& clip, float gain, bool loop) override {
        SourceState& state = _sources[source];
        // The old main voice ends even if the new clip turns out to have no chunk; one-shots go
        // on.
        HaltMain(source, state);
        state.gain = gain;
        state.loop = loop;
        Mix_Chunk* chunk = ChunkFor(clip);
        if (chunk == nullptr) return;
        // Channel -1 asks for any free one; a loop count of -1 repeats without end, 0 plays once.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            LogNoChannelOnce();
            return;
        }
        Own(channel, source, 1.0f);
        state.mainChannel = channel;
        // A channel keeps the volume of its last use, so it is set anew for each sound.
        Mix_Volume(channel, MixerVolume(gain));
    }

    // Leaves mainChannel alone, so the main voice plays on beside the shot.
    void PlayOneShot(std::uint32_t source, const AudioClip& clip, float gain, float volumeScale) override {
        SourceState& state = _sources[source];
        state.gain = gain;
        Mix_Chunk* chunk = ChunkFor(clip);
        if (chunk == nullptr) return;
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0) {
            LogNoChannelOnce();
            return;
        }
        Own(channel, source, volumeScale);
        Mix_Volume(channel, MixerVolume(gain * volumeScale));
    }

    void Stop(std::uint32_t source) override {
        ForOwned(source, [](int channel) { Mix_HaltChannel(channel); });
        if (auto it = _sources.find(source); it != _sources.end()) it->second.mainChannel = -1;
    }

    // Mix_Playing also counts paused channels, so UnPause and Stop still find what was paused
    // here.
    void Pause(std::uint32_t source) override {
        ForOwned(source, [](int channel) { Mix_Pause(channel); });
    }

    void UnPause(std::uint32_t source) override {
        ForOwned(source, [](int channel) { Mix_Resume(channel); });
    }

    void SetGain(std::uint32_t source, float gain) override {
        _sources[source].gain = gain;
        ForOwned(source, [&](int channel) {
            // Each channel has its own scale: at gain 0.5 the main voice gets 64 and a one-shot of
            // scale 0.5 gets 32.
            Mix_Volume(channel, MixerVolume(gain * _channels[static_cast<std::size_t>(channel)].scale));
        });
    }

    void SetLoop(std::uint32_t source, bool loop) override { _sources[source].loop = loop; }

    void Release(std::uint32_t source) override {
        // The channels are halted before the source's state is forgotten.
        Stop(source);
        _sources.erase(source);
    }

private:
    // Who was last given a mixing channel, and the volume scale of that sound. The entry stays
    // after the sound ends.
    struct Channel {
        std::uint32_t source = 0;
        float scale = 1.0f;
    };
    struct SourceState {
        float gain = 1.0f;
        bool loop = false;
        // -1 for none. A sound that ends by itself does not reset it, so HaltMain checks it before
        // use.
        int mainChannel = -1;
    };

    // A channel that finished is free again, and the mixer may hand it to another source; only a
    // channel that still plays and was last given to `source` is that source's.
    template <class F>
    void ForOwned(std::uint32_t source, F&& action) {
        for (int channel = 0; channel < kMixingChannels; ++channel) {
            if (_channels[static_cast<std::size_t>(channel)].source == source && Mix_Playing(channel) != 0)
                action(channel);
        }
    }

    void Own(int channel, std::uint32_t source, float scale) {
        if (channel >= kMixingChannels) return; // the mixer never allocates past what we asked for
        _channels[static_cast<std::size_t>(channel)] = Channel{source, scale};
    }

    // Ends the main voice if it still plays. If source 7 finished on channel 3 and source 9 now
    // sounds there, the table names 9 and channel 3 is left alone.
    void HaltMain(std::uint32_t source, SourceState& state) {
        const int channel = state.mainChannel;
        state.mainChannel = -1;
        if (channel < 0 || channel >= kMixingChannels) return;
        if (_channels[static_cast<std::size_t>(channel)].source == source && Mix_Playing(channel) != 0)
            Mix_HaltChannel(channel);
    }

    // Loads a clip's file on its first play and keeps the chunk under the clip's id until the
    // backend goes, so a chunk is not freed while a channel plays it. Null means silence.
    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        const std::uint32_t id = clip.GetInstanceId();
        if (auto it = _chunks.find(id); it != _chunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (!clip.sourcePath().empty()) {
            chunk = Mix_LoadWAV(clip.sourcePath().string().c_str());
            if (chunk == nullptr)
                Log::Warning("[Audio] Cannot load clip " + clip.name() + ": " + std::string(Mix_GetError()));
        }
        // A clip without a file (made in code) or that failed to load stays silent, and is not retried
        // on every play.
        _chunks.emplace(id, chunk);
        return chunk;
    }

    // Warns once in the backend's life, as busy channels could otherwise fill the log.
    void LogNoChannelOnce() {
        if (_loggedNoChannel) return;
        _loggedNoChannel = true;
        Log::Warning("[Audio] All mixing channels are busy; a sound was dropped.");
    }

    std::vector<Channel> _channels;
    std::unordered_map<std::uint32_t, SourceState> _sources;
    // Owned here and freed by the destructor; a null entry marks a clip that stays silent.
    std::unordered_map<std::uint32_t, Mix_Chunk*> _chunks;
    bool _loggedNoChannel = false;
};

} // namespace

// Returns null after a warning if there is no sound, with what was started undone, so the caller
// can choose another backend.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("[Audio] SDL audio is not available: " + std::string(SDL_GetError()));
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
        Log::Warning("[Audio] Cannot open the sound device: " + std::string(Mix_GetError()));
        // Balances the init above, as no backend exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL_mixer opens with 8 channels; it has to have as many as the table before anything plays.
    Mix_AllocateChannels(kMixingChannels);
    return std::make_unique<SdlAudioBackend>();
}

} // namespace engine
