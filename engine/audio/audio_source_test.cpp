/*
 * Drives one AudioSource through a fixture world and checks both sides of it: its own state
 * (isPlaying, time) and the commands that reached the recording backend. Each test starts from a
 * fresh source without a clip and sets one if it needs the main voice. Time moves only through
 * Frames, so the clock values are exact sums of the chosen steps. Where a count matters, tests
 * filter the records by command or clear them first.
 */
#include "engine/audio/audio_source.h"

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_types.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/base/error.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

class AudioSourceTest : public testing::WorldFixture {
protected:
    // Registering with the engine's types proves the reflection of this library's components.
    void RegisterTypes(TypeRegistry& registry) override {
        // The base goes first, as the audio types have to be registered after the scene's.
        WorldFixture::RegisterTypes(registry);
        RegisterAudioTypes(registry);
    }

    void SetUp() override {
        WorldFixture::SetUp();
        // 44100 samples at 44.1 kHz: one second.
        _clip = Object::New<AudioClip>("Beep", 44100, 1, 44100);
        // The source has no clip yet, so playOnAwake, true by default, finds nothing to play here.
        _source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    }

    RecordingAudioBackend& recording() { return Audio::Recording(); }
    Ref<AudioClip> clip() { return Ref<AudioClip>(_clip.get()); }
    AudioSource& source() { return *_source; }

private:
    // The fixture owns the clip; the source and clip() hold only a Ref, so it has to stay here for
    // the whole test.
    std::unique_ptr<AudioClip> _clip;
    Ref<AudioSource> _source;
};

// Checks that the recorded volume is the source's gain times the scale: 0.5 x 0.5 = 0.25, muted 0
// x 0.5 = 0, and 3.0 clamped to 1 x 0.25 = 0.25.
TEST_F(AudioSourceTest, OneShotIsRecordedWithTheGainItSoundsAt) {
    struct Case {
        const char* name;
        float volume;
        bool mute;
        float volumeScale;
        float expected;
    };
    const Case cases[] = {
        {"full", 1.0f, false, 1.0f, 1.0f},
        {"scaled", 0.5f, false, 0.5f, 0.25f},
        {"muted", 0.5f, true, 0.5f, 0.0f},
        {"volume clamped to 1", 3.0f, false, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is shared by the cases, so the last case's shot has to go before exactly one
        // is expected.
        recording().Clear();
        source().SetVolume(c.volume);
        source().SetMute(c.mute);
        source().PlayOneShot(clip(), c.volumeScale);
        const auto shots = recording().Records(AudioCommand::PlayOneShot);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].clip, "Beep");
        EXPECT_EQ(shots[0].source, source().GetInstanceId());
        EXPECT_FLOAT_EQ(shots[0].volume, c.expected);
        // A one-shot sounds over the source; it is not the source's clip.
        EXPECT_FALSE(source().isPlaying());
    }
}

// The volume and loop set before Play send nothing, as the backend does not know the source yet;
// they arrive with Play. That leaves three records: Play, SetLoop, Stop.
TEST_F(AudioSourceTest, PlayStopAndLoopAreRecordedInOrder) {
    source().SetClip(clip());
    source().SetVolume(0.5f);
    source().SetLoop(true);
    source().Play();
    EXPECT_TRUE(source().isPlaying());
    EXPECT_TRUE(recording().Voice(source().GetInstanceId()).loop);
    source().SetLoop(false);
    source().Stop();
    EXPECT_FALSE(source().isPlaying());

    const auto& records = recording().Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].command, AudioCommand::Play);
    EXPECT_EQ(records[0].clip, "Beep");
    EXPECT_FLOAT_EQ(records[0].volume, 0.5f);
    EXPECT_TRUE(records[0].loop);
    EXPECT_EQ(records[1].command, AudioCommand::SetLoop);
    EXPECT_FALSE(records[1].loop);
    EXPECT_EQ(records[2].command, AudioCommand::Stop);
    EXPECT_FALSE(recording().Voice(source().GetInstanceId()).playing);
}

