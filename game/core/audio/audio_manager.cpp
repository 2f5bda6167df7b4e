/*
 * Routes static play requests to the first live hub, which supplies the player for the sound type.
 * Limited plays first take a count in one of the hub's maps, and a delayed routine on the same hub
 * gives it back. Cross-fades come back the other way: the hub's player picks the source and speed,
 * then calls StartCrossFade, whose routine does the fading. The volumes and the list of enabled
 * hubs are shared static state, so a play request has no effect until a hub has been enabled.
 */
#include "game/core/audio/audio_manager.h"

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/error.h"
#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "foundation/routines/routine_utils.h"
#include "game/core/audio/audio_player.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Velmont {

namespace {

namespace RoutineUtils = Kestrov::EngineExtension::RoutineUtils;

struct HubStatics {
    float musicVolume = 1.0f;
    float sfxVolume = 1.0f;
    std::vector<engine::Ref<AudioManager>> enabled;
};

// Both statics are built on the first call, so use does not depend on initialisation order between
// source files. The second one exists for its initialiser, which adds the reset exactly once; a
// reset puts both volumes back to 1 and empties the list.
HubStatics& Statics() {
    static HubStatics statics;
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont::AudioManager", [] { statics = HubStatics(); });
        return true;
    }();
    (void)registered;
    return statics;
}

// The fade asks for this again on each frame, so a volume changed during the fade-in moves its
// target.
float TargetVolume(SoundType type) {
    switch (type) {
    case SoundType::Music:
        return AudioManager::MusicVolume();
    case SoundType::SFX:
        return AudioManager::SFXVolume();
    default:
        return 1.0f;
    }
}

