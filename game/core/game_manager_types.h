#pragma once
// Registration of the game manager's and the preloader's types of game_core: "GameManager" and
// "Preloader". Their fields name engine types (a settings asset, a UI element), so the engine's
// scene types must be in the registry first; when they are not, this registers them too.

namespace engine {
class TypeRegistry;
}

namespace Velmont {

void RegisterGameManagerTypes(engine::TypeRegistry& registry);

} // namespace Velmont
