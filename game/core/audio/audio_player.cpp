/*
 * Plays clips on the player's own source or, lacking one, passes the request to AudioManager,
 * which hands it to the hub's standalone player of the same type. Limited plays go through
 * AudioManager in either case, because the counts live on the hub. The cross-fade handle ties the
 * rest together: starting a clip or a new fade on the own source stops the old fade, and Update
 * leaves the volume alone while one runs.
 */
#include "game/core/audio/audio_player.h"

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "game/core/audio/audio_manager.h"

#include <utility>

namespace Velmont {

AudioPlayer::AudioPlayer() = default;
AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::Reflect(engine::TypeBuilder<AudioPlayer>& type) {
    using Clip = const engine::Ref<engine::AudioClip>&;
    // PlayAudio is overloaded, so the cast is needed to pick the form that takes only a clip.
    type.Base<engine::Behaviour>()
        .Field("_sourceType", &AudioPlayer::_sourceType)
        .Field("_loop", &AudioPlayer::_loop)
        .Field("_crossFadeSpeed", &AudioPlayer::_crossFadeSpeed)
        .Field("_defaultAudioPlaybackRestrictionCount", &AudioPlayer::_defaultAudioPlaybackRestrictionCount)
        .Field("_defaultAudioTag", &AudioPlayer::_defaultAudioTag)
        .Field("_overridedAudioSource", &AudioPlayer::_overridedAudioSource)
        .Method("PlayAudioOneShot", &AudioPlayer::PlayAudioOneShot)
        .Method("PlayAudio", static_cast<void (AudioPlayer::*)(Clip)>(&AudioPlayer::PlayAudio))
        .Method("PlayAudioLooped", &AudioPlayer::PlayAudioLooped)
        .Method("PlayAudioOneShotRestrictDefault", &AudioPlayer::PlayAudioOneShotRestrictDefault)
        .Method("PlayAudioOneShotTagRestrictDefault", &AudioPlayer::PlayAudioOneShotTagRestrictDefault);
}

// A negative speed means not set. With -1 here and 2 on the hub's player the result is 2; with -1
// on both it is 1. The other player's field is read directly, so the lookup goes no further than
// one player. A speed of 0 counts as set, and a fade started with it ends without switching the
// clip.
float AudioPlayer::CrossFadeSpeed() const {
    if (_crossFadeSpeed >= 0.0f)
        return _crossFadeSpeed;
    const engine::Ref<AudioPlayer> hubPlayer = AudioManager::GetPlayer(_sourceType, true);
    if (const AudioPlayer* other = hubPlayer.TryGet(); other != nullptr && other != this) {
        if (other->_crossFadeSpeed >= 0.0f)
            return other->_crossFadeSpeed;
    }
    return 1.0f;
}

void AudioPlayer::SetOverridedAudioSource(engine::Ref<engine::AudioSource> value) {
    _overridedAudioSource = std::move(value);
}

void AudioPlayer::PlayAudioOneShot(const engine::Ref<engine::AudioClip>& clip) {
    if (!clip.IsAlive())
        return;
    if (engine::AudioSource* source = _overridedAudioSource.TryGet()) {
        source->PlayOneShot(clip);
    } else {
        AudioManager::PlayAudioOneShot(_sourceType, clip);
    }
}

void AudioPlayer::PlayAudio(const engine::Ref<engine::AudioClip>& clip, bool loop) {
    if (!clip.IsAlive())
        return;
    engine::AudioSource* source = _overridedAudioSource.TryGet();
    if (source == nullptr) {
        AudioManager::PlayAudio(_sourceType, clip, loop);
        return;
    }
    // A fade left running would go on changing the volume and later put its own clip on the
    // source.
    StopCrossFade();
    source->SetLoop(loop);
    source->SetClip(clip);
    source->Stop();
    source->Play();
}

void AudioPlayer::PlayAudioCrossFade(const engine::Ref<engine::AudioClip>& clip, bool loop,
                                     std::function<void()> onCompleted) {
    if (!clip.IsAlive())
        return;
    StopCrossFade();
    if (!IsStandalonePlayer()) {
        AudioManager::PlayAudioCrossFade(_sourceType, clip, loop, std::move(onCompleted));
        return;
    }
    const engine::Ref<AudioManager> hub = AudioManager::Instance();
    if (!hub.IsAlive())
        return;
    // The routine runs on the hub and can outlast this player, so the callback holds a reference
    // it can test instead of a bare this.
    const engine::Ref<AudioPlayer> self(this);
    _crossFadeRoutine = hub->StartCrossFade(_overridedAudioSource, clip, _sourceType, CrossFadeSpeed(), loop,
                                            [self, onCompleted = std::move(onCompleted)] {
                                                // The handle is cleared before the callback runs. A
                                                // callback that starts another fade stores a new
                                                // handle, which clearing afterwards would wipe out.
                                                if (AudioPlayer* player = self.TryGet())
                                                    player->_crossFadeRoutine = {};
                                                if (onCompleted)
                                                    onCompleted();
                                            });
}

void AudioPlayer::PlayAudioOneShotRestricted(const engine::Ref<engine::AudioClip>& clip,
                                             std::int32_t restrictionCount) {
    if (!clip.IsAlive())
        return;
    // The sound comes from the hub's standalone player even when this player has its own source.
    AudioManager::PlayAudioOneShotRestricted(_sourceType, clip, restrictionCount);
}

void AudioPlayer::PlayAudioOneShotTagRestricted(const engine::Ref<engine::AudioClip>& clip, const std::string& tag,
                                                std::int32_t restrictionCount) {
    if (!clip.IsAlive())
        return;
    AudioManager::PlayAudioOneShotTagRestricted(_sourceType, clip, tag, restrictionCount);
}

void AudioPlayer::PlayAudioOneShotRestrictDefault(const engine::Ref<engine::AudioClip>& clip) {
    PlayAudioOneShotRestricted(clip, _defaultAudioPlaybackRestrictionCount);
}

void AudioPlayer::PlayAudioOneShotTagRestrictDefault(const engine::Ref<engine::AudioClip>& clip) {
    // The tag limit is fixed at 1 and does not use the default restriction count. With the default
    // tag left empty, nothing plays.
    PlayAudioOneShotTagRestricted(clip, _defaultAudioTag, 1);
}

void AudioPlayer::Update() {
    engine::AudioSource* source = _overridedAudioSource.TryGet();
    // Writing the volume during a fade would undo its progress each frame, and the fade-out might
    // not reach 0.
    if (source == nullptr || _crossFadeRoutine.IsRunning())
        return;
    if (AudioManager::GetPlayer(_sourceType, true).TryGet() != this)
        return;
    // The lookup above returns no player for types other than Music and SFX, so the second branch
    // stands for SFX alone.
    source->SetVolume(_sourceType == SoundType::Music ? AudioManager::MusicVolume() : AudioManager::SFXVolume());
}

void AudioPlayer::StopCrossFade() {
    _crossFadeRoutine.Stop();
    // A stopped fade does not run the callback that would clear the handle, so it is cleared here.
    _crossFadeRoutine = {};
}

} // namespace Velmont
