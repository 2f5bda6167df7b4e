/*
 * Checks the web request awaiter in both its uses, first through direct calls and callbacks, then
 * through a co_await in a minimal coroutine. The fixture's requests stay pending until the test
 * answers them with Respond, so each test decides when completion happens and compares the state
 * before and after it.
 */
#include "foundation/routines/engine_web_request_utils.h"

#include "engine/base/error.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <cstdint>
#include <exception>

namespace {

namespace EWR = Kestrov::EngineExtension::EngineWebRequestUtils;
using engine::WebRequest;
using engine::WebRequestAsyncOperation;

// A coroutine type with no await rules of its own, which runs until its first wait at once.
struct Eager {
    // Neither end of the coroutine suspends: the body starts inside the call, and the frame frees
    // itself when the body ends, so Eager needs no handle to own.
    struct promise_type {
        Eager get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
    };
};

// The operation is copied into the frame, but code is a reference that is written on resumption,
// so the caller's variable must outlive the wait.
Eager AwaitCode(WebRequestAsyncOperation operation, std::int64_t& code) {
    code = co_await EWR::GetAwaiter(operation);
}

using EngineWebRequestUtilsTest = engine::testing::WorldFixture;

TEST_F(EngineWebRequestUtilsTest, TheAwaiterFollowsTheOperationAndGivesTheResponseCode) {
    const WebRequest request = WebRequest::Get("https://example.com/offers");
    const EWR::WebRequestAwaiter awaiter = EWR::GetAwaiter(request.SendWebRequest());
    int continued = 0;
    awaiter.OnCompleted([&continued] { ++continued; });
    awaiter.OnCompleted(nullptr); // nothing to subscribe
    EXPECT_FALSE(awaiter.IsCompleted());
    EXPECT_EQ(awaiter.GetResult(), -1);

    request.Respond(404);
    // Respond has already run the continuation when it returns; a count of 1 also shows that the
    // empty one added nothing.
    EXPECT_TRUE(awaiter.IsCompleted());
    EXPECT_EQ(awaiter.GetResult(), 404);
    EXPECT_EQ(continued, 1);
    // Subscribing after completion still continues, at once.
    awaiter.OnCompleted([&continued] { ++continued; });
    EXPECT_EQ(continued, 2);

    EXPECT_THROW(EWR::GetAwaiter(WebRequestAsyncOperation()), engine::ArgumentNullError);
}

TEST_F(EngineWebRequestUtilsTest, ACoroutineAwaitingTheRequestResumesWithItsCode) {
    const WebRequest pending = WebRequest::Get("https://example.com/a");
    std::int64_t code = 0;
    AwaitCode(pending.SendWebRequest(), code);
    EXPECT_EQ(code, 0); // suspended
    pending.Respond(200);
    EXPECT_EQ(code, 200);

    const WebRequest done = WebRequest::Get("https://example.com/b");
    const WebRequestAsyncOperation operation = done.SendWebRequest();
    done.Respond(503);
    // The operation is done, so await_ready is true and code changes from 200 to 503 before
    // AwaitCode returns.
    AwaitCode(operation, code); // no suspension
    EXPECT_EQ(code, 503);
}

} // namespace
