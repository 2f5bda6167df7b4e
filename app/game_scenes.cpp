#include "app/game_scenes.h"

#include "engine/assets/asset_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "game/core/config/game_settings.h"
#include "game/core/manager/game_manager.h"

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

engine::Transform& AddScreenCanvas() {
    const engine::Vector2 layoutSize{1080.0f, 1920.0f};
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    const engine::Ref<engine::SceneObject> canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    // The window's height holds the portrait layout, and a column of that shape in the middle
    // carries the screens, whatever the window's width.
    const engine::Ref<engine::CanvasScaler> scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(layoutSize);
    scaler->SetMatchWidthOrHeight(1.0f);
    const engine::Ref<engine::SceneObject> column = engine::SceneObject::Create("Screens", canvas->transform());
    const engine::Ref<engine::RectTransform> columnRect = column->AddComponent<engine::RectTransform>();
    columnRect->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
    columnRect->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
    columnRect->SetSizeDelta(layoutSize);
    return column->transform();
}

void RegisterGameScenes() {
    engine::SceneManager::AddSceneBuilder(std::string(kPreloaderScene), &BuildPreloaderScene);
    engine::SceneManager::AddSceneBuilder(std::string(GameManager::kMainMenuScene), &BuildMainMenuScene);
    engine::SceneManager::AddSceneBuilder(std::string(GameManager::kGameplayScene), &BuildGameplayScene);
}

} // namespace Velmont::Stockvale::App
