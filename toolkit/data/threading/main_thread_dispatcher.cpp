/*
 * Work from any thread becomes a shared record that runs inline on the known main thread or goes
 * into one locked queue. Dispatcher components empty that queue in their frame steps, and running
 * a record sets its done flag under a second mutex and wakes the waiting callers. Init has to run
 * on the main thread first, because until it has stored the thread id and context, every dispatch
 * is queued and no host can be created. The queue, the done flags and the host reference each have
 * their own mutex, and no action runs while one of them is held here.
 */
#include "toolkit/data/threading/main_thread_dispatcher.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/load_hooks.h"
#include "engine/runtime/main_thread.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/synchronization_context.h"
#include "engine/scene/object_delegate.h"
#include "engine/scene/scene_object.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace Kestrov::Utilities::Threading {

// One queued call, shared by the queue, the draining batch and a waiting caller, so it outlives a
// caller that gave up waiting.
struct detail::ActionDetails {
    std::function<std::any()> function;
    std::any result;
    bool isDone = false; // guarded by the state's mutex
    // The caller's delegate (not the wrapper around it), for diagnostics only.
    std::shared_ptr<const void> Target;
    std::string Method;

    void Invoke();
    // The name of the engine object the target is, for a log entry's context; empty otherwise.
    std::string ContextName() const { return engine::LogContextName(engine::TargetObject(Target)); }
};

namespace {

constexpr const char* kLoadHookName = "Kestrov.MainThreadDispatcher.Init";

struct State {
    std::mutex queueMutex; // listAction's lock
    std::deque<std::shared_ptr<detail::ActionDetails>> listAction;
    std::vector<std::shared_ptr<detail::ActionDetails>> listExecutingAction; // main thread only
    std::atomic<std::int32_t> mainThreadID{-1};
    std::atomic<engine::SynchronizationContext*> mainContext{nullptr};
    // Number of enabled dispatcher components. Zero makes a queued dispatch try to create a host
    // and makes waiters leave without a time-out.
    std::atomic<int> dispatchers{0};
    std::mutex instanceMutex;
    engine::Ref<MainThreadDispatcher> instance;
    // Done flags and the waiters' wake-up.
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    std::atomic<std::int64_t> waitTimeoutMs{10000};
};

State& TheState() {
    static State state;
    return state;
}

// An id of -1 means Init has not run, so this answers false even on the engine's main thread;
// WaitFor handles that case separately.
bool OnMainThread() {
    const std::int32_t id = TheState().mainThreadID.load(std::memory_order_acquire);
    return id != -1 && id == engine::MainThread::CurrentThreadId();
}

} // namespace

// A throwing function is logged here and goes no further, so the rest of a batch still runs. The
// record is marked done either way, with an empty result after a throw, and a record without a
// function is simply marked done.
void detail::ActionDetails::Invoke() {
    if (function) {
        try {
            std::any value = function();
            result = std::move(value);
        } catch (...) {
            engine::Log::Error(std::string("[") + MainThreadDispatcher::kTypeName +
                                   "] Exception: " + engine::ExceptionText(std::current_exception()),
                               ContextName());
        }
    }
    State& state = TheState();
    {
        // The result is written before this lock is taken, so a thread that sees isDone under the
        // same mutex also sees the finished result.
        std::lock_guard lock(state.doneMutex);
        isDone = true;
    }
    state.doneChanged.notify_all();
}

// Stores the calling thread and its current context as the main ones, so it must be called on the
// main thread.
void MainThreadDispatcher::Init() {
    State& state = TheState();
    state.mainThreadID.store(engine::MainThread::CurrentThreadId(), std::memory_order_release);
    state.mainContext.store(engine::SynchronizationContext::Current(), std::memory_order_release);
}

void MainThreadDispatcher::RegisterLoadHook() {
    engine::StaticResets::Add("Kestrov.MainThreadDispatcher", [] { ResetForTesting(); });
    if (!engine::LoadHooks::Contains(engine::LoadStage::AfterFirstScene, kLoadHookName))
        engine::LoadHooks::Register(
            engine::LoadStage::AfterFirstScene, [] { Init(); }, kLoadHookName);
}

