#include "app/game_scenes.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "game/core/audio/audio_manager.h"
#include "game/core/manager/preloader.h"
#include "game/screens/panels/panels_builder.h"

namespace Velmont::Stockvale::App {

void BuildPreloaderScene(engine::Scene scene) {
    (void)scene;
    engine::SceneObject::Create("Preloader")->AddComponent<Preloader>();
    AddGameManagerObject();
    // The audio hub lives for the whole run.
    const engine::Ref<engine::SceneObject> audio = engine::SceneObject::Create("Audio Manager");
    audio->AddComponent<AudioManager>();
    engine::Object::DontDestroyOnLoad(audio);
    BuildSplashScreen(AddScreenCanvas());
}

} // namespace Velmont::Stockvale::App
