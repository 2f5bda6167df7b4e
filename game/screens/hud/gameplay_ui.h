#pragma once
// GameplayUI: the HUD laid over a store day in the scene "Gameplay". It starts the day once the
// game is ready (goal panel, the level's picture tutorial, then the level's start), shows the level
// label, the timer, the win, lose and finished panels and the warning while a random event runs,
// switches the camera between the checkout and the sort area, opens the cash register's change and
// card panels, and, when the player leaves a finished day, presents the goods the day unlocked
// before the next day starts or the game goes home.
//
// Fixed fault:
// - Opening a change panel again before a successful submit used to pile the cash register's
//   callbacks up, so one submit paid the change (or swiped the card) twice. Each opening now
//   replaces the callbacks the HUD registered before: one submit settles the payment in hand once.
//
// The customer cash it asks change for is the bill x 1.2, while the level prices a payment at the
// bill x 1.5; both are as designed (the panel is a change exercise of its own).

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/ref.h"
#include "game/core/common/goods_item.h"
#include "game/core/ui/string_with_localization.h"
#include "game/core/ui/ui_base.h"
#include "game/store_day/level/gameplay_hud_panels.h"
#include "game/store_day/level/store_day_screen_hooks.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Button;
class Image;
class RectTransform;
class Slider;
class TextGraphic;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

class CashierGameUI;
class InventoryUI;

class GameplayUI : public UIBase, public ICashierPanels, public IGameplayHudPanels {
public:
    // The single-precision 0.2 widened, as the customer's cash is computed.
    static constexpr double kCustomerCashShare = static_cast<double>(0.2f);

    GameplayUI();
    ~GameplayUI() override;

    static void Reflect(engine::TypeBuilder<GameplayUI>& type);

    // The first registered HUD.
    static engine::Ref<GameplayUI> Instance() { return UIBase::Find<GameplayUI>({}); }
    // The cash the customer hands over for a bill: bill + bill x 0.2, to cents (halves to even).
    static double CustomerCashFor(double bill);

    StringWithLocalization& LevelString() noexcept { return _levelStr; }
    StringWithLocalization& TutorialLevelString() noexcept { return _tutorialLevelStr; }
#define VELMONT_HUD_FIELD(Type, Name, field)                                                                           \
    const engine::Ref<Type>& Name() const noexcept {                                                                   \
        return field;                                                                                                  \
    }                                                                                                                  \
    void Set##Name(engine::Ref<Type> value) {                                                                          \
        field = std::move(value);                                                                                      \
    }
    VELMONT_HUD_FIELD(UIBase, WarningUI, _warningUI)
    VELMONT_HUD_FIELD(CashierGameUI, PanelBillCashier, _panelBillCashier)
    VELMONT_HUD_FIELD(CashierGameUI, PanelCardCashier, _panelCardCashier)
    VELMONT_HUD_FIELD(UIBase, InGameManagementUI, _inGameManagementUI)
    VELMONT_HUD_FIELD(engine::TextGraphic, TextLevel, _textLevel)
    VELMONT_HUD_FIELD(engine::RectTransform, TimerPanel, _timerPanel)
    VELMONT_HUD_FIELD(engine::Slider, SliderTimer, _sliderTimer)
    VELMONT_HUD_FIELD(engine::RectTransform, TimerArea, _timerArea)
    VELMONT_HUD_FIELD(UIBase, WinPanel, _winPanel)
    VELMONT_HUD_FIELD(UIBase, LosePanel, _losePanel)
    VELMONT_HUD_FIELD(UIBase, FinishedPanel, _finishedPanel)
    VELMONT_HUD_FIELD(UIBase, TutorialPanel, _tutorialPanel)
    VELMONT_HUD_FIELD(engine::Image, TutorialImage, _tutorialImage)
    VELMONT_HUD_FIELD(engine::Button, ButtonInGameStorage, _buttonInGameStorage)
    VELMONT_HUD_FIELD(engine::Transform, EmptyStorageIcon, _emptyStorageIcon)
    VELMONT_HUD_FIELD(Stockvale::InventoryUI, InventoryUI, _inventoryUI)
    VELMONT_HUD_FIELD(UIBase, RewardUI, _rewardUI)
    VELMONT_HUD_FIELD(engine::Image, ImageItemReward, _imageItemReward)
    VELMONT_HUD_FIELD(engine::TextGraphic, TextItemUnlock, _textItemUnlock)
    VELMONT_HUD_FIELD(UIBase, AvailableUI, _AvailableUI)
    VELMONT_HUD_FIELD(engine::Image, ImageAvailableItemReward, _imageAvailableItemReward)
    VELMONT_HUD_FIELD(engine::TextGraphic, TextAvailableItemUnlock, _textAvailableItemUnlock)
    VELMONT_HUD_FIELD(engine::Transform, PanelMoneyGoal, _panelMoneyGoal)
    VELMONT_HUD_FIELD(UIBase, GoalUI, _goalUI)
    VELMONT_HUD_FIELD(engine::Button, ButtonToGameplayArea, _buttonToGameplayArea)
    VELMONT_HUD_FIELD(engine::Button, ButtonToSortArea, _buttonToSortArea)
