#pragma once
// AudioPlayerByList: an AudioPlayer with a list of named clip entries, so that events wired in
// scene data can play a sound by its name. Names compare exactly; the first entry that matches is
// used; a name without an entry plays nothing.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/audio/audio_player.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Velmont {

class AudioPlayerByList : public AudioPlayer {
public:
    class AudioWithName {
    public:
        static void Reflect(engine::TypeBuilder<AudioWithName>& type);

        // The look-up name: the set name, else the single clip's asset name.
        std::string Name() const;
        void SetName(std::string value) { _name = std::move(value); }
        const std::string& Tag() const noexcept { return _optionalTag; }
        void SetTag(std::string value) { _optionalTag = std::move(value); }
        // Below 1: no limit.
        std::int32_t PlaybackRestrictionCount() const noexcept { return _playbackRestrictionCount; }
        void SetPlaybackRestrictionCount(std::int32_t value) { _playbackRestrictionCount = value; }
        bool Loop() const noexcept { return _loop; }
        void SetLoop(bool value) { _loop = value; }
        bool OneShot() const noexcept { return _oneShot; }
        void SetOneShot(bool value) { _oneShot = value; }
        bool CrossFade() const noexcept { return _crossFade; }
        void SetCrossFade(bool value) { _crossFade = value; }
        const engine::Ref<engine::AudioClip>& SoundClip() const noexcept { return _soundClip; }
        void SetSoundClip(engine::Ref<engine::AudioClip> value) { _soundClip = std::move(value); }
        std::vector<engine::Ref<engine::AudioClip>>& ListSounds() noexcept { return _listSounds; }
        const std::vector<engine::Ref<engine::AudioClip>>& ListSounds() const noexcept { return _listSounds; }

        // A clip of the list picked uniformly with the engine's generator; unset for an empty list.
        engine::Ref<engine::AudioClip> GetRandomClip() const;
        // Moves the single clip into the list when it is not there yet.
        void Validate();

    private:
        std::string _name;
        std::string _optionalTag;
        std::int32_t _playbackRestrictionCount = -1;
        bool _loop = false;
        bool _oneShot = false;
        bool _crossFade = true;
        engine::Ref<engine::AudioClip> _soundClip;
        std::vector<engine::Ref<engine::AudioClip>> _listSounds;
    };

    AudioPlayerByList();
    ~AudioPlayerByList() override;

    static void Reflect(engine::TypeBuilder<AudioPlayerByList>& type);

    std::vector<AudioWithName>& ListAudioClips() noexcept { return _listAudioClips; }
    // The first entry with that name; null when none.
    const AudioWithName* FindEntry(const std::string& audioName) const;

    using AudioPlayer::PlayAudio;
    using AudioPlayer::PlayAudioCrossFade;

    // A limited entry plays limited; else a cross-fade entry cross-fades; else it plays on the source.
    void PlayAuto(const std::string& audioName);
    void PlayOneShotRestricted(const std::string& audioName);
    void PlayOneShotRestricted(const AudioWithName& entry);
    // Once over what plays for a one-shot entry, else on the source with the entry's loop flag.
    void PlayAudio(const std::string& audioName);
    void PlayAudio(const AudioWithName& entry);
    void PlayAudioCrossFade(const std::string& audioName);
    void PlayAudioCrossFade(const AudioWithName& entry);
    void PlayOneShot(const std::string& audioName);
    void PlayOneShot(const AudioWithName& entry);

protected:
    void OnValidate() override;

private:
    std::vector<AudioWithName> _listAudioClips;
};

} // namespace Velmont
