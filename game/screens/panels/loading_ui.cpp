/*
 * Polls the game manager once a frame, mirrors its loading state onto the panel and moves the bar
 * towards the reported progress.
 */
#include "game/screens/panels/loading_ui.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/widgets/slider.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"

#include <cmath>

namespace Velmont::Stockvale {

LoadingUI::LoadingUI() = default;
LoadingUI::~LoadingUI() = default;

void LoadingUI::Reflect(engine::TypeBuilder<LoadingUI>& type) {
    type.Base<engine::Behaviour>()
        .Field("_uiController", &LoadingUI::_uiController)
        .Field("_sliderProgress", &LoadingUI::_sliderProgress);
}

void LoadingUI::Update() {
    if (_uiController.IsAlive())
        _uiController->SetIsShown(GameManager::IsLoadingScene());
    if (!_sliderProgress.IsAlive())
        return;
    _sliderProgress->SetMinValue(0.0f);
    _sliderProgress->SetMaxValue(1.0f);
    const float progress = GameManager::LoadingProgress();
    float value = _sliderProgress->value();
    // A bar left full by an earlier load drops back here, so it never shows more than has been
    // loaded.
    if (value > progress)
        value = progress;
    // Unscaled time keeps the bar moving when game time is paused. A frame of 0.02 s gives a step
    // of 0.06, and a smaller gap is closed exactly.
    const float step = kProgressSpeed * engine::Time::unscaledDeltaTime();
    value = std::abs(progress - value) <= step ? progress : value + (progress > value ? step : -step);
    _sliderProgress->SetValue(value);
}

} // namespace Velmont::Stockvale
