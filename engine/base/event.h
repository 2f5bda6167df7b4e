#pragma once
// Events with listener tokens, standing in for the managed runtime's events and the engine's
// serialisable events.
//
// Choices:
// - Raising works over a snapshot taken when the raise starts: persistent listeners (scene data)
//   first, in their order, then run-time listeners in order of adding. A listener added during a
//   raise first runs at the next raise; a listener removed during a raise that is in the snapshot
//   still runs in this raise. Removal takes effect at the next raise.
// - The snapshot holds the callables by shared ownership, so an event (or its owner) destroyed by one
//   of its own listeners never touches freed memory; the raise just finishes the snapshot.
// - A listener that throws stops the raise; the exception reaches the caller of Invoke.
// - ListenerCount() and RemoveAllListeners() concern run-time listeners only, as the engine's events
//   do; persistent listeners belong to scene data and are replaced through SetPersistentListeners.
// - Copying an event copies its persistent listeners only (what a clone of scene data carries); the
//   run-time listeners belong to the subscribers that added them and stay with the original. Moving
//   keeps everything, including the link to outstanding tokens and Subscriptions.
// - Tokens are unique in the process, so a token never removes another event's listener.
// - Not thread-safe: events are raised and changed on the main thread.

#include "engine/base/error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class ListenerToken {
public:
    constexpr ListenerToken() noexcept = default;
    constexpr bool IsSet() const noexcept { return _id != 0; }
    constexpr std::uint64_t Id() const noexcept { return _id; }
    friend constexpr bool operator==(ListenerToken, ListenerToken) noexcept = default;

private:
    template <class... Args>
    friend class Event;
    constexpr explicit ListenerToken(std::uint64_t id) noexcept : _id(id) {}
    std::uint64_t _id = 0;
};

namespace detail {

std::uint64_t NextListenerId() noexcept;

template <class... Args>
struct EventState {
    using Callable = std::function<void(Args...)>;
    using Shared = std::shared_ptr<const Callable>;
    struct Entry {
        std::uint64_t id;
        Shared call;
    };
    std::vector<Shared> persistent;
    std::vector<Entry> runtime;

    bool Remove(std::uint64_t id) {
        for (auto it = runtime.begin(); it != runtime.end(); ++it) {
            if (it->id == id) {
                runtime.erase(it);
                return true;
            }
        }
        return false;
    }
    static bool RemoveErased(void* state, std::uint64_t id) { return static_cast<EventState*>(state)->Remove(id); }
};

} // namespace detail

template <class... Args>
class Event;

// Move-only owner of one listener: removes it when destroyed or Reset. Outliving the event is safe
// (the removal then does nothing).
class Subscription {
public:
    Subscription() noexcept = default;
    template <class... Args>
    Subscription(Event<Args...>& event, ListenerToken token);
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the listener now (if still there) and empties this subscription.
    void Reset() noexcept;
    // Forgets the listener without removing it; returns its token.
    ListenerToken Release() noexcept;
    bool IsSet() const noexcept { return _token.IsSet(); }
    ListenerToken Token() const noexcept { return _token; }

private:
    std::weak_ptr<void> _state;
    bool (*_remove)(void*, std::uint64_t) = nullptr;
    ListenerToken _token;
};

template <class... Args>
class Event {
    // A listener gets each argument as an lvalue; an rvalue-reference parameter could be moved from
    // by the first listener and leave the others a hollow value.
    static_assert((!std::is_rvalue_reference_v<Args> && ...), "Event arguments cannot be rvalue references");
    using State = detail::EventState<Args...>;

public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) { CopyPersistentFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            _state.reset();
            CopyPersistentFrom(other);
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    ~Event() = default;

    ListenerToken AddListener(Listener call) {
        if (!call)
            throw ArgumentNullError("call");
        const std::uint64_t id = detail::NextListenerId();
        Ensure().runtime.push_back({id, std::make_shared<const Listener>(std::move(call))});
        return ListenerToken(id);
    }
    // The listener is removed by the returned Subscription.
    [[nodiscard]] Subscription Subscribe(Listener call) { return Subscription(*this, AddListener(std::move(call))); }
    // False when the token is unset or its listener is not (or no longer) on this event.
    bool RemoveListener(ListenerToken token) {
        return token.IsSet() && _state != nullptr && _state->Remove(token.Id());
    }
    void RemoveAllListeners() {
        if (_state)
            _state->runtime.clear();
    }
    int ListenerCount() const { return _state ? static_cast<int>(_state->runtime.size()) : 0; }

    void SetPersistentListeners(std::vector<Listener> calls) {
        std::vector<typename State::Shared> shared;
        shared.reserve(calls.size());
        for (Listener& call : calls) {
            if (!call)
                throw ArgumentNullError("calls");
            shared.push_back(std::make_shared<const Listener>(std::move(call)));
        }
        Ensure().persistent = std::move(shared);
    }
    void AddPersistentListener(Listener call) {
        if (!call)
            throw ArgumentNullError("call");
        Ensure().persistent.push_back(std::make_shared<const Listener>(std::move(call)));
    }
    void ClearPersistentListeners() {
        if (_state)
            _state->persistent.clear();
    }
    int PersistentListenerCount() const { return _state ? static_cast<int>(_state->persistent.size()) : 0; }

    void Invoke(Args... args) {
        if (!_state)
            return;
        // Locals only from here on: a listener may destroy this event.
        std::vector<typename State::Shared> snapshot;
        snapshot.reserve(_state->persistent.size() + _state->runtime.size());
        snapshot.insert(snapshot.end(), _state->persistent.begin(), _state->persistent.end());
        for (const auto& entry : _state->runtime)
            snapshot.push_back(entry.call);
        for (const auto& call : snapshot)
            (*call)(args...);
    }

private:
    friend class Subscription;

    State& Ensure() {
        if (!_state)
            _state = std::make_shared<State>();
        return *_state;
    }
    void CopyPersistentFrom(const Event& other) {
        if (other._state && !other._state->persistent.empty())
            Ensure().persistent = other._state->persistent;
    }

    std::shared_ptr<State> _state;
};

namespace detail {

// Type-erased handle of every live Signal, so tests can reset all static events at once.
class SignalBase {
public:
    virtual void ResetForTesting() = 0;

protected:
    SignalBase();
    ~SignalBase();
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;
};

// Removes every listener of every live Signal.
void ResetAllSignalsForTesting();
int LiveSignalCountForTesting();

} // namespace detail

// A static class event (usually a `static inline` member): an Event with the same rules, registered
// so that engine/testing can clear every one between tests. Neither copyable nor movable.
template <class... Args>
class Signal : public Event<Args...>, private detail::SignalBase {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void ResetForTesting() override {
        this->RemoveAllListeners();
        this->ClearPersistentListeners();
    }
};

template <class... Args>
Subscription::Subscription(Event<Args...>& event, ListenerToken token) {
    // An event without state has never had a listener, so the token cannot be one of its own.
    if (!token.IsSet() || !event._state)
        return;
    _state = event._state;
    _remove = &detail::EventState<Args...>::RemoveErased;
    _token = token;
}

} // namespace engine
