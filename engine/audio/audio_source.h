#pragma once
// AudioSource: plays clips on a scene object through the audio backend (audio.h).
//
// Choices:
// - The source keeps its own clock: `time` runs on real (unscaled) frame time from the frame after
//   Play, as sound does not slow with the game's time scale; a one-shot clip ends its playing
//   (isPlaying false, time 0) once its length has passed, a looping one wraps. isPlaying is false
//   while paused.
// - Play restarts the clip from 0. Play or PlayOneShot on a source that is not active and enabled
//   logs a warning and plays nothing. Play without a clip does nothing. Disabling the source stops it;
//   enabling it with playOnAwake plays its clip.
// - Stop also ends the one-shots; volume and mute apply to the one-shots still sounding. Volume is
//   clamped to 0..1.
// - Changing the clip while it plays stops it, as a new clip needs a new Play.
// - PlayOneShot needs a live clip (ArgumentNullError("clip")) and a finite volume scale
//   (ArgumentOutOfRangeError("volumeScale")); the one-shot does not change isPlaying or time.

#include "engine/assets/audio_clip.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>

namespace engine {

class AudioBackend;

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    static void Reflect(TypeBuilder<AudioSource>& type);

    const Ref<AudioClip>& clip() const noexcept { return _clip; }
    void SetClip(Ref<AudioClip> value);
    float volume() const noexcept { return _volume; }
    // ArgumentOutOfRangeError("value") for NaN.
    void SetVolume(float value);
    bool loop() const noexcept { return _loop; }
    void SetLoop(bool value);
    bool mute() const noexcept { return _mute; }
    void SetMute(bool value);
    bool playOnAwake() const noexcept { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }

    bool isPlaying() const noexcept { return _playing && !_paused; }
    // Seconds into the clip.
    float time() const noexcept { return _time; }
    // Clamped to 0..the clip's length; ArgumentOutOfRangeError("value") for NaN.
    void SetTime(float value);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.0f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The gain the backend applies: the volume, 0 while muted.
    float Gain() const noexcept { return _mute ? 0.0f : _volume; }
    AudioBackend& Backend();
    bool CanPlay() const;

    Ref<AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;

    bool _playing = false;
    bool _paused = false;
    float _time = 0.0f;
    std::int32_t _playFrame = 0;
    bool _toldBackend = false;
};

} // namespace engine
