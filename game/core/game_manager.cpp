/*
 * Tracks the enabled managers in one shared list and answers static requests from it. Enabling
 * appends, disabling removes, and the settings lookup goes through the first live entry, while the
 * player record comes from separate globals and needs no manager.
 */
#include "game/core/game_manager.h"

#include "engine/reflect/type_builder.h"
#include "game/core/game_manager_globals.h"
#include "game/core/game_settings.h"

#include <algorithm>

namespace Velmont::Stockvale {

namespace {

// Built on first use, so the list exists whenever a manager is enabled, whatever the order of
// static initialisation.
std::vector<engine::Ref<GameManager>>& Instances() {
    static std::vector<engine::Ref<GameManager>> list;
    return list;
}

} // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
    type.Base<engine::Behaviour>()
        .Field("_gameSettingsAsset", &GameManager::_gameSettingsAsset)
        .Field("_currentPlayerData", &GameManager::_currentPlayerData)
        .Field("_currentSettingsData", &GameManager::_currentSettingsData);
}

engine::Ref<GameManager> GameManager::Instance() {
    for (const engine::Ref<GameManager>& entry : Instances()) {
        // A destroyed manager can still be listed, so dead entries are passed over: with A
        // destroyed and B alive, B is returned.
        if (entry.IsAlive())
            return entry;
    }
    return {};
}

PlayerData& GameManager::GlobalPlayerData() {
    return GameManagerGlobals::GlobalPlayerData();
}

engine::Ref<GameSettings> GameManager::GlobalGameSettings() {
    engine::Ref<GameManager> instance = Instance();
    return instance ? instance->_gameSettingsAsset : engine::Ref<GameSettings>();
}

void GameManager::OnEnable() {
    Instances().push_back(engine::Ref<GameManager>(this));
}

void GameManager::OnDisable() {
    std::vector<engine::Ref<GameManager>>& list = Instances();
    const engine::Ref<GameManager> self(this);
    // Drops dead entries along with this one. remove_if keeps the order of the rest, on which
    // Instance depends.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const engine::Ref<GameManager>& entry) { return entry == self || !entry.IsAlive(); }),
               list.end());
}

} // namespace Velmont::Stockvale
