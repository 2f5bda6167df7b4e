#include "app/game_scenes.h"

#include "engine/assets/asset_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/core/game_manager.h"
#include "game/core/game_settings.h"

#include <string>

namespace Velmont::Stockvale::App {

void AddGameManagerObject() {
    const engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Game Manager");
    const engine::Ref<GameManager> manager = object->AddComponent<GameManager>();
    // Loaded once and then kept by the store; a missing asset leaves the manager without settings,
    // whose answers are the documented fallbacks (the store logs why).
    manager->SetGameSettingsAsset(engine::AssetStore::Main().Load<GameSettings>(kGameSettingsKey));
}

void RegisterGameScenes() {
    engine::SceneManager::AddSceneBuilder(std::string(kPreloaderScene), &BuildPreloaderScene);
    engine::SceneManager::AddSceneBuilder(std::string(GameManager::kMainMenuScene), &BuildMainMenuScene);
    engine::SceneManager::AddSceneBuilder(std::string(GameManager::kGameplayScene), &BuildGameplayScene);
}

} // namespace Velmont::Stockvale::App
