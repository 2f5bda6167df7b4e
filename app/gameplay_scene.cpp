#include "app/game_scenes.h"
#include "game/store_day/checkout_station.h"
#include "game/store_day/store_day_level.h"

namespace Velmont::Stockvale::App {

void BuildGameplayScene(engine::Scene scene) {
    (void)scene;
    AddGameManagerObject();
    BuildStoreDayLevel(BuildCheckoutStation());
}

} // namespace Velmont::Stockvale::App