void MainThreadDispatcher::ResetForTesting() {
    State& state = TheState();
    state.mainThreadID.store(-1);
    state.mainContext.store(nullptr);
    {
        std::lock_guard lock(state.queueMutex);
        state.listAction.clear();
    }
    state.listExecutingAction.clear();
    std::lock_guard lock(state.instanceMutex);
    state.instance = {};
    state.waitTimeoutMs.store(10000);
}

std::int32_t MainThreadDispatcher::mainThreadID() noexcept {
    return TheState().mainThreadID.load(std::memory_order_acquire);
}

int MainThreadDispatcher::EnabledCount() noexcept {
    return TheState().dispatchers.load(std::memory_order_acquire);
}

engine::Ref<MainThreadDispatcher> MainThreadDispatcher::DefaultInstance() {
    std::lock_guard lock(TheState().instanceMutex);
    return TheState().instance;
}

std::chrono::milliseconds MainThreadDispatcher::WaitTimeout() {
    return std::chrono::milliseconds(TheState().waitTimeoutMs.load());
}

void MainThreadDispatcher::SetWaitTimeout(std::chrono::milliseconds timeout) {
    // Negative values become 0: -5 ms is stored as 0, and a waiter then gives up at its first
    // timed-out poll, after about a millisecond.
    TheState().waitTimeoutMs.store(std::max<std::int64_t>(timeout.count(), 0));
}

std::shared_ptr<detail::ActionDetails> MainThreadDispatcher::WarpAction(std::function<void()> action) {
    auto record = std::make_shared<ActionDetails>();
    if (action) {
        // The empty std::any lets void actions share the record type of those that return a value.
        record->function = [a = std::move(action)]() -> std::any {
            a();
            return {};
        };
    }
    return record;
}

std::shared_ptr<detail::ActionDetails> MainThreadDispatcher::WarpAction(const engine::Delegate<void()>& action) {
    // An empty delegate still yields a record, which Invoke marks done, so a waiting caller is
    // released.
    if (!action)
        return std::make_shared<ActionDetails>();
    auto record = WarpAction(action.Callable());
    record->Target = action.Target();
    record->Method = action.MethodName();
    return record;
}

void MainThreadDispatcher::Dispatch(const engine::Delegate<void()>& action) {
    DispatchOrQueueAction(WarpAction(action));
}

void MainThreadDispatcher::DispatchAndWait(const engine::Delegate<void()>& action) {
    auto record = WarpAction(action);
    DispatchOrQueueAction(record);
    WaitFor(record);
}

void MainThreadDispatcher::Dispatch(std::function<void()> action) {
    DispatchOrQueueAction(WarpAction(std::move(action)));
}

void MainThreadDispatcher::DispatchAndWait(std::function<void()> action) {
    auto record = WarpAction(std::move(action));
    DispatchOrQueueAction(record);
    WaitFor(record);
}

std::any MainThreadDispatcher::DispatchAndWaitForResult(std::function<std::any()> func,
                                                        std::shared_ptr<const void> target, std::string method) {
    auto record = std::make_shared<ActionDetails>();
    record->function = std::move(func);
    record->Target = std::move(target);
    record->Method = std::move(method);
    DispatchOrQueueAction(record);
    WaitFor(record);
    // After a time-out the action may still be running and writing its result, so the result is
    // read only once isDone is seen under the lock.
    std::lock_guard lock(TheState().doneMutex);
    return record->isDone ? record->result : std::any();
}

void MainThreadDispatcher::DispatchOrQueueAction(const std::shared_ptr<ActionDetails>& record) {
    if (!record)
        return;
    // Inline execution overtakes whatever other threads have queued; order holds only among queued
    // actions.
    if (OnMainThread()) {
        record->Invoke();
        return;
    }
    State& state = TheState();
    {
        // Released before a host is created, since that can block on the main thread, which needs
        // this same mutex to drain.
        std::lock_guard lock(state.queueMutex);
        state.listAction.push_back(record);
    }
    if (state.dispatchers.load() == 0 && state.mainContext.load() != nullptr)
        CreateDefaultDispatcher();
}

