#pragma once
// Registration of the UI toolkit's stored types (its components and their nested records). Register
// after the engine's scene and UI types and the foundation's and the binding library's types (their bases and fields).

namespace engine {
class TypeRegistry;
}

namespace Kestrov {

void RegisterUiToolkitTypes(engine::TypeRegistry& registry);
// The transform proxies' hook (the main thread's id, before the first scene is loaded); the
// application calls it once before loading its first scene.
void RegisterUiToolkitLoadHooks();

} // namespace Kestrov
