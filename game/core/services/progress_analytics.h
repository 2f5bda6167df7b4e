#pragma once
// ProgressAnalytics: reports the player's progress to the analytics service. While enabled it
// listens to the level's state changes; once the game manager is initialised, each change is
// logged and a new state of Started, Win or Finished, or Lose sends mission started, completed or
// failed with a snapshot of the shop from the global player record. Enabling also calls the
// service's set-up.
//
// Choices:
// - The day level L + 1 saturates at the largest 32-bit integer instead of overflowing.
// - A coin balance that is not a finite number (a damaged save) is sent as "profit" without a
//   value: the service refuses such numbers, and reporting must never break the level's state
//   change that raised it.
// - "shelfCount" counts the shelves the record holds (missing entries skipped, as the record's own
//   counts do).

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/common/game_enums.h"

namespace Velmont::Stockvale {

class IGameLevel;

class ProgressAnalytics : public engine::Behaviour {
public:
    ProgressAnalytics();
    ~ProgressAnalytics() override;

    static void Reflect(engine::TypeBuilder<ProgressAnalytics>& type);

    // The listener on GameLevelHooks::OnGameStateChanged.
    void GameLevel_OnGameStateChanged(const engine::Ref<IGameLevel>& level, GameState from, GameState to);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription _stateChanged;
};

} // namespace Velmont::Stockvale
