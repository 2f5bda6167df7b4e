#include "app/game_scenes.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/graphic_raycaster.h"
#include "game/screens/menu/main_menu_builder.h"
#include "game/screens/panels/panels_builder.h"

namespace Velmont::Stockvale::App {

void BuildMainMenuScene(engine::Scene scene) {
    (void)scene;
    AddGameManagerObject();
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    const engine::Ref<engine::SceneObject> canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    BuildMainMenu(canvas->transform());
    BuildLoadingPanel(canvas->transform());
}

} // namespace Velmont::Stockvale::App
