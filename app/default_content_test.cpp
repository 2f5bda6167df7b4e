// The shipped content (content/) read as the game reads it: the first ten days open every feature
// gate on a day of their own, each goods of the catalogue has a picture of its own, and the level
// database's random events and the picture tutorials' screens name templates that exist, and the
// sounds load and play through the audio hub the preloader scene builds.

#include "app/game_scenes.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/content_root.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/widgets/button.h"
#include "game/core/audio/audio_manager.h"
#include "game/core/audio/audio_player.h"
#include "game/core/audio/audio_player_by_list.h"
#include "game/core/config/game_level_config_database.h"
#include "game/core/config/game_settings.h"
#include "game/core/config/goods_item_asset_database.h"
#include "game/core/save/player_data.h"
#include "game/screens/tutorials/tutorial_screens_builder.h"
#include "game/store_day/events/game_level_event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#ifndef TILLSTORM_SHIPPED_CONTENT_DIR
#error "TILLSTORM_SHIPPED_CONTENT_DIR must name the repository's content folder"
#endif

namespace Velmont::Stockvale::App {
namespace {

using engine::Ref;

constexpr int kFirstDays = 10;

class DefaultContentTest : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterGameTypes(registry);
    }
    void SetUp() override {
        WorldFixture::SetUp();
        engine::ContentRoot::SetPath(TILLSTORM_SHIPPED_CONTENT_DIR);
        engine::AssetStore::ResetForTesting();
        RegisterGameScenes(); // and the random events' templates
        _settings = engine::AssetStore::Main().Load<GameSettings>(kGameSettingsKey);
        ASSERT_TRUE(_settings.IsAlive());
    }
    void TearDown() override {
        engine::AssetStore::ResetForTesting();
        engine::ContentRoot::ResetForTesting();
        WorldFixture::TearDown();
    }

    Ref<GameSettings> _settings;
};

// The first day (1 to 10) on which `open` holds and it held on no day before; 0 when none.
int OpeningDay(const std::function<bool(int)>& open) {
    for (int day = 1; day <= kFirstDays; ++day) {
        if (open(day))
            return open(day - 1) ? 0 : day;
    }
    return 0;
}

TEST_F(DefaultContentTest, EveryFeatureGateOpensWithinTheFirstTenDays) {
    const GameSettings& settings = *_settings;
    // A day's record: the tutorial level rises to the tutorial map count, the player level after it;
    // the day's level is their sum + 1.
    const auto record = [&settings](int day) {
        PlayerData player;
        const int tutorial = std::min(day - 1, static_cast<int>(settings.TutorialMapCount()));
        player.SetTutorialLevel(tutorial);
        player.SetCurrentPlayerLevel(day - 1 - tutorial);
        return player;
    };
    const struct {
        const char* gate;
        std::function<bool(int)> open;
    } gates[] = {
        {"cashier", [&](int day) { return settings.IsCashierUnlocked(day); }},
        {"both bags", [&](int day) { return settings.HasMultipleBags(record(day)); }},
        {"trash can", [&](int day) { return settings.HasTrashCan(record(day)); }},
        {"restocking", [&](int day) { return settings.HasRestockMechanics(record(day)); }},
        {"stage timer", [&](int day) { return settings.HasStageTimer(record(day)); }},
        {"scale", [&](int day) { return settings.IsScaleUnlocked(day); }},
        {"customer satisfaction", [&](int day) { return settings.HasCustomerSatisfaction(record(day)); }},
        {"main menu", [&](int day) { return settings.CanReturnToMainMenu(record(day)); }},
        {"random events", [&](int day) { return settings.AreRandomEventsUnlocked(day); }},
        {"card payments", [&](int day) { return settings.IsCardAllowed(day); }},
    };
    for (const auto& gate : gates) {
        SCOPED_TRACE(gate.gate);
        EXPECT_GE(OpeningDay(gate.open), 2) << "opens on a day of the first ten, after the first";
    }

    // On the events' day there are events to schedule, each a template with its event behaviour.
    const Ref<GameLevelConfigDatabase> levels = settings.GameLevelConfigDatabase();
    ASSERT_TRUE(levels.IsAlive());
    const int eventsDay = OpeningDay([&](int day) { return settings.AreRandomEventsUnlocked(day); });
    int eventsThatDay = 0;
    for (const RandomEventInfo& event : levels->ListRandomEvents()) {
        ASSERT_TRUE(event.Event().IsAlive()) << "a random event names a template that does not exist";
        EXPECT_TRUE(event.Event()->GetComponent<GameLevelEvent>().IsAlive()) << event.Event()->name();
        if (event.StartAtLevel() <= eventsDay)
            ++eventsThatDay;
    }
    EXPECT_GT(eventsThatDay, 0);

    // Every goods can be had within the ten days.
    const Ref<GoodsItemAssetDatabase> catalogue = settings.ItemRenderDatabase();
    ASSERT_TRUE(catalogue.IsAlive());
    for (const auto& goods : catalogue->ListGoodsItemDisplayInfo())
        EXPECT_LE(goods.LevelUnlock(), kFirstDays) << goods.ItemName();
}

