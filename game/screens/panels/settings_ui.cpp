/*
 * Connects the panel's widgets with the global settings data and the game manager. Volume and
 * vibration changes are written to the settings and saved in the same call, so there is no
 * separate apply step. The two volume toggles are brought back in line with the settings in Start
 * and at each opening. Visibility lives in the UI controller, and without a live one the panel
 * counts as hidden. Pausing happens in SetIsShown, while resuming is left to Update, which looks
 * at the panel and the level again on every call.
 */
#include "game/screens/panels/settings_ui.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/services/application.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/toggle.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/screen_elements.h"
#include "game/store_day/level/game_level.h"

namespace Velmont::Stockvale {

SettingsUI::SettingsUI() = default;
SettingsUI::~SettingsUI() = default;

// Scene events find these methods by their registered text, so renaming one here breaks calls that
// use the old name. The casts pick one overload each, which registers both the bool and the float
// form under the same name.
void SettingsUI::Reflect(engine::TypeBuilder<SettingsUI>& type) {
    type.Base<engine::Behaviour>()
        .Field("_uiController", &SettingsUI::_uiController)
        .Field("_toggleMusic", &SettingsUI::_toggleMusic)
        .Field("_toggleSFX", &SettingsUI::_toggleSFX)
        .Field("_toggleVibration", &SettingsUI::_toggleVibration)
        .Field("_textVersion", &SettingsUI::_textVersion)
        .Field("_textID", &SettingsUI::_textID)
        .Field("_buttonHome", &SettingsUI::_buttonHome)
        .Field("_goBackPanel", &SettingsUI::_goBackPanel)
        .Method("SetIsShown", &SettingsUI::SetIsShown)
        .Method("SyncVolume", &SettingsUI::SyncVolume)
        .Method("SetMusicVolume", static_cast<void (SettingsUI::*)(bool)>(&SettingsUI::SetMusicVolume))
        .Method("SetMusicVolume", static_cast<void (SettingsUI::*)(float)>(&SettingsUI::SetMusicVolume))
        .Method("SetAudioVolume", static_cast<void (SettingsUI::*)(bool)>(&SettingsUI::SetAudioVolume))
        .Method("SetAudioVolume", static_cast<void (SettingsUI::*)(float)>(&SettingsUI::SetAudioVolume))
        .Method("SetVibration", &SettingsUI::SetVibration)
        .Method("GiveUpGame", &SettingsUI::GiveUpGame)
        .Method("RestartGame", &SettingsUI::RestartGame)
        .Method("OpenURL", &SettingsUI::OpenURL)
        .Method("ShowChooseLanguage", &SettingsUI::ShowChooseLanguage)
        .Property("IsShown", &SettingsUI::IsShown, &SettingsUI::SetIsShown);
}

void SettingsUI::OnEnableEvent() {
    // The lambda looks the instance up at each call instead of capturing this panel, so the hook
    // keeps no reference of its own to it.
    GameManagerHooks::SetSettingsPanel([] { return engine::Ref<ISettingsPanel>(SettingsUI::Instance()); });
}

bool SettingsUI::IsShown() const {
    return _uiController.IsAlive() && _uiController->IsShown();
}

void SettingsUI::SetIsShown(bool value) {
    // Asking for the state the panel already has ends here, so a second show neither syncs the
    // toggles nor pauses the level again.
    if (!_uiController.IsAlive() || _uiController->IsShown() == value)
        return;
    _uiController->SetIsShown(value);
    if (!value)
        return;
    SyncVolume();
    if (const engine::Ref<GameLevel> level = GameLevel::Instance())
        level->PauseGame();
}

void SettingsUI::SyncVolume() {
    const SettingsData& settings = GameManager::GlobalSettingsData();
    // Any volume above zero shows as on: 0.3 gives on, 0 gives off. The bool setters write 1 or 0,
    // so switching off and on again ends at 1, not at the earlier 0.3.
    if (_toggleMusic.IsAlive())
        _toggleMusic->SetIsOn(settings.MusicVolume() > 0.0f);
    if (_toggleSFX.IsAlive())
        _toggleSFX->SetIsOn(settings.SFXVolume() > 0.0f);
}

void SettingsUI::SetMusicVolume(float volume) {
    GameManager::GlobalSettingsData().SetMusicVolume(volume);
    GameManager::SaveSettings();
}

void SettingsUI::SetAudioVolume(float volume) {
    GameManager::GlobalSettingsData().SetSFXVolume(volume);
    GameManager::SaveSettings();
}

void SettingsUI::SetVibration(bool on) {
    GameManager::GlobalSettingsData().SetVibration(on);
    GameManager::SaveSettings();
}

void SettingsUI::GiveUpGame() {
    // Hidden first, so IsShown already reads false when the game manager acts.
    SetIsShown(false);
    GameManager::StopGame();
}

void SettingsUI::RestartGame() {
    SetIsShown(false);
    GameManager::RestartGame(true);
}

void SettingsUI::OpenURL(const std::string& url) {
    engine::Application::OpenURL(url);
}

void SettingsUI::Start() {
    const SettingsData& settings = GameManager::GlobalSettingsData();
    // Volumes are clamped to 0..1, so both volume toggles start on; SyncVolume then sets them.
    if (_toggleMusic.IsAlive())
        _toggleMusic->SetIsOnWithoutNotify(settings.MusicVolume() >= 0.0f);
    if (_toggleSFX.IsAlive())
        _toggleSFX->SetIsOnWithoutNotify(settings.SFXVolume() >= 0.0f);
    // The vibration toggle is set only here; SyncVolume leaves it alone. Setting it without
    // notifying keeps the loaded value from being saved straight back.
    if (_toggleVibration.IsAlive())
        _toggleVibration->SetIsOnWithoutNotify(settings.Vibration());
    ScreenElements::SetText(_textVersion, std::string(engine::Application::Version()));
    ScreenElements::SetText(_textID, std::string());
    SyncVolume();
}

void SettingsUI::Update() {
    const engine::Ref<GameLevel> level = GameLevel::Instance();
    if (IsShown()) {
        // The go-back panel needs a level that is still unfinished; with no level both elements
        // are switched off.
        ScreenElements::SetActive(_goBackPanel, level && !level->IsGameFinished());
        ScreenElements::SetActive(_buttonHome, level && GameManager::CanReturnToMainMenu());
    } else if (level && level->IsPause()) {
        // This tests only that the level is paused, not who paused it, so a pause made elsewhere
        // also ends here while the panel is hidden.
        level->StartGame();
    }
}

} // namespace Velmont::Stockvale
