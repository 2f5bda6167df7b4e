/*
 * Exercises the hub and its players together through the shared rig, which supplies the hub, a
 * player and source for each sound type, and the clips. Tests advance time with Step and Run,
 * because players copy volumes and releases run only as frames pass. Expectations look at source
 * volumes, the hub's counts and the number of one-shots started on a source.
 */
#include "game/core/audio/audio_manager.h"

#include "engine/base/error.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/audio/audio_test_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Velmont {
namespace {

class AudioManagerTest : public testing::AudioTestRig {};

TEST_F(AudioManagerTest, HubsStandalonePlayersFollowTheVolumes) {
    engine::Ref<AudioPlayer> loose = MakePlayer("Loose", SoundType::SFX, true);
    // A value unlike either pushed volume, so a wrong overwrite would show. This player has a
    // source, but the hub's lookup returns another one, so its update leaves the volume alone.
    loose->OverridedAudioSource()->SetVolume(0.3f);

    // What the game manager pushes every frame: the music volume, the effects volume x 0.72.
    AudioManager::SetMusicVolume(0.5f);
    AudioManager::SetSFXVolume(0.8f * 0.72f);
    Step();
    EXPECT_EQ(_musicSource->volume(), 0.5f);
    EXPECT_EQ(_sfxSource->volume(), 0.8f * 0.72f);
    EXPECT_EQ(loose->OverridedAudioSource()->volume(), 0.3f) << "not the hub's player: its volume is its own";

    AudioManager::SetMusicVolume(0.25f);
    Step();
    EXPECT_EQ(_musicSource->volume(), 0.25f);
}

TEST_F(AudioManagerTest, HubIsTheFirstEnabledAndSurvivesSceneLoads) {
    EXPECT_EQ(AudioManager::Instance(), _hub);
    EXPECT_EQ(_hub->sceneObject().scene().name(), "DontDestroyOnLoad");
    engine::Ref<AudioManager> second = engine::SceneObject::Create("Audio 2")->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), _hub);
    // Disabling takes the first hub out of the list, so the lookup falls through to the second,
    // whose player references are unset.
    _hub->SetEnabled(false);
    EXPECT_EQ(AudioManager::Instance(), second);
    EXPECT_FALSE(AudioManager::GetPlayer(SoundType::Music, false).IsSet()) << "the second hub has no players";
}

TEST_F(AudioManagerTest, PlayersAreFoundByTypeAndStandaloneness) {
    EXPECT_EQ(AudioManager::GetPlayer(SoundType::Music, true), _musicPlayer);
    EXPECT_EQ(AudioManager::GetPlayer(SoundType::SFX, true), _sfxPlayer);
    EXPECT_FALSE(AudioManager::GetPlayer(SoundType::None, false).IsSet());
    // Without a source the player is no longer standalone, so only the lookup that does not
    // require one still returns it.
    _sfxPlayer->SetOverridedAudioSource(nullptr);
    EXPECT_EQ(AudioManager::GetPlayer(SoundType::SFX, false), _sfxPlayer);
    EXPECT_FALSE(AudioManager::GetPlayer(SoundType::SFX, true).IsSet());
}

TEST_F(AudioManagerTest, ClipLimitReleasesAfterTheClipsLengthInRealTime) {
    SetTimeScale(0.0f); // the settings panel is open: releases still run on real time
    // A clip of 2 s with a limit of 2, played three times within half a second.
    _sfxPlayer->PlayAudioOneShotRestricted(_beep, 2);
    Step(0.25);
    _sfxPlayer->PlayAudioOneShotRestricted(_beep, 2);
    Step(0.25);
    _sfxPlayer->PlayAudioOneShotRestricted(_beep, 2);
    // Plays were asked for at 0, 0.25 and 0.5 s. The third found the count at 2 and was refused,
    // leaving releases due at 2.0 and 2.25 s.
    EXPECT_EQ(OneShotsOn(_sfxSource), 2);
    EXPECT_EQ(_hub->ClipPlayCount(_beep), 2);

    Run(1.25, 0.25); // real time 1.75
    EXPECT_EQ(_hub->ClipPlayCount(_beep), 2);
    Step(0.25); // 2.0: two seconds after the first play
    EXPECT_EQ(_hub->ClipPlayCount(_beep), 1);
    // The release at 2.0 s freed one place, so this play brings the count back to 2 and is due for
    // release at 4.0 s. The number of one-shots is a running total and goes from 2 to 3.
    _sfxPlayer->PlayAudioOneShotRestricted(_beep, 2);
    EXPECT_EQ(OneShotsOn(_sfxSource), 3);

    Step(0.25); // 2.25: the second play's release
    EXPECT_EQ(_hub->ClipPlayCount(_beep), 1);
    Run(1.75, 0.25); // 4.0: the fourth play's release
    EXPECT_EQ(_hub->ClipPlayCount(_beep), 0);
}

