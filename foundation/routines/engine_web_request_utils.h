#pragma once
// Awaiting a web request's send operation.
//
// Choices:
// - WebRequestAwaiter has the managed awaiter's members (IsCompleted, GetResult, OnCompleted) and the
//   C++ awaiter's (await_ready, await_suspend, await_resume) over them, so a coroutine type without
//   its own await rules can co_await it and get the response code. engine::Task accepts only its own
//   waits; inside a Task, co_await the operation itself (an engine::AsyncOperation) and read the code.
// - OnCompleted subscribes through AsyncOperation::OnCompleted, which calls at once for an operation
//   already done, so a continuation is never lost; the call comes on the main thread, where the
//   operation completes. An empty continuation subscribes nothing.
// - GetAwaiter of an unset operation is ArgumentNullError("operation").

#include "engine/services/web_request.h"

#include <coroutine>
#include <cstdint>
#include <functional>

namespace Kestrov::EngineExtension::EngineWebRequestUtils {

class WebRequestAwaiter {
public:
    explicit WebRequestAwaiter(engine::WebRequestAsyncOperation operation);

    // The operation's done flag.
    bool IsCompleted() const noexcept;
    // The request's response code (-1 while none has arrived).
    std::int64_t GetResult() const noexcept;
    void OnCompleted(std::function<void()> continuation) const;

    bool await_ready() const noexcept { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> frame) const;
    std::int64_t await_resume() const noexcept { return GetResult(); }

private:
    engine::WebRequestAsyncOperation _operation;
};

WebRequestAwaiter GetAwaiter(engine::WebRequestAsyncOperation operation);

} // namespace Kestrov::EngineExtension::EngineWebRequestUtils
