#include "app/game_scenes.h"

namespace Velmont::Stockvale::App {

void BuildMainMenuScene(engine::Scene scene) {
    (void)scene;
    AddGameManagerObject();
}

} // namespace Velmont::Stockvale::App
