#pragma once
// Hands actions from any thread to the engine's main thread. On the main thread an action runs at
// once; elsewhere it is queued and run by every enabled dispatcher component in its frame and
// late-frame steps (the first drain takes the queue). A dispatcher host "MainThreadDispatcher" is made
// on demand and kept across scene loads. All state is static.
//
// The main thread is known from the load hook (RegisterLoadHook), which runs after the first scene
// has loaded; before it every dispatch is queued and no host is made.
//
// Choices where the wait forms would otherwise hang:
// - A wait form called on the engine's main thread before the hook has run drains the queue there
//   and then (earlier actions first): waiting would block the only thread that can run it.
// - A waiting caller gives up after WaitTimeout (10 s unless set) when no enabled dispatcher has run
//   the action, logs a warning and returns; the action stays queued.
// - TryDispatch tells a result apart from "not run" (no dispatcher, time-out, or the function
//   threw); Dispatch<T> answers T's default for all of those.
// - An action handed in as an engine::Delegate keeps its target and method name in its record, for
//   diagnostics: a delegate bound to an engine object (engine::BindDelegate) names that object as
//   the context of the log entries about its action.

#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <any>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Kestrov::Utilities::Threading {

namespace detail {
struct ActionDetails;
template <class F>
inline constexpr bool kIsDelegate = false;
template <class Sig>
inline constexpr bool kIsDelegate<engine::Delegate<Sig>> = true;
} // namespace detail

class MainThreadDispatcher : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "MainThreadDispatcher";

    MainThreadDispatcher() = default;

    static void Dispatch(std::function<void()> action);
    static void DispatchAndWait(std::function<void()> action);
    static void Dispatch(const engine::Delegate<void()>& action);
    static void DispatchAndWait(const engine::Delegate<void()>& action);

    // Runs func on the main thread and waits; its result when it returned a T, else T's default.
    template <class T, class F>
    static T Dispatch(F&& func) {
        return TryDispatch<T>(std::forward<F>(func)).value_or(T{});
    }
    // As Dispatch<T>, but none when the function did not run to its end or returned no T.
    template <class T, class F>
    static std::optional<T> TryDispatch(F&& func) {
        std::shared_ptr<const void> target;
        std::string method;
        if constexpr (detail::kIsDelegate<std::decay_t<F>>) {
            target = func.Target();
            method = func.MethodName();
        }
        std::function<std::any()> wrapped = [f = std::forward<F>(func)]() mutable -> std::any {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                return {};
            } else {
                return std::any(f());
            }
        };
        const std::any result = DispatchAndWaitForResult(std::move(wrapped), std::move(target), std::move(method));
        if (const T* value = std::any_cast<T>(&result))
            return *value;
        return std::nullopt;
    }

    // Makes sure a live host exists (blocks a non-main caller until the main thread made it).
    static void CreateDefaultDispatcher();

    static std::int32_t mainThreadID() noexcept;
    static int EnabledCount() noexcept;
    static engine::Ref<MainThreadDispatcher> DefaultInstance();
    static std::chrono::milliseconds WaitTimeout();
    static void SetWaitTimeout(std::chrono::milliseconds timeout);

    // Registers Init to run after the first scene has loaded (once per run).
    static void RegisterLoadHook();
    // Forgets the main thread, the context, the host and the queued actions.
    static void ResetForTesting();

    static void Reflect(engine::TypeBuilder<MainThreadDispatcher>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    using ActionDetails = detail::ActionDetails;

    static void Init();
    static std::shared_ptr<ActionDetails> WarpAction(std::function<void()> action);
    static std::shared_ptr<ActionDetails> WarpAction(const engine::Delegate<void()>& action);
    static void DispatchOrQueueAction(const std::shared_ptr<ActionDetails>& record);
    static void WaitFor(const std::shared_ptr<ActionDetails>& record);
    static std::any DispatchAndWaitForResult(std::function<std::any()> func, std::shared_ptr<const void> target,
                                             std::string method);
    static void DoExecuteActions();
};

} // namespace Kestrov::Utilities::Threading
