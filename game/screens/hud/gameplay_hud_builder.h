#pragma once
// The HUD of the default content's "Gameplay" scene, built as scene data would build it on a canvas
// of 1080 x 1920 pixels: the level label and the timer at the top, the settings and storage buttons,
// the area switches, the warning, goal, win, lose and finished panels (the finished panel carries
// the end-of-day panel's next and home buttons), the two reward cards with their continue buttons,
// the cash change panel (denomination buttons from 0.01 to 20, undo, clear, submit) and the card
// panel (a keypad of 0-9, "." and delete, submit); a successful submit hides its panel. Beside the
// HUD: the picture-tutorial manager, the in-level inventory screen and the settings panel.

#include "engine/scene/ref.h"
#include "game/screens/inventory/inventory_screen_builder.h"
#include "game/screens/panels/panels_builder.h"

#include <map>
#include <string>

namespace engine {
class Button;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

class CashierGameUI;
class GameplayUI;
class TutorialUIManager;
class WinLoseUI;

struct GameplayHud {
    engine::Ref<GameplayUI> hud;
    engine::Ref<WinLoseUI> winLose;
    engine::Ref<TutorialUIManager> tutorials;
    engine::Ref<engine::Button> nextDayButton;
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> goalCloseButton;
    engine::Ref<engine::Button> rewardContinueButton;
    engine::Ref<engine::Button> availableContinueButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> storageButton;
    engine::Ref<engine::Button> billSubmitButton;
    engine::Ref<engine::Button> cardSubmitButton;
    engine::Ref<engine::Button> tutorialCloseButton;
    // The cash panel's denomination buttons by value text ("0.01" ... "20"), the card keypad's keys
    // by the text they send ("0" ... "9", ".") and "delete".
    std::map<std::string, engine::Ref<engine::Button>> denominations;
    std::map<std::string, engine::Ref<engine::Button>> keys;
    InventoryScreen inventory;
    SettingsPanel settings;
};

// The change panel (cash or card) under `parent`.
engine::Ref<CashierGameUI> BuildCashierPanel(engine::Transform& parent, bool card, GameplayHud& built);
GameplayHud BuildGameplayHud(engine::Transform& canvas);

} // namespace Velmont::Stockvale
