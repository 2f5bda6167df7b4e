/*
 * Holds the parts of events that need no template: the listener id counter, the registry of live
 * signals and the Subscription operations. A SignalBase enters the registry on construction and
 * leaves it on destruction, under one mutex. A Subscription reaches its event's state through a
 * weak pointer and a type-erased remove function.
 */
#include "engine/base/event.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace engine {

namespace detail {

std::uint64_t NextListenerId() noexcept {
    // Ids start at 1 because 0 marks an unset token; relaxed order is enough, as only uniqueness
    // matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// Signals are usually static members, constructed and destroyed around main(); the registry is
// never destroyed so that no Signal outlives it.
struct SignalRegistry {
    std::mutex mutex;
    std::vector<SignalBase*> signals;
};

SignalRegistry& Registry() {
    static SignalRegistry* registry = new SignalRegistry();
    return *registry;
}

} // namespace

SignalBase::SignalBase() {
    SignalRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.signals.push_back(this);
}

SignalBase::~SignalBase() {
    SignalRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    std::erase(registry.signals, this);
}

void ResetAllSignalsForTesting() {
    std::vector<SignalBase*> signals;
    {
        SignalRegistry& registry = Registry();
        std::lock_guard lock(registry.mutex);
        // Works on a copy so the mutex is free during the resets: destroying a listener's captures
        // could construct a Signal, which locks it again.
        signals = registry.signals;
    }
    for (SignalBase* signal : signals)
        signal->ResetForTesting();
}

int LiveSignalCountForTesting() {
    SignalRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    return static_cast<int>(registry.signals.size());
}

} // namespace detail

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        _state = std::move(other._state);
        _remove = other._remove;
        _token = other._token;
        other._state.reset();
        other._remove = nullptr;
        other._token = ListenerToken();
    }
    return *this;
}

void Subscription::Reset() noexcept {
    // lock() keeps the state alive during the removal and gives null once the event's state is
    // gone.
    if (std::shared_ptr<void> state = _state.lock(); state && _remove != nullptr)
        _remove(state.get(), _token.Id());
    _state.reset();
    _remove = nullptr;
    _token = ListenerToken();
}

ListenerToken Subscription::Release() noexcept {
    const ListenerToken token = _token;
    _state.reset();
    _remove = nullptr;
    _token = ListenerToken();
    return token;
}

} // namespace engine
