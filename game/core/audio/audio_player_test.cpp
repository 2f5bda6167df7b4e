/*
 * Checks the base audio player against the rig's hub: forwarding from players without a source,
 * plain and looped play, and the cross-fade. The cross-fade tests advance the world frame by frame
 * and compare exact volumes, so they depend on the speed and the frame length they set. Most of
 * them play a clip and step once first, so that the fade starts from full volume.
 */
#include "game/core/audio/audio_player.h"

#include "engine/audio/recording_audio_backend.h"
#include "game/core/audio/audio_test_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont {
namespace {

class AudioPlayerTest : public testing::AudioTestRig {
protected:
    // Reads what the backend was told to play, which is independent of the properties of the
    // source component.
    engine::AudioVoiceState Voice(const engine::Ref<engine::AudioSource>& source) {
        return recording().Voice(source.InstanceId());
    }
};

TEST_F(AudioPlayerTest, PlayerWithoutASourceForwardsToTheHub) {
    struct Case {
        const char* name;
        SoundType type;
        int musicOneShots;
        int sfxOneShots;
    };
    // The sound type selects the hub's player, and None selects neither, so its row expects
    // silence on both sources.
    const Case cases[] = {
        {"music", SoundType::Music, 1, 0},
        {"effects", SoundType::SFX, 0, 1},
        {"none", SoundType::None, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording().Clear();
        engine::Ref<AudioPlayer> player = MakePlayer(c.name, c.type, false);
        player->PlayAudioOneShot(_beep);
        EXPECT_EQ(OneShotsOn(_musicSource), c.musicOneShots);
        EXPECT_EQ(OneShotsOn(_sfxSource), c.sfxOneShots);
    }

    // The looped call must carry both the clip and its loop flag to the hub's music source.
    engine::Ref<AudioPlayer> player = MakePlayer("forwarding", SoundType::Music, false);
    player->PlayAudioLooped(_theme);
    EXPECT_EQ(Voice(_musicSource).clip, "Theme");
    EXPECT_TRUE(Voice(_musicSource).loop);
}

TEST_F(AudioPlayerTest, NothingPlaysWithoutAStandalonePlayerOfTheType) {
    // Takes the source from the hub's effects player, so a forwarded call finds nothing to sound
    // on.
    _sfxPlayer->SetOverridedAudioSource(nullptr);
    engine::Ref<AudioPlayer> player = MakePlayer("Button", SoundType::SFX, false);
    player->PlayAudioOneShot(_beep);
    player->PlayAudio(_beep);
    player->PlayAudioCrossFade(_beep, false);
    player->PlayAudioOneShotRestricted(_beep, 1);
    // A cross-fade works over several frames, so a few must pass before its silence proves
    // anything.
    Frames(3);
    EXPECT_EQ(recording().Count(engine::AudioCommand::PlayOneShot), 0);
    EXPECT_EQ(recording().Count(engine::AudioCommand::Play), 0);
    EXPECT_EQ(log().Count(), 0) << "and reports nothing";
}

TEST_F(AudioPlayerTest, PlayAudioRestartsTheSourceWithTheClip) {
    _musicPlayer->PlayAudio(_theme);
    EXPECT_EQ(Voice(_musicSource).clip, "Theme");
    EXPECT_FALSE(Voice(_musicSource).loop);
    EXPECT_TRUE(_musicSource->isPlaying());
    _musicPlayer->PlayAudioLooped(_finale);
    EXPECT_EQ(Voice(_musicSource).clip, "Finale");
    EXPECT_TRUE(Voice(_musicSource).loop);
    EXPECT_EQ(PlaysOn(_musicSource), 2);
    // The count stays at 2, so a null clip does not restart the clip that is playing.
    _musicPlayer->PlayAudio(nullptr);
    EXPECT_EQ(PlaysOn(_musicSource), 2) << "a missing clip does nothing";
}

TEST_F(AudioPlayerTest, CrossFadeFadesOutSwitchesAndFadesIn) {
    // Speed 2 with frames of 1/8 s: 0.25 volume units per frame.
    _musicPlayer->SetCrossFadeSpeed(2.0f);
    _musicPlayer->PlayAudio(_theme);
    Step(0.125);
    // An assertion, because the volumes below are worked out from a start at 1.
    ASSERT_EQ(_musicSource->volume(), 1.0f);
    int completed = 0;
    _musicPlayer->PlayAudioCrossFade(_finale, true, [&] { ++completed; });
    EXPECT_EQ(_musicSource->volume(), 0.75f) << "the first step runs at once";
    EXPECT_TRUE(_musicPlayer->IsCrossFading());

    // Three more steps of 0.25 take the volume from 0.75 to 0. The old clip is still set at that
    // point.
    Frames(3, 0.125);
    EXPECT_EQ(_musicSource->volume(), 0.0f);
    EXPECT_EQ(_musicSource->clip(), _theme);
    Step(0.125); // silent for a frame
    EXPECT_EQ(_musicSource->clip(), _theme);

    // The switch and the first step of the fade-in share a frame, so the new clip is first seen at
    // 0.25 and not at 0.
    Step(0.125);
    EXPECT_EQ(_musicSource->clip(), _finale);
    EXPECT_TRUE(_musicSource->isPlaying());
    EXPECT_TRUE(_musicSource->loop());
    EXPECT_EQ(_musicSource->volume(), 0.25f);

    Frames(3, 0.125);
    EXPECT_EQ(_musicSource->volume(), 1.0f);
    // The fade reaches full volume one frame before this step, and the callback comes one frame
    // after it. Code that waits for the callback therefore runs two frames after the volume is
    // back at 1.
    Step(0.125);
    EXPECT_EQ(completed, 0);
    Step(0.125);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(_musicPlayer->IsCrossFading());
}

TEST_F(AudioPlayerTest, CrossFadeStandsStillWhileTheGameIsPaused) {
    _musicPlayer->SetCrossFadeSpeed(2.0f);
    _musicPlayer->PlayAudio(_theme);
    Step(0.125);
    _musicPlayer->PlayAudioCrossFade(_finale, false);
    // The fade uses scaled time. The first step has already run at the call, so the volume holds
    // at 0.75 for the ten frames and falls to 0.5 once the scale is 1 again.
    SetTimeScale(0.0f);
    Frames(10, 0.125);
    EXPECT_EQ(_musicSource->volume(), 0.75f);
    EXPECT_EQ(_musicSource->clip(), _theme);
    SetTimeScale(1.0f);
    Step(0.125);
    EXPECT_EQ(_musicSource->volume(), 0.5f);
}

// Starting a new fade drops the callback of the old one, so a caller can't count on completion for
// a fade that may be replaced. Twenty frames are more than the second fade needs.
TEST_F(AudioPlayerTest, NewCrossFadeStopsTheRunningOne) {
    _musicPlayer->SetCrossFadeSpeed(2.0f);
    _musicPlayer->PlayAudio(_theme);
    Step(0.125);
    std::vector<std::string> completed;
    _musicPlayer->PlayAudioCrossFade(_finale, false, [&] { completed.push_back("first"); });
    Step(0.125);
    _musicPlayer->PlayAudioCrossFade(_theme, true, [&] { completed.push_back("second"); });
    Frames(20, 0.125);
    EXPECT_EQ(completed, (std::vector<std::string>{"second"}));
    EXPECT_EQ(_musicSource->clip(), _theme);
    EXPECT_TRUE(_musicSource->loop());
}

// A speed of 0 could not move the volume, so the fade ends early: the callback still comes, one
// frame later, and the old clip stays on the source.
TEST_F(AudioPlayerTest, CrossFadeWithoutSpeedFinishesWithoutPlaying) {
    _musicPlayer->SetCrossFadeSpeed(0.0f);
    _musicPlayer->PlayAudio(_theme);
    int completed = 0;
    _musicPlayer->PlayAudioCrossFade(_finale, false, [&] { ++completed; });
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(_musicSource->clip(), _theme);
}

TEST_F(AudioPlayerTest, CrossFadeSpeedDefersToTheHubsPlayer) {
    engine::Ref<AudioPlayer> other = MakePlayer("Other", SoundType::Music, true);
    struct Case {
        const char* name;
        float own;
        float hubPlayers;
        float otherExpected;
        float hubPlayerExpected;
    };
    // A negative speed means not set. The other player then takes the speed of the hub's player,
    // and 1 when that is negative too; 0 is a real speed and stops the search.
    const Case cases[] = {
        {"own speed wins", 3.0f, 4.0f, 3.0f, 4.0f},
        {"the hub's player's speed", -1.0f, 4.0f, 4.0f, 4.0f},
        {"neither: 1", -1.0f, -1.0f, 1.0f, 1.0f},
        {"zero counts as set", 0.0f, -1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other->SetCrossFadeSpeed(c.own);
        _musicPlayer->SetCrossFadeSpeed(c.hubPlayers);
        EXPECT_EQ(other->CrossFadeSpeed(), c.otherExpected);
        EXPECT_EQ(_musicPlayer->CrossFadeSpeed(), c.hubPlayerExpected) << "never its own fallback";
    }
}

TEST_F(AudioPlayerTest, VolumeIsLeftToARunningCrossFade) {
    _musicPlayer->SetCrossFadeSpeed(2.0f);
    _musicPlayer->PlayAudio(_theme);
    Step(0.125);
    _musicPlayer->PlayAudioCrossFade(_finale, false);
    // Applies a music volume of 1 in the middle of the fade. The next step must go from 0.75 to
    // 0.5, which shows that the fade kept its own level.
    AudioManager::SetMusicVolume(1.0f);
    Step(0.125);
    EXPECT_EQ(_musicSource->volume(), 0.5f) << "not set back to the music volume";
}

} // namespace
} // namespace Velmont
