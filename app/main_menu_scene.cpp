/*
 * Builds the main menu scene: a game manager object, then a screen canvas whose column holds the
 * menu and loading panel.
 */
#include "app/game_scenes.h"
#include "engine/scene/transform.h"
#include "game/screens/menu/main_menu_builder.h"
#include "game/screens/panels/panels_builder.h"

namespace Velmont::Stockvale::App {

void BuildMainMenuScene(engine::Scene scene) {
    (void)scene;
    AddGameManagerObject();
    engine::Transform& column = AddScreenCanvas();
    BuildMainMenu(column);
    BuildLoadingPanel(column);
}

} // namespace Velmont::Stockvale::App
