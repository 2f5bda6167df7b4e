#pragma once
// AsyncOperationHandle<T>: the handle of an asset load or a localised lookup, with a status and a
// result, over an engine::AsyncOperation (progress, done flag, awaiting).
//
//     auto load = store.LoadAssetAsync<engine::SceneObject>(reference);
//     co_await load;                        // a Task or a Routine waits for the operation
//     if (load.Status() == engine::AsyncOperationStatus::Succeeded) use(load.Result());
//     std::string text = co_await engine::Localization::GetLocalizedStringAsync(ref).ToTask();
//
// Choices:
// - A cheap shared handle, default unset. Copies see the same operation.
// - A failed operation still has a result: the caller's fallback (an unset Ref, the default
//   text), so readers need no special path; ErrorText() says why.
// - Result() reads the value-initialised T while the operation runs; InvalidOperationError when unset.
// - It converts to `const AsyncOperation&`, so `co_await handle` works wherever an AsyncOperation is
//   awaited; ToTask() gives a Task<T> that finishes with the result.
// - Completion listeners hold the state weakly, so a handle nobody keeps is freed once done.

#include "engine/base/error.h"
#include "engine/runtime/async_operation.h"
#include "engine/runtime/task.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

std::string_view AsyncOperationStatusName(AsyncOperationStatus status) noexcept;

template <class T>
class AsyncOperationHandle {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        AsyncOperation operation = AsyncOperation::Create();
        AsyncOperationStatus status = AsyncOperationStatus::None;
        Stored value{};
        std::string error;
    };

public:
    AsyncOperationHandle() noexcept = default;
    // A new running operation, for the module that drives it.
    static AsyncOperationHandle Create() {
        AsyncOperationHandle handle;
        handle._state = std::make_shared<State>();
        return handle;
    }

    bool IsSet() const noexcept { return _state != nullptr; }
    explicit operator bool() const noexcept { return IsSet(); }
    bool IsDone() const noexcept { return _state && _state->operation.isDone(); }
    AsyncOperationStatus Status() const noexcept { return _state ? _state->status : AsyncOperationStatus::None; }
    float PercentComplete() const noexcept { return _state ? _state->operation.progress() : 0.0f; }
    const std::string& ErrorText() const { return Checked().error; }

    const Stored& Result() const requires(!std::is_void_v<T>) { return Checked().value; }

    const AsyncOperation& Operation() const { return Checked().operation; }
    operator const AsyncOperation&() const { return Operation(); } // NOLINT: lets `co_await handle` work

    // Calls `callback` once the operation is done, or at once when it already is.
    void OnCompleted(std::function<void(const AsyncOperationHandle&)> callback) const {
        if (!callback)
            throw ArgumentNullError("callback");
        State& state = Checked();
        std::weak_ptr<State> weak = _state;
        state.operation.OnCompleted([weak, callback = std::move(callback)](const AsyncOperation&) {
            if (auto alive = weak.lock())
                callback(AsyncOperationHandle(std::move(alive)));
        });
    }

    // A task that waits for the operation and gives its result.
    Task<T> ToTask() const {
        Checked();
        return AwaitResult(*this);
    }

    // Driver side. Completing twice does nothing; the first completion wins.
    void Succeed(Stored value = {}) const { Finish(AsyncOperationStatus::Succeeded, std::move(value), {}); }
    void Fail(std::string error, Stored fallback = {}) const {
        Finish(AsyncOperationStatus::Failed, std::move(fallback), std::move(error));
    }
    void SetProgress(float value) const { Checked().operation.SetProgress(value); }

    friend bool operator==(const AsyncOperationHandle& a, const AsyncOperationHandle& b) noexcept {
        return a._state == b._state;
    }

private:
    explicit AsyncOperationHandle(std::shared_ptr<State> state) noexcept : _state(std::move(state)) {}

    State& Checked() const {
        if (!_state)
            throw InvalidOperationError("The operation handle is not set.");
        return *_state;
    }
    void Finish(AsyncOperationStatus status, Stored value, std::string error) const {
        State& state = Checked();
        if (state.operation.isDone())
            return;
        state.status = status;
        state.value = std::move(value);
        state.error = std::move(error);
        // Keep the state alive through the listeners: one may drop the last other handle.
        const std::shared_ptr<State> keep = _state;
        keep->operation.Complete();
    }
    static Task<T> AwaitResult(AsyncOperationHandle handle) {
        co_await handle.Operation();
        if constexpr (!std::is_void_v<T>)
            co_return handle.Result();
    }

    std::shared_ptr<State> _state;
};

} // namespace engine
