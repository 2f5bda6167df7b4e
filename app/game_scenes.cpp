#include "app/game_scenes.h"

#include "engine/assets/asset_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/core/config/game_settings.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/minigames/mini_game_templates.h"

#include <string>

namespace Velmont::Stockvale::App {

void AddGameManagerObject() {
    const engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Game Manager");
    const engine::Ref<GameManager> manager = object->AddComponent<GameManager>();
    // Loaded once and then kept by the store. A settings asset that cannot be loaded (a wrong content
    // folder, a broken file) is replaced by the defaults in code, with one warning: the player still
    // gets a game that loads and saves, not one that silently keeps nothing.
    manager->SetGameSettingsAsset(engine::AssetStore::Main().LoadConfigOrDefaults<GameSettings>(kGameSettingsKey));
}

void RegisterGameScenes() {
    // Before any settings load: the level database's random events name these templates.
    AddEventTemplates(engine::AssetStore::Main());
    engine::SceneManager::AddSceneBuilder(std::string(kPreloaderScene), &BuildPreloaderScene);
    engine::SceneManager::AddSceneBuilder(std::string(GameManager::kMainMenuScene), &BuildMainMenuScene);
    engine::SceneManager::AddSceneBuilder(std::string(GameManager::kGameplayScene), &BuildGameplayScene);
}

} // namespace Velmont::Stockvale::App
