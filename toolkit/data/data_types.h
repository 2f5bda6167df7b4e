#pragma once
// Registration of the data library's stored types: the components "MainThreadDispatcher",
// "BackgroundWorkerTask" and "EngineTCPClient". Register after the engine's scene types (their base).
// RegisterDataLoadHooks adds the dispatcher's and the worker pool's start-up hooks (after the first
// scene has loaded); the application calls it once before loading its first scene.

namespace engine {
class TypeRegistry;
}

namespace Kestrov {

void RegisterDataTypes(engine::TypeRegistry& registry);
void RegisterDataLoadHooks();

} // namespace Kestrov
