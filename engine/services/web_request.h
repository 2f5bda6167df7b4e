#pragma once
// Web requests: a request handle, the asynchronous send operation that reports its completion, the
// backend interface that carries requests, and a recording backend for tests and headless runs.
//
// Choices:
// - WebRequest is a cheap handle over shared state, default unset, like AsyncOperation; copies name
//   the same request. A request is sent once (a second send is InvalidOperationError).
// - SendWebRequest hands the request to the process-wide backend and returns its operation at once.
//   The backend finishes it with Respond (an HTTP status arrived) or FailConnection (none did).
// - Completion runs on the main thread: a backend finishing on another thread has it posted to the
//   main context (at once when there is no world). The request's results are set first, then the
//   operation completes (its `completed` event, then awaiting tasks, as for any AsyncOperation).
// - responseCode is -1 until a response arrives and stays -1 after a connection failure. A status of
//   400 or more is a ProtocolError result; any other status is Success.
// - The backend is the recording one unless start-up sets another; there is no desktop HTTP backend
//   (no HTTP library among the engine's), so desktop runs record as well. The static state resets
//   through StaticResets ("engine.WebRequest").

#include "engine/runtime/async_operation.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class WebRequestAsyncOperation;
class WebRequestBackend;
class RecordingWebRequestBackend;

namespace detail {
struct WebRequestState;
}

enum class WebRequestResult { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3 };

class WebRequest {
public:
    WebRequest() noexcept = default;
    // ArgumentError("url") for an empty address or method.
    static WebRequest Create(std::string method, std::string url, std::string body = {});
    static WebRequest Get(std::string url);
    static WebRequest Post(std::string url, std::string body);

    bool IsSet() const noexcept { return _state != nullptr; }
    // The reads of an unset request give those of one never sent: empty texts, -1, InProgress.
    const std::string& method() const noexcept;
    const std::string& url() const noexcept;
    const std::string& body() const noexcept;
    bool isSent() const noexcept;
    bool isDone() const noexcept;
    std::int64_t responseCode() const noexcept;
    WebRequestResult result() const noexcept;
    // The response body.
    const std::string& text() const noexcept;
    // Empty unless the result is a connection or protocol error.
    const std::string& error() const noexcept;

    // InvalidOperationError when unset or already sent.
    WebRequestAsyncOperation SendWebRequest() const;

    // For backends, from any thread; a request already done ignores them.
    void Respond(std::int64_t responseCode, std::string text = {}) const;
    void FailConnection(std::string error) const;

    // The backend that SendWebRequest uses (the recording one by default).
    static WebRequestBackend& Backend();
    // ArgumentNullError("backend") for none.
    static void SetBackend(std::unique_ptr<WebRequestBackend> backend);
    // InvalidOperationError when another backend is set.
    static RecordingWebRequestBackend& Recording();
    static void ResetForTesting();

    friend bool operator==(const WebRequest& a, const WebRequest& b) noexcept { return a._state == b._state; }

private:
    friend class WebRequestAsyncOperation;
    explicit WebRequest(std::shared_ptr<detail::WebRequestState> state) noexcept : _state(std::move(state)) {}
    void Finish(std::int64_t responseCode, std::string text, std::string error, WebRequestResult result) const;

    std::shared_ptr<detail::WebRequestState> _state;
};

// The send operation of one request; done once the request has finished.
class WebRequestAsyncOperation : public AsyncOperation {
public:
    WebRequestAsyncOperation() noexcept = default;
    // Unset for an unset operation.
    WebRequest webRequest() const { return WebRequest(_request); }

private:
    friend class WebRequest;
    WebRequestAsyncOperation(AsyncOperation operation, std::shared_ptr<detail::WebRequestState> request) noexcept
        : AsyncOperation(std::move(operation)), _request(std::move(request)) {}

    std::shared_ptr<detail::WebRequestState> _request;
};

class WebRequestBackend {
public:
    virtual ~WebRequestBackend() = default;
    // Starts carrying the request; finishes it later through Respond or FailConnection.
    virtual void Send(const WebRequest& request) = 0;
};

// Keeps what was sent; a test answers the requests itself. Send may come from any thread; Pending
// reads the requests' done flags, which are main-thread state, so read it on the main thread.
class RecordingWebRequestBackend final : public WebRequestBackend {
public:
    void Send(const WebRequest& request) override;
    // In order of sending.
    std::vector<WebRequest> Sent() const;
    // Sent and not yet done, in order of sending.
    std::vector<WebRequest> Pending() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<WebRequest> _sent;
};

} // namespace engine