// The clip lasts 1 s. Three frames reach 0.75; the fourth reaches 1.0, which is no longer below
// the length, so a one-shot ends at time 0. A loop wraps to 0 on that fourth frame and stands at
// 0.25 after the fifth. Steps of 0.25 are exact in binary, so the end is hit precisely.
TEST_F(AudioSourceTest, ClockRunsOnRealTimeAndEndsOrWrapsAtTheClipLength) {
    struct Case {
        const char* name;
        bool loop;
        int frames; // of 0.25 s, with the game's time scale at 0
        bool playing;
        float time;
    };
    const Case cases[] = {
        {"one-shot before its end", false, 3, true, 0.75f},
        {"one-shot at its end", false, 4, false, 0.0f},
        {"loop wraps", true, 5, true, 0.25f},
    };
    // A clock on scaled time would stay at 0 in all cases.
    SetTimeScale(0.0f);
    source().SetClip(clip());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        source().SetLoop(c.loop);
        source().Play();
        Frames(c.frames, 0.25);
        EXPECT_EQ(source().isPlaying(), c.playing);
        EXPECT_FLOAT_EQ(source().time(), c.time);
    }
}

TEST_F(AudioSourceTest, PauseHoldsTheClockUntilUnPause) {
    source().SetClip(clip());
    source().Play();
    Frames(1, 0.25);
    source().Pause();
    EXPECT_FALSE(source().isPlaying());
    // Eight frames are 2 s, twice the clip's length, so a clock that kept running would have ended
    // it.
    Frames(8, 0.25);
    source().UnPause();
    EXPECT_TRUE(source().isPlaying());
    EXPECT_FLOAT_EQ(source().time(), 0.25f);
    EXPECT_EQ(recording().Count(AudioCommand::Pause), 1);
    EXPECT_EQ(recording().Count(AudioCommand::UnPause), 1);
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothingAndWarns) {
    source().SetClip(clip());
    source().SetEnabled(false);
    recording().Clear();
    source().Play();
    source().PlayOneShot(clip());
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(recording().Count(AudioCommand::Play), 0);
    EXPECT_EQ(recording().Count(AudioCommand::PlayOneShot), 0);
    // One warning each from Play and PlayOneShot; both have a valid clip, so they get as far as
    // the enabled check.
    EXPECT_EQ(log().Count(LogLevel::Warning), 2);
}

// playOnAwake is read at each enabling, not just the first: the clip restarts after the first
// disable, and stays silent once the flag is off.
TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
    source().SetClip(clip());
    source().Play();
    source().SetEnabled(false);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(recording().Count(AudioCommand::Stop), 1);

    source().SetEnabled(true);
    EXPECT_TRUE(source().isPlaying());
    source().SetPlayOnAwake(false);
    source().SetEnabled(false);
    source().SetEnabled(true);
    EXPECT_FALSE(source().isPlaying());
}

// The source forwards both writes of 0.25; the recording backend drops the second because the gain
// is the same. Muting then sends 0, which makes two records.
TEST_F(AudioSourceTest, VolumeChangesReachTheBackendOnlyWhenTheyChangeTheGain) {
    source().SetClip(clip());
    source().Play();
    source().SetVolume(0.25f);
    source().SetVolume(0.25f);
    source().SetMute(true);
    const auto gains = recording().Records(AudioCommand::SetGain);
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_FLOAT_EQ(gains[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(gains[1].volume, 0.0f);
}

TEST_F(AudioSourceTest, BadArgumentsAreRejectedBeforeAnythingPlays) {
    auto gone = Object::New<AudioClip>("Gone", 10, 1, 44100);
    // A Ref to a destroyed clip and an empty Ref have to fail alike, since both give a null
    // pointer.
    Ref<AudioClip> dead(gone.get());
    gone.reset();
    EXPECT_THROW(source().PlayOneShot(dead), ArgumentNullError);
    EXPECT_THROW(source().PlayOneShot(Ref<AudioClip>()), ArgumentNullError);
    EXPECT_THROW(source().PlayOneShot(clip(), std::numeric_limits<float>::quiet_NaN()), ArgumentOutOfRangeError);
    EXPECT_THROW(source().SetVolume(std::numeric_limits<float>::quiet_NaN()), ArgumentOutOfRangeError);
    EXPECT_EQ(recording().Count(AudioCommand::PlayOneShot), 0);
}

TEST_F(AudioSourceTest, DestroyedSourceIsReleased) {
    source().SetClip(clip());
    source().Play();
    // The id is read now because the source cannot be asked once it is destroyed.
    const std::uint32_t id = source().GetInstanceId();
    Object::DestroyImmediate(&source());
    const auto released = recording().Records(AudioCommand::Release);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].source, id);
}

} // namespace
} // namespace engine
