/*
 * Puts two component types into a type registry, taking a lookup of Behaviour as the test of
 * whether the engine's scene types are there already.
 */
#include "game/core/game_manager_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_types.h"
#include "game/core/manager/game_manager.h"
#include "game/core/manager/preloader.h"

namespace Velmont {

void RegisterGameManagerTypes(engine::TypeRegistry& registry) {
    if (registry.Find<engine::Behaviour>() == nullptr)
        engine::RegisterSceneTypes(registry);
    registry.Register<Stockvale::GameManager>("GameManager");
    registry.Register<Stockvale::Preloader>("Preloader");
}

} // namespace Velmont
