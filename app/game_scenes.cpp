#include "app/game_scenes.h"

#include "engine/anim/anim_types.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/asset_types.h"
#include "engine/audio/audio_types.h"
#include "engine/input/input_types.h"
#include "engine/reflect/reflect_types.h"
#include "engine/render/render_types.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_types.h"
#include "engine/services/localization.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_scaler.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "game/core/config/game_settings.h"
#include "game/core/game_core_types.h"
#include "game/core/manager/game_manager.h"
#include "game/screens/screens_types.h"
#include "game/store_day/minigames/mini_game_templates.h"
#include "game/store_day/store_day_types.h"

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

void RegisterGameTypes(engine::TypeRegistry& registry) {
    engine::RegisterAnimTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAudioTypes(registry);
    engine::RegisterLocalizationTypes(registry);
    Kestrov::RegisterFoundationTypes(registry);
    RegisterGameCoreTypes(registry);
    RegisterStoreDayTypes(registry);
    // The screens' behaviours are cloned from templates (inventory cards, customers' overheads).
    RegisterScreensTypes(registry);
}

void RegisterProgramTypes(engine::TypeRegistry& registry) {
    engine::RegisterReflectTypes(registry);
    engine::RegisterSceneTypes(registry);
    engine::RegisterInputTypes(registry);
    engine::RegisterAssetTypes(registry);
    engine::RegisterRenderTypes(registry);
    RegisterGameTypes(registry);
}

void RegisterGameScenes() {
    // Before any settings load: the level database's random events name these templates.
    AddEventTemplates(engine::AssetStore::Main());
    engine::SceneManager::AddSceneBuilder(std::string(kPreloaderScene), &BuildPreloaderScene);
    engine::SceneManager::AddSceneBuilder(std::string(GameManager::kMainMenuScene), &BuildMainMenuScene);
    engine::SceneManager::AddSceneBuilder(std::string(GameManager::kGameplayScene), &BuildGameplayScene);
}

} // namespace Velmont::Stockvale::App
