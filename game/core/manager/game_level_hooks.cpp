/*
 * Keeps one reference to the current level and answers every query through Instance(), which
 * returns an unset reference once the stored level is destroyed.
 */
#include "game/core/manager/game_level_hooks.h"

#include "engine/runtime/static_reset.h"

#include <utility>

namespace Velmont::Stockvale {

namespace {

engine::Ref<IGameLevel>& CurrentLevel() {
    static engine::Ref<IGameLevel> level;
    return level;
}

} // namespace

engine::Ref<IGameLevel> GameLevelHooks::Instance() {
    const engine::Ref<IGameLevel>& level = CurrentLevel();
    return level.IsAlive() ? level : engine::Ref<IGameLevel>();
}

void GameLevelHooks::SetInstance(engine::Ref<IGameLevel> level) {
    // A static's initialiser runs once, so the first call adds the reset and later ones skip it.
    // Before that call there is no level to forget.
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont.Stockvale.GameLevelHooks", [] { GameLevelHooks::ResetForTesting(); });
        return true;
    }();
    (void)registered;
    CurrentLevel() = std::move(level);
}

bool GameLevelHooks::IsInMiddleOfPlaying() {
    const engine::Ref<IGameLevel> level = Instance();
    if (!level.IsAlive())
        return false;
    const GameState state = level->CurrentGameState();
    return state == GameState::Started || state == GameState::Paused;
}

void GameLevelHooks::ResetForTesting() {
    CurrentLevel() = engine::Ref<IGameLevel>();
}

} // namespace Velmont::Stockvale
