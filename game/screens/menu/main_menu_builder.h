#pragma once
// The main menu of the default content, built as scene data would build it on a canvas of
// 1080 x 1920 pixels on a backdrop: the game's name, the player's coins and day, play, settings and
// inventory buttons, the offline income panel with its timer
// slider, text and claim button, the inventory screen and the settings panel, and the walkthrough
// overlay (a blocking image with a cut-out hole and a pointing hand) above them all.

#include "engine/scene/ref.h"
#include "game/screens/inventory/inventory_screen_builder.h"
#include "game/screens/panels/panels_builder.h"

namespace engine {
class Button;
class CutoutMask;
class Transform;
} // namespace engine

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

class MainMenuUI;
class ResourceDisplay;

struct MainMenu {
    engine::Ref<MainMenuUI> menu;
    engine::Ref<ResourceDisplay> coins;
    engine::Ref<ResourceDisplay> level;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> inventoryButton;
    engine::Ref<UIBase> offlinePanel;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<UIBase> tutorialPanel;
    engine::Ref<engine::CutoutMask> focusMask;
    InventoryScreen inventory;
    SettingsPanel settings;
};

inline constexpr const char* kInventoryTutorialGUID = "b1f0c4f2-6d0e-4c1b-9a55-3f1e6c7d2a90";

MainMenu BuildMainMenu(engine::Transform& canvas);

} // namespace Velmont::Stockvale
