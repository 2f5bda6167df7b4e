#pragma once
// AudioPlayer: plays clips on an audio source of its own (a standalone player) or forwards every
// request to the hub's standalone player of the same sound type. It plays a clip once over what is
// playing, plays a clip on its source (optionally looped), or cross-fades its source to a new clip.
//
// Choices:
// - Every operation does nothing for a missing clip (unset or destroyed).
// - A standalone player's cross-fade runs on the live hub; without a hub nothing is played.
// - While it is the hub's standalone player of its type and no cross-fade of it runs, the source's
//   volume follows MusicVolume or SFXVolume every frame.

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/audio/sound_type.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Velmont {

class AudioPlayer : public engine::Behaviour {
public:
    AudioPlayer();
    ~AudioPlayer() override;

    static void Reflect(engine::TypeBuilder<AudioPlayer>& type);

    SoundType SourceType() const noexcept { return _sourceType; }
    void SetSourceType(SoundType value) { _sourceType = value; }
    bool Loop() const noexcept { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    // The own speed when 0 or more; else that of the hub's other standalone player of the type when
    // 0 or more; else 1.
    float CrossFadeSpeed() const;
    void SetCrossFadeSpeed(float value) { _crossFadeSpeed = value; }
    std::int32_t DefaultAudioPlaybackRestrictionCount() const noexcept { return _defaultAudioPlaybackRestrictionCount; }
    void SetDefaultAudioPlaybackRestrictionCount(std::int32_t value) { _defaultAudioPlaybackRestrictionCount = value; }
    const std::string& DefaultAudioTag() const noexcept { return _defaultAudioTag; }
    void SetDefaultAudioTag(std::string value) { _defaultAudioTag = std::move(value); }
    const engine::Ref<engine::AudioSource>& OverridedAudioSource() const noexcept { return _overridedAudioSource; }
    void SetOverridedAudioSource(engine::Ref<engine::AudioSource> value);
    // The player has a live source of its own.
    bool IsStandalonePlayer() const noexcept { return _overridedAudioSource.IsAlive(); }
    bool IsCrossFading() const noexcept { return _crossFadeRoutine.IsRunning(); }

    virtual void PlayAudioOneShot(const engine::Ref<engine::AudioClip>& clip);
    void PlayAudio(const engine::Ref<engine::AudioClip>& clip, bool loop);
    void PlayAudio(const engine::Ref<engine::AudioClip>& clip) { PlayAudio(clip, false); }
    void PlayAudioLooped(const engine::Ref<engine::AudioClip>& clip) { PlayAudio(clip, true); }
    // Stops this player's running cross-fade (whose callback is then never called) and starts a new one.
    void PlayAudioCrossFade(const engine::Ref<engine::AudioClip>& clip, bool loop,
                            std::function<void()> onCompleted = {});
    void PlayAudioOneShotRestricted(const engine::Ref<engine::AudioClip>& clip, std::int32_t restrictionCount);
    void PlayAudioOneShotTagRestricted(const engine::Ref<engine::AudioClip>& clip, const std::string& tag,
                                       std::int32_t restrictionCount);
    void PlayAudioOneShotRestrictDefault(const engine::Ref<engine::AudioClip>& clip);
    void PlayAudioOneShotTagRestrictDefault(const engine::Ref<engine::AudioClip>& clip);

protected:
    void Update() override;

private:
    void StopCrossFade();

    SoundType _sourceType = SoundType::None;
    bool _loop = false;
    float _crossFadeSpeed = -1.0f;
    std::int32_t _defaultAudioPlaybackRestrictionCount = 1;
    std::string _defaultAudioTag;
    engine::Ref<engine::AudioSource> _overridedAudioSource;
    engine::RoutineHandle _crossFadeRoutine;
};

} // namespace Velmont
