/*
 * Builds the menu from the back to the front: backdrop and buttons, the offline panel, the
 * inventory screen, the settings and last the walkthrough overlay, which has to cover the others.
 * Buttons are tied to their targets by method name, and the parts that MainMenuUI works with at
 * run time are handed to it through setters. The returned struct gives callers direct access to
 * the same objects.
 */
#include "game/screens/menu/main_menu_builder.h"

#include "engine/assets/sprite.h"
#include "engine/math/color.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/cutout_mask.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "game/core/common/game_enums.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/game_data_display.h"
#include "game/screens/menu/main_menu_ui.h"
#include "game/screens/screen_builder.h"

namespace Velmont::Stockvale {

using engine::Rect;
using engine::Ref;
using engine::SceneObject;
using namespace ScreenBuilder;

namespace {

// A saved resource of the player as a line of text, `format` around its value.
Ref<ResourceDisplay> Resource(engine::Transform& parent, const std::string& name, const Rect& pixels,
                              PlayerDataResources label, const std::string& format) {
    const Ref<ResourceDisplay> display = ValueLine<ResourceDisplay>(parent, name, pixels, format);
    display->SetLabel(label);
    return display;
}

} // namespace

MainMenu BuildMainMenu(engine::Transform& canvas) {
    MainMenu built;
    const Ref<SceneObject> root = Backdrop(canvas, "Main Menu");
    built.menu = root->AddComponent<MainMenuUI>();
    built.menu->SetInventoryTutorialGUID(kInventoryTutorialGUID);
    engine::Transform& at = root->transform();
    // Rectangles are x, y, width and height in pixels of the parent. The title is centred on the
    // 1080 wide canvas: 90 + 900 + 90.
    Text(at, "Title", Rect(90, 1450, 900, 200))->SetText("Tillstorm");
    built.coins = Resource(at, "Coins", Rect(0, 1770, 450, 120), PlayerDataResources::Coin, "Coins {0}");
    built.level = Resource(at, "Day", Rect(90, 1300, 900, 120), PlayerDataResources::CurrentLevel, "Day {0}");
    // The name must match a method registered in MainMenuUI::Reflect, so renaming one there means
    // changing it here too.
    built.playButton = Button(at, "Play", Rect(340, 300, 400, 160), built.menu, "RestartOrNextGame");
    Label(built.playButton, "Play");
    built.settingsButton = Button(at, "Settings", Rect(930, 1770, 150, 150), built.menu, "ShowSettings");
    Label(built.settingsButton, "...");

    const Ref<SceneObject> offline = Area(at, "Offline Income", Rect(140, 700, 800, 600), true);
    // MainMenuUI::StartUp shows this panel when there is profit to claim.
    built.offlinePanel = Panel(offline, false);
    built.menu->SetOfflineIncomeUI(built.offlinePanel);
    // Measured within the panel of 800 pixels: 100 + 600 + 100.
    built.menu->SetOfflineRewardTimerSlider(Slider(offline->transform(), "Timer", Rect(100, 350, 600, 60)));
    built.menu->SetOfflineRewardTimer(Text(offline->transform(), "TimerText", Rect(100, 430, 600, 80)));
    Text(offline->transform(), "Title", Rect(0, 480, 800, 100))->SetText("Offline income");
    built.claimButton = Button(offline->transform(), "Claim", Rect(250, 80, 300, 140), built.menu, "ClaimOfflineData");
    Label(built.claimButton, "Claim");
    // The claim closes the panel.
    built.claimButton->onClick().AddPersistentCall(Call(built.offlinePanel, "SetIsShown", engine::Value(false)));

    // Has to come before the inventory button, whose call needs the screen's panel as its target.
    built.inventory = BuildInventoryScreen(canvas, false);
    built.menu->SetInventoryUI(built.inventory.screen);
    built.inventoryButton =
        Button(at, "Inventory", Rect(340, 100, 400, 160), built.inventory.panel, "SetIsShown", engine::Value(true));
    // The walkthrough's first goal. Without it MainMenuUI does not start the walkthrough at all.
    built.menu->SetButtonInventory(built.inventoryButton->GetComponent<engine::RectTransform>());
    Label(built.inventoryButton, "Shop");

    built.settings = BuildSettingsPanel(canvas);

    const Ref<SceneObject> overlay = Fill(canvas, "Tutorial Overlay", true);
    built.tutorialPanel = Panel(overlay, false);
    // Dims the menu around the hole, which shows the highlighted control as it is.
    overlay->GetComponent<engine::Image>()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    built.menu->SetTutorialUI(built.tutorialPanel);
    // The size is only a start; MainMenuUI fits the hole to each control in turn.
    const Ref<SceneObject> hole = Area(overlay->transform(), "Focus", Rect(0, 0, 100, 100));
    built.focusMask = hole->AddComponent<engine::CutoutMask>();
    built.menu->SetFocusMaskObject(built.focusMask);
    // Uses the same mask that the walkthrough moves, so the place where taps get through moves
    // with the hole. The walkthrough waits for such taps.
    overlay->AddComponent<engine::CutoutRaycastFilter>()->SetTargetCutout(built.focusMask);
    const Ref<SceneObject> hand = Area(hole->transform(), "Hand", Rect(0, 0, 120, 120), true);
    // The hand lies over the highlighted control and would otherwise catch the taps meant for it.
    hand->GetComponent<engine::Image>()->SetRaycastTarget(false);
    if (const Ref<engine::Sprite> art = Art("hand"))
        hand->GetComponent<engine::Image>()->SetSprite(art);
    // As a child of the hole the hand travels with it; the menu only has to turn it.
    built.menu->SetHandObject(Ref<engine::Transform>(&hand->transform()));
    return built;
}

} // namespace Velmont::Stockvale
