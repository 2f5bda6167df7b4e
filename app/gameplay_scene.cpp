#include "app/game_scenes.h"
#include "game/store_day/checkout_station.h"
#include "game/store_day/store_day_level.h"
#include "game/store_day/checkout_station_art.h"

namespace Velmont::Stockvale::App {

void BuildGameplayScene(engine::Scene scene) {
    (void)scene;
    AddGameManagerObject();
    const CheckoutStation station = BuildCheckoutStation();
    BuildStoreDayLevel(station);
    AddCheckoutStationArt(station);
}

} // namespace Velmont::Stockvale::App