#undef VELMONT_HUD_FIELD
    std::int32_t TutorialIndex() const noexcept {
        return _tutorialIndex;
    }
    bool NextReward() const noexcept {
        return _nextReward;
    }
    void SetNextReward(bool value) noexcept {
        _nextReward = value;
    }
    bool ShownGoal() const noexcept {
        return _shownGoal;
    }
    void SetShownGoal(bool value) noexcept {
        _shownGoal = value;
    }

    void ShowBillCashier(std::function<void(bool)> onDone) override;
    void ShowCardCashier(std::function<void(bool)> onDone) override;
    bool IsBillCashierShown() const override;
    bool IsCardCashierShown() const override;
    bool IsInGameManagementShown() const override;

    void ShowSettings();
    void SwitchToGameplayArea();
    void SwitchToSortArea();
    void RestartOrNextGame();
    void BackHome();
    void TutorialClick() {
        ++_tutorialIndex;
    }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void ShowCashier(const engine::Ref<CashierGameUI>& panel, std::function<void(bool)> onDone);
    static engine::Routine StartUp(engine::Ref<GameplayUI> self);
    // Each goods on the card in turn, waiting for the continue press.
    static engine::Routine PresentCards(engine::Ref<GameplayUI> self, std::vector<GoodsItem> goods,
                                        engine::Ref<UIBase> card, engine::Ref<engine::TextGraphic> text,
                                        engine::Ref<engine::Image> image);
    static engine::Routine ShowUnlockAndDoNext(engine::Ref<GameplayUI> self, std::function<void()> action);

    StringWithLocalization _levelStr;
    StringWithLocalization _tutorialLevelStr;
    engine::Ref<UIBase> _warningUI;
    engine::Ref<CashierGameUI> _panelBillCashier;
    engine::Ref<CashierGameUI> _panelCardCashier;
    engine::Ref<UIBase> _inGameManagementUI;
    engine::Ref<engine::TextGraphic> _textLevel;
    engine::Ref<engine::RectTransform> _timerPanel;
    engine::Ref<engine::Slider> _sliderTimer;
    engine::Ref<engine::RectTransform> _timerArea;
    engine::Ref<UIBase> _winPanel;
    engine::Ref<UIBase> _losePanel;
    engine::Ref<UIBase> _finishedPanel;
    engine::Ref<UIBase> _tutorialPanel;
    engine::Ref<engine::Image> _tutorialImage;
    engine::Ref<engine::Button> _buttonInGameStorage;
    engine::Ref<engine::Transform> _emptyStorageIcon;
    engine::Ref<Stockvale::InventoryUI> _inventoryUI;
    engine::Ref<UIBase> _rewardUI;
    engine::Ref<engine::Image> _imageItemReward;
    engine::Ref<engine::TextGraphic> _textItemUnlock;
    engine::Ref<UIBase> _AvailableUI;
    engine::Ref<engine::Image> _imageAvailableItemReward;
    engine::Ref<engine::TextGraphic> _textAvailableItemUnlock;
    engine::Ref<engine::Transform> _panelMoneyGoal;
    engine::Ref<UIBase> _goalUI;
    engine::Ref<engine::Button> _buttonToGameplayArea;
    engine::Ref<engine::Button> _buttonToSortArea;
    std::int32_t _tutorialIndex = 0;
    bool _nextReward = false;
    bool _shownGoal = false;
};

} // namespace Velmont::Stockvale
