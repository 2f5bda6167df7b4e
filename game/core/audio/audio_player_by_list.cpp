/*
 * Turns a sound's name into a call on the base audio player. The by-name methods look their entry
 * up with FindEntry and hand it to an overload that takes the entry, which draws a random clip
 * from the entry's list and passes it on with the tag, limit or loop flag that the call needs.
 * OnValidate moves single clips into the lists beforehand, because playing draws from the lists
 * alone.
 */
#include "game/core/audio/audio_player_by_list.h"

#include "engine/assets/audio_clip.h"
#include "engine/base/random.h"
#include "engine/reflect/attributes.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace Velmont {

void AudioPlayerByList::AudioWithName::Reflect(engine::TypeBuilder<AudioWithName>& type) {
    type.Field("_name", &AudioWithName::_name)
        .Field("_optionalTag", &AudioWithName::_optionalTag)
        .Field("_playbackRestrictionCount", &AudioWithName::_playbackRestrictionCount)
        .Field("_loop", &AudioWithName::_loop)
        .Field("_oneShot", &AudioWithName::_oneShot)
        .Field("_crossFade", &AudioWithName::_crossFade)
        .Field("_soundClip", &AudioWithName::_soundClip)
        .Field("_listSounds", &AudioWithName::_listSounds)
        .Attr(engine::FormerName{"_listAdditionalSounds"});
}

// Returns a copy, since the text may come from the clip instead of the field. With neither a set
// name nor a live clip the result is empty.
std::string AudioPlayerByList::AudioWithName::Name() const {
    if (_name.empty()) {
        if (const engine::AudioClip* clip = _soundClip.TryGet())
            return clip->name();
    }
    return _name;
}

// The single clip is not considered here, so an entry that has not been validated can give an
// unset reference although it has a clip.
engine::Ref<engine::AudioClip> AudioPlayerByList::AudioWithName::GetRandomClip() const {
    if (_listSounds.empty())
        return {};
    // Range works on 32-bit integers, so the size is capped before the cast; a larger one could
    // turn negative. With three clips the count is 3 and the index is 0, 1 or 2.
    const std::size_t limit = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    const auto count = static_cast<std::int32_t>(std::min(_listSounds.size(), limit));
    return _listSounds[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

void AudioPlayerByList::AudioWithName::Validate() {
    if (!_soundClip.IsAlive())
        return;
    // A clip that is already listed stays in the single field too, and the list gains no duplicate
    // that would double its chance of being drawn.
    if (std::find(_listSounds.begin(), _listSounds.end(), _soundClip) != _listSounds.end())
        return;
    // The clip is appended before the reset; the other way round, the list would gain an unset
    // reference.
    _listSounds.push_back(_soundClip);
    _soundClip.Reset();
}

AudioPlayerByList::AudioPlayerByList() = default;
AudioPlayerByList::~AudioPlayerByList() = default;

void AudioPlayerByList::Reflect(engine::TypeBuilder<AudioPlayerByList>& type) {
    using Name = const std::string&;
    using Self = AudioPlayerByList;
    type.Base<AudioPlayer>()
        .Field("_listAudioClips", &Self::_listAudioClips)
        .Method("PlayAuto", &Self::PlayAuto)
        .Method("PlayOneShotRestricted", static_cast<void (Self::*)(Name)>(&Self::PlayOneShotRestricted))
        .Method("PlayAudio", static_cast<void (Self::*)(Name)>(&Self::PlayAudio))
        .Method("PlayAudioCrossFade", static_cast<void (Self::*)(Name)>(&Self::PlayAudioCrossFade))
        .Method("PlayOneShot", static_cast<void (Self::*)(Name)>(&Self::PlayOneShot));
}

// The pointer leads into the vector itself, so adding or removing entries can invalidate it. Use
// it at once and don't store it.
const AudioPlayerByList::AudioWithName* AudioPlayerByList::FindEntry(const std::string& audioName) const {
    const auto it = std::find_if(_listAudioClips.begin(), _listAudioClips.end(),
                                 [&audioName](const AudioWithName& entry) { return entry.Name() == audioName; });
    return it == _listAudioClips.end() ? nullptr : &*it;
}

// The limit is tested first, so an entry with limit 2 plays limited even when its cross-fade flag
// is set. That flag defaults to true, so the one-shot flag matters here only after cross-fade has
// been switched off.
void AudioPlayerByList::PlayAuto(const std::string& audioName) {
    const AudioWithName* entry = FindEntry(audioName);
    if (entry == nullptr)
        return;
    if (entry->PlaybackRestrictionCount() >= 1) {
        PlayOneShotRestricted(*entry);
    } else if (entry->CrossFade()) {
        PlayAudioCrossFade(*entry);
    } else {
        PlayAudio(*entry);
    }
}

void AudioPlayerByList::PlayOneShotRestricted(const std::string& audioName) {
    if (const AudioWithName* entry = FindEntry(audioName))
        PlayOneShotRestricted(*entry);
}

void AudioPlayerByList::PlayOneShotRestricted(const AudioWithName& entry) {
    const engine::Ref<engine::AudioClip> clip = entry.GetRandomClip();
    // With a tag, the limit is shared by whatever plays under that tag; without one, it applies to
    // the drawn clip, so the clips of one list are limited separately.
    if (!entry.Tag().empty()) {
        PlayAudioOneShotTagRestricted(clip, entry.Tag(), entry.PlaybackRestrictionCount());
    } else {
        PlayAudioOneShotRestricted(clip, entry.PlaybackRestrictionCount());
    }
}

void AudioPlayerByList::PlayAudio(const std::string& audioName) {
    if (const AudioWithName* entry = FindEntry(audioName))
        PlayAudio(*entry);
}

void AudioPlayerByList::PlayAudio(const AudioWithName& entry) {
    const engine::Ref<engine::AudioClip> clip = entry.GetRandomClip();
    if (entry.OneShot()) {
        PlayAudioOneShot(clip);
    } else {
        AudioPlayer::PlayAudio(clip, entry.Loop());
    }
}

void AudioPlayerByList::PlayAudioCrossFade(const std::string& audioName) {
    if (const AudioWithName* entry = FindEntry(audioName))
        PlayAudioCrossFade(*entry);
}

void AudioPlayerByList::PlayAudioCrossFade(const AudioWithName& entry) {
    // The empty last argument means that no completion callback runs.
    AudioPlayer::PlayAudioCrossFade(entry.GetRandomClip(), entry.Loop(), {});
}

void AudioPlayerByList::PlayOneShot(const std::string& audioName) {
    if (const AudioWithName* entry = FindEntry(audioName))
        PlayOneShot(*entry);
}

void AudioPlayerByList::PlayOneShot(const AudioWithName& entry) {
    PlayAudioOneShot(entry.GetRandomClip());
}

void AudioPlayerByList::OnValidate() {
    for (AudioWithName& entry : _listAudioClips)
        entry.Validate();
}

} // namespace Velmont
