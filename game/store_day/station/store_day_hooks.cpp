/*
 * Keeps one replaceable provider function and asks it for the live cash register at each call, so
 * no instance is stored here.
 */
#include "game/store_day/station/store_day_hooks.h"

#include "engine/runtime/static_reset.h"

#include <utility>

namespace Velmont::Stockvale {

namespace {

struct Hooks {
    StoreDayHooks::Provider<ICashRegisterBill> cashRegister;
};

Hooks& State() {
    static Hooks hooks;
    // Static initialisation runs once, so the reset is registered on the first use of State and
    // not again, even after ResetForTesting.
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont.Stockvale.StoreDayHooks", [] { StoreDayHooks::ResetForTesting(); });
        return true;
    }();
    (void)registered;
    return hooks;
}

} // namespace

void StoreDayHooks::SetCashRegister(Provider<ICashRegisterBill> provider) {
    State().cashRegister = std::move(provider);
}

engine::Ref<ICashRegisterBill> StoreDayHooks::CashRegister() {
    const Provider<ICashRegisterBill>& provider = State().cashRegister;
    // Calling an empty std::function would throw.
    if (!provider)
        return {};
    engine::Ref<ICashRegisterBill> instance = provider();
    return instance.IsAlive() ? instance : engine::Ref<ICashRegisterBill>();
}

void StoreDayHooks::ResetForTesting() {
    State() = Hooks();
}

} // namespace Velmont::Stockvale
