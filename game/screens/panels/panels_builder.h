#pragma once
// The settings and loading panels of the default content, built as scene data would build them on
// a canvas of 1080 x 1920 pixels. The settings panel starts hidden; its toggles call the volume and
// vibration setters, its buttons give up, restart, go home (by the shown flag's wiring) and close.

#include "engine/scene/ref.h"

namespace engine {
class Button;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

class LoadingUI;
class SettingsUI;

struct SettingsPanel {
    engine::Ref<SettingsUI> settings;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> giveUpButton;
    engine::Ref<engine::Button> restartButton;
};

SettingsPanel BuildSettingsPanel(engine::Transform& canvas);
engine::Ref<LoadingUI> BuildLoadingPanel(engine::Transform& canvas);
// The preloader's screen while the game starts: a backdrop, the game's name and a loading line.
void BuildSplashScreen(engine::Transform& canvas);

} // namespace Velmont::Stockvale
