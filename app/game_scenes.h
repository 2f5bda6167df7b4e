#pragma once
// The game's build list, as C++ scene builders (one file each): "Preloader" (the first scene: the
// preloader, a game manager, the audio hub with its music and effects players kept across loads and
// a splash screen), "Main Menu" (a
// game manager and the main menu's screens) and
// "Gameplay" (a game manager, the store day's checkout station with its camera, the level with
// customers carrying their overhead UI, the fire event's spots and extinguisher, and on a screen
// canvas the level HUD with its change panels, the inventory, settings, loading and picture-tutorial
// screens and the idle-hint runner with what its hints show). The screens and the rest of the
// store day add their objects to these builders as they land.

#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

#include <string_view>

namespace engine {
class TypeRegistry;
}

namespace Velmont::Stockvale::App {

inline constexpr std::string_view kPreloaderScene = "Preloader";
// The game settings asset every manager is given, as its scene data would name it.
inline constexpr std::string_view kGameSettingsKey = "config/GameSettings.json";

void BuildPreloaderScene(engine::Scene scene);
void BuildMainMenuScene(engine::Scene scene);
void BuildGameplayScene(engine::Scene scene);

// The game manager object every scene holds (its settings asset from the content).
void AddGameManagerObject();
// An event system and a screen canvas whose 1080 x 1920 column (the phone layout the screens are
// built on) is scaled to the window's height in its middle; the column, for the screens.
engine::Transform& AddScreenCanvas();

// The types the scenes hold beyond the engine's core (reflect, scene, input, assets, render): the
// engine's animation, UI, audio and localisation, the utility library's foundation and the game's
// libraries. The program registers the core first; tests get it from their fixture.
void RegisterGameTypes(engine::TypeRegistry& registry);
// The engine's core and then RegisterGameTypes, as a program (not a test fixture) registers them.
void RegisterProgramTypes(engine::TypeRegistry& registry);

// Appends the three scenes to the build list, the preloader first, and registers the templates the
// content names (the random events of the level database).
void RegisterGameScenes();

} // namespace Velmont::Stockvale::App
