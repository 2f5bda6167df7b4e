#pragma once
// A world with the data library's load hooks run (the main thread known), plus a bounded wait that
// keeps stepping frames: other threads block until the main thread drains their work.

#include "engine/runtime/load_hooks.h"
#include "engine/testing/world_fixture.h"
#include "toolkit/data/data_types.h"
#include "toolkit/data/threading/milliseconds.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Kestrov::testing {

// A one-shot gate a test opens; waits are bounded.
class Gate {
public:
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    bool WaitOpen(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, limit, [this] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
};

class ThreadingFixture : public engine::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        RegisterDataLoadHooks();
    }
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterDataTypes(registry);
    }
    void TearDown() override {
        Utilities::Threading::detail::SetMillisecondSourceForTesting({});
        WorldFixture::TearDown();
    }
    void RunStartUpHooks() { engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene); }

    // Steps frames until `done` holds; each frame gives other threads up to 1 ms of real time.
    // Fails the test after `limit` of real time.
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "timed out";
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
};

} // namespace Kestrov::testing