void MainThreadDispatcher::WaitFor(const std::shared_ptr<ActionDetails>& record) {
    State& state = TheState();
    // Before the hook the main thread is not known, but the engine's main thread is the one that
    // drains: waiting there could never end, so it drains now.
    if (engine::MainThread::IsMainThread() && !OnMainThread()) {
        // The record was queued just before, so this drain reaches it unless another one already
        // took it.
        DoExecuteActions();
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + WaitTimeout();
    std::unique_lock lock(state.doneMutex);
    // Ends on completion, on the deadline, or as soon as no dispatcher is enabled; only the
    // deadline logs a warning. A record run inline is already done and skips the loop.
    while (!record->isDone && state.dispatchers.load() > 0) {
        // Re-checked every millisecond: the dispatcher count changes without notice.
        if (state.doneChanged.wait_for(lock, std::chrono::milliseconds(1)) == std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline) {
            // Invoke needs this mutex to mark records done, so it is not held while logging.
            lock.unlock();
            engine::Log::Warning(std::string("[") + kTypeName + "] No dispatcher ran the action" +
                                     (record->Method.empty() ? std::string() : " " + record->Method) +
                                     " in time; it stays queued.",
                                 record->ContextName());
            return;
        }
    }
}

void MainThreadDispatcher::CreateDefaultDispatcher() {
    State& state = TheState();
    {
        std::lock_guard lock(state.instanceMutex);
        if (state.instance.IsAlive())
            return;
    }
    engine::SynchronizationContext* context = state.mainContext.load();
    // The stored context is used only while it is still the engine's current main context.
    if (context == nullptr || context != engine::SynchronizationContext::Main())
        return;
    const auto create = [] {
        State& s = TheState();
        {
            // Several workers can pass the first check before any host exists. Their creations run
            // one after another on the main thread, so the second finds a live instance here and
            // stops.
            std::lock_guard lock(s.instanceMutex);
            if (s.instance.IsAlive())
                return;
        }
        engine::Ref<engine::SceneObject> host = engine::SceneObject::Create(kTypeName);
        engine::Ref<MainThreadDispatcher> component = host->AddComponent<MainThreadDispatcher>();
        {
            std::lock_guard lock(s.instanceMutex);
            s.instance = component;
        }
        engine::Object::DontDestroyOnLoad(host);
        engine::Log::Info(std::string("[") + kTypeName + "] Created instance. Managed Thread id is " +
                          std::to_string(s.mainThreadID.load()));
    };
    try {
        if (engine::MainThread::IsMainThread())
            create();
        else
            context->Send(create);
    } catch (const engine::ObjectDisposedError&) {
        // The world ended while we waited: there is no main thread to host a dispatcher.
    }
}

// Takes the whole queue under the lock and runs it unlocked, so an action may itself dispatch or
// drain. What other threads queue meanwhile waits for the next drain: with A and B taken, a C
// queued while A runs is not in this batch.
void MainThreadDispatcher::DoExecuteActions() {
    State& state = TheState();
    std::vector<std::shared_ptr<ActionDetails>> batch;
    {
        std::lock_guard lock(state.queueMutex);
        batch.assign(state.listAction.begin(), state.listAction.end());
        state.listAction.clear();
    }
    // A drain inside an action (a nested wait) gets its own batch.
    for (const auto& record : batch)
        record->Invoke();
}

void MainThreadDispatcher::OnEnable() {
    TheState().dispatchers.fetch_add(1);
}

void MainThreadDispatcher::OnDisable() {
    TheState().dispatchers.fetch_sub(1);
    // The count changes outside doneMutex, so a waiter can miss this wake-up; its one-millisecond
    // poll still notices.
    TheState().doneChanged.notify_all();
}

void MainThreadDispatcher::Update() {
    DoExecuteActions();
}

void MainThreadDispatcher::LateUpdate() {
    // A second drain per frame picks up actions queued since Update without waiting for the next
    // frame.
    DoExecuteActions();
}

void MainThreadDispatcher::Reflect(engine::TypeBuilder<MainThreadDispatcher>& type) {
    type.Base<engine::Behaviour>();
}

} // namespace Kestrov::Utilities::Threading
