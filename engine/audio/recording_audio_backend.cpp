/*
 * Keeps a log of commands and, beside it, the state those commands leave each source's main voice
 * in. Commands append a record and update the source's entry in _voices, which is made on first
 * use and dropped by Release. The two are independent: clearing the records leaves the voices, and
 * with them the last gain that SetGain compares against.
 */
#include "engine/audio/recording_audio_backend.h"

#include "engine/assets/audio_clip.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

std::string_view AudioCommandName(AudioCommand command) noexcept {
    switch (command) {
    case AudioCommand::Play:
        return "Play";
    case AudioCommand::PlayOneShot:
        return "PlayOneShot";
    case AudioCommand::Stop:
        return "Stop";
    case AudioCommand::Pause:
        return "Pause";
    case AudioCommand::UnPause:
        return "UnPause";
    case AudioCommand::SetGain:
        return "SetGain";
    case AudioCommand::SetLoop:
        return "SetLoop";
    case AudioCommand::Release:
        return "Release";
    }
    // Reached only by a value outside the enum.
    return "Unknown";
}

void RecordingAudioBackend::Play(std::uint32_t source, const AudioClip& clip, float gain, bool loop) {
    Append({AudioCommand::Play, source, clip.name(), gain, loop});
    AudioVoiceState& voice = _voices[source];
    // The whole state is replaced, so a voice that was paused is no longer paused.
    voice = {clip.name(), gain, loop, true, false};
}

void RecordingAudioBackend::PlayOneShot(std::uint32_t source, const AudioClip& clip, float gain, float volumeScale) {
    // The record holds the product (gain 0.5, scale 0.5: 0.25), while the voice keeps the plain
    // gain so that SetGain can compare like with like.
    Append({AudioCommand::PlayOneShot, source, clip.name(), gain * volumeScale, false});
    _voices[source].gain = gain;
}

void RecordingAudioBackend::Stop(std::uint32_t source) {
    Append({AudioCommand::Stop, source, {}, 0.0f, false});
    // Gain and loop survive a Stop; only what concerns the playing clip is reset.
    AudioVoiceState& voice = _voices[source];
    voice.clip.clear();
    voice.playing = false;
    voice.paused = false;
}

void RecordingAudioBackend::Pause(std::uint32_t source) {
    Append({AudioCommand::Pause, source, {}, 0.0f, false});
    _voices[source].paused = true;
}

void RecordingAudioBackend::UnPause(std::uint32_t source) {
    Append({AudioCommand::UnPause, source, {}, 0.0f, false});
    _voices[source].paused = false;
}

void RecordingAudioBackend::SetGain(std::uint32_t source, float gain) {
    AudioVoiceState& voice = _voices[source];
    // A source not heard of before starts at gain 1, so a first SetGain of 1 is not recorded
    // either.
    if (voice.gain == gain) return;
    voice.gain = gain;
    Append({AudioCommand::SetGain, source, {}, gain, false});
}

void RecordingAudioBackend::SetLoop(std::uint32_t source, bool loop) {
    Append({AudioCommand::SetLoop, source, {}, 0.0f, loop});
    _voices[source].loop = loop;
}

void RecordingAudioBackend::Release(std::uint32_t source) {
    Append({AudioCommand::Release, source, {}, 0.0f, false});
    _voices.erase(source);
}

// At 65536 records the oldest 32768 go and the new one makes 32769. Dropping half at once keeps
// the costly shift of the vector rare, but positions held in Records() move when it happens.
void RecordingAudioBackend::Append(AudioRecord record) {
    if (_records.size() >= kMaxRecords) {
        _records.erase(_records.begin(), _records.begin() + static_cast<std::ptrdiff_t>(kMaxRecords / 2));
    }
    _records.push_back(std::move(record));
}

std::vector<AudioRecord> RecordingAudioBackend::Records(AudioCommand command) const {
    std::vector<AudioRecord> result;
    std::copy_if(_records.begin(), _records.end(), std::back_inserter(result),
                 [&](const AudioRecord& record) { return record.command == command; });
    return result;
}

// Counts what is still kept, not what was cleared or dropped for space.
int RecordingAudioBackend::Count(AudioCommand command) const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(),
                                          [&](const AudioRecord& record) { return record.command == command; }));
}

AudioVoiceState RecordingAudioBackend::Voice(std::uint32_t source) const {
    // find, unlike operator[], adds no entry for an unknown source.
    const auto it = _voices.find(source);
    return it == _voices.end() ? AudioVoiceState{} : it->second;
}

} // namespace engine
