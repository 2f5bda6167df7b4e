/*
 * Runs start-up as one routine in which the wait and the initialisation overlap, so the slower one
 * decides when the game starts: with a 6 second wait, 2 seconds of initialisation start it after
 * about 6, and 9 seconds after about 9.
 */
#include "game/core/manager/preloader.h"

#include "engine/reflect/type_builder.h"
#include "engine/ui/widgets/selectable.h"
#include "game/core/manager/game_manager.h"

#include <utility>

namespace Velmont::Stockvale {

Preloader::Preloader() = default;
Preloader::~Preloader() = default;

void Preloader::Reflect(engine::TypeBuilder<Preloader>& type) {
    type.Base<engine::Behaviour>()
        .Field("_waitTime", &Preloader::_waitTime)
        .Field("_sliderLoading", &Preloader::_sliderLoading);
}

void Preloader::SetSliderLoading(engine::Ref<engine::Selectable> slider) {
    _sliderLoading = std::move(slider);
}

void Preloader::Start() {
    StartRoutine(LoadingRoutine());
}

engine::Routine Preloader::LoadingRoutine() {
    // Not awaited, so the wait below begins at once.
    GameManager::Initialize(false).Forget();
    // NaN counts as 0 too.
    const float wait = _waitTime > 0.0f ? _waitTime : 0.0f;
    co_await engine::WaitSecondsRealtime{wait};
    while (!GameManager::IsInitialized())
        co_await engine::NextFrame{};
    GameManager::StartUp().Forget();
}

} // namespace Velmont::Stockvale
