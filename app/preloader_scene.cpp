#include "app/game_scenes.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "game/core/audio/audio_manager.h"
#include "game/core/audio/audio_player.h"
#include "game/core/audio/audio_player_by_list.h"
#include "game/core/manager/preloader.h"
#include "game/screens/panels/panels_builder.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace Velmont::Stockvale::App {
namespace {

// A clip of content/sounds/; unset, without a warning, when the content has none (test content).
engine::Ref<engine::AudioClip> Sound(const std::string& name) {
    engine::AssetStore& store = engine::AssetStore::Main();
    const std::string key = "sounds/" + name + ".wav";
    std::error_code error;
    if (!std::filesystem::is_regular_file(store.ContentRoot() / key, error))
        return {};
    return store.Load<engine::AudioClip>(key);
}

// A standalone player of the hub on a child object of its own, with its source.
template <class Player>
engine::Ref<Player> AddHubPlayer(engine::SceneObject& hub, const std::string& name, SoundType type,
                                 engine::Ref<engine::AudioSource>& source) {
    const engine::Ref<engine::SceneObject> object = engine::SceneObject::Create(name);
    object->transform().SetParent(&hub.transform(), false);
    source = object->AddComponent<engine::AudioSource>();
    const engine::Ref<Player> player = object->AddComponent<Player>();
    player->SetSourceType(type);
    player->SetOverridedAudioSource(source);
    return player;
}

// The hub with its two standalone players: the music loop plays on awake for the whole run, and the
// effects player names the content's effects for the scenes' events.
void AddAudioHub() {
    const engine::Ref<engine::SceneObject> audio = engine::SceneObject::Create("Audio Manager");
    const engine::Ref<AudioManager> hub = audio->AddComponent<AudioManager>();

    engine::Ref<engine::AudioSource> musicSource;
    const engine::Ref<AudioPlayer> music = AddHubPlayer<AudioPlayer>(*audio, "Music", SoundType::Music, musicSource);
    musicSource->SetLoop(true);
    musicSource->SetClip(Sound("music_loop"));
    music->SetLoop(true);

    engine::Ref<engine::AudioSource> effectsSource;
    const engine::Ref<AudioPlayerByList> effects =
        AddHubPlayer<AudioPlayerByList>(*audio, "SFX", SoundType::SFX, effectsSource);
    effectsSource->SetPlayOnAwake(false);
    for (const char* name : {"button_click", "scanner_beep", "coin", "receipt"}) {
        const engine::Ref<engine::AudioClip> clip = Sound(name);
        if (!clip.IsAlive())
            continue;
        AudioPlayerByList::AudioWithName entry;
        entry.SetOneShot(true);
        entry.SetCrossFade(false);
        entry.ListSounds().push_back(clip);
        entry.SetName(name);
        effects->ListAudioClips().push_back(std::move(entry));
    }

    hub->SetMusicPlayer(music);
    hub->SetSFXPlayer(effects);
    // The hub lives for the whole run.
    engine::Object::DontDestroyOnLoad(audio);
}

} // namespace

void BuildPreloaderScene(engine::Scene scene) {
    (void)scene;
    engine::SceneObject::Create("Preloader")->AddComponent<Preloader>();
    AddGameManagerObject();
    AddAudioHub();
    BuildSplashScreen(AddScreenCanvas());
}

} // namespace Velmont::Stockvale::App
