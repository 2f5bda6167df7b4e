/*
 * Carries a web request from creation to its single completion through state that all copies of a
 * handle share. SendWebRequest marks that state as sent, attaches an operation and passes the
 * handle to the process-wide backend. The backend's answer, through Respond or FailConnection,
 * ends in Finish, which stores the results and completes the operation on the main thread. The
 * backend pointer sits behind a mutex and is filled with a recording backend on first use. The
 * request state has no lock of its own, so its results belong to the main thread.
 */
#include "engine/services/web_request.h"

#include "engine/base/error.h"
#include "engine/runtime/main_thread.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/synchronization_context.h"

#include <utility>

namespace engine {

namespace detail {
// Owned jointly by the handles, the send operation and an answer waiting to be posted, so it
// outlives whichever of them goes first.
struct WebRequestState {
    std::string method;
    std::string url;
    std::string body;
    // Held from the send until completion only: the operation's listeners may hold the request, and
    // the operation keeps its listeners after completing.
    AsyncOperation operation;
    bool sent = false;
    std::int64_t responseCode = -1;
    WebRequestResult result = WebRequestResult::InProgress;
    std::string text;
    std::string error;
    bool done = false;
};
} // namespace detail

namespace {

// The text getters return references, so an unset handle needs a string that outlives the call.
const std::string kEmpty;

// The mutex guards the pointer, not calls made on the backend; those run after it is released.
struct BackendState {
    std::mutex mutex;
    std::unique_ptr<WebRequestBackend> backend;
};

// The reset is registered here, so a process that never touches the backend has nothing to reset.
// Function-local statics also make the first call from several threads initialise once.
BackendState& Backends() {
    static BackendState state;
    // Registered on first use (never from a static initialiser); idempotent by name.
    static const bool registered = [] {
        StaticResets::Add("engine.WebRequest", [] { WebRequest::ResetForTesting(); });
        return true;
    }();
    (void)registered;
    return state;
}

} // namespace

WebRequest WebRequest::Create(std::string method, std::string url, std::string body) {
    if (method.empty())
        throw ArgumentError("The method must not be empty.", "method");
    if (url.empty())
        throw ArgumentError("The address must not be empty.", "url");
    auto state = std::make_shared<detail::WebRequestState>();
    state->method = std::move(method);
    state->url = std::move(url);
    state->body = std::move(body);
    return WebRequest(std::move(state));
}

WebRequest WebRequest::Get(std::string url) {
    return Create("GET", std::move(url));
}

WebRequest WebRequest::Post(std::string url, std::string body) {
    return Create("POST", std::move(url), std::move(body));
}

const std::string& WebRequest::method() const noexcept {
    return _state ? _state->method : kEmpty;
}
const std::string& WebRequest::url() const noexcept {
    return _state ? _state->url : kEmpty;
}
const std::string& WebRequest::body() const noexcept {
    return _state ? _state->body : kEmpty;
}
bool WebRequest::isSent() const noexcept {
    return _state && _state->sent;
}
bool WebRequest::isDone() const noexcept {
    return _state && _state->done;
}
std::int64_t WebRequest::responseCode() const noexcept {
    return _state ? _state->responseCode : -1;
}
WebRequestResult WebRequest::result() const noexcept {
    return _state ? _state->result : WebRequestResult::InProgress;
}
const std::string& WebRequest::text() const noexcept {
    return _state ? _state->text : kEmpty;
}
const std::string& WebRequest::error() const noexcept {
    return _state ? _state->error : kEmpty;
}

WebRequestAsyncOperation WebRequest::SendWebRequest() const {
    if (!_state)
        throw InvalidOperationError("The web request is not set.");
    if (_state->sent)
        throw InvalidOperationError("The web request was already sent.");
    // Marked and given its operation before the backend sees it, because a backend may answer
    // inside Send and Finish then needs the operation in place.
    _state->sent = true;
    _state->operation = AsyncOperation::Create();
    // The copy for the caller is taken before Send: an immediate answer empties the operation in
    // the state, and a copy made afterwards would be unset.
    WebRequestAsyncOperation operation(_state->operation, _state);
    Backend().Send(*this);
    return operation;
}

// For example, 404 gives ProtocolError with the error "HTTP/1.1 404", while 304 gives Success with
// an empty error. The body text is kept in both cases.
void WebRequest::Respond(std::int64_t responseCode, std::string text) const {
    const WebRequestResult result = responseCode >= 400 ? WebRequestResult::ProtocolError : WebRequestResult::Success;
    std::string error = result == WebRequestResult::ProtocolError ? "HTTP/1.1 " + std::to_string(responseCode) : "";
    Finish(responseCode, std::move(text), std::move(error), result);
}

void WebRequest::FailConnection(std::string error) const {
    Finish(-1, {}, std::move(error), WebRequestResult::ConnectionError);
}

void WebRequest::Finish(std::int64_t responseCode, std::string text, std::string error, WebRequestResult result) const {
    if (!_state)
        throw InvalidOperationError("The web request is not set.");
    // The done check sits inside the closure, so it runs where the results are written. If two
    // threads answer the same request, both closures are posted and the one that runs second
    // changes nothing.
    auto finish = [state = _state, responseCode, text = std::move(text), error = std::move(error), result]() mutable {
        if (state->done)
            return;
        state->responseCode = responseCode;
        state->text = std::move(text);
        state->error = std::move(error);
        state->result = result;
        state->done = true;
        // Taking the operation out breaks the ownership cycle of state, operation, listener and
        // request. The local copy keeps it alive while its listeners run. A request answered
        // without having been sent has no operation, hence the check.
        const AsyncOperation operation = std::exchange(state->operation, AsyncOperation());
        if (operation.IsSet())
            operation.Complete();
    };
    SynchronizationContext* main = SynchronizationContext::Main();
    if (main == nullptr || MainThread::IsMainThread()) {
        finish();
    } else {
        main->Post(std::move(finish));
    }
}

// The reference stays valid only until SetBackend or ResetForTesting replaces the backend, so
// fetch it again rather than keep it.
WebRequestBackend& WebRequest::Backend() {
    BackendState& state = Backends();
    std::lock_guard lock(state.mutex);
    if (!state.backend)
        state.backend = std::make_unique<RecordingWebRequestBackend>();
    return *state.backend;
}

void WebRequest::SetBackend(std::unique_ptr<WebRequestBackend> backend) {
    if (!backend)
        throw ArgumentNullError("backend");
    BackendState& state = Backends();
    std::lock_guard lock(state.mutex);
    state.backend = std::move(backend);
}

RecordingWebRequestBackend& WebRequest::Recording() {
    // Backend() creates the recording backend when none is set, so this throws only after another
    // kind was installed.
    auto* recording = dynamic_cast<RecordingWebRequestBackend*>(&Backend());
    if (recording == nullptr)
        throw InvalidOperationError("The web request backend is not the recording one.");
    return *recording;
}

void WebRequest::ResetForTesting() {
    BackendState& state = Backends();
    // Moved out under the lock but destroyed after it is released, so a backend whose destructor
    // calls back into WebRequest does not lock the mutex twice. The next Backend() call makes a
    // fresh recording one.
    std::unique_ptr<WebRequestBackend> dropped;
    {
        std::lock_guard lock(state.mutex);
        dropped = std::move(state.backend);
    }
}

void RecordingWebRequestBackend::Send(const WebRequest& request) {
    std::lock_guard lock(_mutex);
    // The stored handle shares the request's state, so a later answer shows through it and Pending
    // needs no bookkeeping of its own.
    _sent.push_back(request);
}

std::vector<WebRequest> RecordingWebRequestBackend::Sent() const {
    std::lock_guard lock(_mutex);
    return _sent;
}

std::vector<WebRequest> RecordingWebRequestBackend::Pending() const {
    std::lock_guard lock(_mutex);
    std::vector<WebRequest> pending;
    for (const WebRequest& request : _sent) {
        if (!request.isDone())
            pending.push_back(request);
    }
    return pending;
}

// Forgets the handles only; a request still held elsewhere can be answered as before.
void RecordingWebRequestBackend::Clear() {
    std::lock_guard lock(_mutex);
    _sent.clear();
}

} // namespace engine
