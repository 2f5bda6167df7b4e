#pragma once
// What the game-state code uses of the store-day level controller, declared here because the level
// controller is built on top of this library: its static state-changed event, the current level
// and the few operations read of it. The level controller provides them: it implements IGameLevel,
// calls GameLevelHooks::SetInstance with itself when enabled and with none when disabled, and
// raises OnGameStateChanged on every change of its state and once, with both states equal, when it
// becomes enabled. Until then the hooks behave as if no level exists: Instance() is unset and
// IsInMiddleOfPlaying() is false.
//
// Choices:
// - The current level is held here, as a Ref, so there is one record of it; the level controller's
//   own Instance reads it back (As<GameLevel>()). A destroyed level counts as none.
// - The event passes the level as a Ref, so a listener that keeps it never reads freed memory.
// - The event is an engine::Signal, so tests clear it with every other static event; the instance
//   is reset through engine::StaticResets.

#include "engine/base/event.h"
#include "engine/scene/ref.h"
#include "game/core/common/game_enums.h"

#include <cstdint>

namespace Velmont::Stockvale {

// The level controller as the game-state code sees it. Implemented by engine objects only.
class IGameLevel {
public:
    virtual ~IGameLevel() = default;

    virtual GameState CurrentGameState() const = 0;
    // Customers in the queue that are not browsers.
    virtual std::int32_t CustomerBuyerCount() const = 0;
    // Started becomes Interrupted, and goods in play that are not marked for their price go back to
    // stock.
    virtual void StopGame() = 0;
};

class GameLevelHooks {
public:
    GameLevelHooks() = delete;

    // (level, previous state, new state).
    static inline engine::Signal<engine::Ref<IGameLevel>, GameState, GameState> OnGameStateChanged;

    // The enabled level; unset when none is set or the one set has been destroyed.
    static engine::Ref<IGameLevel> Instance();
    // For the level controller: itself when enabled, none when disabled.
    static void SetInstance(engine::Ref<IGameLevel> level);
    // A level exists and its state is Started or Paused.
    static bool IsInMiddleOfPlaying();

    // Forgets the instance (the event is cleared with every Signal).
    static void ResetForTesting();
};

} // namespace Velmont::Stockvale
