#pragma once
// WinLoseUI: the end-of-day panel. Its buttons lead to the next day or home through the HUD (or the
// game manager without one); on every change of the level's state the home button follows whether
// the player may return to the menu, and half a real second later the stars are hidden (no star
// rating of a day exists).

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {
class Button;
class Transform;
} // namespace engine

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

class GameplayUI;

class WinLoseUI : public engine::Behaviour {
public:
    static constexpr float kStarsHideDelay = 0.5f;

    WinLoseUI();
    ~WinLoseUI() override;

    static void Reflect(engine::TypeBuilder<WinLoseUI>& type);

    const engine::Ref<GameplayUI>& GameplayUIParent() const noexcept { return _gameplayUIParent; }
    void SetGameplayUIParent(engine::Ref<GameplayUI> value) { _gameplayUIParent = std::move(value); }
    const engine::Ref<UIBase>& PanelInnerUI() const noexcept { return _panelInnerUI; }
    void SetPanelInnerUI(engine::Ref<UIBase> value) { _panelInnerUI = std::move(value); }
    const engine::Ref<engine::Button>& ButtonBackToHome() const noexcept { return _buttonBackToHome; }
    void SetButtonBackToHome(engine::Ref<engine::Button> value) { _buttonBackToHome = std::move(value); }
    std::vector<engine::Ref<engine::Transform>>& ListStars() noexcept { return _listStars; }

    void RestartOrNextGame();
    void BackHome();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStateChanged();

    engine::Ref<GameplayUI> _gameplayUIParent;
    engine::Ref<UIBase> _panelInnerUI;
    engine::Ref<engine::Button> _buttonBackToHome;
    std::vector<engine::Ref<engine::Transform>> _listStars;
    float _innerUIAppearsDelay = 2.0f;
    engine::Subscription _stateChanged;
};

} // namespace Velmont::Stockvale
