/*
 * Deals tasks in turn to a static list of workers. StartTask makes sure the host exists, resets
 * the task record and appends it to the next worker's queue, or runs it on the caller when the
 * list is empty. Queued work begins when the host's Update starts the worker loops, or when the
 * main thread waits for a task. The list is filled by AdjustWorkerCount, reached through
 * InitStatic or SetTaskPoolCount, and emptied when the host is disabled. Code that may call back
 * into the pool runs outside the list lock, because that lock is not recursive.
 */
#include "toolkit/data/threading/background_worker_task.h"

#include "engine/base/culture.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/load_hooks.h"
#include "engine/runtime/main_thread.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/thread_pool.h"
#include "engine/scene/scene_object.h"
#include "foundation/reflection/lambda_express_helpers.h"
#include "toolkit/data/threading/advanced_bg_worker.h"
#include "toolkit/data/threading/main_thread_dispatcher.h"
#include "toolkit/data/threading/milliseconds.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>

namespace Kestrov::Utilities::Threading {

namespace {
constexpr const char* kLoadHookName = "Kestrov.BackgroundWorkerTask.InitStatic";
} // namespace

namespace {

// The settings are atomics, so they can be read without a lock. workerCount mirrors workers.size()
// for the same reason and must be stored wherever the list changes size. The initial values here
// are repeated in ResetForTesting and have to stay equal to those.
struct PoolState {
    std::mutex listMutex; // the worker list, the count and the cursor
    std::vector<std::shared_ptr<detail::AdvancedBGWorker>> workers;
    std::atomic<std::int32_t> workerCount{0};
    // StartTask adds one before it picks, so -1 makes worker 0 the next choice.
    std::int32_t currentWorkerIndex = -1;
    std::atomic<int> debugLogLevel{1};
    std::atomic<std::int32_t> taskPoolCount{2};
    std::atomic<float> idleThreshold{3.0f};
    std::atomic<float> longRunningThreshold{1.0f};
    std::mutex instanceMutex;
    engine::Ref<BackgroundWorkerTask> instance;
};

// Built on first use, which the language makes thread-safe, so the pool also works when called
// during static initialisation.
PoolState& ThePool() {
    static PoolState state;
    return state;
}

} // namespace

using Worker = detail::AdvancedBGWorker;

namespace {
// Task records (with their shared count) are recycled through a free list: a record's block goes
// back to it when its last holder lets go, so a steady stream of tasks allocates no record memory.
// The list is never destroyed, as records may outlive every other static.
class RecordBlocks {
public:
    // The first call fixes the block size for good; later calls get the same list whatever size
    // they pass. Take and Give therefore compare sizes, and a request that does not match goes to
    // the plain heap.
    static RecordBlocks& For(std::size_t size) {
        static RecordBlocks* blocks = new RecordBlocks(size);
        return *blocks;
    }
    // Pops a free block when the size matches, otherwise allocates. The result is raw memory in
    // both cases; the caller constructs the object in it.
    void* Take(std::size_t size) {
        if (size == _size) {
            std::lock_guard lock(_mutex);
            if (_free != nullptr) {
                Block* block = _free;
                _free = block->next;
                --_count;
                return block;
            }
        }
        // A block must be able to hold a Block once it is given back, so it is never smaller than
        // one.
        return ::operator new(std::max(size, sizeof(Block)));
    }
    // The size must be the one passed to Take, so that both make the same choice. The object in
    // the memory must already be destroyed, because the link is written over its bytes.
    void Give(void* memory, std::size_t size) {
        if (size == _size) {
            std::lock_guard lock(_mutex);
            if (_count < kMaxFree) {
                _free = new (memory) Block{_free};
                ++_count;
                return;
            }
        }
        ::operator delete(memory);
    }

private:
    struct Block {
        Block* next;
    };
    // Limits the memory kept after a burst: with 4096 blocks already free, the next one returned
    // is deleted.
    static constexpr std::size_t kMaxFree = 4096;
    explicit RecordBlocks(std::size_t size) : _size(size) {}
    std::mutex _mutex;
    Block* _free = nullptr;
    std::size_t _count = 0;
    const std::size_t _size;
};

// Holds no state, so any copy can free what another allocated, and comparison is always true.
// allocate_shared converts it to an allocator for its own combined type, so sizeof(T) there covers
// the record together with its counts.
template <class T>
struct RecordAllocator {
    using value_type = T;
    RecordAllocator() = default;
    template <class U>
    RecordAllocator(const RecordAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        // Plain operator new promises no more than the fundamental alignment, so an over-aligned
        // type has to be refused at compile time.
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(RecordBlocks::For(sizeof(T)).Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { RecordBlocks::For(sizeof(T)).Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RecordAllocator<U>&) const noexcept {
        return true;
    }
};
} // namespace

namespace {
// Copies the list under the lock, so callers can work on the workers without holding it. The
// shared pointers keep a worker alive even if it is removed from the list meanwhile.
std::vector<std::shared_ptr<Worker>> Workers() {
    PoolState& pool = ThePool();
    std::lock_guard lock(pool.listMutex);
    return pool.workers;
}

// The text is built only when the level lets it through: StartTask logs twice per task.
void DoLog(engine::LogLevel kind, BackgroundWorkerTask::LogLevel level, std::string_view message) {
    // Levels are ordered None 0, Normal 1, Deep 2, and a message passes when the setting is at
    // least its level. The default of 1 lets the rescheduling warnings through and drops the
    // "Scheduled task." lines. The kind plays no part in this.
    if (static_cast<int>(BackgroundWorkerTask::DebugLogLevel()) < static_cast<int>(level))
        return;
    std::string line = std::string("[") + BackgroundWorkerTask::kTypeName + "]";
    line += message;
    engine::Log::Write(kind, line);
}
} // namespace

std::int32_t BackgroundWorkerTask::TaskPoolCount() {
    return ThePool().taskPoolCount.load();
}

// Values below 1 become 1. WorkerCount can stay above the new setting, since workers that still
// have queued jobs are kept.
void BackgroundWorkerTask::SetTaskPoolCount(std::int32_t value) {
    ThePool().taskPoolCount.store(std::max(value, 1));
    AdjustWorkerCount();
}

float BackgroundWorkerTask::WorkerIdleThreshold() {
    return ThePool().idleThreshold.load();
}

void BackgroundWorkerTask::SetWorkerIdleThreshold(float value) {
    ThePool().idleThreshold.store(std::max(value, 0.0f));
    // Workers created later read the stored setting in AdjustWorkerCount; those already in the
    // list have to be told here.
    for (const auto& worker : Workers())
        worker->SetIdleThreshold(value);
}

float BackgroundWorkerTask::LongRunningThreshold() {
    return ThePool().longRunningThreshold.load();
}

void BackgroundWorkerTask::SetLongRunningThreshold(float value) {
    // In seconds, with a floor of one: 0.2 is stored as 1.0.
    ThePool().longRunningThreshold.store(std::max(value, 1.0f));
}

std::int32_t BackgroundWorkerTask::WorkerCount() {
    return ThePool().workerCount.load();
}

BackgroundWorkerTask::LogLevel BackgroundWorkerTask::DebugLogLevel() {
    return static_cast<LogLevel>(ThePool().debugLogLevel.load());
}

void BackgroundWorkerTask::SetDebugLogLevel(LogLevel value) {
    ThePool().debugLogLevel.store(static_cast<int>(value));
}

bool BackgroundWorkerTask::HasInstance() {
    std::lock_guard lock(ThePool().instanceMutex);
    return ThePool().instance.IsAlive();
}

// Creates the host on first use. Scene objects are made on the main thread, so a call from another
// thread blocks until the dispatched step has run there.
engine::Ref<BackgroundWorkerTask> BackgroundWorkerTask::Instance() {
    if (!HasInstance()) {
        MainThreadDispatcher::DispatchAndWait([] {
            PoolState& pool = ThePool();
            {
                std::lock_guard lock(pool.instanceMutex);
                // Two threads can both find no host and dispatch. The second step stops here
                // instead of creating another one.
                if (pool.instance.IsAlive())
                    return;
            }
            // Created without the lock, so anything run during creation can still call
            // HasInstance.
            engine::Ref<engine::SceneObject> host = engine::SceneObject::Create(kTypeName);
            engine::Ref<BackgroundWorkerTask> component = host->AddComponent<BackgroundWorkerTask>();
            {
                std::lock_guard lock(pool.instanceMutex);
                pool.instance = component;
            }
            // Without this the next scene load would destroy the host, and no frame step would
            // start the workers.
            engine::Object::DontDestroyOnLoad(host);
            DoLog(engine::LogLevel::Info, LogLevel::Deep, "Instance created.");
        });
    }
    std::lock_guard lock(ThePool().instanceMutex);
    // The host may have been destroyed since it was created, in which case callers get an empty
    // reference.
    return ThePool().instance.IsAlive() ? ThePool().instance : engine::Ref<BackgroundWorkerTask>();
}

std::shared_ptr<BGTaskExecutionInfo> BackgroundWorkerTask::StartTask(BGTaskStart action, std::string name) {
    // The typed empty pointer selects the overload that takes arguments, not the one that takes a
    // callback. The record then uses its own arguments object.
    return StartTask(std::move(action), std::shared_ptr<BGTaskArguments>(), std::move(name));
}

std::shared_ptr<BGTaskExecutionInfo>
BackgroundWorkerTask::StartTask(BGTaskStart action, std::shared_ptr<BGTaskArguments> taskArgs, std::string name) {
    // An empty action gives null and queues nothing. A ready-made record without an action is
    // accepted instead, and ends faulted when it is started.
    if (!action)
        return nullptr;
    auto record = std::allocate_shared<BGTaskExecutionInfo>(RecordAllocator<BGTaskExecutionInfo>(), std::move(action),
                                                            std::move(taskArgs));
    record->name = std::move(name);
    return StartTask(record);
}

std::shared_ptr<BGTaskExecutionInfo>
BackgroundWorkerTask::StartTask(BGTaskStart action, BGTaskFinished onFinishedCallBack, std::string name) {
    if (!action)
        return nullptr;
    std::vector<BGTaskFinished> callbacks;
    // An empty callback leaves the list empty, so the task finishes without a callback round.
    if (onFinishedCallBack)
        callbacks.push_back(std::move(onFinishedCallBack));
    // The arguments are built on the calling thread and capture its synchronization context here.
    // That is what brings the callback back to the main thread when StartTask was called there.
    return StartTask(std::move(action), std::make_shared<BGTaskArguments>(std::any(), std::any(), std::move(callbacks)),
                     std::move(name));
}

std::shared_ptr<BGTaskExecutionInfo>
BackgroundWorkerTask::StartTask(const engine::Delegate<void(BGTaskArguments&)>& action,
                                std::shared_ptr<BGTaskArguments> taskArgs, std::string name) {
    if (!action)
        return nullptr;
    // The name has to be read from the delegate now, because below only its callable is passed on.
    if (name.empty())
        name = CoreExtension::LambdaExpressHelpers::GetMethodName(action);
    return StartTask(BGTaskStart(action.Callable()), std::move(taskArgs), std::move(name));
}

std::shared_ptr<BGTaskExecutionInfo> BackgroundWorkerTask::StartTask(std::shared_ptr<BGTaskExecutionInfo> task) {
    // Needed before queuing: a queued job waits for the host's Update to start its worker. A new
    // host does not refill an emptied worker list.
    Instance();
    if (!task)
        return nullptr;
    // Clears the result of an earlier run, so a finished record can be started again. This must
    // come before AddJob, since a worker that is already looping may take the task at once.
    task->ResetParameter();
    DoLog(engine::LogLevel::Info, LogLevel::Deep, "Scheduled task.");
    std::shared_ptr<Worker> target;
    {
        PoolState& pool = ThePool();
        // Held across AddJob as well as the choice. Otherwise AdjustWorkerCount could find the
        // chosen worker without jobs and remove it just before the job arrives.
        std::lock_guard lock(pool.listMutex);
        const auto count = static_cast<std::int32_t>(pool.workers.size());
        if (count > 0) {
            // With three workers the cursor goes -1, 0, 1, 2 and back to 0, so a fourth task lands
            // on the first worker again.
            pool.currentWorkerIndex = pool.currentWorkerIndex + 1 >= count ? 0 : pool.currentWorkerIndex + 1;
            target = pool.workers[static_cast<std::size_t>(pool.currentWorkerIndex)];
            target->AddJob(task);
        }
    }
    if (!target) {
        // No workers, so the task runs to its end on the calling thread. The list lock is already
        // released, so the task may itself call StartTask.
        task->Start();
    } else {
        DoLog(engine::LogLevel::Info, LogLevel::Deep, "Scheduled task to worker.");
    }
    return task;
}

std::vector<BackgroundWorkerTask::WorkerReport> BackgroundWorkerTask::GetWorkerReport() {
    std::vector<WorkerReport> reports;
    GetWorkerReportNoAlloc(reports);
    return reports;
}

// Appends one entry per worker in list order and keeps what output already holds; a caller that
// reuses the vector clears it first.
void BackgroundWorkerTask::GetWorkerReportNoAlloc(std::vector<WorkerReport>& output) {
    for (const auto& worker : Workers())
        output.push_back(worker->GetReport());
}

// Brings the list to the wanted size as far as it can. Growing always succeeds, while shrinking
// takes out only workers with an empty queue.
void BackgroundWorkerTask::AdjustWorkerCount() {
    PoolState& pool = ThePool();
    std::lock_guard lock(pool.listMutex);
    const auto wanted = static_cast<std::size_t>(pool.taskPoolCount.load());
    if (pool.workers.size() == wanted)
        return;
    while (pool.workers.size() > wanted) {
        auto idle = std::find_if(pool.workers.begin(), pool.workers.end(),
                                 [](const std::shared_ptr<Worker>& w) { return w->JobsCount() <= 0; });
        // With queues of 2, 1 and 1 jobs and one worker wanted, nothing is removed and the count
        // stays 3. Only a later call to SetTaskPoolCount tries again.
        if (idle == pool.workers.end())
            break;
        (*idle)->CancelAsync();
        pool.workers.erase(idle);
    }
    while (pool.workers.size() < wanted) {
        auto worker = std::make_shared<Worker>(std::max(pool.idleThreshold.load(), 0.0f));
        // Attaches the queue loop. A worker without one ignores RunWorkerAsync, so its jobs would
        // never run.
        worker->AutoCreateDoWork();
        pool.workers.push_back(std::move(worker));
    }
    pool.workerCount.store(static_cast<std::int32_t>(pool.workers.size()));
    // A cursor beyond the shortened list starts over at the first worker; one that still fits
    // keeps its place.
    if (pool.currentWorkerIndex >= static_cast<std::int32_t>(pool.workers.size()))
        pool.currentWorkerIndex = -1;
}

// Works on one snapshot of the list in two passes, first the workers that are stuck, then those
// that can take over. Jobs move only when both groups have members.
void BackgroundWorkerTask::ReSchedulingTasks() {
    const std::vector<std::shared_ptr<Worker>> workers = Workers();
    const float threshold = LongRunningThreshold();
    std::vector<std::shared_ptr<Worker>> overloaded, free;
    for (const auto& w : workers) {
        // A long task with nothing queued behind it is left alone. This also keeps the warnings
        // from repeating each frame, since the queue is empty once its jobs have moved.
        if (w->IsBusy() && w->IsExecutionTooLong(threshold) && w->JobsCount() > 0)
            overloaded.push_back(w);
    }
    if (overloaded.empty())
        return;
    for (const auto& w : workers) {
        // Either looping with nothing to do, or not looping at all. A stopped worker may already
        // have jobs, as StartIdleWorkers starts it later in the same frame.
        if ((w->CurrentTask() == nullptr && w->JobsCount() == 0) || !w->IsBusy())
            free.push_back(w);
    }
    // With nobody to take over, the jobs stay where they are and nothing is logged.
    if (free.empty())
        return;
    for (const auto& w : overloaded) {
        const std::vector<std::shared_ptr<BGTaskExecutionInfo>> jobs = w->DumpAllRemaingJob();
        const std::shared_ptr<BGTaskExecutionInfo> current = w->CurrentTask();
        // The long task may have ended since the check above, so current can be null. Milliseconds
        // become seconds: 1500 is reported as 1.5.
        const double actual = current ? current->ExecutionTime() / 1000.0 : 0.0;
        DoLog(engine::LogLevel::Warning, LogLevel::Normal,
              engine::FormatWith(engine::Culture::Invariant(),
                                 "A task has exceeded execution time threshold (actual {0:F1}, expected {1:F1}). All "
                                 "the remaining {2} job(s) will be rescheduled on another workers.",
                                 actual, static_cast<double>(threshold), static_cast<std::int32_t>(jobs.size())));
        std::string list = "Delayed Tasks name: \n";
        if (current)
            list += "* (Current)" + current->name + "\n";
        for (const auto& job : jobs)
            list += "* " + job->name + "\n";
        DoLog(engine::LogLevel::Warning, LogLevel::Normal, list);
        // Dealt in turn from the first free worker: five jobs over two free workers go 0, 2, 4 and
        // 1, 3. Each worker receives its share in the old order.
        for (std::size_t i = 0; i < jobs.size(); ++i)
            free[i % free.size()]->AddJob(jobs[i]);
    }
}

void BackgroundWorkerTask::StartIdleWorkers() {
    for (const auto& w : Workers()) {
        // A worker without jobs is not started, so it takes no system pool thread.
        // BGTaskExecutionInfo::Wait calls this too, because no frame runs while the main thread
        // waits.
        if (!w->IsBusy() && w->JobsCount() > 0)
            w->RunWorkerAsync();
    }
}

void BackgroundWorkerTask::Update() {
    // Must come first: a stopped worker that receives jobs here is then started in the same frame.
    ReSchedulingTasks();
    StartIdleWorkers();
}

// Empties the list in one step under the lock, so a StartTask running alongside either finds the
// full list or finds none and runs its task inline. The cancelling happens after the lock is
// released, because ending a job may call finished callbacks that start new tasks.
void BackgroundWorkerTask::CancelAllWorkers() {
    PoolState& pool = ThePool();
    std::vector<std::shared_ptr<Worker>> workers;
    {
        std::lock_guard lock(pool.listMutex);
        workers.swap(pool.workers);
        pool.workerCount.store(0);
        pool.currentWorkerIndex = -1;
    }
    for (const auto& worker : workers) {
        worker->CancelAsync();
        // A worker that is not looping would never see the request: its jobs end here.
        if (!worker->IsBusy()) {
            const auto dropped = worker->DumpAllRemaingJob();
            if (!dropped.empty())
                DoLog(engine::LogLevel::Warning, LogLevel::Normal,
                      "A cancelled worker ended " + std::to_string(dropped.size()) +
                          " queued job(s) without running them.");
            for (const auto& job : dropped)
                job->Abandon();
        }
    }
}

// Also reached when the host is destroyed. Until SetTaskPoolCount or InitStatic fills the list
// again, StartTask runs tasks on its caller.
void BackgroundWorkerTask::OnDisable() {
    CancelAllWorkers();
}

void BackgroundWorkerTask::InitStatic() {
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of one.
    SetTaskPoolCount(static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency())));
    DoLog(engine::LogLevel::Info, LogLevel::Deep,
          "Inited " + std::to_string(TaskPoolCount()) + " worker(s) based on cores count.");
}

void BackgroundWorkerTask::RegisterLoadHook() {
    engine::StaticResets::Add("Kestrov.BackgroundWorkerTask", [] { ResetForTesting(); });
    // The name identifies the hook, so registering again does not make InitStatic run twice.
    if (!engine::LoadHooks::Contains(engine::LoadStage::AfterFirstScene, kLoadHookName))
        engine::LoadHooks::Register(
            engine::LoadStage::AfterFirstScene, [] { InitStatic(); }, kLoadHookName);
}

void BackgroundWorkerTask::ResetForTesting() {
    CancelAllWorkers();
    PoolState& pool = ThePool();
    pool.debugLogLevel.store(1);
    // Stored directly, not through SetTaskPoolCount, which would create two workers at once and
    // undo the emptying above.
    pool.taskPoolCount.store(2);
    pool.idleThreshold.store(3.0f);
    pool.longRunningThreshold.store(1.0f);
    std::lock_guard lock(pool.instanceMutex);
    pool.instance = {};
}

void BackgroundWorkerTask::Reflect(engine::TypeBuilder<BackgroundWorkerTask>& type) {
    type.Base<engine::Behaviour>();
}

} // namespace Kestrov::Utilities::Threading
