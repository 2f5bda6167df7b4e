#pragma once
// What the store day reads of the idle-hint runner (TutorialObject), built with the screens on top of
// this library: whether a running hint step locks play, and the reset of the idle timers that a press
// or a new level event asks for. The runner implements ITutorialRunner and sets a provider giving its
// current instance; until then there is no runner: play is not locked and a reset does nothing. The
// runner's requested time scale is GameManagerHooks' (game_core), read by the game manager.
//
// Choices (as StoreDayHooks): a provider of Refs, so a destroyed runner counts as none; reset between
// tests through engine::StaticResets.

#include "engine/scene/ref.h"

#include <functional>

namespace Velmont::Stockvale {

class ITutorialRunner {
public:
    virtual ~ITutorialRunner() = default;
    virtual bool NeedsLockGamePlay() const = 0;
    virtual void ResetAllTimeToShow() = 0;
};

class TutorialRunnerHooks {
public:
    using Provider = std::function<engine::Ref<ITutorialRunner>()>;

    TutorialRunnerHooks() = delete;

    // An empty provider takes the hook back to "no runner".
    static void SetTutorialRunner(Provider provider);
    // The current runner; unset when not provided or gone.
    static engine::Ref<ITutorialRunner> TutorialRunner();

    // TutorialObject.NeedsLockGamePlay: false without a runner.
    static bool NeedsLockGamePlay();
    // TutorialObject.ResetAllTimeToShow: nothing without a runner.
    static void ResetAllTimeToShow();

    static void ResetForTesting();
};

} // namespace Velmont::Stockvale
