#include "app/game_scenes.h"
#include "game/store_day/checkout_station.h"
#include "game/store_day/checkout_station_art.h"

namespace Velmont::Stockvale::App {

void BuildGameplayScene(engine::Scene scene) {
    (void)scene;
    AddGameManagerObject();
    AddCheckoutStationArt(BuildCheckoutStation());
}

} // namespace Velmont::Stockvale::App
