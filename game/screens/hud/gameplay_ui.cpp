/*
 * Drives the screen of a store day: a per-frame update copies the level's state to the panels,
 * while coroutines handle the steps that wait for the player. Start launches StartUp, which calls
 * the level's StartGame only after the game is ready, the goal panel is dismissed and the tutorial
 * is closed. On leaving a day, ShowUnlockAndDoNext presents two rounds of goods cards and then
 * runs the action it was given; a lost day skips the cards. Buttons reach the coroutines through
 * the flags _shownGoal and _nextReward, polled once a frame. After a wait, a coroutine checks that
 * the HUD is still alive before touching it again.
 */
#include "game/screens/hud/gameplay_ui.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "foundation/text/string_utils.h"
#include "game/core/common/utils.h"
#include "game/core/config/level_reward.h"
#include "game/core/config/tutorial_info.h"
#include "game/core/manager/game_manager.h"
#include "game/screens/hud/cashier_game_ui.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/panels/settings_ui.h"
#include "game/screens/screen_elements.h"
#include "game/screens/tutorials/tutorial_ui_manager.h"
#include "game/store_day/drag/item_mover.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/station/item_receiver_cashier.h"

#include <algorithm>

namespace Velmont::Stockvale {

using namespace ScreenElements;

namespace {

// Finds the UIBase on the same scene object as the component, which is how a cashier panel held as
// a CashierGameUI gets shown or queried. A null component gives an empty Ref, which Show and Shown
// below accept.
engine::Ref<UIBase> PanelOf(const engine::Component* component) {
    return component != nullptr ? UIBase::Find(engine::Ref<engine::SceneObject>(&component->sceneObject()))
                                : engine::Ref<UIBase>();
}

// A panel that was never assigned or is already destroyed counts as not shown.
bool Shown(const engine::Ref<UIBase>& panel) {
    return panel.IsAlive() && panel->IsShown();
}

// Does nothing for a dead or unset panel, so callers can pass optional fields without checking
// them.
void Show(const engine::Ref<UIBase>& panel, bool shown) {
    if (panel.IsAlive())
        panel->SetIsShown(shown);
}

// Fills a reward card with the goods' name ("None" without a row) and picture.
void PresentGoods(const GoodsItem& goods, const engine::Ref<engine::TextGraphic>& text,
                  const engine::Ref<engine::Image>& image) {
    // The row can be null for goods that are not in the table, so each later use tests it.
    const GameManager::GoodsItemInfo* row = GameManager::GetGoodsItemAssetInfo(goods);
    const bool valid = row != nullptr && row->Item().IsValid();
    SetText(text, valid ? row->ItemName() : std::string("None"));
    // Name and picture are decided separately: a row whose item is invalid reads "None" but still
    // gives its sprite. Without a row the sprite is set to an empty Ref, so the picture of the
    // previous card does not stay.
    if (image.IsAlive())
        image->SetSprite(row != nullptr ? row->Sprite() : engine::Ref<engine::Sprite>());
}

} // namespace

// Defaulted here rather than in the header, where several of the types the Ref members point to
// are only forward declared.
GameplayUI::GameplayUI() = default;
GameplayUI::~GameplayUI() = default;

// The strings are written by hand next to the member pointers, so renaming a member does not
// rename its registered field or method. A new field has to be added here as well to be known to
// reflection.
void GameplayUI::Reflect(engine::TypeBuilder<GameplayUI>& type) {
    type.Base<UIBase>()
        .Field("_levelStr", &GameplayUI::_levelStr)
        .Field("_tutorialLevelStr", &GameplayUI::_tutorialLevelStr)
        .Field("_warningUI", &GameplayUI::_warningUI)
        .Field("_panelBillCashier", &GameplayUI::_panelBillCashier)
        .Field("_panelCardCashier", &GameplayUI::_panelCardCashier)
        .Field("_inGameManagementUI", &GameplayUI::_inGameManagementUI)
        .Field("_textLevel", &GameplayUI::_textLevel)
        .Field("_timerPanel", &GameplayUI::_timerPanel)
        .Field("_sliderTimer", &GameplayUI::_sliderTimer)
        .Field("_timerArea", &GameplayUI::_timerArea)
        .Field("_winPanel", &GameplayUI::_winPanel)
        .Field("_losePanel", &GameplayUI::_losePanel)
        .Field("_finishedPanel", &GameplayUI::_finishedPanel)
        .Field("_tutorialPanel", &GameplayUI::_tutorialPanel)
        .Field("_tutorialImage", &GameplayUI::_tutorialImage)
        .Field("_buttonInGameStorage", &GameplayUI::_buttonInGameStorage)
        .Field("_emptyStorageIcon", &GameplayUI::_emptyStorageIcon)
        .Field("_inventoryUI", &GameplayUI::_inventoryUI)
        .Field("_rewardUI", &GameplayUI::_rewardUI)
        .Field("_imageItemReward", &GameplayUI::_imageItemReward)
        .Field("_textItemUnlock", &GameplayUI::_textItemUnlock)
        .Field("_AvailableUI", &GameplayUI::_AvailableUI)
        .Field("_imageAvailableItemReward", &GameplayUI::_imageAvailableItemReward)
        .Field("_textAvailableItemUnlock", &GameplayUI::_textAvailableItemUnlock)
        .Field("_panelMoneyGoal", &GameplayUI::_panelMoneyGoal)
        .Field("_goalUI", &GameplayUI::_goalUI)
        .Field("_buttonToGameplayArea", &GameplayUI::_buttonToGameplayArea)
        .Field("_buttonToSortArea", &GameplayUI::_buttonToSortArea)
        .Field("_tutorialIndex", &GameplayUI::_tutorialIndex)
        .Field("_nextReward", &GameplayUI::_nextReward)
        .Field("_shownGoal", &GameplayUI::_shownGoal)
        .Method("SetNextReward", &GameplayUI::SetNextReward)
        .Method("SetShownGoal", &GameplayUI::SetShownGoal)
        .Method("ShowSettings", &GameplayUI::ShowSettings)
        .Method("SwitchToGameplayArea", &GameplayUI::SwitchToGameplayArea)
        .Method("SwitchToSortArea", &GameplayUI::SwitchToSortArea)
        .Method("RestartOrNextGame", &GameplayUI::RestartOrNextGame)
        .Method("BackHome", &GameplayUI::BackHome)
        .Method("TutorialClick", &GameplayUI::TutorialClick);
}

// The share is 0.2f widened to double, slightly above 0.2, and rounding to two decimals removes
// the excess. A bill of 3.35 gives 3.35 + 0.67 = 4.02, and a bill of 10 gives 12.
double GameplayUI::CustomerCashFor(double bill) {
    return Utils::RoundFraction(bill + bill * kCustomerCashShare, 2);
}

// The hook looks the HUD up each time it is called instead of capturing this one, so it keeps no
// pointer to a HUD that has since been destroyed.
void GameplayUI::OnEnable() {
    UIBase::OnEnable();
    StoreDayScreenHooks::SetCashierPanels([] { return engine::Ref<ICashierPanels>(GameplayUI::Instance()); });
}

// Shared opening path of the cash and the card panel. The panel is shown first; the amount and the
// callbacks are set only when both the panel and the cash register are alive.
void GameplayUI::ShowCashier(const engine::Ref<CashierGameUI>& panel, std::function<void(bool)> onDone) {
    Show(PanelOf(panel.TryGet()), true);
    const engine::Ref<ItemReceiver_Cashier> cashier = ItemReceiver_Cashier::CashierInstance();
    if (!panel.IsAlive() || !cashier.IsAlive())
        return;
    // The bill is read at the moment of opening, so the customer's cash belongs to the payment in
    // hand.
    panel->SetCustomerMoney(CustomerCashFor(cashier->CurrentBill()));
    // Must come before the two registrations below: clearing after them would drop the caller's
    // callback, and not clearing would leave those of an earlier opening in place.
    panel->ClearOneTimeOnDone();
    panel->AddOneTimeOnDone(std::move(onDone));
    // Registered after the caller's callback. Only a successful submit unlocks gameplay; after a
    // wrong one the lock stays as it is.
    panel->AddOneTimeOnDone([](bool ok) {
        if (!ok)
            return;
        if (const engine::Ref<ItemMover> mover = ItemMover::Instance())
            mover->SetLockGameplay(false);
    });
}

void GameplayUI::ShowBillCashier(std::function<void(bool)> onDone) {
    ShowCashier(_panelBillCashier, std::move(onDone));
}

void GameplayUI::ShowCardCashier(std::function<void(bool)> onDone) {
    ShowCashier(_panelCardCashier, std::move(onDone));
}

bool GameplayUI::IsBillCashierShown() const {
    return Shown(PanelOf(_panelBillCashier.TryGet()));
}

bool GameplayUI::IsCardCashierShown() const {
    return Shown(PanelOf(_panelCardCashier.TryGet()));
}

// This field is already a UIBase, so it needs no lookup through PanelOf.
bool GameplayUI::IsInGameManagementShown() const {
    return Shown(_inGameManagementUI);
}

void GameplayUI::ShowSettings() {
    if (const engine::Ref<SettingsUI> settings = SettingsUI::Instance())
        settings->SetIsShown(true);
}

void GameplayUI::SwitchToGameplayArea() {
    if (const engine::Ref<GameLevel> level = GameLevel::Instance())
        level->SetIsInPlayArea(true);
}

void GameplayUI::SwitchToSortArea() {
    if (const engine::Ref<GameLevel> level = GameLevel::Instance())
        level->SetIsInPlayArea(false);
}

// A lost day restarts at once, with nothing to unlock. In other cases, also when there is no
// level, the cards come first and the next game starts from the action passed on.
void GameplayUI::RestartOrNextGame() {
    const engine::Ref<GameLevel> level = GameLevel::Instance();
    if (level && level->IsLose()) {
        GameManager::RestartGame(true);
        return;
    }
    StartRoutine(ShowUnlockAndDoNext(engine::Ref<GameplayUI>(this), [] { GameManager::StartGame(true); }));
}

void GameplayUI::BackHome() {
    const engine::Ref<GameLevel> level = GameLevel::Instance();
    // A day that is lost or still in play stops at once. Only a finished one, or a missing level,
    // goes through the goods cards before the game stops.
    if (level && (level->IsLose() || !level->IsGameFinished())) {
        GameManager::StopGame();
        return;
    }
    StartRoutine(ShowUnlockAndDoNext(engine::Ref<GameplayUI>(this), [] { GameManager::StopGame(); }));
}

void GameplayUI::Start() {
    UIBase::Start();
    StartRoutine(StartUp(engine::Ref<GameplayUI>(this)));
    Show(_rewardUI, false);
    // The storage button and the timer area are decided once here. Update does not touch them, so
    // a later change of these mechanics would not show on this HUD.
    SetActive(_buttonInGameStorage, GameManager::HasRestockMechanics());
    SetActive(_timerArea, GameManager::HasStageTimer());
}

engine::Routine GameplayUI::StartUp(engine::Ref<GameplayUI> self) {
    // Waits are plain loops over NextFrame: gcc 12 destroys the temporaries of a co_await operand
    // twice, so `co_await engine::WaitUntil{[self] {...}}` would release the captured Ref twice.
    while (!GameManager::IsInitialized())
        co_await engine::NextFrame{};
    if (!self.IsAlive())
        co_return;
    // The goal panel appears only for a profit goal above zero. The wait ends when
    // SetShownGoal(true) is called; nothing in this class resets the flag by itself.
    if (self->_goalUI.IsAlive() && GameManager::CurrentProfitGoal() > 0.0) {
        self->_goalUI->SetIsShown(true);
        while (self.IsAlive() && !self->_shownGoal)
            co_await engine::NextFrame{};
        if (!self.IsAlive())
            co_return;
    }
    // Runs on both paths, so the panel is also hidden when there is no goal to show.
    Show(self->_goalUI, false);
    if (const engine::Ref<GameSettings> settings = GameManager::GlobalGameSettings()) {
        PlayerData& record = GameManager::GlobalPlayerData();
        // TutorialLevel counts from 0 while the rows count from 1: a stored level of 0 selects the
        // row with AtLevel 1. The first matching row wins.
        const std::int32_t atLevel = record.TutorialLevel() + 1;
        const auto& rows = settings->ListTutorials();
        const auto row =
            std::find_if(rows.begin(), rows.end(), [atLevel](const TutorialInfo& r) { return r.AtLevel() == atLevel; });
        if (row != rows.end()) {
            // Copied, so the text does not depend on the settings row while the tutorial is up.
            const std::string guid = row->GUID();
            std::vector<std::string>& seen = record.ListUnlockedTutorial();
            // The list only records what was seen and does not decide what is shown: a known GUID
            // is not added twice, yet its tutorial is shown again. An empty GUID is not recorded.
            if (!guid.empty() && std::find(seen.begin(), seen.end(), guid) == seen.end())
                seen.push_back(guid);
            TutorialUIManager::ShowTutorial(guid);
            co_await engine::NextFrame{};
            // Holds the day back until the tutorial is gone. From here on the coroutine no longer
            // reads self, so the loop tests only the tutorial.
            while (TutorialUIManager::IsShowingTutorial())
                co_await engine::NextFrame{};
        }
    }
    // Looked up only now, after all the waits, so the level that is started is the one present at
    // this moment.
    if (const engine::Ref<GameLevel> level = GameLevel::Instance())
        level->StartGame();
}

void GameplayUI::Update() {
    UIBase::Update();
    // Stands in when there is no level: the HUD then offers the switch to the sort area.
    bool inPlayArea = true;
    if (const engine::Ref<GameLevel> level = GameLevel::Instance()) {
        if (_sliderTimer.IsAlive()) {
            _sliderTimer->SetMinValue(0.0f);
            _sliderTimer->SetMaxValue(1.0f);
            const std::optional<float> perGame = level->TimePerGame();
            // The slider shows the share of the day as 0 to 1: a timer of 15 in a game of 60 gives
            // 0.25. A missing or zero length gives 0 and avoids a division by zero.
            _sliderTimer->SetValue(perGame && *perGame > 0.0f ? level->CurrentTimer() / *perGame : 0.0f);
        }
        // The label freezes once the game is finished. The record counts the finished day, so an
        // update after that would already show the next day's number.
        if (_textLevel.IsAlive() && !level->IsGameFinished()) {
            const PlayerData& record = GameManager::GlobalPlayerData();
            if (GameManager::IsInTutorialMap())
                _textLevel->SetText(Kestrov::CoreExtension::StringUtils::StringFormat(
                    _tutorialLevelStr.PollTextValue(), record.TutorialLevel(), GameManager::TutorialMapCount()));
            else
                _textLevel->SetText(Kestrov::CoreExtension::StringUtils::StringFormat(_levelStr.PollTextValue(),
                                                                                      record.FinalPlayerLevel() + 1));
        }
        // One state is compared with three values, so at most one of these panels is shown in a
        // frame.
        const GameState state = level->CurrentGameState();
        Show(_losePanel, state == GameState::Lose);
        Show(_winPanel, state == GameState::Win);
        Show(_finishedPanel, state == GameState::Finished);
        inPlayArea = level->IsInPlayArea();
    }
    Show(_warningUI, GameLevelEvent::Instance().IsAlive());
    SetActive(_panelMoneyGoal, GameManager::CurrentProfitGoal() > 0.0);
    // The two switches are opposites: only the one leading to the other area is active.
    SetActive(_buttonToGameplayArea, !inPlayArea);
    SetActive(_buttonToSortArea, inPlayArea);
    SetActive(_emptyStorageIcon, GameManager::GlobalPlayerData().ItemTypeHasStockCount() <= 0);
}

// Goods, panel, text and image are taken by value, so the coroutine owns its copies across the
// waits. An empty list ends it without showing the card.
engine::Routine GameplayUI::PresentCards(engine::Ref<GameplayUI> self, std::vector<GoodsItem> goods,
                                         engine::Ref<UIBase> card, engine::Ref<engine::TextGraphic> text,
                                         engine::Ref<engine::Image> image) {
    for (const GoodsItem& item : goods) {
        PresentGoods(item, text, image);
        Show(card, true);
        while (self.IsAlive() && !self->_nextReward)
            co_await engine::NextFrame{};
        if (!self.IsAlive())
            co_return;
        Show(card, false);
        // Uses up the press, so that one press moves on by exactly one card. Left set, it would
        // let the following cards pass unseen.
        self->_nextReward = false;
    }
}

engine::Routine GameplayUI::ShowUnlockAndDoNext(engine::Ref<GameplayUI> self, std::function<void()> action) {
    // Drops a press left over from before, which would otherwise skip the first card.
    self->_nextReward = false;
    const PlayerData& record = GameManager::GlobalPlayerData();
    const bool tutorialMap = GameManager::IsInTutorialMap();
    // The day just finished is already counted in the record, so this is the level reached and
    // needs no + 1.
    const std::int32_t level = tutorialMap ? record.TutorialLevel() : record.FinalPlayerLevel();
    const LevelReward* reward =
        tutorialMap ? GameManager::GetTutorialLevelReward(level) : GameManager::GetLevelReward(level);
    const std::vector<GoodsItem> unlocked =
        reward != nullptr ? reward->ListUnlockAndEquipItems() : std::vector<GoodsItem>();

    std::vector<GoodsItem> available;
    const engine::Ref<GameSettings> settings = GameManager::GlobalGameSettings();
    if (settings && settings->ItemRenderDatabase()) {
        // Second round: goods whose unlock level is exactly this one, in table order. Those in the
        // reward's list are left out because the first round shows them, and those the player has
        // already unlocked are not announced again.
        for (const GameManager::GoodsItemInfo& row : settings->ItemRenderDatabase()->ListGoodsItemDisplayInfo()) {
            if (row.LevelUnlock() != level)
                continue;
            if (std::find(unlocked.begin(), unlocked.end(), row.Item()) != unlocked.end() ||
                GameManager::IsItemUnlocked(row.Item()))
                continue;
            available.push_back(row.Item());
        }
    }
    // The reward cards run to their end before the available goods start, since both rounds wait
    // on the same _nextReward flag.
    co_await PresentCards(self, unlocked, self->_rewardUI, self->_textItemUnlock, self->_imageItemReward);
    if (!self.IsAlive())
        co_return;
    co_await PresentCards(self, available, self->_AvailableUI, self->_textAvailableItemUnlock,
                          self->_imageAvailableItemReward);
    if (!self.IsAlive())
        co_return;
    // Reached only if the HUD outlived both rounds; otherwise the next game or the stop does not
    // happen from here.
    if (action)
        action();
    co_await engine::NextFrame{};
}

} // namespace Velmont::Stockvale
