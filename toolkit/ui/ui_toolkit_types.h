#pragma once
// Registration of the UI toolkit's stored types (its components and their nested records). Register
// after the engine's scene and UI types and the foundation's types (their bases and fields).

namespace engine {
class TypeRegistry;
}

namespace Kestrov {

void RegisterUiToolkitTypes(engine::TypeRegistry& registry);

} // namespace Kestrov
