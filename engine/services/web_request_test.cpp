/*
 * Drives requests through the recording backend, with the test playing the server, and checks what
 * the handle, the operation and the backend report at each stage. Answers come from the test's own
 * thread, from a second thread and from inside Send, which covers both the immediate and the
 * posted way of completing. The world fixture supplies the main context that a posted answer waits
 * in until a frame is stepped.
 */
#include "engine/services/web_request.h"

#include "engine/base/error.h"
#include "engine/runtime/main_thread.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace engine {
namespace {

using WebRequestTest = testing::WorldFixture;

TEST_F(WebRequestTest, TheBackendsAnswerSetsTheResultsBeforeTheOperationCompletes) {
    struct Case {
        const char* name;
        std::int64_t code; // -1: the connection fails
        WebRequestResult result;
        bool hasError;
    };
    // 304 and 404 lie on either side of the 400 limit at which a status becomes an error.
    const Case cases[] = {
        {"ok", 200, WebRequestResult::Success, false},
        {"redirect status is no error", 304, WebRequestResult::Success, false},
        {"not found", 404, WebRequestResult::ProtocolError, true},
        {"no connection", -1, WebRequestResult::ConnectionError, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WebRequest request = WebRequest::Post("https://example.com/score", "points=3");
        const WebRequestAsyncOperation operation = request.SendWebRequest();
        // One pending request per round, because each round ends with Clear. A fatal assertion,
        // since the next line indexes the list.
        ASSERT_EQ(WebRequest::Recording().Pending().size(), 1u);
        EXPECT_TRUE(WebRequest::Recording().Pending()[0] == request);
        EXPECT_TRUE(operation.webRequest() == request);
        EXPECT_FALSE(operation.isDone());
        EXPECT_EQ(request.responseCode(), -1);
        EXPECT_EQ(request.result(), WebRequestResult::InProgress);

        // Records the code as the listener sees it. A single entry equal to the expected code
        // proves both that the event fired once and that the results were already set; a
        // completion that came too early would record -1 for the 200, 304 and 404 cases.
        std::vector<std::int64_t> seenCodes;
        operation.completed().AddListener(
            [&seenCodes, request](const AsyncOperation&) { seenCodes.push_back(request.responseCode()); });
        if (c.code < 0) {
            request.FailConnection("Cannot resolve destination host");
        } else {
            request.Respond(c.code, "body");
        }
        EXPECT_TRUE(operation.isDone());
        EXPECT_TRUE(request.isDone());
        EXPECT_TRUE(request.isSent());
        EXPECT_EQ(seenCodes, std::vector<std::int64_t>{c.code});
        EXPECT_EQ(request.result(), c.result);
        EXPECT_EQ(request.error().empty(), !c.hasError);
        EXPECT_TRUE(WebRequest::Recording().Pending().empty());

        request.Respond(500); // a request already done ignores further answers
        // After the failed connection this still reads -1, so a late 500 cannot turn one kind of
        // failure into another.
        EXPECT_EQ(request.responseCode(), c.code);
        WebRequest::Recording().Clear();
    }
}

TEST_F(WebRequestTest, MisuseIsRefusedBeforeAnythingIsSent) {
    try {
        WebRequest::Get("");
        ADD_FAILURE() << "an empty address was accepted";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.ParamName(), "url");
    }
    // A default-constructed handle has no state, so it throws before any backend is reached.
    EXPECT_THROW(WebRequest().SendWebRequest(), InvalidOperationError);
    const WebRequest request = WebRequest::Get("https://example.com");
    EXPECT_FALSE(request.isSent());
    request.SendWebRequest();
    EXPECT_THROW(request.SendWebRequest(), InvalidOperationError);
    // Creating a request records nothing and the second send throws before the backend is called,
    // which leaves the one entry.
    EXPECT_EQ(WebRequest::Recording().Sent().size(), 1u);
    EXPECT_THROW(WebRequest::SetBackend(nullptr), ArgumentNullError);
}

TEST_F(WebRequestTest, AnAnswerFromAnotherThreadCompletesOnTheMainThreadInTheNextFrame) {
    const WebRequest request = WebRequest::Get("https://example.com");
    const WebRequestAsyncOperation operation = request.SendWebRequest();
    bool completedOnMain = false;
    operation.completed().AddListener([&](const AsyncOperation&) { completedOnMain = MainThread::IsMainThread(); });
    std::thread backend([request] { request.Respond(201, "created"); });
    // After the join the answer has certainly been given, so the unfinished operation below shows
    // that it is waiting for the main thread and not that the thread was slow.
    backend.join();
    EXPECT_FALSE(operation.isDone());
    EXPECT_EQ(request.responseCode(), -1);
    // The frame runs the posted completion, results and listener included.
    Step();
    EXPECT_TRUE(operation.isDone());
    EXPECT_TRUE(completedOnMain);
    EXPECT_EQ(request.text(), "created");
}

TEST_F(WebRequestTest, ASetBackendReceivesTheRequests) {
    // Answers at once, as a cache would.
    class Immediate final : public WebRequestBackend {
    public:
        // Finishes the request before SendWebRequest has returned, so the caller receives an
        // operation that is already done.
        void Send(const WebRequest& request) override { request.Respond(204); }
    };
    WebRequest::SetBackend(std::make_unique<Immediate>());
    const WebRequestAsyncOperation operation = WebRequest::Get("https://example.com").SendWebRequest();
    EXPECT_TRUE(operation.isDone());
    EXPECT_EQ(operation.webRequest().responseCode(), 204);
    // The recording accessor must refuse here, since its cast finds a backend of another type. The
    // fixture's static reset drops this backend before the next test.
    EXPECT_THROW(WebRequest::Recording(), InvalidOperationError);
}

} // namespace
} // namespace engine
