#pragma once
// RecordingAudioBackend: the headless backend. It keeps every command in order, so tests read what
// would have sounded, and the state each source's main voice would be in.
//
// Records hold the clip's name (not a pointer), so they stay readable after the clip is gone. Gain
// changes are recorded only when the gain differs from the last one sent for that source, so a
// source whose volume is written every frame does not flood the record. A run that goes on headless
// for hours keeps the latest kMaxRecords records at most (the oldest half is dropped when full).

#include "engine/audio/audio_backend.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class AudioCommand { Play, PlayOneShot, Stop, Pause, UnPause, SetGain, SetLoop, Release };

std::string_view AudioCommandName(AudioCommand command) noexcept;

struct AudioRecord {
    AudioCommand command = AudioCommand::Play;
    std::uint32_t source = 0;
    std::string clip; // Play and PlayOneShot
    // Play: the source's gain; PlayOneShot: the gain the one-shot sounds at (source gain x volume
    // scale); SetGain: the new gain.
    float volume = 0.0f;
    bool loop = false; // Play and SetLoop
};

// The main voice of a source as the commands left it.
struct AudioVoiceState {
    std::string clip; // empty when nothing plays
    float gain = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
};

class RecordingAudioBackend final : public AudioBackend {
public:
    static constexpr std::size_t kMaxRecords = 65536;

    void Play(std::uint32_t source, const AudioClip& clip, float gain, bool loop) override;
    void PlayOneShot(std::uint32_t source, const AudioClip& clip, float gain, float volumeScale) override;
    void Stop(std::uint32_t source) override;
    void Pause(std::uint32_t source) override;
    void UnPause(std::uint32_t source) override;
    void SetGain(std::uint32_t source, float gain) override;
    void SetLoop(std::uint32_t source, bool loop) override;
    void Release(std::uint32_t source) override;

    const std::vector<AudioRecord>& Records() const noexcept { return _records; }
    // The records of one command, in order.
    std::vector<AudioRecord> Records(AudioCommand command) const;
    int Count(AudioCommand command) const;
    void Clear() noexcept { _records.clear(); }
    // The main voice of `source`; a default state for a source never heard of or released.
    AudioVoiceState Voice(std::uint32_t source) const;

private:
    void Append(AudioRecord record);

    std::vector<AudioRecord> _records;
    std::unordered_map<std::uint32_t, AudioVoiceState> _voices;
};

} // namespace engine
