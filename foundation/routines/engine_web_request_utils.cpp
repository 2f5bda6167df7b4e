/*
 * Lets callers wait for a web request's send operation by callback or by co_await: both ways meet
 * in one completion subscription, and the result is read from the request behind the operation.
 */
#include "foundation/routines/engine_web_request_utils.h"

#include "engine/base/error.h"

#include <utility>

namespace Kestrov::EngineExtension::EngineWebRequestUtils {

WebRequestAwaiter::WebRequestAwaiter(engine::WebRequestAsyncOperation operation) : _operation(std::move(operation)) {
    if (!_operation.IsSet())
        throw engine::ArgumentNullError("operation");
}

bool WebRequestAwaiter::IsCompleted() const noexcept {
    return _operation.isDone();
}

std::int64_t WebRequestAwaiter::GetResult() const noexcept {
    return _operation.webRequest().responseCode();
}

void WebRequestAwaiter::OnCompleted(std::function<void()> continuation) const {
    if (!continuation)
        return;
    _operation.OnCompleted([continuation = std::move(continuation)](const engine::AsyncOperation&) { continuation(); });
}

// The lambda around the handle is never empty, so OnCompleted cannot skip it and leave the frame
// suspended.
void WebRequestAwaiter::await_suspend(std::coroutine_handle<> frame) const {
    OnCompleted([frame] { frame.resume(); });
}

WebRequestAwaiter GetAwaiter(engine::WebRequestAsyncOperation operation) {
    return WebRequestAwaiter(std::move(operation));
}

} // namespace Kestrov::EngineExtension::EngineWebRequestUtils
