/*
 * Keeps the player record and the initialised flag together in one function-local static, which
 * the accessors reach through State(). The first call builds it and registers the reset, so no
 * order of static initialisation across translation units matters.
 */
#include "game/core/manager/game_manager_globals.h"

#include "engine/runtime/static_reset.h"
#include "game/core/save/player_data.h"

namespace Velmont::Stockvale {

namespace {

struct Globals {
    PlayerData record;
    bool isInitialized = false;
};

Globals& State() {
    static Globals globals;
    // The static initialiser runs this registration once, however often State() is called.
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont.Stockvale.GameManagerGlobals",
                                  [] { GameManagerGlobals::ResetForTesting(); });
        return true;
    }();
    (void)registered;
    return globals;
}

} // namespace

PlayerData& GameManagerGlobals::GlobalPlayerData() {
    return State().record;
}

bool GameManagerGlobals::IsInitialized() {
    return State().isInitialized;
}

void GameManagerGlobals::SetInitialized(bool value) {
    State().isInitialized = value;
}

void GameManagerGlobals::ResetForTesting() {
    Globals& globals = State();
    globals.record = PlayerData();
    globals.isInitialized = false;
}

} // namespace Velmont::Stockvale