// The references are taken by value because the coroutine keeps its parameters across frames, when
// a caller's variables may be gone. Source or clip can be destroyed during a wait, hence the new
// IsAlive checks after each one.
engine::Routine CrossFadeSteps(engine::Ref<engine::AudioSource> source, engine::Ref<engine::AudioClip> clip,
                               SoundType type, float speed, bool loop) {
    // Written as a negated comparison so that NaN is refused too. At speed 0 the volume would not
    // move and the loops below could wait forever.
    if (!source.IsAlive() || !clip.IsAlive() || !(speed > 0.0f)) {
        co_await engine::NextFrame{};
        co_return;
    }
    // The step is speed times the frame's scaled time: from 0.5 at speed 1 with frames of 0.1 s,
    // silence takes about five frames. At time scale 0 the fade stands still.
    while (source.IsAlive() && source->volume() > 0.0f) {
        source->SetVolume(engine::Mathf::MoveTowards(source->volume(), 0.0f, speed * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
    if (source.IsAlive())
        source->SetVolume(0.0f);
    co_await engine::NextFrame{};

    if (!source.IsAlive() || !clip.IsAlive()) {
        co_await engine::NextFrame{};
        co_return;
    }
    // The clip is switched at volume 0, so the cut is not heard.
    source->SetClip(clip);
    source->SetLoop(loop);
    source->Stop();
    source->Play();
    // A source holds at most 1, so a target above 1 would never be reached.
    while (source.IsAlive() && source->volume() < TargetVolume(type) && source->volume() < 1.0f) {
        source->SetVolume(
            engine::Mathf::MoveTowards(source->volume(), TargetVolume(type), speed * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
    // This also settles a target that dropped during the fade-in. If the source is at 0.6 when the
    // music volume becomes 0.25, the loop ends and the volume goes to 0.25 in one step.
    if (source.IsAlive())
        source->SetVolume(TargetVolume(type));
    co_await engine::NextFrame{};
}

engine::Routine CrossFade(engine::Ref<engine::AudioSource> source, engine::Ref<engine::AudioClip> clip, SoundType type,
                          float speed, bool loop, std::function<void()> onEnded) {
    // The steps have several exits, and awaiting them here gives all of them one place to call
    // onEnded. It therefore also runs when the source or clip was gone or the speed was refused.
    co_await CrossFadeSteps(std::move(source), std::move(clip), type, speed, loop);
    if (onEnded)
        onEnded();
}

} // namespace

template <class Map, class Key>
bool AudioManager::CountCopy(const engine::Ref<AudioManager>& hub, Map AudioManager::*counts, const Key& key,
                             std::int32_t restrictionCount, const engine::AudioClip& clip) {
    // The member pointer lets one body serve both maps. With a limit of 2 and a stored count of 2,
    // a third copy is refused and nothing is scheduled.
    Map& map = (*hub).*counts;
    const auto it = map.find(key);
    if (it != map.end() && it->second >= restrictionCount)
        return false;
    ++map[key];
    // Each accepted copy schedules its own release. The routine captures the hub reference, the
    // member pointer and a copy of the key, and looks the entry up again when it runs, because the
    // entry may have been erased by then.
    hub->StartRoutine(RoutineUtils::DelaySecondsRealtime(clip.length(), [hub, counts, key] {
        if (!hub.IsAlive())
            return;
        Map& current = (*hub).*counts;
        const auto entry = current.find(key);
        if (entry == current.end())
            return;
        // Erasing at 0 keeps only counted keys in the map, which agrees with the count getters
        // reading a missing key as 0.
        if (--entry->second <= 0)
            current.erase(entry);
    }));
    return true;
}

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& type) {
    type.Base<engine::Behaviour>()
        .Field("_musicPlayer", &AudioManager::_musicPlayer)
        .Field("_SFXPlayer", &AudioManager::_SFXPlayer)
        .Field("_crossFadeSpeed", &AudioManager::_crossFadeSpeed);
}

float AudioManager::MusicVolume() {
    return Statics().musicVolume;
}

void AudioManager::SetMusicVolume(float value) {
    if (std::isnan(value))
        throw engine::ArgumentOutOfRangeError("value");
    Statics().musicVolume = value;
}

float AudioManager::SFXVolume() {
    return Statics().sfxVolume;
}

void AudioManager::SetSFXVolume(float value) {
    if (std::isnan(value))
        throw engine::ArgumentOutOfRangeError("value");
    Statics().sfxVolume = value;
}

engine::Ref<AudioManager> AudioManager::Instance() {
    for (const engine::Ref<AudioManager>& hub : Statics().enabled) {
        if (hub.IsAlive())
            return hub;
    }
    return {};
}

void AudioManager::SetMusicPlayer(engine::Ref<AudioPlayer> value) {
    _musicPlayer = std::move(value);
}

void AudioManager::SetSFXPlayer(engine::Ref<AudioPlayer> value) {
    _SFXPlayer = std::move(value);
}

engine::Ref<AudioPlayer> AudioManager::GetPlayer(SoundType type, bool requireStandalone) {
    const engine::Ref<AudioManager> hub = Instance();
    if (!hub.IsAlive())
        return {};
    engine::Ref<AudioPlayer> player;
    if (type == SoundType::Music) {
        player = hub->_musicPlayer;
    } else if (type == SoundType::SFX) {
        player = hub->_SFXPlayer;
    } else {
        return {};
    }
    // This check keeps forwarding finite. A player without a source hands its request to the
    // static play methods, which ask for a standalone player here, so they cannot hand it back to
    // that same player.
    if (requireStandalone && player.IsAlive() && !player->IsStandalonePlayer())
        return {};
    return player;
}

void AudioManager::PlayAudioOneShot(SoundType type, const engine::Ref<engine::AudioClip>& clip) {
    if (!clip.IsAlive() || !Instance().IsAlive())
        return;
    if (AudioPlayer* player = GetPlayer(type, true).TryGet())
        player->PlayAudioOneShot(clip);
}

void AudioManager::PlayAudioOneShotRestricted(SoundType type, const engine::Ref<engine::AudioClip>& clip,
                                              std::int32_t restrictionCount) {
    const engine::Ref<AudioManager> hub = Instance();
    if (!clip.IsAlive() || restrictionCount < 1 || !hub.IsAlive())
        return;
    if (!CountCopy(hub, &AudioManager::_clipPlayRestricted, clip.InstanceId(), restrictionCount, *clip))
        return;
    PlayAudioOneShot(type, clip);
}

void AudioManager::PlayAudioOneShotTagRestricted(SoundType type, const engine::Ref<engine::AudioClip>& clip,
                                                 const std::string& tag, std::int32_t restrictionCount) {
    const engine::Ref<AudioManager> hub = Instance();
    if (!clip.IsAlive() || tag.empty() || restrictionCount < 1 || !hub.IsAlive())
        return;
    if (!CountCopy(hub, &AudioManager::_clipTagPlayRestricted, tag, restrictionCount, *clip))
        return;
    PlayAudioOneShot(type, clip);
}

void AudioManager::PlayAudio(SoundType type, const engine::Ref<engine::AudioClip>& clip, bool loop) {
    if (!clip.IsAlive() || !Instance().IsAlive())
        return;
    if (AudioPlayer* player = GetPlayer(type, true).TryGet())
        player->PlayAudio(clip, loop);
}

void AudioManager::PlayAudioCrossFade(SoundType type, const engine::Ref<engine::AudioClip>& clip, bool loop,
                                      std::function<void()> onCompleted) {
    if (!clip.IsAlive() || !Instance().IsAlive())
        return;
    // When no standalone player of the type is found, the callback is dropped without being
    // called.
    if (AudioPlayer* player = GetPlayer(type, true).TryGet()) {
        player->PlayAudioCrossFade(clip, loop, std::move(onCompleted));
    }
}

std::int32_t AudioManager::ClipPlayCount(const engine::Ref<engine::AudioClip>& clip) const {
    const auto it = _clipPlayRestricted.find(clip.InstanceId());
    return it == _clipPlayRestricted.end() ? 0 : it->second;
}

std::int32_t AudioManager::TagPlayCount(const std::string& tag) const {
    const auto it = _clipTagPlayRestricted.find(tag);
    return it == _clipTagPlayRestricted.end() ? 0 : it->second;
}

engine::RoutineHandle AudioManager::StartCrossFade(engine::Ref<engine::AudioSource> source,
                                                   engine::Ref<engine::AudioClip> clip, SoundType type, float speed,
                                                   bool loop, std::function<void()> onEnded) {
    return StartRoutine(CrossFade(std::move(source), std::move(clip), type, speed, loop, std::move(onEnded)));
}

void AudioManager::OnEnable() {
    // Joining at the end means an earlier hub stays the current one. A hub that is disabled and
    // enabled again goes behind those enabled in the meantime.
    Statics().enabled.emplace_back(this);
    engine::Object::DontDestroyOnLoad(this);
}

void AudioManager::OnDisable() {
    _clipPlayRestricted.clear();
    _clipTagPlayRestricted.clear();
    std::vector<engine::Ref<AudioManager>>& enabled = Statics().enabled;
    const engine::Ref<AudioManager> self(this);
    enabled.erase(std::remove(enabled.begin(), enabled.end(), self), enabled.end());
}

} // namespace Velmont