TEST_F(AudioManagerTest, TagLimitIsSharedByTheTagsClips) {
    _sfxPlayer->PlayAudioOneShotTagRestricted(_beep, "steps", 1);
    _sfxPlayer->PlayAudioOneShotTagRestricted(_step, "steps", 1);
    EXPECT_EQ(OneShotsOn(_sfxSource), 1) << "the second clip of the tag waits for the first";
    EXPECT_EQ(_hub->TagPlayCount("steps"), 1);

    // At 1.5 s the tag is still held by the first clip. The refused plays schedule nothing, so
    // they do not push the release at 2.0 s back.
    Run(1.5, 0.25);
    _sfxPlayer->PlayAudioOneShotTagRestricted(_step, "steps", 1);
    EXPECT_EQ(OneShotsOn(_sfxSource), 1) << "the release waits for the length of the clip that played (2 s)";
    Run(0.5, 0.25);
    _sfxPlayer->PlayAudioOneShotTagRestricted(_step, "steps", 1);
    EXPECT_EQ(OneShotsOn(_sfxSource), 2);
}

TEST_F(AudioManagerTest, LimitedPlaysWithoutALimitOrTagPlayNothing) {
    // Each call meets a different guard: a limit of 0, an empty tag, a negative limit with a
    // usable tag, and a missing clip, which the player itself turns away.
    _sfxPlayer->PlayAudioOneShotRestricted(_beep, 0);
    _sfxPlayer->PlayAudioOneShotTagRestricted(_beep, "", 3);
    _sfxPlayer->PlayAudioOneShotTagRestricted(_beep, "steps", -1);
    _sfxPlayer->PlayAudioOneShotRestricted(nullptr, 3);
    EXPECT_EQ(recording().Count(engine::AudioCommand::PlayOneShot), 0);
    EXPECT_EQ(_hub->ClipPlayCount(_beep), 0);
}

TEST_F(AudioManagerTest, DisablingTheHubClearsItsCounts) {
    _sfxPlayer->PlayAudioOneShotRestricted(_beep, 1);
    _sfxPlayer->PlayAudioOneShotTagRestricted(_step, "steps", 1);
    _hub->SetEnabled(false);
    EXPECT_FALSE(AudioManager::Instance().IsSet());
    _hub->SetEnabled(true);
    EXPECT_EQ(_hub->ClipPlayCount(_beep), 0);
    EXPECT_EQ(_hub->TagPlayCount("steps"), 0);
    // 2.5 s is past the beep's length of 2 s, so its old release has come due before the count is
    // read.
    Run(2.5, 0.25); // the releases still scheduled find nothing to release
    EXPECT_EQ(_hub->ClipPlayCount(_beep), 0);
    _sfxPlayer->PlayAudioOneShotRestricted(_beep, 1);
    EXPECT_EQ(OneShotsOn(_sfxSource), 3) << "the beep, the step and the beep again";
}

TEST_F(AudioManagerTest, VolumesRefuseNaN) {
    EXPECT_THROW(AudioManager::SetMusicVolume(std::nanf("")), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(AudioManager::SetSFXVolume(std::nanf("")), engine::ArgumentOutOfRangeError);
    AudioManager::SetSFXVolume(1.5f);
    EXPECT_EQ(AudioManager::SFXVolume(), 1.5f) << "not clamped";
    // The setter throws before it assigns, so the refused NaN leaves the music volume at its
    // starting value of 1.
    EXPECT_EQ(AudioManager::MusicVolume(), 1.0f);
}

} // namespace
} // namespace Velmont
