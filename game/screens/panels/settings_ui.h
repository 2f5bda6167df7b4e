#pragma once
// SettingsUI: the settings panel of the main menu and of a day: music, sound effects, vibration,
// version, give up, restart and home. Showing it pauses a running level; once it is hidden again the
// level is restarted on the next frame with its timer kept. The game manager reads its shown flag
// (time scale 0) and customers stand still while it is shown.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/common/singleton_object.h"
#include "game/core/manager/game_manager_hooks.h"

#include <string>

namespace engine {
class Button;
class TextGraphic;
class Toggle;
class Transform;
} // namespace engine

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

class SettingsUI : public SingletonObject<SettingsUI>, public ISettingsPanel {
public:
    SettingsUI();
    ~SettingsUI() override;

    static void Reflect(engine::TypeBuilder<SettingsUI>& type);

    const engine::Ref<UIBase>& UIController() const noexcept { return _uiController; }
    void SetUIController(engine::Ref<UIBase> value) { _uiController = std::move(value); }
    const engine::Ref<engine::Toggle>& ToggleMusic() const noexcept { return _toggleMusic; }
    void SetToggleMusic(engine::Ref<engine::Toggle> value) { _toggleMusic = std::move(value); }
    const engine::Ref<engine::Toggle>& ToggleSFX() const noexcept { return _toggleSFX; }
    void SetToggleSFX(engine::Ref<engine::Toggle> value) { _toggleSFX = std::move(value); }
    const engine::Ref<engine::Toggle>& ToggleVibration() const noexcept { return _toggleVibration; }
    void SetToggleVibration(engine::Ref<engine::Toggle> value) { _toggleVibration = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextVersion() const noexcept { return _textVersion; }
    void SetTextVersion(engine::Ref<engine::TextGraphic> value) { _textVersion = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextID() const noexcept { return _textID; }
    void SetTextID(engine::Ref<engine::TextGraphic> value) { _textID = std::move(value); }
    const engine::Ref<engine::Button>& ButtonHome() const noexcept { return _buttonHome; }
    void SetButtonHome(engine::Ref<engine::Button> value) { _buttonHome = std::move(value); }
    const engine::Ref<engine::Transform>& GoBackPanel() const noexcept { return _goBackPanel; }
    void SetGoBackPanel(engine::Ref<engine::Transform> value) { _goBackPanel = std::move(value); }

    bool IsShown() const override;
    void SetIsShown(bool value);

    void SyncVolume();
    void SetMusicVolume(bool on) { SetMusicVolume(on ? 1.0f : 0.0f); }
    void SetMusicVolume(float volume);
    void SetAudioVolume(bool on) { SetAudioVolume(on ? 1.0f : 0.0f); }
    void SetAudioVolume(float volume);
    void SetVibration(bool on);
    void GiveUpGame();
    void RestartGame();
    // Opens only web addresses (the platform refuses anything else).
    void OpenURL(const std::string& url);
    void ShowChooseLanguage() {}

protected:
    void OnEnableEvent() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<UIBase> _uiController;
    engine::Ref<engine::Toggle> _toggleMusic;
    engine::Ref<engine::Toggle> _toggleSFX;
    engine::Ref<engine::Toggle> _toggleVibration;
    engine::Ref<engine::TextGraphic> _textVersion;
    engine::Ref<engine::TextGraphic> _textID;
    engine::Ref<engine::Button> _buttonHome;
    engine::Ref<engine::Transform> _goBackPanel;
};

} // namespace Velmont::Stockvale
