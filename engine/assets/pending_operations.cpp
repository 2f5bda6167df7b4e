#include "engine/assets/pending_operations.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/runtime/routine_scheduler.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/task.h"
#include "engine/runtime/time.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Entry {
    std::uint64_t frame;
    std::function<void()> action;
};

struct PumpState {
    std::vector<Entry> pending;
    RoutineScheduler* pumpScheduler = nullptr; // the scheduler whose task step runs the pump
};

PumpState& State() {
    static PumpState& state = []() -> PumpState& {
        static PumpState made;
        StaticResets::Add("engine.assets.PendingOperations", [] { PendingOperations::ResetForTesting(); });
        return made;
    }();
    return state;
}

void RunOne(std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        Log::Error(std::string("[PendingOperations] Exception: ") + e.what());
    } catch (...) {
        Log::Error("[PendingOperations] Exception: unknown exception");
    }
}

// Runs the entries not posted in the current frame. A frame number that differs counts as earlier:
// a new world restarts the count, and its first frame is later than anything posted before it.
void RunDue() {
    const std::uint64_t now = FrameClock::Current().Frame();
    std::vector<Entry> due;
    std::vector<Entry> keep;
    for (Entry& entry : State().pending) {
        (entry.frame != now ? due : keep).push_back(std::move(entry));
    }
    State().pending = std::move(keep);
    for (Entry& entry : due)
        RunOne(entry.action);
}

// Clears the pump mark when the pump ends, also when its world drops the waiting frame.
struct PumpGuard {
    RoutineScheduler* scheduler;
    ~PumpGuard() {
        if (State().pumpScheduler == scheduler)
            State().pumpScheduler = nullptr;
    }
};

Task<> Pump(RoutineScheduler* scheduler) {
    PumpGuard guard{scheduler};
    while (!State().pending.empty()) {
        co_await NextFrame{};
        RunDue();
    }
}

void EnsurePump() {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    if (scheduler == nullptr || State().pumpScheduler == scheduler)
        return;
    State().pumpScheduler = scheduler;
    Pump(scheduler).Forget();
}

} // namespace

void PendingOperations::Post(std::function<void()> action) {
    if (!action)
        throw ArgumentNullError("action");
    State().pending.push_back({FrameClock::Current().Frame(), std::move(action)});
    EnsurePump();
}

int PendingOperations::Count() noexcept {
    return static_cast<int>(State().pending.size());
}

void PendingOperations::CompleteAllNow() {
    while (!State().pending.empty()) {
        std::vector<Entry> batch = std::move(State().pending);
        State().pending.clear();
        for (Entry& entry : batch)
            RunOne(entry.action);
    }
}

void PendingOperations::ResetForTesting() {
    State().pending.clear();
}

} // namespace engine
