#pragma once
// Registration of engine/ui's types (canvas group, graphics, texts, selectable and their enums).
// Register after RegisterSceneTypes.

namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

} // namespace engine
