/*
 * Builds the world the audio tests share: four clips, then a hub with a music and an effects
 * player that have their own sources. The tests play through these players or through ones from
 * MakePlayer, and the counting methods filter the backend's records by source.
 */
#include "game/core/audio/audio_test_rig.h"

#include "engine/audio/audio.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"

namespace Velmont::testing {

void AudioTestRig::SetUp() {
    // The base set-up comes first, since the scene objects below are created in the world it
    // prepares.
    PanelWorldTest::SetUp();
    // Length is samples divided by rate: 88200 / 44100 gives the beep 2 s, which the waits for
    // limited plays rely on.
    _beepClip = engine::Object::New<engine::AudioClip>("Beep", 88200, 1, 44100);
    _stepClip = engine::Object::New<engine::AudioClip>("Step", 44100, 1, 44100);
    _themeClip = engine::Object::New<engine::AudioClip>("Theme", 176400, 2, 44100);
    _finaleClip = engine::Object::New<engine::AudioClip>("Finale", 176400, 2, 44100);
    // The references only point at the clips; the unique pointers keep them alive for the test.
    _beep = _beepClip.get();
    _step = _stepClip.get();
    _theme = _themeClip.get();
    _finale = _finaleClip.get();

    _hub = engine::SceneObject::Create("Audio")->AddComponent<AudioManager>();
    _musicPlayer = MakePlayer("Music", SoundType::Music, true);
    _sfxPlayer = MakePlayer("SFX", SoundType::SFX, true);
    _musicSource = _musicPlayer->OverridedAudioSource();
    _sfxSource = _sfxPlayer->OverridedAudioSource();
    _hub->SetMusicPlayer(_musicPlayer);
    _hub->SetSFXPlayer(_sfxPlayer);
}

engine::Ref<AudioPlayer> AudioTestRig::MakePlayer(const std::string& name, SoundType type, bool standalone) {
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create(name);
    engine::Ref<AudioPlayer> player = object->AddComponent<AudioPlayer>();
    player->SetSourceType(type);
    // Without this source the player forwards its sounds to the hub's player of its type.
    if (standalone)
        player->SetOverridedAudioSource(object->AddComponent<engine::AudioSource>());
    return player;
}

engine::RecordingAudioBackend& AudioTestRig::recording() {
    return engine::Audio::Recording();
}

int AudioTestRig::OneShotsOn(const engine::Ref<engine::AudioSource>& source) {
    int count = 0;
    for (const engine::AudioRecord& record : recording().Records(engine::AudioCommand::PlayOneShot)) {
        // Matches by instance id and counts whatever was recorded since the last Clear.
        if (record.source == source.InstanceId())
            ++count;
    }
    return count;
}

int AudioTestRig::PlaysOn(const engine::Ref<engine::AudioSource>& source) {
    int count = 0;
    for (const engine::AudioRecord& record : recording().Records(engine::AudioCommand::Play)) {
        if (record.source == source.InstanceId())
            ++count;
    }
    return count;
}

} // namespace Velmont::testing
