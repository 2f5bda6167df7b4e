#pragma once
// AudioBackend: what an audio source asks of the sound device, and the silent backend.
//
// Choices:
// - A backend knows sources by their instance id. Each source has one main voice (Play) and any
//   number of one-shots (PlayOneShot) that sound over it; Stop ends both, and the source's volume
//   applies to both, as a source's volume does on the phone.
// - Volumes reach the backend as the gain to apply: the source's volume, 0 while muted. A one-shot
//   carries its volume scale on top of that.
// - Sources keep their own clock (isPlaying, time) from the frame loop, so that headless runs stay
//   deterministic; a backend only makes the sound and never reports back.

#include <cstdint>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` on the source's main voice, replacing what played there.
    virtual void Play(std::uint32_t source, const AudioClip& clip, float gain, bool loop) = 0;
    // Plays `clip` once over what the source plays; `volumeScale` multiplies the source's gain.
    virtual void PlayOneShot(std::uint32_t source, const AudioClip& clip, float gain, float volumeScale) = 0;
    // Ends the main voice and the one-shots of the source.
    virtual void Stop(std::uint32_t source) = 0;
    virtual void Pause(std::uint32_t source) = 0;
    virtual void UnPause(std::uint32_t source) = 0;
    virtual void SetGain(std::uint32_t source, float gain) = 0;
    virtual void SetLoop(std::uint32_t source, bool loop) = 0;
    // The source is gone; its voices end and its id is not used again.
    virtual void Release(std::uint32_t source) = 0;
};

// Makes no sound: headless runs that keep no record, and the desktop's fallback without a device.
class NullAudioBackend final : public AudioBackend {
public:
    void Play(std::uint32_t, const AudioClip&, float, bool) override {}
    void PlayOneShot(std::uint32_t, const AudioClip&, float, float) override {}
    void Stop(std::uint32_t) override {}
    void Pause(std::uint32_t) override {}
    void UnPause(std::uint32_t) override {}
    void SetGain(std::uint32_t, float) override {}
    void SetLoop(std::uint32_t, bool) override {}
    void Release(std::uint32_t) override {}
};

} // namespace engine
