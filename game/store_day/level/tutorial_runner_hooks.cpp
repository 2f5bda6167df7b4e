/*
 * Stores a single provider of the idle-hint runner and asks it again on each query, so a replaced
 * runner is picked up without setting the hook anew.
 */
#include "game/store_day/level/tutorial_runner_hooks.h"

#include "engine/runtime/static_reset.h"

#include <utility>

namespace Velmont::Stockvale {

namespace {

TutorialRunnerHooks::Provider& State() {
    static TutorialRunnerHooks::Provider provider;
    // The reset is registered once, on first use, whichever function gets here first.
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont.Stockvale.TutorialRunnerHooks",
                                  [] { TutorialRunnerHooks::ResetForTesting(); });
        return true;
    }();
    (void)registered;
    return provider;
}

} // namespace

void TutorialRunnerHooks::SetTutorialRunner(Provider provider) {
    State() = std::move(provider);
}

engine::Ref<ITutorialRunner> TutorialRunnerHooks::TutorialRunner() {
    const Provider& provider = State();
    if (!provider)
        return {};
    engine::Ref<ITutorialRunner> runner = provider();
    // A destroyed runner is returned as unset, which lets the queries below treat "gone" and
    // "never provided" alike.
    return runner.IsAlive() ? runner : engine::Ref<ITutorialRunner>();
}

bool TutorialRunnerHooks::NeedsLockGamePlay() {
    const engine::Ref<ITutorialRunner> runner = TutorialRunner();
    return runner.IsAlive() && runner->NeedsLockGamePlay();
}

void TutorialRunnerHooks::ResetAllTimeToShow() {
    // The runner is fetched once and kept for the call, so the check and the reset concern the
    // same instance.
    if (const engine::Ref<ITutorialRunner> runner = TutorialRunner())
        runner->ResetAllTimeToShow();
}

void TutorialRunnerHooks::ResetForTesting() {
    State() = Provider();
}

} // namespace Velmont::Stockvale
