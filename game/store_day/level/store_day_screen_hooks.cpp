/*
 * Keeps one provider per screen part and asks it for the current instance at each query, so
 * nothing here holds on to an instance. A provider that is empty, or that returns a destroyed
 * instance, gives the answer for "none exists". Setting a provider replaces the previous one.
 */
#include "game/store_day/level/store_day_screen_hooks.h"

#include "engine/runtime/static_reset.h"

#include <utility>

namespace Velmont::Stockvale {

namespace {

struct Hooks {
    StoreDayScreenHooks::Provider<IPictureTutorialState> pictureTutorial;
    StoreDayScreenHooks::Provider<IInventoryScreen> inventory;
    StoreDayScreenHooks::Provider<ICashierPanels> cashierPanels;
    StoreDayScreenHooks::Provider<IItemMoverState> itemMover;
};

Hooks& State() {
    static Hooks hooks;
    // Runs once, on the first use of any hook, and registers the reset between tests. The
    // providers are declared first, so they exist before the reset can refer to them.
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont.Stockvale.StoreDayScreenHooks",
                                  [] { StoreDayScreenHooks::ResetForTesting(); });
        return true;
    }();
    (void)registered;
    return hooks;
}

template <class T>
engine::Ref<T> Current(const StoreDayScreenHooks::Provider<T>& provider) {
    if (!provider)
        return {};
    engine::Ref<T> instance = provider();
    // A reference can outlive its object, so a dead one is turned into an unset one and callers
    // need only test for that.
    return instance.IsAlive() ? instance : engine::Ref<T>();
}

} // namespace

void StoreDayScreenHooks::SetPictureTutorialState(Provider<IPictureTutorialState> provider) {
    State().pictureTutorial = std::move(provider);
}

void StoreDayScreenHooks::SetInventoryScreen(Provider<IInventoryScreen> provider) {
    State().inventory = std::move(provider);
}

void StoreDayScreenHooks::SetCashierPanels(Provider<ICashierPanels> provider) {
    State().cashierPanels = std::move(provider);
}

void StoreDayScreenHooks::SetItemMover(Provider<IItemMoverState> provider) {
    State().itemMover = std::move(provider);
}

bool StoreDayScreenHooks::IsShowingPictureTutorial() {
    const engine::Ref<IPictureTutorialState> state = Current(State().pictureTutorial);
    return state && state->IsShowingTutorial();
}

bool StoreDayScreenHooks::IsInventoryScreenShown() {
    const engine::Ref<IInventoryScreen> screen = Current(State().inventory);
    return screen && screen->IsShown();
}

engine::Ref<ICashierPanels> StoreDayScreenHooks::CashierPanels() {
    return Current(State().cashierPanels);
}

engine::Ref<IItemMoverState> StoreDayScreenHooks::ItemMover() {
    return Current(State().itemMover);
}

void StoreDayScreenHooks::ResetForTesting() {
    // Replacing the whole struct clears the four providers together, and one added later is
    // covered too.
    State() = Hooks();
}

} // namespace Velmont::Stockvale
