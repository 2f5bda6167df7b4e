#pragma once
// AudioManager: the audio hub. It lives for the whole run (its scene object is kept across scene
// loads), holds the global music and sound-effect volumes, owns one music player and one
// sound-effect player, limits how many copies of a clip (or of a tagged group of clips) sound at
// once, and hosts every cross-fade and limit-release routine.
//
// Choices:
// - The volumes are the seam to the player's settings: the game manager writes them every frame
//   (the music volume as it is, the sound-effect volume × 0.72); nothing here reads the settings.
//   They are not clamped; NaN is refused (ArgumentOutOfRangeError("value")), since a source
//   cannot take it.
// - The static play operations need a live hub and a live clip and do nothing otherwise; they log
//   nothing.
// - Clip counts are keyed by the clip's instance id. A release runs after the clip's length in real
//   seconds, so it also runs while the game's time scale is 0; releases still scheduled when the
//   counts are cleared find no entry and do nothing.
// - The volumes and the list of enabled hubs reset between tests (engine::StaticResets).

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/audio/sound_type.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Velmont {

class AudioPlayer;

class AudioManager : public engine::Behaviour {
public:
    AudioManager();
    ~AudioManager() override;

    static void Reflect(engine::TypeBuilder<AudioManager>& type);

    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SFXVolume();
    static void SetSFXVolume(float value);
    // The first enabled hub that is alive; unset when there is none.
    static engine::Ref<AudioManager> Instance();

    const engine::Ref<AudioPlayer>& MusicPlayer() const noexcept { return _musicPlayer; }
    void SetMusicPlayer(engine::Ref<AudioPlayer> value);
    const engine::Ref<AudioPlayer>& SFXPlayer() const noexcept { return _SFXPlayer; }
    void SetSFXPlayer(engine::Ref<AudioPlayer> value);
    float CrossFadeSpeed() const noexcept { return _crossFadeSpeed; }
    void SetCrossFadeSpeed(float value) { _crossFadeSpeed = value; }

    // The live hub's player of the type (none for None); with `requireStandalone`, only one with a
    // source of its own.
    static engine::Ref<AudioPlayer> GetPlayer(SoundType type, bool requireStandalone);
    static void PlayAudioOneShot(SoundType type, const engine::Ref<engine::AudioClip>& clip);
    // Plays once unless `restrictionCount` copies of the clip sound already (a count below 1 plays nothing).
    static void PlayAudioOneShotRestricted(SoundType type, const engine::Ref<engine::AudioClip>& clip,
                                           std::int32_t restrictionCount);
    // The same, counted by tag over every clip that shares it; an empty tag plays nothing.
    static void PlayAudioOneShotTagRestricted(SoundType type, const engine::Ref<engine::AudioClip>& clip,
                                              const std::string& tag, std::int32_t restrictionCount);
    static void PlayAudio(SoundType type, const engine::Ref<engine::AudioClip>& clip, bool loop);
    static void PlayAudioCrossFade(SoundType type, const engine::Ref<engine::AudioClip>& clip, bool loop,
                                   std::function<void()> onCompleted);

    // Copies of the clip (or of the tag) counted as sounding now; 0 when not counted.
    std::int32_t ClipPlayCount(const engine::Ref<engine::AudioClip>& clip) const;
    std::int32_t TagPlayCount(const std::string& tag) const;

    // Starts the cross-fade routine on this hub: fades `source` out, switches it to `clip` and fades
    // it in to the volume of `type`, on scaled time; `onEnded` runs when the routine ends (not when
    // it is stopped).
    engine::RoutineHandle StartCrossFade(engine::Ref<engine::AudioSource> source, engine::Ref<engine::AudioClip> clip,
                                         SoundType type, float speed, bool loop, std::function<void()> onEnded);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Counts one more copy under `key` in the map `counts` unless `restrictionCount` copies sound
    // already, and schedules its release after the clip's length in real time.
    template <class Map, class Key>
    static bool CountCopy(const engine::Ref<AudioManager>& hub, Map AudioManager::*counts, const Key& key,
                          std::int32_t restrictionCount, const engine::AudioClip& clip);

    engine::Ref<AudioPlayer> _musicPlayer;
    engine::Ref<AudioPlayer> _SFXPlayer;
    float _crossFadeSpeed = -1.0f;
    std::unordered_map<std::uint32_t, std::int32_t> _clipPlayRestricted;
    std::unordered_map<std::string, std::int32_t> _clipTagPlayRestricted;
};

} // namespace Velmont
