/*
 * Checks how a list player turns names and entry settings into sound. Each test builds entries,
 * gives them to a player that has its own audio source, and reads the recording backend to see
 * which source sounded. Unlimited plays are expected on the player's own source, limited ones on
 * the source of the hub's effects player, so the two are counted apart. The remaining tests cover
 * the name fallback, validation, the loop flag and cloning.
 */
#include "game/core/audio/audio_player_by_list.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "game/core/audio/audio_test_rig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmont {
namespace {

using AudioWithName = AudioPlayerByList::AudioWithName;

class AudioPlayerByListTest : public testing::AudioTestRig {
protected:
    // A standalone effects player of its own (not the hub's), with the given entries.
    engine::Ref<AudioPlayerByList> MakeListPlayer(std::vector<AudioWithName> entries) {
        engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("List");
        engine::Ref<AudioPlayerByList> player = object->AddComponent<AudioPlayerByList>();
        player->SetSourceType(SoundType::SFX);
        // With a source of its own the player does not forward ordinary plays to the hub, which
        // lets the tests tell its sounds from the hub's.
        player->SetOverridedAudioSource(object->AddComponent<engine::AudioSource>());
        player->ListAudioClips() = std::move(entries);
        return player;
    }
    // Puts the clip straight into the list, so the entry can play without being validated first.
    AudioWithName Entry(const std::string& name, engine::Ref<engine::AudioClip> clip) {
        AudioWithName entry;
        entry.SetName(name);
        entry.ListSounds().push_back(std::move(clip));
        return entry;
    }
};

TEST_F(AudioPlayerByListTest, PlayAutoChoosesByTheEntrysSettings) {
    struct Case {
        const char* name;
        int limit;
        bool crossFade;
        bool oneShot;
        bool loop;
        int oneShots;
        int hubOneShots; // limited plays sound through the hub's player of the type
        int plays;
        bool crossFading;
        int counted;
    };
    // The first row sets a limit and cross-fade together to show that the limit wins. The other
    // rows have the limit -1 and reach cross-fade, one-shot and plain play in turn.
    const Case cases[] = {
        {"a limit plays once, limited", 2, true, false, false, 0, 1, 0, false, 1},
        {"no limit, cross-fade", -1, true, false, false, 0, 0, 0, true, 0},
        {"no limit, one-shot", -1, false, true, false, 1, 0, 0, false, 0},
        {"no limit, on the source, looped", -1, false, false, true, 0, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioWithName entry = Entry("sound", _beep);
        entry.SetPlaybackRestrictionCount(c.limit);
        entry.SetCrossFade(c.crossFade);
        entry.SetOneShot(c.oneShot);
        entry.SetLoop(c.loop);
        engine::Ref<AudioPlayerByList> player = MakeListPlayer({entry});
        const engine::Ref<engine::AudioSource> source = player->OverridedAudioSource();
        // Drops the records of the previous row; the hub's source is shared by the rows, so its
        // one-shots would otherwise add up.
        recording().Clear();
        player->PlayAuto("sound");
        EXPECT_EQ(OneShotsOn(source), c.oneShots);
        EXPECT_EQ(OneShotsOn(_sfxSource), c.hubOneShots);
        EXPECT_EQ(PlaysOn(source), c.plays);
        EXPECT_EQ(player->IsCrossFading(), c.crossFading);
        EXPECT_EQ(_hub->ClipPlayCount(_beep), c.counted);
        // The loop flag is read only where a play was recorded on the source, which is the last
        // row.
        if (c.plays > 0) {
            EXPECT_EQ(recording().Voice(source.InstanceId()).loop, c.loop);
        }
        engine::Object::Destroy(player->sceneObject());
        // The beep lasts 2 s, so 2.5 s is enough for its count to return to 0. Without the wait,
        // the second row would still find a count of 1 on the hub.
        Run(2.5); // lets the limited play's release run
    }
}

TEST_F(AudioPlayerByListTest, NamedEntriesUseTheFirstMatchOnly) {
    AudioWithName limited = Entry("steps", _beep);
    limited.SetTag("footsteps");
    limited.SetPlaybackRestrictionCount(1);
    // Two entries share the name "click" but hold different clips, so the recorded clip name shows
    // which of them was used.
    engine::Ref<AudioPlayerByList> player = MakeListPlayer({Entry("click", _step), Entry("click", _beep), limited});
    const engine::Ref<engine::AudioSource> source = player->OverridedAudioSource();

    player->PlayOneShot("click");
    ASSERT_EQ(OneShotsOn(source), 1);
    EXPECT_EQ(recording().Records(engine::AudioCommand::PlayOneShot).back().clip, "Step");

    player->PlayOneShot("Click");
    player->PlayAuto("missing");
    EXPECT_EQ(OneShotsOn(source), 1) << "names compare exactly; a missing entry plays nothing";

    player->PlayOneShotRestricted("steps");
    // With a limit of 1, the second call comes while the first play still counts, so one one-shot
    // is recorded in all.
    player->PlayOneShotRestricted("steps");
    EXPECT_EQ(OneShotsOn(_sfxSource), 1) << "limited by the entry's tag, played by the hub's player";
    EXPECT_EQ(_hub->TagPlayCount("footsteps"), 1);
    EXPECT_EQ(_hub->ClipPlayCount(_beep), 0) << "a tagged entry is not counted per clip";
}

// Follows one entry through both outcomes of validation: first the clip moves into the list, then
// the same clip is set again and stays where it is because the list holds it.
TEST_F(AudioPlayerByListTest, EntryNameFallsBackToItsClipAndValidationMovesTheClip) {
    AudioWithName entry;
    entry.SetSoundClip(_beep);
    EXPECT_EQ(entry.Name(), "Beep");
    EXPECT_FALSE(entry.GetRandomClip().IsSet()) << "the single clip is not in the list yet";

    entry.Validate();
    EXPECT_EQ(entry.ListSounds(), (std::vector<engine::Ref<engine::AudioClip>>{_beep}));
    EXPECT_FALSE(entry.SoundClip().IsSet());
    EXPECT_EQ(entry.GetRandomClip(), _beep);

    entry.SetSoundClip(_beep);
    entry.Validate();
    EXPECT_EQ(entry.ListSounds().size(), 1u) << "already listed: not added twice";
    EXPECT_EQ(entry.SoundClip(), _beep);

    AudioWithName named = Entry("named", _step);
    named.SetSoundClip(_beep);
    EXPECT_EQ(named.Name(), "named");

    // Goes through the player's own validation this time, to show that it reaches the entries in
    // its list.
    engine::Ref<AudioPlayerByList> player = MakeListPlayer({AudioWithName()});
    player->ListAudioClips()[0].SetSoundClip(_step);
    player->Validate();
    EXPECT_EQ(player->ListAudioClips()[0].ListSounds(), (std::vector<engine::Ref<engine::AudioClip>>{_step}));
}

TEST_F(AudioPlayerByListTest, NamedCrossFadeAndPlayUseTheEntrysLoopFlag) {
    AudioWithName music = Entry("theme", _theme);
    music.SetLoop(true);
    engine::Ref<AudioPlayerByList> player = MakeListPlayer({music});
    const engine::Ref<engine::AudioSource> source = player->OverridedAudioSource();
    // Speed 4 with frames of 1/8 s changes the volume by 0.5 a frame, so one second leaves room
    // for the fade-out, the switch and the fade-in.
    player->SetCrossFadeSpeed(4.0f);

    player->PlayAudioCrossFade("theme");
    Run(1.0, 0.125);
    EXPECT_EQ(source->clip(), _theme);
    EXPECT_TRUE(source->loop());
    EXPECT_FALSE(player->IsCrossFading());

    // ListAudioClips gives access to the live entry, so the next play by name already sees the new
    // flag.
    player->ListAudioClips()[0].SetLoop(false);
    player->PlayAudio("theme");
    EXPECT_FALSE(recording().Voice(source.InstanceId()).loop);
    // One play comes from the cross-fade's switch to the theme, the other from PlayAudio.
    EXPECT_EQ(PlaysOn(source), 2);
}

// The entry's limit of 2 and its cleared cross-fade flag differ from the defaults of -1 and true,
// so a clone that lost its fields would fail. Two clips in the list also check that their order is
// kept.
TEST_F(AudioPlayerByListTest, CloneKeepsTheEntries) {
    engine::Ref<engine::SceneObject> original = engine::SceneObject::CreateTemplate("Sounds");
    engine::Ref<AudioPlayerByList> player = original->AddComponent<AudioPlayerByList>();
    AudioWithName entry = Entry("steps", _beep);
    entry.ListSounds().push_back(_step);
    entry.SetTag("footsteps");
    entry.SetPlaybackRestrictionCount(2);
    entry.SetCrossFade(false);
    player->ListAudioClips() = {entry};
    player->SetSourceType(SoundType::SFX);

    engine::Ref<AudioPlayerByList> copy = engine::Instantiate(original)->GetComponent<AudioPlayerByList>();
    ASSERT_EQ(copy->ListAudioClips().size(), 1u);
    const AudioWithName& cloned = copy->ListAudioClips()[0];
    EXPECT_EQ(cloned.Name(), "steps");
    EXPECT_EQ(cloned.Tag(), "footsteps");
    EXPECT_EQ(cloned.PlaybackRestrictionCount(), 2);
    EXPECT_FALSE(cloned.CrossFade());
    EXPECT_EQ(cloned.ListSounds(), (std::vector<engine::Ref<engine::AudioClip>>{_beep, _step}));
    EXPECT_EQ(copy->SourceType(), SoundType::SFX);
}

} // namespace
} // namespace Velmont
