/*
 * Routes the end panel's two buttons and reacts to level state changes while the panel is enabled.
 * OnEnable stores a subscription that OnDisable replaces, and each change in between updates the
 * home button and starts a delayed routine that switches the stars off.
 */
#include "game/screens/panels/win_lose_ui.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/widgets/button.h"
#include "foundation/routines/routine_utils.h"
#include "game/core/manager/game_level_hooks.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/screen_elements.h"

namespace Velmont::Stockvale {

WinLoseUI::WinLoseUI() = default;
WinLoseUI::~WinLoseUI() = default;

void WinLoseUI::Reflect(engine::TypeBuilder<WinLoseUI>& type) {
    type.Base<engine::Behaviour>()
        .Field("_gameplayUIParent", &WinLoseUI::_gameplayUIParent)
        .Field("_panelInnerUI", &WinLoseUI::_panelInnerUI)
        .Field("_buttonBackToHome", &WinLoseUI::_buttonBackToHome)
        .Field("_listStars", &WinLoseUI::_listStars)
        .Field("_innerUIAppearsDelay", &WinLoseUI::_innerUIAppearsDelay)
        .Method("RestartOrNextGame", &WinLoseUI::RestartOrNextGame)
        .Method("BackHome", &WinLoseUI::BackHome);
}

void WinLoseUI::RestartOrNextGame() {
    if (_gameplayUIParent.IsAlive())
        _gameplayUIParent->RestartOrNextGame();
    else
        GameManager::StartGame(true);
}

void WinLoseUI::BackHome() {
    if (_gameplayUIParent.IsAlive())
        _gameplayUIParent->BackHome();
    else
        GameManager::StopGame();
}

void WinLoseUI::OnEnable() {
    const engine::Ref<WinLoseUI> self(this);
    // The handler ignores the level and both states it is given, so every transition is treated
    // alike. The captured reference is checked before use because it may outlive the panel.
    _stateChanged = GameLevelHooks::OnGameStateChanged.Subscribe([self](engine::Ref<IGameLevel>, GameState, GameState) {
        if (self.IsAlive())
            self->OnStateChanged();
    });
}

void WinLoseUI::OnDisable() {
    _stateChanged = engine::Subscription();
}

void WinLoseUI::OnStateChanged() {
    ScreenElements::SetActive(_buttonBackToHome, GameManager::CanReturnToMainMenu());
    const engine::Ref<WinLoseUI> self(this);
    // The delay runs on real time, so it also passes while the time scale is 0. Each state change
    // starts its own routine; two changes within half a second hide the stars twice, with the same
    // result.
    StartRoutine(Kestrov::EngineExtension::RoutineUtils::DelaySecondsRealtime(kStarsHideDelay, [self] {
        // The panel can be destroyed during the wait, so it is checked again before its star list
        // is read.
        if (!self.IsAlive())
            return;
        for (const engine::Ref<engine::Transform>& star : self->_listStars)
            ScreenElements::SetActive(star, false);
    }));
}

} // namespace Velmont::Stockvale