TEST_F(DefaultContentTest, EachGoodsHasAPictureOfItsOwn) {
    const Ref<GoodsItemAssetDatabase> catalogue = _settings->ItemRenderDatabase();
    ASSERT_TRUE(catalogue.IsAlive());
    ASSERT_FALSE(catalogue->ListGoodsItemDisplayInfo().empty());
    std::set<std::vector<std::uint8_t>> pictures;
    for (const auto& goods : catalogue->ListGoodsItemDisplayInfo()) {
        SCOPED_TRACE(goods.ItemName());
        const Ref<engine::Sprite> sprite = goods.Sprite();
        ASSERT_TRUE(sprite.IsAlive());
        ASSERT_TRUE(sprite->texture().IsAlive());
        const engine::Texture2D& texture = *sprite->texture();
        ASSERT_TRUE(texture.HasPixelData());
        // The sprite's rect of the atlas, row by row (rows counted from the bottom).
        const engine::Rect r = sprite->rect();
        std::vector<std::uint8_t> pixels;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            const auto row = texture.pixelData().begin() +
                             (static_cast<std::ptrdiff_t>(y) * texture.width() + static_cast<std::ptrdiff_t>(r.x)) * 4;
            pixels.insert(pixels.end(), row, row + static_cast<std::ptrdiff_t>(r.width) * 4);
        }
        EXPECT_GE(r.width, 32.0f) << "a picture, not a colour swatch";
        EXPECT_TRUE(pictures.insert(pixels).second) << "shares its picture with another goods";
    }
}

TEST_F(DefaultContentTest, ThePictureTutorialsNameScreensThatExist) {
    RegisterTutorialScreens(engine::AssetStore::Main());
    ASSERT_FALSE(_settings->ListTutorials().empty());
    for (const TutorialInfo& tutorial : _settings->ListTutorials()) {
        ASSERT_FALSE(tutorial.ListTutorialObject().empty()) << tutorial.Name();
        for (const TutorialAssetReference& screen : tutorial.ListTutorialObject()) {
            SCOPED_TRACE(screen.RuntimeKey());
            EXPECT_TRUE(engine::AssetStore::Main().HasTemplate(screen.RuntimeKey()));
            EXPECT_TRUE(engine::AssetStore::Main().Load<engine::SceneObject>(screen.RuntimeKey()).IsAlive());
        }
    }
}

TEST_F(DefaultContentTest, TheSoundsLoadWithTheirLengths) {
    // The lengths the sound script writes, at 22050 Hz mono.
    const struct {
        const char* key;
        float seconds;
    } sounds[] = {
        {"sounds/scanner_beep.wav", 0.15f}, {"sounds/coin.wav", 0.31f},      {"sounds/button_click.wav", 0.04f},
        {"sounds/receipt.wav", 0.4f},       {"sounds/music_loop.wav", 4.0f},
    };
    for (const auto& sound : sounds) {
        SCOPED_TRACE(sound.key);
        const Ref<engine::AudioClip> clip = engine::AssetStore::Main().Load<engine::AudioClip>(sound.key);
        ASSERT_TRUE(clip.IsAlive());
        EXPECT_NEAR(clip->length(), sound.seconds, 1e-4f);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
        // The desktop's sound device plays the file itself.
        EXPECT_TRUE(std::filesystem::is_regular_file(clip->sourcePath()));
    }
}

TEST_F(DefaultContentTest, TheHubPlaysTheMusicLoopAndAPressPlaysItsEffect) {
    engine::SceneManager::LoadScene(std::string(kPreloaderScene));
    Frames(3);
    const Ref<AudioManager> hub = AudioManager::Instance();
    ASSERT_TRUE(hub.IsAlive());
    engine::RecordingAudioBackend& recording = engine::Audio::Recording();

    // The music player's source plays the loop on waking, at the music volume.
    const Ref<AudioPlayer> music = AudioManager::GetPlayer(SoundType::Music, true);
    ASSERT_TRUE(music.IsAlive());
    const engine::AudioVoiceState voice = recording.Voice(music->OverridedAudioSource().InstanceId());
    EXPECT_EQ(voice.clip, "music_loop");
    EXPECT_TRUE(voice.playing);
    EXPECT_TRUE(voice.loop);

    // A button wired to the effects player by name plays that effect once when pressed.
    const Ref<AudioPlayer> effectsPlayer = AudioManager::GetPlayer(SoundType::SFX, true);
    ASSERT_TRUE(effectsPlayer.IsAlive());
    const auto* effects = dynamic_cast<const AudioPlayerByList*>(effectsPlayer.TryGet());
    ASSERT_NE(effects, nullptr);
    for (const char* name : {"button_click", "scanner_beep", "coin", "receipt"})
        EXPECT_NE(effects->FindEntry(name), nullptr) << name;
    const Ref<engine::Button> button = engine::SceneObject::Create("Button")->AddComponent<engine::Button>();
    engine::PersistentCall call;
    call.target = effectsPlayer;
    call.methodName = "PlayOneShot";
    call.mode = engine::PersistentArgumentMode::Static;
    call.argument = engine::Value(std::string("button_click"));
    button->onClick().AddPersistentCall(call);
    recording.Clear();
    engine::BaseEventData submit;
    button->OnSubmit(submit);
    const std::vector<engine::AudioRecord> shots = recording.Records(engine::AudioCommand::PlayOneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "button_click");
    EXPECT_EQ(shots[0].source, effectsPlayer->OverridedAudioSource().InstanceId());
}

} // namespace
} // namespace Velmont::Stockvale::App
