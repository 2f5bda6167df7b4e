/*
 * Assembles the settings, loading and splash screens from shared helpers and connects them.
 * Settings controls are bound to the SettingsUI component by method name, given as a string, so
 * renaming such a method means changing the string here too. Rectangles are x, y, width and
 * height, measured from the bottom left of the parent.
 */
#include "game/screens/panels/panels_builder.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/toggle.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/panels/loading_ui.h"
#include "game/screens/panels/settings_ui.h"
#include "game/screens/screen_builder.h"

namespace Velmont::Stockvale {

using engine::Rect;
using namespace ScreenBuilder;

SettingsPanel BuildSettingsPanel(engine::Transform& canvas) {
    SettingsPanel built;
    engine::Ref<engine::SceneObject> root = Fill(canvas, "Settings", true);
    engine::Transform& at = root->transform();
    // The component is added before the controls because they take it as their call target.
    built.settings = root->AddComponent<SettingsUI>();
    built.settings->SetUIController(Panel(root, false));
    const engine::Ref<engine::Object> target = built.settings;
    Text(at, "Title", Rect(140, 1550, 800, 140))->SetText("Settings");
    built.settings->SetToggleMusic(Toggle(at, "Music", Rect(390, 1300, 300, 100), target, "SetMusicVolume"));
    built.settings->SetToggleSFX(Toggle(at, "SFX", Rect(390, 1150, 300, 100), target, "SetAudioVolume"));
    built.settings->SetToggleVibration(Toggle(at, "Vibration", Rect(390, 1000, 300, 100), target, "SetVibration"));
    Text(at, "MusicLabel", Rect(40, 1300, 330, 100))->SetText("Music");
    Text(at, "SFXLabel", Rect(40, 1150, 330, 100))->SetText("Sounds");
    Text(at, "VibrationLabel", Rect(40, 1000, 330, 100))->SetText("Vibration");
    built.settings->SetTextVersion(Text(at, "Version", Rect(0, 40, 540, 60)));
    built.settings->SetTextID(Text(at, "ID", Rect(540, 40, 540, 60)));
    // Give up and restart sit under one area, so switching that area off hides both. Their
    // rectangles are relative to it: y = 250 inside an area at y = 500 lands at 750 on the canvas.
    engine::Ref<engine::SceneObject> goBack = Area(at, "GoBack", Rect(240, 500, 600, 400));
    built.settings->SetGoBackPanel(engine::Ref<engine::Transform>(&goBack->transform()));
    built.giveUpButton = Button(goBack->transform(), "GiveUp", Rect(0, 250, 600, 120), target, "GiveUpGame");
    Label(built.giveUpButton, "Give up the day");
    built.restartButton = Button(goBack->transform(), "Restart", Rect(0, 50, 600, 120), target, "RestartGame");
    Label(built.restartButton, "Restart the day");
    // Home calls the same method as the give up button but stays outside the area, so it can be
    // shown or hidden separately.
    const engine::Ref<engine::Button> home = Button(at, "Home", Rect(390, 300, 300, 120), target, "GiveUpGame");
    Label(home, "Home");
    built.settings->SetButtonHome(home);
    // The button passes a fixed false, so a press can close the panel but never open it.
    built.closeButton = Button(at, "Close", Rect(930, 1770, 150, 150), target, "SetIsShown", engine::Value(false));
    Label(built.closeButton, "X");
    return built;
}

engine::Ref<LoadingUI> BuildLoadingPanel(engine::Transform& canvas) {
    engine::Ref<engine::SceneObject> root = Fill(canvas, "Loading", true);
    engine::Ref<LoadingUI> loading = root->AddComponent<LoadingUI>();
    // LoadingUI sits on the object whose panel it controls. The panel starts hidden and is shown
    // from LoadingUI's own Update.
    loading->SetUIController(Panel(root, false));
    loading->SetSliderProgress(Slider(root->transform(), "Progress", Rect(140, 200, 800, 60)));
    Text(root->transform(), "Title", Rect(140, 300, 800, 100))->SetText("Loading...");
    return loading;
}

// Nothing is returned because the splash has no control to wire or update.
void BuildSplashScreen(engine::Transform& canvas) {
    engine::Transform& at = Backdrop(canvas, "Splash")->transform();
    Text(at, "Title", Rect(90, 1100, 900, 200))->SetText("Tillstorm");
    Text(at, "Loading", Rect(140, 300, 800, 100))->SetText("Loading...");
}

} // namespace Velmont::Stockvale
