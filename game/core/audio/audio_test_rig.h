#pragma once
// Test rig of the audio tests: a world with a hub whose music and sound-effect players have audio
// sources of their own, and clips of known lengths; the recording audio backend reads what sounded.

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/scene/ref.h"
#include "game/core/audio/audio_manager.h"
#include "game/core/audio/audio_player.h"
#include "game/core/audio/sound_type.h"
#include "game/core/ui/panel_world_test.h"

#include <memory>
#include <string>

namespace Velmont::testing {

class AudioTestRig : public PanelWorldTest {
protected:
    void SetUp() override;

    // A player on a new scene object, with a source of its own when `standalone`.
    engine::Ref<AudioPlayer> MakePlayer(const std::string& name, SoundType type, bool standalone);
    engine::RecordingAudioBackend& recording();
    // The one-shots (or plays) recorded for a source.
    int OneShotsOn(const engine::Ref<engine::AudioSource>& source);
    int PlaysOn(const engine::Ref<engine::AudioSource>& source);

    engine::Ref<AudioManager> _hub;
    engine::Ref<AudioPlayer> _musicPlayer;
    engine::Ref<AudioPlayer> _sfxPlayer;
    engine::Ref<engine::AudioSource> _musicSource;
    engine::Ref<engine::AudioSource> _sfxSource;
    // 2 s and 1 s one-shots, and two music clips.
    engine::Ref<engine::AudioClip> _beep;
    engine::Ref<engine::AudioClip> _step;
    engine::Ref<engine::AudioClip> _theme;
    engine::Ref<engine::AudioClip> _finale;

private:
    std::unique_ptr<engine::AudioClip> _beepClip;
    std::unique_ptr<engine::AudioClip> _stepClip;
    std::unique_ptr<engine::AudioClip> _themeClip;
    std::unique_ptr<engine::AudioClip> _finaleClip;
};

} // namespace Velmont::testing
