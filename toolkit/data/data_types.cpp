/*
 * Makes the data library's components known to the engine's type registry and, separately, adds
 * start-up hooks for the dispatcher and the worker task. The TCP client is registered as a type
 * but gets no hook here.
 */
#include "toolkit/data/data_types.h"

#include "engine/reflect/type_registry.h"
#include "toolkit/data/net/engine_tcp_client.h"
#include "toolkit/data/threading/background_worker_task.h"
#include "toolkit/data/threading/main_thread_dispatcher.h"

namespace Kestrov {

void RegisterDataTypes(engine::TypeRegistry& registry) {
    registry.Register<Utilities::Threading::MainThreadDispatcher>("MainThreadDispatcher");
    registry.Register<Utilities::Threading::BackgroundWorkerTask>("BackgroundWorkerTask");
    registry.Register<Utilities::Networking::EngineTCPClient>("EngineTCPClient");
}

void RegisterDataLoadHooks() {
    Utilities::Threading::MainThreadDispatcher::RegisterLoadHook();
    Utilities::Threading::BackgroundWorkerTask::RegisterLoadHook();
}

} // namespace Kestrov
