#include "app/game_scenes.h"
#include "game/store_day/checkout_station.h"

namespace Velmont::Stockvale::App {

void BuildGameplayScene(engine::Scene scene) {
    (void)scene;
    AddGameManagerObject();
    BuildCheckoutStation();
}

} // namespace Velmont::Stockvale::App
