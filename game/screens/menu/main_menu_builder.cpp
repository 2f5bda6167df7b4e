#include "game/screens/menu/main_menu_builder.h"

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/cutout_mask.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/menu/main_menu_ui.h"
#include "game/screens/screen_builder.h"

namespace Velmont::Stockvale {

using engine::Rect;
using engine::Ref;
using engine::SceneObject;
using namespace ScreenBuilder;

MainMenu BuildMainMenu(engine::Transform& canvas) {
    MainMenu built;
    const Ref<SceneObject> root = Fill(canvas, "Main Menu");
    built.menu = root->AddComponent<MainMenuUI>();
    built.menu->SetInventoryTutorialGUID(kInventoryTutorialGUID);
    engine::Transform& at = root->transform();
    built.playButton = Button(at, "Play", Rect(340, 300, 400, 160), built.menu, "RestartOrNextGame");
    built.settingsButton = Button(at, "Settings", Rect(930, 1770, 150, 150), built.menu, "ShowSettings");

    const Ref<SceneObject> offline = Area(at, "Offline Income", Rect(140, 700, 800, 600), true);
    built.offlinePanel = Panel(offline, false);
    built.menu->SetOfflineIncomeUI(built.offlinePanel);
    built.menu->SetOfflineRewardTimerSlider(Slider(offline->transform(), "Timer", Rect(100, 350, 600, 60)));
    built.menu->SetOfflineRewardTimer(Text(offline->transform(), "TimerText", Rect(100, 430, 600, 80)));
    built.claimButton = Button(offline->transform(), "Claim", Rect(250, 80, 300, 140), built.menu, "ClaimOfflineData");
    // The claim closes the panel.
    built.claimButton->onClick().AddPersistentCall(Call(built.offlinePanel, "SetIsShown", engine::Value(false)));

    built.inventory = BuildInventoryScreen(canvas, false);
    built.menu->SetInventoryUI(built.inventory.screen);
    built.inventoryButton =
        Button(at, "Inventory", Rect(340, 100, 400, 160), built.inventory.panel, "SetIsShown", engine::Value(true));
    built.menu->SetButtonInventory(built.inventoryButton->GetComponent<engine::RectTransform>());

    built.settings = BuildSettingsPanel(canvas);

    const Ref<SceneObject> overlay = Fill(canvas, "Tutorial Overlay", true);
    built.tutorialPanel = Panel(overlay, false);
    built.menu->SetTutorialUI(built.tutorialPanel);
    const Ref<SceneObject> hole = Area(overlay->transform(), "Focus", Rect(0, 0, 100, 100));
    built.focusMask = hole->AddComponent<engine::CutoutMask>();
    built.menu->SetFocusMaskObject(built.focusMask);
    overlay->AddComponent<engine::CutoutRaycastFilter>()->SetTargetCutout(built.focusMask);
    const Ref<SceneObject> hand = Area(hole->transform(), "Hand", Rect(0, 0, 120, 120), true);
    hand->GetComponent<engine::Image>()->SetRaycastTarget(false);
    built.menu->SetHandObject(Ref<engine::Transform>(&hand->transform()));
    return built;
}

} // namespace Velmont::Stockvale
