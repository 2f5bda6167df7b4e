/*
 * Turns calls on a scene component into backend commands while running its own play clock. Play,
 * Pause, UnPause and Stop update _playing, _paused and _time first and then send the matching
 * command; Update advances _time and ends or wraps it at the clip's length without a command.
 * _toldBackend goes true with the first command; until then volume and mute changes stay in the
 * fields and travel with the next Play or PlayOneShot. _paused is true only while _playing is.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_backend.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/runtime/time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    // A source that never reached the backend must not make one while going away.
    if (!_toldBackend) return;
    // With no backend to be had there is no voice left to end.
    if (AudioBackend* backend = Audio::TryBackend()) backend->Release(GetInstanceId());
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Base<Behaviour>()
        .Field("_clip", &AudioSource::_clip)
        .Field("_volume", &AudioSource::_volume)
        .Field("_loop", &AudioSource::_loop)
        .Field("_mute", &AudioSource::_mute)
        .Field("_playOnAwake", &AudioSource::_playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

// Commands go through here, so the flag tells the destructor that there is an id to release.
AudioBackend& AudioSource::Backend() {
    _toldBackend = true;
    return Audio::Backend();
}

// A paused clip still has _playing set, so it is stopped too; setting the same clip again leaves
// it running.
void AudioSource::SetClip(Ref<AudioClip> value) {
    if (value == _clip) return;
    if (_playing) Stop();
    _clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
    // std::clamp would let NaN through, as its comparisons with NaN are false.
    if (std::isnan(value)) throw ArgumentOutOfRangeError("value");
    _volume = std::clamp(value, 0.0f, 1.0f);
    if (_toldBackend) Backend().SetGain(GetInstanceId(), Gain());
}

void AudioSource::SetLoop(bool value) {
    if (value == _loop) return;
    _loop = value;
    // When nothing plays, the next Play carries the flag.
    if (_playing) Backend().SetLoop(GetInstanceId(), value);
}

void AudioSource::SetMute(bool value) {
    if (value == _mute) return;
    _mute = value;
    if (_toldBackend) Backend().SetGain(GetInstanceId(), Gain());
}

void AudioSource::SetTime(float value) {
    if (std::isnan(value)) throw ArgumentOutOfRangeError("value");
    const AudioClip* clip = _clip.TryGet();
    _time = std::clamp(value, 0.0f, clip != nullptr ? clip->length() : 0.0f);
}

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("[AudioSource] Cannot play a disabled audio source.", *this);
    return false;
}

void AudioSource::Play() {
    const AudioClip* clip = _clip.TryGet();
    // The clip is tested first, so a source without one returns without the warning.
    if (clip == nullptr || !CanPlay()) return;
    _playing = true;
    _paused = false;
    _time = 0.0f;
    _playFrame = Time::frameCount();
    Backend().Play(GetInstanceId(), *clip, Gain(), _loop);
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0.0f;
    // One-shots may still sound after the main clip ended, so a source the backend knows always
    // forwards its Stop.
    if (_toldBackend) Backend().Stop(GetInstanceId());
}

void AudioSource::Pause() {
    // With only one-shots sounding _playing is false, so no pause is sent for them.
    if (!_playing || _paused) return;
    _paused = true;
    Backend().Pause(GetInstanceId());
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    Backend().UnPause(GetInstanceId());
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    const AudioClip* shot = clip.TryGet();
    if (shot == nullptr) throw ArgumentNullError("clip");
    // An infinite scale would turn into NaN against the gain 0 of a muted source.
    if (!std::isfinite(volumeScale)) throw ArgumentOutOfRangeError("volumeScale");
    if (!CanPlay()) return;
    Backend().PlayOneShot(GetInstanceId(), *shot, Gain(), volumeScale);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip.IsAlive()) Play();
}

void AudioSource::OnDisable() {
    if (_toldBackend) Stop();
}

void AudioSource::Update() {
    // The frame that called Play is skipped, so its delta, which began before the sound, is not
    // counted.
    if (!_playing || _paused || Time::frameCount() == _playFrame) return;
    const AudioClip* clip = _clip.TryGet();
    if (clip == nullptr) {
        Stop();
        return;
    }
    const float length = clip->length();
    _time += Time::unscaledDeltaTime();
    if (_time < length) return;
    // A length of 0 must not reach fmod, which would give NaN; such a clip ends even when looping.
    if (_loop && length > 0.0f) {
        _time = std::fmod(_time, length);
    } else {
        _playing = false;
        _time = 0.0f;
    }
}

} // namespace engine
